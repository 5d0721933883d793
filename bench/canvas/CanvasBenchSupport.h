#pragma once
#include "bench/BenchSupport.h"
#include "canvas/WidgetCanvas.h"
#include "canvas/WidgetKinds.h"
#include "tests/canvas/NamedWidget.h"

#include <benchmark/benchmark.h>

/** A 1920 x 1080 canvas holding 20 widgets on a 20 x 12 grid with a gutter, each with a few kind
    keys, as a full stage layout has them. */
struct CanvasBench
{
    CanvasBench()
    {
        canvas.setBounds (0, 0, 1920, 1080);
        const auto& kinds = widgetKinds();
        for (int i = 0; i < 20; ++i)
        {
            const auto& kind = kinds[(size_t) i % kinds.size()];
            auto* widget = canvas.addWidget (kind.id, (float) (i % 5) * 4.0f, (float) (i / 5) * 3.0f, 4.0f, 3.0f,
                                             i % 3 == 0 ? "IBM Plex Sans" : "");
            juce::XmlElement own ("Widget");
            own.setAttribute ("kbLow", 21);
            own.setAttribute ("kbStyle", "Console Light");
            own.setAttribute ("smoothAlpha", 0.75);
            widget->loadAttributes (own);
        }
        canvas.setGutter (6);
    }

    const benchsupport::TemporaryHome home;
    const juce::ScopedJuceInitialiser_GUI juce;
    WidgetCanvas canvas { [] (const juce::String& kind) -> std::unique_ptr<VizWidget>
                          {
                              return std::make_unique<NamedWidget> (findWidgetKind (kind)->displayName);
                          } };
};

#pragma once
#include "canvas/WidgetCanvas.h"
#include "canvas/WidgetKinds.h"
#include "tests/canvas/kit/CanvasTestSupport.h"
#include "tests/canvas/NamedWidget.h"

// A canvas on its own, with widgets that record what the canvas asks of them.

/** A stand-in widget (it keeps its kind's attributes) that also records the calls it gets and answers
    what the test sets. */
struct RecordingWidget : public NamedWidget
{
    explicit RecordingWidget (const juce::String& kind) : NamedWidget (findWidgetKind (kind)->displayName) {}

    void onNotes (const NoteSnapshot& snapshot) override { notes.push_back (snapshot); }
    void tick() override { ++ticks; }
    void applyColourMap (int mapId) override { colourMaps.push_back (mapId); }
    int getKeyOverride() const override { return keyOverride; }
    juce::String getAnchorUid() const override { return anchorUid; }
    bool showsFontAndGlow() const override { return drawsGlow; }
    void namingChanged() override { ++namingCalls; }

    std::vector<NoteSnapshot> notes;
    std::vector<int> colourMaps;
    int ticks = 0, namingCalls = 0;
    int keyOverride = -1;
    juce::String anchorUid;
    bool drawsGlow = true;
};

/** Makes probes of every registered kind; "camera" draws no glow, as the real one. */
inline WidgetCanvas::WidgetFactory recordingFactory()
{
    return [] (const juce::String& kind) -> std::unique_ptr<VizWidget>
    {
        if (findWidgetKind (kind) == nullptr)
            return {};
        auto widget = std::make_unique<RecordingWidget> (kind);
        widget->drawsGlow = kind != "camera";
        return widget;
    };
}

class CanvasFixture : public ::testing::Test
{
protected:
    CanvasFixture() { canvastest::resetLook(); }

    RecordingWidget& add (const juce::String& kind, float gx, float gy, float gw, float gh, const juce::String& font = {})
    {
        auto* widget = canvas.addWidget (kind, gx, gy, gw, gh, font);
        EXPECT_NE (widget, nullptr) << kind;
        return *dynamic_cast<RecordingWidget*> (widget);
    }

    WidgetFrame& frame (int index) { return *canvas.getFrames()[index]; }
    RecordingWidget& recording (int index) { return *dynamic_cast<RecordingWidget*> (frame (index).getWidget()); }

    WidgetCanvas canvas { recordingFactory() };
};

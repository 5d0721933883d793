#include "tests/widgets/AudioFeed.h"
#include "tests/widgets/WidgetTestSupport.h"
#include "widgets/loudness/LoudnessWidget.h"
#include "widgets/stereometer/StereometerWidget.h"
#include "widgets/vuMeter/VuMeterWidget.h"
#include "widgets/waveform/WaveformWidget.h"

#include <gtest/gtest.h>

// What the four meter kinds share: the factory makes their classes, and every size a frame can
// give them paints, silent or loud, with glow or without.

using namespace widgettest;

namespace
{
struct MeterKind
{
    const char* id;
    std::function<bool (VizWidget&)> isItsClass;
    std::pair<int, int> minimum, standard;
};

template <typename Kind>
std::function<bool (VizWidget&)> classCheck()
{
    return [] (VizWidget& widget) { return dynamic_cast<Kind*> (&widget) != nullptr; };
}

const MeterKind meterKinds[] = {
    { "vuMeter", classCheck<VuMeterWidget>(), { 38, 52 }, { 183, 323 } },
    { "stereometer", classCheck<StereometerWidget>(), { 77, 52 }, { 367, 323 } },
    { "waveform", classCheck<WaveformWidget>(), { 153, 26 }, { 733, 162 } },
    { "loudness", classCheck<LoudnessWidget>(), { 77, 52 }, { 275, 242 } },
};
} // namespace

TEST (MeterWidgets, EachKindIsMadeAsItsOwnClass)
{
    for (const auto& kind : meterKinds)
    {
        WidgetHarness harness (kind.id);
        EXPECT_TRUE (kind.isItsClass (harness.widget())) << kind.id;
        EXPECT_TRUE (harness.widget().showsFontAndGlow()) << kind.id;
        EXPECT_FALSE (harness.widget().usesMidiDevice()) << kind.id;
    }
}

TEST (MeterWidgets, EveryStandardSizePaintsSilentAndLoud)
{
    for (const auto& kind : meterKinds)
    {
        const auto sizes = standardSizes (kind.id);
        EXPECT_EQ (std::pair (sizes[1].width, sizes[1].height), kind.minimum) << kind.id;
        EXPECT_EQ (std::pair (sizes[2].width, sizes[2].height), kind.standard) << kind.id;

        for (const auto& size : sizes)
            for (const bool glow : { false, true })
            {
                WidgetHarness harness (kind.id, { .glow = glow });
                harness.setSize (size.width, size.height);
                harness.tick (2);
                const auto silent = harness.paint();
                AudioFeed (harness, chordWithNoise()).ticks (20);
                const auto loud = harness.paint();
                EXPECT_EQ (loud.getWidth(), juce::jmax (1, size.width)) << kind.id << " " << size.name;
                if (size.width > 0)
                {
                    EXPECT_GT (differingPixels (silent, loud, loud.getBounds()), 0) << kind.id << " " << size.name << " shows the signal";
                }
            }
    }
}

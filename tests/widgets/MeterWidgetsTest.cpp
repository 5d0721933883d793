/*
 * Runs the stereometer, VU, waveform and loudness meters through the widget harness and judges
 * them by the pixels they paint. One table gives each kind's id, class check and expected sizes,
 * and the first two tests loop over it. The signal test paints a widget, feeds it audio and paints
 * it again, then counts the pixels that changed. The backdrop test paints the same widget at two
 * offsets and compares the results channel by channel. Each combination gets a fresh harness, so
 * no audio or kept picture carries over from one to the next.
 */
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
// One row of the table below. The id is also streamed into each expectation, so a failure inside
// the loops names its kind.
struct MeterKind
{
    const char* id;
    std::function<bool (VizWidget&)> isItsClass;
    std::pair<int, int> minimum, standard;
};

// Wraps the cast in a std::function, so that rows for different classes fit one array. The cast
// also accepts a class derived from Kind.
template <typename Kind>
std::function<bool (VizWidget&)> classCheck()
{
    return [] (VizWidget& widget) { return dynamic_cast<Kind*> (&widget) != nullptr; };
}

// Sizes are width and height in pixels, the minimum on the 460 x 206 canvas and the standard on
// the 1100 x 646 one. Changing a kind's cells or either canvas size means changing these numbers
// too.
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
        // Entry 0 is the empty size, so the minimum is at 1 and the default at 2.
        EXPECT_EQ (std::pair (sizes[1].width, sizes[1].height), kind.minimum) << kind.id;
        EXPECT_EQ (std::pair (sizes[2].width, sizes[2].height), kind.standard) << kind.id;

        for (const auto& size : sizes)
            for (const bool glow : { false, true })
            {
                // A new harness for every size and glow setting starts with a scope history
                // nothing has been pushed into, which the silent picture depends on.
                WidgetHarness harness (kind.id, { .glow = glow });
                harness.setSize (size.width, size.height);
                harness.tick (2);
                const auto silent = harness.paint();
                AudioFeed (harness, chordWithNoise()).ticks (20);
                const auto loud = harness.paint();
                // The harness never paints into an image narrower than one pixel, so the empty
                // size is expected to give a width of 1, not 0.
                EXPECT_EQ (loud.getWidth(), juce::jmax (1, size.width)) << kind.id << " " << size.name;
                // The empty size still has to paint without failing, but its single pixel lies
                // outside the widget and can't show a signal.
                if (size.width > 0)
                {
                    EXPECT_GT (differingPixels (silent, loud, loud.getBounds()), 0) << kind.id << " " << size.name << " shows the signal";
                }
            }
    }
}

TEST (MeterWidgets, KeptBackdropsShowWhatPaintingStraightShows)
{
    // A widget placed a fraction of a pixel off paints its backdrop straight; on whole pixels it
    // blends the picture it keeps, whose plain middle is filled without being painted. A 32nd of
    // a pixel moves an edge's coverage by up to 8 levels; a guide the picture lost differs by 20
    // and more.
    struct Case
    {
        // The kind and setting name the case in failure messages and also form the file name of a
        // saved picture.
        const char* kind;
        const char* setting;
        std::function<void (VizWidget&)> setUp;
    };
    // Builds the set-up step for one stereometer case. The inner lambda has to capture by value,
    // because it runs long after the outer call's parameters are gone.
    const auto stereometer = [] (int mode, bool unipolar, bool bar)
    {
        return [=] (VizWidget& widget)
        {
            auto& meter = dynamic_cast<StereometerWidget&> (widget);
            meter.setMode (mode);
            meter.setUnipolar (unipolar);
            meter.setCorrelationBar (bar);
        };
    };
    using S = StereometerWidget;
    // The order matters: the picture saving below picks the first and the fifth entry by their
    // position.
    const Case cases[] = {
        { "stereometer", "scaled", stereometer (S::scaledMode, false, true) },
        { "stereometer", "linear unipolar", stereometer (S::linearMode, true, true) },
        { "stereometer", "lissajous without the bar", stereometer (S::lissajousMode, false, false) },
        { "stereometer", "correlation", stereometer (S::correlationMode, false, true) },
        { "loudness", "momentary", [] (VizWidget&) {} },
    };
    for (const auto& c : cases)
    {
        const auto standard = standardSizes (c.kind);
        // Skips entry 0, the empty size, and adds a full HD size that the standard sizes don't
        // include.
        for (const auto& size : { standard[1], standard[2], StandardSize { "full HD", 1920, 1080 } })
        {
            for (const bool light : { false, true })
            {
                WidgetHarness harness (c.kind, { .light = light });
                harness.setSize (size.width, size.height);
                c.setUp (harness.widget());
                harness.tick (2);
                // Paints the same widget into a new image, shifted right by the offset. It goes
                // through paintInto, so a picture the widget keeps is used just as on the canvas.
                const auto painted = [&] (float offset)
                {
                    auto image = canvastest::blankImage (size.width, size.height, theme().canvasBackground);
                    juce::Graphics g (image);
                    g.addTransform (juce::AffineTransform::translation (offset, 0.0f));
                    harness.paintInto (g);
                    return image;
                };
                const auto straight = painted (1.0f / 32.0f);
                // Two rounds on whole pixels, so that painting again with nothing changed is held
                // to the same limit as the first time.
                for (int frame = 0; frame < 2; ++frame)
                {
                    const auto kept = painted (0.0f);
                    // The limit of 10 sits between the two effects: a 32nd of a pixel shifts a
                    // channel by about 255 / 32, roughly 8, while a lost guide shifts it by 20 or
                    // more.
                    EXPECT_LE (largestDifference (kept, straight), 10) << c.kind << " " << c.setting << " " << size.name << (light ? " light" : " dark")
                                                                     << " frame " << frame;
                    // Saves four pictures in all, two cases in two themes, such as
                    // stereometer-full-hd-scaled-dark.png. The cases are recognised by address,
                    // which works because c is a reference into the array.
                    if (frame == 0 && size.width == 1920 && (&c == cases || &c == cases + 4))
                        testsupport::savePicture (kept, juce::String (c.kind) + "-full-hd-" + juce::String (c.setting).replace (" ", "-")
                                                            + (light ? "-light.png" : "-dark.png"));
                }
            }
        }
    }
}

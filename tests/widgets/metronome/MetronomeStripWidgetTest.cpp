/*
 * Checks that the metronome strip is a thin frame around its bar: it insets the bar, passes it the
 * processor's metronome and adds no drawing, options or saved attributes of its own. The harness
 * owns the services, so a click on the bar shows in harness.services.metronome, and state set
 * there shows in the painted bar. The last test writes pictures and checks no values.
 */
#include "engine/dsp/Metronome.h"
#include "tests/widgets/WidgetTestSupport.h"
#include "widgets/metronome/MetronomeStripWidget.h"

#include <gtest/gtest.h>

using namespace widgettest;

TEST (MetronomeStripWidget, TheBarIsItsOnlyChildInsetByATwelfthOfTheHeightAndAtLeastTwoPixels)
{
    WidgetHarness harness ("metronome");
    auto& strip = harness.as<MetronomeStripWidget>();
    // This has to be an ASSERT, since the next lines use the child at index 0.
    ASSERT_EQ (strip.getNumChildComponents(), 1);
    EXPECT_EQ (strip.getChildComponent (0), &strip.getBar());
    EXPECT_TRUE (strip.getBar().isVisible());

    struct Row { int width, height; juce::Rectangle<int> bar; };
    // The inset is the height divided by 12, rounded down, and at least 2: 35 gives 2, 36 gives 3
    // and 81 gives 6. Where the two insets exceed the size, as at 3 x 3, the bar keeps its
    // position but its width and height stop at 0.
    const Row rows[] = {
        { 458, 26, { 2, 2, 454, 22 } },
        { 458, 35, { 2, 2, 454, 31 } },
        { 458, 36, { 3, 3, 452, 30 } },
        { 458, 81, { 6, 6, 446, 69 } },
        { 600, 120, { 10, 10, 580, 100 } },
        { 3, 3, { 2, 2, 0, 0 } },
        { 0, 0, { 2, 2, 0, 0 } },
    };
    for (const auto& row : rows)
    {
        harness.setSize (row.width, row.height);
        EXPECT_EQ (strip.getBar().getBounds(), row.bar) << row.width << " x " << row.height;
    }
}

TEST (MetronomeStripWidget, TheBarControlsTheProcessorsMetronomeAndTheStripHasNoOptions)
{
    WidgetHarness harness ("metronome");
    harness.setSize (458, 81);
    auto& strip = harness.as<MetronomeStripWidget>();
    auto& bar = strip.getBar();

    // a click on the play segment starts the metronome the factory handed over
    const auto play = bar.getArea (MetronomeBar::playArea).getCentre();
    const auto now = juce::Time::getCurrentTime();
    const juce::MouseEvent click { juce::Desktop::getInstance().getMainMouseSource(), play.toFloat(), {}, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                                   &bar, &bar, now, play.toFloat(), now, 1, false };
    // The handlers are called directly with a hand-built event, so no window or real mouse is
    // needed. Press and release share one position, which makes a click without a drag.
    bar.mouseDown (click);
    bar.mouseUp (click);
    EXPECT_TRUE (harness.services.metronome.isRunning());

    EXPECT_EQ (strip.createSettingsEditor ({}), nullptr);
    EXPECT_FALSE (strip.usesMidiDevice());
    juce::XmlElement saved ("Widget");
    strip.saveAttributes (saved);
    EXPECT_EQ (saved.getNumAttributes(), 0);
}

TEST (MetronomeStripWidget, EveryStandardSizePaintsAndOnlyTheBarDraws)
{
    const auto sizes = standardSizes ("metronome");
    EXPECT_EQ (sizes[1].width, 38);
    EXPECT_EQ (sizes[1].height, 26);
    EXPECT_EQ (sizes[2].width, 458);
    EXPECT_EQ (sizes[2].height, 81);

    for (const bool light : { false, true })
        for (const auto& size : sizes)
        {
            WidgetHarness harness ("metronome", { .light = light });
            harness.services.metronome.setRunning (true);
            harness.setSize (size.width, size.height);
            const auto image = harness.paint();
            // A size of zero still yields an image one pixel wide.
            EXPECT_EQ (image.getWidth(), juce::jmax (1, size.width)) << size.name;
            if (size.width > 0)
            {
                // the inset stays clear: the strip itself draws nothing
                EXPECT_EQ (countPixels (image, { 0, 0, size.width, 2 }, [] (juce::Colour c) { return c.getAlpha() != 0; }), 0) << size.name;
            }
        }
}

TEST (MetronomeStripWidget, WriteTheStrip)
{
    savePicturesInBothThemes ("metronome-strip", [] (bool light)
    {
        WidgetHarness harness ("metronome", { .light = light });
        harness.setSize (458, 81);
        auto& metronome = harness.services.metronome;
        metronome.setTimeSignature (7, 8);
        metronome.bpm = 96.0;
        metronome.shownBpm = 96.0;
        metronome.setRunning (true);
        metronome.beat = 2;
        auto& strip = harness.as<MetronomeStripWidget>();
        // Timers do not fire while this function holds the message thread, so the callback is run
        // by hand to let the bar take up the values set above.
        strip.getBar().timerCallback();
        // The strip leaves its inset transparent, so the canvas colour is painted behind it.
        return harness.paint (theme().canvasBackground);
    });
}

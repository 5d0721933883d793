#include "tests/canvas/kit/CanvasTestSupport.h"
#include "tests/widgets/WidgetTestSupport.h"
#include "tests/widgets/pianoRoll/RollFixtures.h"
#include "widgets/common/NoteColours.h"

#include <gtest/gtest.h>

using namespace widgettest;
using namespace rolltest;

// The roll as a person sees it, free and under its keyboard, scrolling down and up: C major
// seventh broken upwards under the pedal, then the pedal lifted.

namespace
{
/** C, E, G and B struck 0.3 s apart and held by the pedal; the pedal goes up at 2 s; the picture
    is taken 0.6 s later. */
void playPedalledSeventh (PianoRollWidget& roll, FakeClock& clock)
{
    const auto start = clock.now;
    juce::Array<int> sounding;
    for (const int note : { 60, 64, 67, 71 })
    {
        sounding.add (note);
        roll.onNotes (NoteSnapshot::fromNotes (sounding, { note }));
        clock.now += 0.3;
    }
    clock.now = start + 2.0;
    roll.onNotes (NoteSnapshot::fromNotes ({}, {}));
    clock.now += 0.6;
}

juce::Image paintFree (bool light, int direction, bool withNotes)
{
    FreeRoll free ({ .light = light });
    free.harness.setSize (1100, 242);
    free.roll().setDirection (direction);
    if (withNotes)
        playPedalledSeventh (free.roll(), free.clock);
    return free.harness.paint (light ? lightCanvasColour : canvasColour);
}

juce::Image paintAttached (bool light, int direction, bool withNotes)
{
    const Look look { .light = light };
    applyLook (look);
    RollOverKeyboard setup;
    setup.keyboard->setKeyColourMode (rainbowNoteColours);
    setup.keyboard->setShowNoteNames (false);
    setup.roll->setDirection (direction);
    if (withNotes)
        playPedalledSeventh (*setup.roll, setup.clock);
    applyLook (look);
    const auto canvas = canvastest::paintComponent (setup.canvas, light ? lightCanvasColour : canvasColour);
    const auto both = setup.frameOf (*setup.roll).getBounds().getUnion (setup.frameOf (*setup.keyboard).getBounds());
    return canvas.getClippedImage (both).createCopy();
}
} // namespace

TEST (PianoRollPictures, FreeAndAttachedRollsDownAndUp)
{
    struct Case { const char* name; juce::Image (*paint) (bool light, int direction, bool withNotes); int direction; };
    const Case cases[] = {
        { "pianoRoll-free-down", paintFree, 0 },
        { "pianoRoll-free-up", paintFree, 1 },
        { "pianoRoll-attached-down", paintAttached, 0 },
        { "pianoRoll-attached-up", paintAttached, 1 },
    };
    for (const auto& c : cases)
    {
        savePicturesInBothThemes (c.name, [&c] (bool light) { return c.paint (light, c.direction, true); });

        const auto silent = c.paint (false, c.direction, false), played = c.paint (false, c.direction, true);
        EXPECT_GT (differingPixels (silent, played, silent.getBounds()), 2000) << c.name << ": the bars show";
    }
}

TEST (PianoRollPictures, AttachedBarsStandOverTheirKeysInTheKeyboardsColours)
{
    applyLook ({ .glow = false });
    RollOverKeyboard setup;
    setup.keyboard->setKeyColourMode (rainbowNoteColours);
    setup.roll->setBorder (false);
    playPedalledSeventh (*setup.roll, setup.clock);
    const auto image = canvastest::paintComponent (setup.canvas);

    // the middle of each bar, over the middle of its key, in the key's colour
    const auto bars = setup.roll->buildBars (setup.roll->currentLanes(), setup.clock.now);
    ASSERT_EQ (bars.size(), 4u);
    const int notes[] = { 60, 64, 67, 71 };
    for (size_t i = 0; i < bars.size(); ++i)
    {
        const auto key = setup.keyInRoll (notes[i]);
        EXPECT_NEAR (bars[i].x + bars[i].width / 2.0f, key.getCentreX(), 0.01f) << notes[i];
        const auto at = setup.canvas.getLocalPoint (setup.roll, juce::Point<float> (key.getCentreX(), bars[i].y + bars[i].height / 2.0f)).roundToInt();
        EXPECT_TRUE (canvastest::coloursNear (image.getPixelAt (at.x, at.y), setup.keyboard->getKeyboard().noteColour (notes[i]).withAlpha (1.0f), 2))
            << notes[i];
    }
}

TEST (PianoRollPictures, AScrollingRollShowsWhatAFreshPaintShowsAtThatMoment)
{
    // Two rolls get the same notes at the same moments; one paints every sixteenth of a second
    // (8 rows of its 128 a second: it scrolls its kept picture and draws the new strips), the other
    // paints once at the end. Both directions, themes, with glow and a held note at the end.
    for (const int direction : { 0, 1 })
    {
        for (const bool light : { false, true })
        {
            FreeRoll scrolling ({ .light = light }, 300, 256), fresh ({ .light = light }, 300, 256);
            for (auto* roll : { &scrolling, &fresh })
            {
                roll->roll().setWindowSeconds (2.0f);
                roll->roll().setDirection (direction);
            }
            const auto background = light ? lightCanvasColour : canvasColour;
            scrolling.harness.paint (background);

            constexpr int notes[] = { 48, 60, 64, 67, 71, 72, 76, 55 };
            for (int frame = 0; frame < 40; ++frame)
            {
                for (auto* roll : { &scrolling, &fresh })
                {
                    roll->clock.now += 1.0 / 16.0;
                    if (frame % 5 == 0)
                        roll->play ({ notes[(frame / 5) % 8], notes[(frame / 5 + 3) % 8] });
                    roll->harness.tick();
                }
                scrolling.harness.paint (background);
            }

            const auto shown = scrolling.harness.paint (background);
            const auto expected = fresh.harness.paint (background);
            int apart = 0;
            for (int y = 0; y < shown.getHeight(); ++y)
                for (int x = 0; x < shown.getWidth(); ++x)
                    apart += canvastest::coloursNear (shown.getPixelAt (x, y), expected.getPixelAt (x, y), 6) ? 0 : 1;
            EXPECT_EQ (apart, 0) << (direction == 0 ? "down" : "up") << (light ? ", light" : ", dark");
        }
    }
}

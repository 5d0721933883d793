/*
 * Checks how a pitch class is turned into a colour: by its place on the circle of fifths from a
 * reference, by the accent, or by a colour map read at a position that also follows the fifths.
 * The expected values are written out as hues, positions and colours, and the mode numbers are
 * tied to the items of the choice list.
 */
#include "canvas/kit/look/ColourMaps.h"
#include "tests/canvas/kit/CanvasTestSupport.h"
#include "widgets/common/NoteColours.h"

#include <gtest/gtest.h>

namespace
{
class NoteColours : public ::testing::Test
{
protected:
    // The theme is shared by the program and one test changes it, so it is put back before each
    // test.
    void SetUp() override { canvastest::resetLook(); }
};
} // namespace

TEST_F (NoteColours, TheReferenceIsBlueAndEachFifthTurnsTheHueBy30Degrees)
{
    struct Row { int pitchClass, reference; float hue; };
    // A fifth adds 1/12 to the hue: 7 gives 0.6667 + 0.0833 = 0.75. Pitch class 4 is four fifths
    // up, 1.0000333, and wraps to 0.0000333. Values outside 0 to 11 fold by octaves, so -5 and 19
    // both act as 7.
    const Row rows[] = {
        { 0, 0, 0.6667f }, { 7, 0, 0.75f }, { 2, 0, 0.8334f }, { 5, 0, 0.5834f }, { 10, 0, 0.5f }, { 6, 0, 0.1667f },
        { 4, 0, 0.0000333f },
        { 2, 2, 0.6667f }, { 9, 2, 0.75f },
        { -5, 0, 0.75f }, { 0, -12, 0.6667f }, { 19, 0, 0.75f },
    };
    for (const auto& row : rows)
    {
        const auto colour = fifthsRainbowColour (row.pitchClass, row.reference, 0.95f, 1.0f, 1.0f);
        const auto expected = juce::Colour (row.hue, 0.95f, 1.0f, 1.0f);
        EXPECT_EQ (colour, expected) << "pc " << row.pitchClass << " over " << row.reference;
        EXPECT_TRUE (canvastest::coloursNear (colour, expected, 0)) << "pc " << row.pitchClass;
    }
    EXPECT_EQ (fifthsRainbowColour (7, 0, 0.5f, 0.4f, 0.25f), juce::Colour ((float) (1.0 / 12.0 + 0.6667), 0.5f, 0.4f, 0.25f));
}

TEST_F (NoteColours, ModesGiveRainbowAccentAndTheMapsAtTheFifthsPosition)
{
    struct Row { int pitchClass; float position; };
    // Starts at 0.45 and gains 0.05 a fifth: 5 lies eleven fifths up, 0.45 + 0.55 = 1. -7 folds to
    // 5.
    for (const auto row : { Row { 0, 0.45f }, Row { 7, 0.5f }, Row { 2, 0.55f }, Row { 9, 0.6f }, Row { 5, 1.0f }, Row { -7, 1.0f } })
        EXPECT_NEAR (fifthsMapPosition (row.pitchClass), row.position, 1.0e-6f) << row.pitchClass;

    EXPECT_EQ (noteColourForMode (0, 9, 2), fifthsRainbowColour (9, 2, 0.95f, 1.0f, 1.0f));
    EXPECT_EQ (noteColourForMode (1, 4, 0), juce::Colour (0xBBFF5B5B)) << "the accent at 0xBB, whatever the note";
    EXPECT_EQ (noteColourForMode (2, 0, 0), colourMapColour (0, 0.45f));
    EXPECT_EQ (noteColourForMode (2, 5, 0), colourMapColour (0, 1.0f));
    EXPECT_EQ (noteColourForMode (3, 7, 0), colourMapColour (1, 0.5f));
    for (int mode = 2; mode <= 7; ++mode)
        EXPECT_EQ (noteColourForMode (mode, 2, 0), colourMapColour (mode - 2, 0.55f)) << mode;

    // the reference counts for the rainbow only
    EXPECT_EQ (noteColourForMode (3, 7, 5), noteColourForMode (3, 7, 0));

    // the accent follows the theme in force
    applyTheme (1, juce::Colour (0xFF3DA5FF));
    EXPECT_EQ (noteColourForMode (1, 0, 0), juce::Colour (0xBB3DA5FF));
}

TEST_F (NoteColours, TheChoiceListHoldsTheAccentTwiceAndStoresItsIndexLessOne)
{
    const auto choices = noteColourChoices();
    EXPECT_EQ (choices.joinIntoString ("|"), "Auto|Rainbow (fifths)|Accent|Accent|Magma|Viridis|Ice|Mono|Neon");
    // item i stands for mode i - 1: the third item is the plain accent, the fourth the Accent map
    EXPECT_EQ (noteColourForMode (2 - 1, 0, 0), theme().keyHighlight);
    EXPECT_EQ (noteColourForMode (3 - 1, 0, 0), accentMapColour (0.45f));
}

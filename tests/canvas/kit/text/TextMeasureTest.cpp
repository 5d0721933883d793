/*
 * Checks the text measuring and eliding helpers against JUCE's own widths and against fixed line
 * heights. Widths come first, since the eliding tests use them to set their limits and to judge
 * the results. Eliding is tested from both sides: what is shown must fit, and one character more
 * must not. The last test compares pixels, to see on which side a shortened right-to-left name
 * keeps its start.
 */
#include "canvas/kit/look/EmbeddedFonts.h"
#include "canvas/kit/text/TextMeasure.h"
#include "tests/canvas/kit/CanvasTestSupport.h"

#include <gtest/gtest.h>

namespace
{
class TextMeasureTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        canvastest::resetLook();
        ensureEmbeddedFontsLoaded();
    }

    // Members are initialised when the fixture is constructed, before SetUp runs, so this font is
    // asked for before the test's own loading call. The name eliding tests ask for the font again
    // in their bodies, after loading.
    const juce::Font font = getInterfaceFont (12.5f, 500);
    // A single character, which is why the tests can take it off with substring (1) or
    // dropLastCharacters (1).
    const juce::String ellipsis = juce::String::fromUTF8 ("\xe2\x80\xa6");
};
} // namespace

TEST_F (TextMeasureTest, MeasuresTheGlyphsLaidOutOnOneLine)
{
    EXPECT_EQ (measureTextWidth (font, {}), 0);
    // The measured width is a whole number, so it may be up to a pixel away from the font's
    // fractional one.
    for (const auto* text : { "Saved", "Saved to", "MIDI in", "16 / 16", "000.00" })
        EXPECT_NEAR (measureTextWidth (font, text), font.getStringWidthFloat (text), 1.0f) << text;

    EXPECT_GT (measureTextWidth (font, "Saved to"), measureTextWidth (font, "Saved"));
    EXPECT_GT (measureTextWidth (font.withHeight (25.0f), "Saved"), measureTextWidth (font, "Saved"));
}

TEST_F (TextMeasureTest, ALineWidthCountsItsWhiteSpace)
{
    EXPECT_EQ (measureLineWidth (font, {}), 0.0f);
    EXPECT_NEAR (measureLineWidth (font, "Saved"), font.getStringWidthFloat ("Saved"), 0.5f);

    // a trailing space widens the line though it adds no ink
    EXPECT_NEAR (measureLineWidth (font, "Saved "), font.getStringWidthFloat ("Saved "), 0.5f);
    // The extra pixel of margin rules out a difference that comes from rounding alone.
    EXPECT_GT (measureLineWidth (font, "Saved "), measureLineWidth (font, "Saved") + 1.0f);
}

TEST_F (TextMeasureTest, ElidingKeepsTheEndOfALongPath)
{
    const juce::String path ("/home/someone/Music/Sonolume Recordings/Sonolume Clip 2024-05-01 21-14-03.wav");
    const auto full = measureTextWidth (font, path);

    struct Row { const char* name; juce::String text; int maxWidth; bool unchanged; };
    // The limits are set relative to the measured width, so they hold for any font. Zero and below
    // mean no limit, not no room. A limit of exactly the full width still fits, and one pixel less
    // is the smallest that shortens.
    const Row rows[] {
        { "fits", path, full, true },
        { "fits with room", path, full + 100, true },
        { "no limit at 0", path, 0, true },
        { "no limit below 0", path, -20, true },
        { "empty text", {}, 10, true },
        { "one pixel short", path, full - 1, false },
        { "half the width", path, full / 2, false },
        { "narrower than two characters", path, 4, false },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        const auto shown = elideFromStart (row.text, font, row.maxWidth);
        if (row.unchanged)
        {
            EXPECT_EQ (shown, row.text);
            continue;
        }

        ASSERT_TRUE (shown.startsWith (ellipsis)) << shown;
        // Drops the ellipsis in front, leaving the part that must be the end of the path.
        const auto kept = shown.substring (1);
        EXPECT_TRUE (row.text.endsWith (kept)) << shown;
        EXPECT_GE (kept.length(), 1);
        // At least one character is kept even where it does not fit, as at width 4, so the width
        // is checked only from two characters on.
        if (kept.length() >= 2)
        {
            EXPECT_LE (measureTextWidth (font, shown), row.maxWidth) << shown;
        }

        // One more character of the path would not have fitted.
        const auto longer = row.text.substring (row.text.length() - kept.length() - 1);
        // The longer text starts one character earlier: with 10 characters and 4 kept, it begins
        // at index 5 and has 5. If everything were kept there would be no earlier character to
        // try.
        if (kept.length() < row.text.length())
        {
            EXPECT_GT (measureTextWidth (font, ellipsis + longer), row.maxWidth) << shown;
        }
    }
}

TEST_F (TextMeasureTest, AWrappedHeightIsItsLinesTimesTheLineHeight)
{
    const auto small = getInterfaceFont (12.0f, 400);
    const juce::String sentence ("Renders the canvas with a real alpha channel, so a window capture composites over your "
                                 "footage with no green screen. A checkerboard shows what will be transparent.");

    struct Row { const char* name; juce::Font font; juce::String text; int width; int height; };
    // One line is 15 high at 12 px, 16 at 13.5 px and 13 at 11 px, and the three given lines make
    // 3 times 15, or 45. Empty text and a width of zero or less have no height at all, not that of
    // one line.
    const Row rows[] {
        { "empty", small, {}, 300, 0 },
        { "no width", small, "Bloom", 0, 0 },
        { "a negative width", small, "Bloom", -10, 0 },
        { "one line at 12 px", small, "Bloom", 300, 15 },
        { "one line at 13.5 px", getInterfaceFont (13.5f, 500), "Glow", 300, 16 },
        { "one line at 11 px", getInterfaceFont (11.0f, 400), "Saved", 300, 13 },
        { "three given lines", small, "One\nTwo\nThree", 300, 45 },
        { "a sentence wider than the page", small, sentence, 2000, 15 },
    };

    for (const auto& row : rows)
        EXPECT_EQ (measureTextHeight (row.font, row.text, row.width), row.height) << row.name;
}

TEST_F (TextMeasureTest, ALongTextWrapsIntoAsManyLinesAsItsWidthNeeds)
{
    const auto small = getInterfaceFont (12.0f, 400);
    const juce::String sentence ("Renders the canvas with a real alpha channel, so a window capture composites over your "
                                 "footage with no green screen. A checkerboard shows what will be transparent.");
    const auto fullWidth = small.getStringWidthFloat (sentence);

    for (const auto width : { 500, 300, 200, 120 })
    {
        const auto height = measureTextHeight (small, sentence, width);
        // 15 is the height of one line at 12 px, as the table in the test above has it, so the
        // height divides into a whole number of lines.
        ASSERT_EQ (height % 15, 0) << width;
        const auto lines = height / 15;
        // No line holds more than the width; words do not fill every line to the end.
        EXPECT_GE (lines, (int) std::ceil (fullWidth / (float) width)) << width;
        // Three lines of slack allow for the room left where a word moves to the next line. A text
        // 950 wide in a width of 300 would need at least 4 lines and might take up to 7.
        EXPECT_LE (lines, (int) std::ceil (fullWidth / (float) width) + 3) << width;
    }
    EXPECT_GT (measureTextHeight (small, sentence, 120), measureTextHeight (small, sentence, 500));

    // never more than 20 lines
    juce::StringArray words;
    for (int i = 0; i < 80; ++i)
        words.add ("word" + juce::String (i));
    // The height stops at 20 times 15, or 300, however many words are left.
    EXPECT_EQ (measureTextHeight (small, words.joinIntoString (" "), 40), 20 * 15);
}

TEST_F (TextMeasureTest, ElidingANameKeepsItsStartInEitherDirection)
{
    const auto embeddedFont = getInterfaceFont (12.5f, 500);    // the embedded font, which lays out a right-to-left name
    const auto hebrew = juce::String::fromUTF8 ("\xd7\xa9\xd7\x9c\xd7\x95\xd7\x9d \xd7\xa2\xd7\x95\xd7\x9c\xd7\x9d \xd7\x92\xd7\x93\xd7\x95\xd7\x9c");
    for (const auto& name : { juce::String ("Stage Left With Strings"), hebrew })
    {
        SCOPED_TRACE (name);
        // Rounded up, so that a limit of this width has room for the whole name and must leave it
        // unchanged.
        const auto full = juce::roundToInt (std::ceil (measureLineWidth (embeddedFont, name)));
        EXPECT_EQ (elideEnd (name, embeddedFont, full), name);
        EXPECT_EQ (elideEnd (name, embeddedFont, 0), name);

        for (const auto maxWidth : { full - 1, full / 2, 4 })
        {
            const auto shown = elideEnd (name, embeddedFont, maxWidth);
            ASSERT_TRUE (shown.endsWith (ellipsis)) << shown;
            // The ellipsis is last in the string for both names, also for the Hebrew one, where it
            // is drawn at the left. Start and end mean the order of the characters here, not their
            // place on the screen.
            const auto kept = shown.dropLastCharacters (1);
            EXPECT_TRUE (name.startsWith (kept)) << shown;
            EXPECT_GE (kept.length(), 1);
            if (kept.length() > 1)
            {
                EXPECT_LE (measureLineWidth (embeddedFont, shown), (float) maxWidth) << shown;
            }
            // one more character would not fit
            const auto longer = name.substring (0, kept.length() + 1).trimEnd() + ellipsis;
            // Skips two cases that prove nothing. If the next character is a space, trimming
            // removes it again: after "Stage" the longer text is the one already shown. If only
            // the last character is missing, adding it gives the whole name plus an ellipsis,
            // which is no shortening.
            if (longer.length() > kept.length() + 1 && longer.length() <= name.length())
            {
                EXPECT_GT (measureLineWidth (embeddedFont, longer), (float) maxWidth) << shown;
            }
        }
    }
}

TEST_F (TextMeasureTest, AnElidedHebrewNameShowsItsStartOnTheRight)
{
    const auto embeddedFont = getInterfaceFont (12.5f, 500);
    const auto first = juce::String::fromUTF8 ("\xd7\xa9\xd7\x9c\xd7\x95\xd7\x9d");    // its first word
    const auto name = first + juce::String::fromUTF8 (" \xd7\xa2\xd7\x95\xd7\x9c\xd7\x9d \xd7\x92\xd7\x93\xd7\x95\xd7\x9c \xd7\x9e\xd7\x90\xd7\x93");
    // Just wide enough for the first word, a space and the ellipsis, so the words after it have to
    // go.
    const auto area = juce::Rectangle<float> (0.0f, 0.0f, std::ceil (measureLineWidth (embeddedFont, first + " " + ellipsis)) + 1.0f, 24.0f);

    const auto drawn = [&] (const juce::String& text, bool throughElision)
    {
        auto image = canvastest::blankImage ((int) area.getWidth(), 24, juce::Colours::black);
        juce::Graphics g (image);
        g.setFont (embeddedFont);
        g.setColour (juce::Colours::white);
        // Both ways draw into the same area with the same font and justification, so a difference
        // can come only from the shortening. The text it is compared with has no space before the
        // ellipsis, so a space left there by the shortening would show.
        if (throughElision)
            drawElidedLine (g, text, area, juce::Justification::centredLeft);
        else
            g.drawText (text, area, juce::Justification::centredLeft, false);
        return image;
    };
    // the first word on the right, the ellipsis on its left, as "…" + the word reads
    EXPECT_TRUE (canvastest::samePicture (drawn (name, true), drawn (first + ellipsis, false)));
}

/*
 * Checks that text the embedded fonts lack is drawn with other fonts, while text they hold keeps
 * their glyphs and positions. The tests compare at three levels: outlines of single characters,
 * glyph numbers and offsets, and rendered pixels. Private use characters serve as the known
 * missing case, giving the box that other glyphs must differ from. Two tests also save sheets of
 * pictures in both theme modes. The fixture resets the look and loads the embedded fonts before
 * each test.
 */
#include "canvas/kit/look/EmbeddedFonts.h"
#include "canvas/kit/text/FallbackTypeface.h"
#include "canvas/kit/look/Fonts.h"
#include "canvas/kit/look/Theme.h"
#include "tests/SavePicture.h"
#include "tests/canvas/kit/CanvasTestSupport.h"

#include <gtest/gtest.h>

// Names in scripts the embedded fonts lack, drawn with the installed fonts that hold them: DejaVu
// Sans and Sans Mono (Hebrew, Arabic, the music sign) and VL Gothic (Japanese), which scripts/setup
// installs. Characters of the private use area, which no font holds, stay the embedded font's box.
// A name reads as a reader reads it: in the order of its directions, Arabic letters joined, marks on
// their letters.

namespace
{
struct Name
{
    const char* label;
    juce::String text;
};

const Name names[] = {
    { "hebrew", juce::String::fromUTF8 ("\xd7\xa9\xd7\x9c\xd7\x95\xd7\x9d") },
    { "arabic", juce::String::fromUTF8 ("\xd8\xb3\xd9\x84\xd8\xa7\xd9\x85") },
    { "japanese", juce::String::fromUTF8 ("\xe5\x90\x8d\xe5\x89\x8d\xe3\x81\xae\xe3\x83\xac\xe3\x82\xa4\xe3\x82\xa2\xe3\x82\xa6\xe3\x83\x88") },
    { "midi file", juce::String::fromUTF8 ("Nocturne \xe2\x99\xaa 2.mid") },
};

/** As many characters that no font holds as the text has. */
juce::String unheldLike (const juce::String& text)
{
    // Cycles through 0xF0001 to 0xF0004, so index 5 gives 0xF0002. The length matches the text,
    // which gives as many boxes as the name has characters.
    juce::String boxes;
    for (int i = 0; i < text.length(); ++i)
        boxes += juce::String::charToString ((juce::juce_wchar) (0xF0001 + i % 4));
    return boxes;
}

juce::Path outlineOf (const juce::Font& font, const juce::String& text)
{
    // The line starts at the origin, so outlines of the same glyph in the same font come out with
    // the same coordinates and can be compared as strings.
    juce::GlyphArrangement glyphs;
    glyphs.addLineOfText (font, text, 0.0f, 0.0f);
    juce::Path path;
    glyphs.createPath (path);
    return path;
}

juce::Image picture (const juce::Font& font, const juce::String& text, juce::Colour ink, juce::Colour background)
{
    auto image = canvastest::blankImage (420, 40, background);
    juce::Graphics g (image);
    g.setFont (font);
    g.setColour (ink);
    // The 404 wide area leaves 8 pixels free at either side of the 420 wide image. The last
    // argument turns off JUCE's own ellipsis, so a name too long is cut and not shortened.
    g.drawText (text, 8, 0, 404, 40, juce::Justification::centredLeft, false);
    return image;
}

struct Face
{
    const char* label;
    EmbeddedFonts::Slot slot;
};

const Face faces[] = {
    { "sans", EmbeddedFonts::sansRegular },
    { "sans bold", EmbeddedFonts::sansBold },
    { "mono", EmbeddedFonts::monoRegular },
};

class FallbackTypefaceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        canvastest::resetLook();
        ensureEmbeddedFontsLoaded();
    }

    // Goes through the embedded typeface of the slot, so that each test draws with the typeface
    // under test and not with a font looked up by name.
    static juce::Font fontOf (EmbeddedFonts::Slot slot, float height = 24.0f)
    {
        return fontFromTypeface (embeddedFonts().getTypeface (slot), height);
    }
};
} // namespace

TEST_F (FallbackTypefaceTest, ACharacterTheEmbeddedFontLacksIsNotDrawnAsItsBox)
{
    for (const auto& face : faces)
    for (const auto& name : names)
    {
        SCOPED_TRACE (juce::String (face.label) + ", " + name.label);
        const auto font = fontOf (face.slot);
        const auto box = outlineOf (font, unheldLike ("x"));
        // An empty box would make the later comparison worthless, as any visible glyph differs
        // from nothing.
        ASSERT_FALSE (box.isEmpty()) << "the embedded font draws a box for a character no font holds";

        for (const auto c : name.text)
        {
            if (juce::CharacterFunctions::isWhitespace (c))
                continue;
            const auto glyph = outlineOf (font, juce::String::charToString (c));
            EXPECT_FALSE (glyph.isEmpty()) << "U+" << juce::String::toHexString ((int) c);
            EXPECT_NE (glyph.toString(), box.toString()) << "U+" << juce::String::toHexString ((int) c) << " is the box";
        }

        const auto ink = juce::Colours::white, background = juce::Colours::black;
        // The name is also drawn as a whole, against the same number of boxes, because laying out
        // a full line may take another path than single characters do.
        EXPECT_FALSE (canvastest::samePicture (picture (font, name.text, ink, background), picture (font, unheldLike (name.text), ink, background)));
    }
}

TEST_F (FallbackTypefaceTest, WhatTheEmbeddedFontHoldsIsLaidOutAsItLaysItOut)
{
    struct Row { const char* label; juce::String text; int embeddedPrefix; };
    // The prefix counts the leading characters whose layout must be the embedded font's own:
    // "Nocturne " gives 9 and "Set 1 " gives 6. The row no font holds counts all 4, since its
    // boxes come from the embedded font as well.
    const Row rows[] = {
        { "latin", "Stage Left 2", 12 },
        { "latin before a music sign", juce::String::fromUTF8 ("Nocturne \xe2\x99\xaa 2.mid"), 9 },
        { "latin before hebrew", juce::String::fromUTF8 ("Set 1 \xd7\xa9\xd7\x9c\xd7\x95\xd7\x9d"), 6 },
        { "no font holds these", unheldLike ("abcd"), 4 },
    };
    for (const auto& face : faces)
    for (const auto& row : rows)
    {
        SCOPED_TRACE (juce::String (face.label) + ", " + row.label);
        auto typeface = dynamic_cast<FallbackTypeface*> (embeddedFonts().getTypeface (face.slot).get());
        ASSERT_NE (typeface, nullptr);

        juce::Array<int> glyphs, alone;
        juce::Array<float> offsets, aloneOffsets;
        typeface->getGlyphPositions (row.text, glyphs, offsets);
        typeface->getEmbedded()->getGlyphPositions (row.text, alone, aloneOffsets);
        // One glyph is expected for each character, and one offset more than that: offsets[i] is
        // where character i starts, and the last is the end of the line. "Stage Left 2" has 12
        // glyphs and 13 offsets.
        ASSERT_EQ (glyphs.size(), row.text.length());
        ASSERT_EQ (offsets.size(), row.text.length() + 1);
        // Only the prefix is compared, as from there on the fallback's glyph numbers and widths
        // may differ. offsets[i + 1] is the end of character i, so its width is checked along with
        // its place.
        for (int i = 0; i < row.embeddedPrefix; ++i)
        {
            EXPECT_EQ (glyphs[i], alone[i]) << i;
            EXPECT_FLOAT_EQ (offsets[i + 1], aloneOffsets[i + 1]) << i;
        }
        // Runs over the whole text, fallback characters included: a zero or negative advance would
        // put two characters on the same spot.
        for (int i = 1; i < offsets.size(); ++i)
            EXPECT_GT (offsets[i], offsets[i - 1]) << "each character moves the pen on: " << i;
        EXPECT_FLOAT_EQ (typeface->getStringWidth (row.text), offsets.getLast());
    }
}

TEST_F (FallbackTypefaceTest, PicturesOfNamesInEveryScript)
{
    for (const auto mode : { 0, 1 })
    {
        applyTheme (mode, juce::Colour (0xFFFF5B5B));
        const int rowHeight = 40;
        // Two columns of 420, the name on the left and its boxes on the right, with a row for each
        // pair of face and name: 3 faces and 4 names make 12 rows, 480 pixels high.
        auto sheet = canvastest::blankImage (420 * 2, rowHeight * (int) std::size (names) * (int) std::size (faces), theme().windowBackground);
        juce::Graphics g (sheet);
        int y = 0;
        for (const auto& face : faces)
        for (const auto& name : names)
        {
            const auto font = fontOf (face.slot, 20.0f);
            g.drawImageAt (picture (font, name.text, theme().textPrimary, theme().windowBackground), 0, y);
            g.drawImageAt (picture (font, unheldLike (name.text), theme().textPrimary, theme().windowBackground), 420, y);
            y += rowHeight;
        }
        // Nothing in this test compares the pictures; it checks only the result of saving them,
        // and the sheets are there to be looked at.
        EXPECT_TRUE (testsupport::savePicture (sheet, juce::String ("names-in-every-script-") + (mode == 0 ? "dark" : "light") + ".png"));
    }
}

namespace
{
/** A name and what a reader sees: its characters, or those of its presentation forms, in the
    order they stand from the left, or its letters precomposed with their marks. */
struct Reading
{
    const char* label;
    juce::String text, seen;
};

// The seen text is drawn one character at a time from the left, so it is already in visual order
// and already joined. Arabic has 4 characters but 3 to be seen, as lam and alef become one form.
// In the row with a number the line runs from right to left, which puts the 2 at the far left.
const Reading readings[] = {
    { "hebrew", canvastest::textOf ({ 0x5e9, 0x5dc, 0x5d5, 0x5dd }), canvastest::textOf ({ 0x5dd, 0x5d5, 0x5dc, 0x5e9 }) },
    // sin initial, lam-alef final, meem alone
    { "arabic", canvastest::textOf ({ 0x633, 0x644, 0x627, 0x645 }), canvastest::textOf ({ 0xfee1, 0xfefc, 0xfeb3 }) },
    { "hebrew before a number", canvastest::textOf ({ 0x5e9, 0x5dc, 0x5d5, 0x5dd, ' ', '2' }), canvastest::textOf ({ '2', ' ', 0x5dd, 0x5d5, 0x5dc, 0x5e9 }) },
    { "latin before hebrew", canvastest::textOf ({ 'S', 'e', 't', ' ', '1', ' ', 0x5e9, 0x5dc, 0x5d5, 0x5dd }),
      canvastest::textOf ({ 'S', 'e', 't', ' ', '1', ' ', 0x5dd, 0x5d5, 0x5dc, 0x5e9 }) },
    { "two hebrew words", canvastest::textOf ({ 0x5e9, 0x5dc, 0x5d5, 0x5dd, ' ', 0x5e2, 0x5d5, 0x5dc, 0x5dd }),
      canvastest::textOf ({ 0x5dd, 0x5dc, 0x5d5, 0x5e2, ' ', 0x5dd, 0x5d5, 0x5dc, 0x5e9 }) },
    { "an acute after its letter", canvastest::textOf ({ 'C', 'a', 'f', 'e', 0x301 }), canvastest::textOf ({ 'C', 'a', 'f', 0xe9 }) },
    { "a diaeresis after its letter", canvastest::textOf ({ 'N', 'o', 'e', 0x308, 'l' }), canvastest::textOf ({ 'N', 'o', 0xeb, 'l' }) },
};

constexpr float readingBaseline = 28.0f;

/** The pieces laid out one by one from x 8, each where the one before it ends. */
juce::Image laidOut (const juce::Font& font, const juce::StringArray& pieces, juce::Colour ink, juce::Colour background)
{
    // Each piece is laid out by itself, so nothing is reordered, joined or composed across pieces.
    // A name given as one piece goes through the typeface's own layout, while one given as single
    // characters shows exactly the order it is passed in.
    auto image = canvastest::blankImage (260, 40, background);
    juce::Graphics g (image);
    g.setColour (ink);
    auto x = 8.0f;
    for (const auto& piece : pieces)
    {
        juce::GlyphArrangement glyphs;
        glyphs.addLineOfText (font, piece, x, readingBaseline);
        glyphs.draw (g);
        // Moves on by the font's own width for the piece, unrounded, so that single characters
        // land where they would in a whole line.
        x += font.getStringWidthFloat (piece);
    }
    return image;
}

juce::StringArray charactersOf (const juce::String& text)
{
    juce::StringArray characters;
    // Iterating a juce::String yields whole code points, so a Hebrew letter stays one piece
    // however many bytes it takes.
    for (const auto c : text)
        characters.add (juce::String::charToString (c));
    return characters;
}

// Walks the size of the first image, so both must be equally large; those from laidOut are, at 260
// by 40.
int differingPixels (const juce::Image& a, const juce::Image& b)
{
    int count = 0;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            count += a.getPixelAt (x, y) != b.getPixelAt (x, y) ? 1 : 0;
    return count;
}
} // namespace

TEST_F (FallbackTypefaceTest, ANameReadsAsItsWriterWroteIt)
{
    for (const auto mode : { 0, 1 })
    {
        applyTheme (mode, juce::Colour (0xFFFF5B5B));
        const auto ink = theme().textPrimary, background = theme().windowBackground;
        // The sheet is two laidOut pictures wide, 2 times 260, with 7 readings for each of 3
        // faces: 21 rows of 40, or 840 pixels high.
        auto sheet = canvastest::blankImage (520, 40 * (int) std::size (readings) * (int) std::size (faces), background);
        juce::Graphics g (sheet);
        int y = 0;
        for (const auto& face : faces)
        for (const auto& reading : readings)
        {
            SCOPED_TRACE (juce::String (face.label) + ", " + reading.label);
            const auto font = fontOf (face.slot, 20.0f);
            const auto drawn = laidOut (font, { reading.text }, ink, background);
            const auto seen = laidOut (font, charactersOf (reading.seen), ink, background);
            // No pixel may differ, so glyph shapes, order and advances must all agree. A glyph
            // that is right but shifted by part of a pixel can already fail here through its
            // smoothed edges.
            EXPECT_EQ (differingPixels (drawn, seen), 0);
            g.drawImageAt (drawn, 0, y);
            g.drawImageAt (seen, 260, y);
            y += 40;
        }
        EXPECT_TRUE (testsupport::savePicture (sheet, juce::String ("names-as-read-") + (mode == 0 ? "dark" : "light") + ".png"));
    }
}

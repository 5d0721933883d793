/*
 * Checks which typeface a family, weight or style leads to, how large music glyphs come out, and
 * what the font pickers list. Embedded faces are compared by typeface pointer with the one held in
 * their slot, so an installed font of the same name would not pass. The chosen interface and note
 * families are shared by the whole process, so the fixture resets the look and loads the embedded
 * fonts before each of its tests. The test with installed copies stands outside the fixture,
 * because its files must be in place before the fonts are first listed.
 */
#include "canvas/kit/look/EmbeddedFonts.h"
#include "canvas/kit/look/Fonts.h"
#include "canvas/kit/look/OndelaLookAndFeel.h"
#include "tests/canvas/kit/CanvasTestSupport.h"

#include "BinaryData.h"

#include <gtest/gtest.h>

namespace
{
using Slot = EmbeddedFonts::Slot;

juce::Typeface::Ptr slot (Slot s) { return embeddedFonts().getTypeface (s); }

// Puts a copy of an embedded font where JUCE looks for the user's installed fonts. Works only
// before the process first lists the installed fonts, as in a fresh test process.
void installForTheUser (const char* data, int size, const char* fileName)
{
    auto folder = juce::File ("~/.fonts");
    folder.createDirectory();
    folder.getChildFile (fileName).replaceWithData (data, (size_t) size);
}

// Measures the outline of the drawn glyph in pixels. The font's own height would not do, since it
// says nothing about how much of it a single glyph fills.
float glyphHeight (const juce::Font& font, juce::juce_wchar glyph)
{
    juce::GlyphArrangement glyphs;
    glyphs.addLineOfText (font, juce::String::charToString (glyph), 0.0f, 0.0f);
    juce::Path path;
    glyphs.createPath (path);
    return path.getBounds().getHeight();
}

class Fonts : public ::testing::Test
{
protected:
    void SetUp() override
    {
        canvastest::resetLook();
        ensureEmbeddedFontsLoaded();
    }
};
} // namespace

TEST_F (Fonts, EmbeddedFacesReportTheirOwnFamilies)
{
    EXPECT_EQ (embeddedSansFamilyName(), "IBM Plex Sans");
    EXPECT_EQ (embeddedMonoFamilyName(), "IBM Plex Mono");

    struct Case { Slot slot; const char* family; const char* style; };
    const Case cases[] = {
        { Slot::sansRegular, "IBM Plex Sans", "Regular" },
        { Slot::sansMedium, "IBM Plex Sans", "Medium" },
        { Slot::sansSemiBold, "IBM Plex Sans", "SemiBold" },
        { Slot::sansBold, "IBM Plex Sans", "Bold" },
        { Slot::monoRegular, "IBM Plex Mono", "Regular" },
        { Slot::monoMedium, "IBM Plex Mono", "Medium" },
        { Slot::monoSemiBold, "IBM Plex Mono", "SemiBold" },
        { Slot::bravura, "Bravura", "Regular" },
        { Slot::petaluma, "Petaluma", "Regular" },
    };
    for (const auto& c : cases)
    {
        // A missing face ends the test here, before the next lines dereference its pointer.
        ASSERT_NE (slot (c.slot), nullptr) << c.family;
        EXPECT_EQ (slot (c.slot)->getName(), c.family);
        EXPECT_EQ (slot (c.slot)->getStyle(), c.style) << c.family;
    }
}

TEST_F (Fonts, EmbeddedFamiliesChooseTheirFaceByWeight)
{
    struct Case { const char* family; int weight; Slot expected; };
    // The weights sit on both sides of each threshold: 499 is still regular and 500 is medium, 599
    // is medium and 600 semi-bold, 699 is semi-bold and 700 bold. The mono family has no bold
    // slot, so 800 stays at semi-bold.
    const Case cases[] = {
        { "", 100, Slot::sansRegular },
        { "", 499, Slot::sansRegular },
        { "", 500, Slot::sansMedium },
        { "", 599, Slot::sansMedium },
        { "", 600, Slot::sansSemiBold },
        { "", 699, Slot::sansSemiBold },
        { "", 700, Slot::sansBold },
        { "", 900, Slot::sansBold },
        { "IBM Plex Sans", 700, Slot::sansBold },
        { "IBM Plex Mono", 400, Slot::monoRegular },
        { "IBM Plex Mono", 500, Slot::monoMedium },
        { "IBM Plex Mono", 600, Slot::monoSemiBold },
        { "IBM Plex Mono", 800, Slot::monoSemiBold },
    };
    for (const auto& c : cases)
    {
        const auto font = fontForFamily (c.family, 13.0f, c.weight);
        EXPECT_EQ (font.getTypefacePtr(), slot (c.expected)) << "\"" << c.family << "\" at " << c.weight;
        EXPECT_FLOAT_EQ (font.getHeight(), 13.0f);
    }
}

TEST_F (Fonts, AnInstalledFamilyHasOnlyPlainAndBold)
{
    // An installed family gets JUCE's bold flag in place of a face for each weight, and the switch
    // is at 600: 599 is plain, 600 is bold.
    for (const auto weight : { 400, 599, 600, 700 })
    {
        const auto font = fontForFamily ("DejaVu Sans", 12.0f, weight);
        EXPECT_EQ (font.getTypefaceName(), "DejaVu Sans");
        EXPECT_EQ (font.isBold(), weight >= 600) << weight;
    }
}

TEST_F (Fonts, TheInterfaceAndNoteFontsFollowTheChosenFamilies)
{
    EXPECT_EQ (getInterfaceFont (12.0f, 600).getTypefacePtr(), slot (Slot::sansSemiBold));
    EXPECT_EQ (getInterfaceFontSemiBold (12.0f).getTypefacePtr(), slot (Slot::sansSemiBold));
    EXPECT_EQ (getNoteFont (12.0f, 500).getTypefacePtr(), slot (Slot::monoMedium));

    // Until a note family is chosen, the note font follows a chosen interface family, so this one
    // call changes both. Before it, notes use the embedded mono family.
    setInterfaceFontFamily ("DejaVu Serif");
    EXPECT_EQ (getInterfaceFont (12.0f, 400).getTypefaceName(), "DejaVu Serif");
    EXPECT_EQ (getNoteFont (12.0f, 400).getTypefaceName(), "DejaVu Serif");

    // Once set, the note family stands on its own and leaves the interface family as it was.
    setNoteFontFamily ("IBM Plex Sans");
    EXPECT_EQ (getNoteFont (12.0f, 700).getTypefacePtr(), slot (Slot::sansBold));
    EXPECT_EQ (getInterfaceFontFamily(), "DejaVu Serif");
}

TEST_F (Fonts, MusicFontsChooseBravuraUnlessAskedForPetaluma)
{
    // The name is matched with its case: "petaluma" is not Petaluma and gets Bravura.
    struct Case { const char* name; Slot expected; };
    for (const auto& c : { Case { "Petaluma", Slot::petaluma }, Case { "Bravura", Slot::bravura }, Case { "petaluma", Slot::bravura },
                           Case { "", Slot::bravura } })
        EXPECT_EQ (getMusicFont (40.0f, c.name).getTypefacePtr(), slot (c.expected)) << "\"" << c.name << "\"";
    EXPECT_EQ (musicFontNames(), juce::StringArray ("Bravura", "Petaluma"));
}

TEST_F (Fonts, MusicGlyphsAreSizedByTheirEm)
{
    // In a SMuFL font a staff space is a quarter of the em: a five-line staff spans one em (plus a
    // line's thickness), a black notehead about one space, a G clef about seven.
    struct Case { const char* font; juce::juce_wchar glyph; const char* what; float lowEms; float highEms; };
    // Limits are in ems, a quarter of which is one staff space: a notehead of one space is 0.25
    // em, or 10 px at the 40 px used here, and a clef of seven spaces is 1.75 em.
    const Case cases[] = {
        { "Bravura", 0xE014, "five-line staff", 1.0f, 1.06f },
        { "Bravura", 0xE0A4, "black notehead", 0.24f, 0.26f },
        { "Bravura", 0xE050, "G clef", 1.7f, 1.8f },
        { "Petaluma", 0xE0A4, "black notehead", 0.25f, 0.36f },
        { "Petaluma", 0xE050, "G clef", 1.45f, 1.9f },
    };
    for (const auto& c : cases)
    {
        // Dividing by the requested size turns pixels into ems, which holds only if that size sets
        // the em. A plain JUCE font height covers ascent plus descent instead, and would give
        // other proportions.
        const auto height = glyphHeight (getMusicFont (40.0f, c.font), c.glyph) / 40.0f;
        EXPECT_GE (height, c.lowEms) << c.font << " " << c.what;
        EXPECT_LE (height, c.highEms) << c.font << " " << c.what;
    }
}

TEST_F (Fonts, FontPickersListTheEmbeddedFamiliesFirstAndOnce)
{
    const auto installed = juce::Font::findAllTypefaceNames();
    const auto choices = fontFamilyChoices();
    ASSERT_GE (choices.size(), 3);
    EXPECT_EQ (choices[0], "IBM Plex Sans");
    EXPECT_EQ (choices[1], "IBM Plex Mono");
    // This needs DejaVu Sans to be installed on the machine that runs the tests.
    EXPECT_TRUE (choices.contains ("DejaVu Sans"));

    // The copy loses its repeated names, compared with case, so it equals the original only if
    // there were none.
    auto unique = choices;
    unique.removeDuplicates (false);
    EXPECT_EQ (unique, choices);
    // An embedded family that is also installed counts once. With 40 installed names that include
    // IBM Plex Sans but not the mono family, the list holds 2 + 40 - 1 = 41.
    EXPECT_EQ (choices.size(), 2 + installed.size() - (installed.contains ("IBM Plex Sans") ? 1 : 0)
                                   - (installed.contains ("IBM Plex Mono") ? 1 : 0));
}

TEST (FontsWithPlexInstalled, EmbeddedFacesWinOverTheInstalledCopies)
{
    installForTheUser (BinaryData::IBMPlexSansBold_ttf, BinaryData::IBMPlexSansBold_ttfSize, "IBMPlexSans-Bold.ttf");
    installForTheUser (BinaryData::IBMPlexMonoRegular_ttf, BinaryData::IBMPlexMonoRegular_ttfSize, "IBMPlexMono-Regular.ttf");
    const auto installed = juce::Font::findAllTypefaceNames();
    // JUCE may have listed the fonts earlier in this process, and then the new files go unseen and
    // the test would prove nothing.
    if (! installed.contains ("IBM Plex Sans"))
        GTEST_SKIP() << "this process listed the installed fonts before the test installed its copies";

    canvastest::resetLook();
    ensureEmbeddedFontsLoaded();
    EXPECT_EQ (fontForFamily ("IBM Plex Sans", 14.0f, 700).getTypefacePtr(), slot (Slot::sansBold));

    const auto choices = fontFamilyChoices();
    EXPECT_EQ (choices.indexOf ("IBM Plex Sans"), 0);
    EXPECT_EQ (choices.indexOf ("IBM Plex Mono"), 1);
    // Both embedded families are now among the installed names, so the two put in front are offset
    // by the two left out further down.
    EXPECT_EQ (choices.size(), installed.size());
}

TEST_F (Fonts, TheLookAndFeelFindsEmbeddedFacesByName)
{
    OndelaLookAndFeel lookAndFeel;
    // A juce::Font finds its typeface through the default look and feel, so the object under test
    // must be the default before the first getTypefacePtr call.
    juce::LookAndFeel::setDefaultLookAndFeel (&lookAndFeel);

    struct Case { juce::Font font; Slot expected; };
    // Fonts without a family name resolve to the embedded sans faces. Bold mono gives the
    // semi-bold slot, the heaviest one that family has.
    const Case cases[] = {
        { juce::Font (14.0f), Slot::sansRegular },
        { juce::Font (14.0f, juce::Font::bold), Slot::sansBold },
        { juce::Font ("IBM Plex Sans", 14.0f, juce::Font::plain).withTypefaceStyle ("SemiBold"), Slot::sansSemiBold },
        { juce::Font ("IBM Plex Mono", 14.0f, juce::Font::plain).withTypefaceStyle ("Medium"), Slot::monoMedium },
        { juce::Font ("IBM Plex Mono", 14.0f, juce::Font::bold), Slot::monoSemiBold },
        { juce::Font ("Petaluma", 14.0f, juce::Font::plain), Slot::petaluma },
    };
    for (const auto& c : cases)
        EXPECT_EQ (c.font.getTypefacePtr(), slot (c.expected)) << c.font.getTypefaceName() << " " << c.font.getTypefaceStyle();

    // A chosen installed family becomes the default sans after the refresh.
    setInterfaceFontFamily ("DejaVu Serif");
    lookAndFeel.refreshColours();
    // A new Font is needed here, since a Font keeps the typeface it has already resolved.
    EXPECT_EQ (juce::Font (14.0f).getTypefacePtr()->getName(), "DejaVu Serif");

    // The object ends with this test, so later tests go back to JUCE's own default.
    juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
}

/*
 * Checks the music-theory widgets against a table of ids, classes and pixel sizes, mostly by
 * painting them with and without notes. A shared helper builds a harness, sizes it, hands over the
 * notes and returns the picture, so every picture comes from a new widget. The tests then compare
 * image widths, count the pixels that differ between silence and a chord, or save the result for
 * both themes.
 */
#include "tests/widgets/WidgetTestSupport.h"
#include "widgets/chordName/ChordNameWidget.h"
#include "widgets/chromaticStrip/ChromaticStripWidget.h"
#include "widgets/circleOfFifths/CircleOfFifthsWidget.h"
#include "widgets/keyBadge/KeyBadgeWidget.h"
#include "widgets/notePills/NotePillsWidget.h"

#include <gtest/gtest.h>

// What the five music-theory widgets share: the factory makes each, each paints at every standard
// size, and each shows a chord where silence shows none.

using namespace widgettest;

namespace
{
struct TheoryKind
{
    const char* id;
    std::function<bool (VizWidget*)> isItsClass;
    StandardSize minimum, standard;
};

// Takes a pointer, so a null widget from the factory fails the check instead of being
// dereferenced: dynamic_cast of null gives null.
template <typename Kind>
std::function<bool (VizWidget*)> classIs()
{
    return [] (VizWidget* widget) { return dynamic_cast<Kind*> (widget) != nullptr; };
}

// Built on the first call and kept for the whole run, so references and pointers to its rows stay
// valid in the tests.
const std::vector<TheoryKind>& theoryKinds()
{
    static const std::vector<TheoryKind> kinds {
        { "chordName", classIs<ChordNameWidget>(), { "minimum", 77, 26 }, { "default", 367, 162 } },
        { "keyBadge", classIs<KeyBadgeWidget>(), { "minimum", 38, 26 }, { "default", 183, 81 } },
        { "chromaticStrip", classIs<ChromaticStripWidget>(), { "minimum", 77, 26 }, { "default", 367, 81 } },
        { "notePills", classIs<NotePillsWidget>(), { "minimum", 77, 26 }, { "default", 550, 81 } },
        { "circleOfFifths", classIs<CircleOfFifthsWidget>(), { "minimum", 77, 52 }, { "default", 367, 323 } },
    };
    return kinds;
}

// Gives the same notes as sounding and as held; the lists must be sorted, as the snapshot expects.
// The harness has to be made before theme() is read, because its constructor applies the look that
// decides the background colour.
juce::Image paintAt (const juce::String& kind, Look look, int width, int height, const juce::Array<int>& notes)
{
    WidgetHarness harness (kind, look);
    harness.setSize (width, height);
    harness.notes (notes, notes);
    return harness.paint (theme().canvasBackground);
}
} // namespace

TEST (TheoryWidgets, TheFactoryMakesEachKindsClass)
{
    // Must outlive the widgets, since the callbacks it hands out point back to it.
    FakeServices services;
    for (const auto& kind : theoryKinds())
        EXPECT_TRUE (kind.isItsClass (createWidget (kind.id, services.get()).get())) << kind.id;
}

TEST (TheoryWidgets, EveryStandardSizePaintsInBothThemes)
{
    for (const auto& kind : theoryKinds())
    {
        const auto sizes = standardSizes (kind.id);
        EXPECT_EQ (sizes[1].width, kind.minimum.width) << kind.id;
        EXPECT_EQ (sizes[1].height, kind.minimum.height) << kind.id;
        EXPECT_EQ (sizes[2].width, kind.standard.width) << kind.id;
        EXPECT_EQ (sizes[2].height, kind.standard.height) << kind.id;

        for (const bool light : { false, true })
            for (const auto& size : sizes)
                for (const auto& notes : { juce::Array<int>(), cMajorSeventh, juce::Array<int> { 48, 52, 55, 58, 61, 62, 65, 66 } })
                {
                    // Five kinds, two themes, three sizes and three note lists make 90 pictures.
                    // The lists are silence, four notes and a crowded eight, so layouts are also
                    // tried with more notes than a seventh chord has.
                    const auto image = paintAt (kind.id, { .light = light }, size.width, size.height, notes);
                    EXPECT_EQ (image.getWidth(), juce::jmax (1, size.width)) << kind.id << " " << size.name;
                }
    }
}

TEST (TheoryWidgets, AChordShowsWhereSilenceShowsNone)
{
    for (const auto& kind : theoryKinds())
        for (const auto* size : { &kind.minimum, &kind.standard })
        {
            const auto silence = paintAt (kind.id, {}, size->width, size->height, {});
            const auto chord = paintAt (kind.id, {}, size->width, size->height, cMajorSeventh);
            // a circle under 60 px draws nothing; a badge at its minimum has room for its caption only
            const juce::String id (kind.id);
            // Compares addresses, not sizes, to tell which of the row's two sizes is being
            // painted. For keyBadge at 38 x 26 this is true, for notePills at its minimum it is
            // false.
            const auto showsNoNotes = (id == "circleOfFifths" || id == "keyBadge") && size == &kind.minimum;
            // Works in both directions: a widget expected to show the chord must change at least
            // one pixel, and the two exceptions must change none. Giving either exception room for
            // notes at its minimum therefore fails here until the line above is adapted.
            EXPECT_EQ (differingPixels (silence, chord, chord.getBounds()) > 0, ! showsNoNotes) << kind.id << " " << size->name;
        }
}

TEST (TheoryWidgets, WriteCMajorSeventhAndSilence)
{
    for (const auto& kind : theoryKinds())
        for (const bool withChord : { true, false })
        {
            // Becomes, for example, theory-keyBadge-cmaj7-dark.png once the theme's ending is
            // added.
            const auto name = juce::String ("theory-") + kind.id + (withChord ? "-cmaj7" : "-silence");
            savePicturesInBothThemes (name, [&] (bool light)
            {
                return paintAt (kind.id, { .light = light }, kind.standard.width, kind.standard.height,
                                withChord ? cMajorSeventh : juce::Array<int>());
            });
        }
}

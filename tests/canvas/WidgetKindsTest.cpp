/*
 * Holds the widget registry against a literal table, so that a change to an id, a name, a size or
 * the order shows up as a failing row, and checks that lookup by id gives the registry's own entry
 * or null.
 */
#include "canvas/WidgetKinds.h"

#include <gtest/gtest.h>

TEST (WidgetKinds, TheRegistryListsTheNineteenKindsInOrderWithTheirSizes)
{
    struct Row { const char* id; const char* name; int defaultW, defaultH, minW, minH; };
    const Row expected[] = {
        { "keyboard", "Keyboard", 12, 1, 4, 1 },
        { "pianoRoll", "Piano Roll", 12, 3, 4, 1 },
        { "chordName", "Chord Name", 4, 2, 2, 1 },
        { "circleOfFifths", "Circle of Fifths", 4, 4, 2, 2 },
        { "notePills", "Now Playing", 6, 1, 2, 1 },
        { "chromaticStrip", "Chromatic Strip", 4, 1, 2, 1 },
        { "keyBadge", "Key Badge", 2, 1, 1, 1 },
        { "musicStaff", "Staff", 6, 4, 2, 1 },
        { "padGrid", "Pad Grid", 4, 4, 2, 2 },
        { "metronome", "Metronome", 5, 1, 1, 1 },
        { "beatBar", "Beat Bar", 5, 1, 1, 1 },
        { "spectrum", "Spectrum", 6, 3, 3, 2 },
        { "spectrogram", "Spectrogram", 8, 4, 4, 2 },
        { "oscilloscope", "Oscilloscope", 6, 3, 3, 2 },
        { "waveform", "Waveform", 8, 2, 4, 1 },
        { "vuMeter", "VU Meter", 2, 4, 1, 2 },
        { "loudness", "Loudness", 3, 3, 2, 2 },
        { "stereometer", "Stereometer", 4, 4, 2, 2 },
        { "camera", "Camera", 4, 3, 2, 2 },
    };

    const auto& kinds = widgetKinds();
    // The loop below indexes the table with the registry's index, so differing lengths have to
    // stop the test here, before a read past the table's end.
    ASSERT_EQ (kinds.size(), std::size (expected));
    for (size_t i = 0; i < kinds.size(); ++i)
    {
        const auto& row = expected[i];
        EXPECT_STREQ (kinds[i].id, row.id) << "row " << i;
        EXPECT_STREQ (kinds[i].displayName, row.name) << row.id;
        EXPECT_EQ (kinds[i].defaultW, row.defaultW) << row.id;
        EXPECT_EQ (kinds[i].defaultH, row.defaultH) << row.id;
        EXPECT_EQ (kinds[i].minW, row.minW) << row.id;
        EXPECT_EQ (kinds[i].minH, row.minH) << row.id;
        // Compares addresses, not contents: the lookup has to point into the registry, and a
        // second entry with the same id would fail one of the two rows.
        EXPECT_EQ (findWidgetKind (row.id), &kinds[i]) << row.id;
    }
}

TEST (WidgetKinds, FindingAKindNeedsItsExactId)
{
    // Near misses: another case, a space on either side, the display name in place of the id, no
    // text, and an id the table doesn't have.
    for (const auto* text : { "Keyboard", "keyboard ", " keyboard", "KEYBOARD", "Piano Roll", "", "sequencer" })
        EXPECT_EQ (findWidgetKind (text), nullptr) << "\"" << text << "\"";

    const auto* keyboard = findWidgetKind ("keyboard");
    ASSERT_NE (keyboard, nullptr);
    EXPECT_EQ (keyboard->defaultW, 12);
    EXPECT_EQ (keyboard->defaultH, 1);
}

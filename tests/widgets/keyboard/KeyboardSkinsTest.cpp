/*
 * Checks the keyboard's skin table, the lookup of a skin by name, and the arithmetic that turns a
 * key count into a note range and a list of start notes. The tests walk local rows of expected
 * values and compare them with what plain functions return, without building a widget. Order
 * matters in both tables: rows are compared by position, and presetIndexForRange has to return
 * that position.
 */
#include "widgets/keyboard/KeyboardSkins.h"

#include <gtest/gtest.h>

TEST (KeyboardSkins, TheFiveRowsInOrder)
{
    struct Row
    {
        const char* name;
        juce::uint32 whiteTop, whiteBottom, blackTop, blackBottom, label, background;
        float whiteInset, whiteCorner, blackCorner;
        int neon;
    };
    const Row rows[] = {
        { "Console Light", 0xFFFFFFFF, 0xFFDDDDE1, 0xFF2C2C30, 0xFF121215, 0xFF6A6A70, 0xFF0A0A0C, 0.6f, 2.5f, 2.0f, 0 },
        { "Classic Ivory", 0xFFFDFBF2, 0xFFE8E2CF, 0xFF2A2622, 0xFF0E0B08, 0xFF8A7F66, 0xFF0A0A0C, 0.6f, 2.5f, 2.0f, 0 },
        { "Graphite", 0xFF3C3C42, 0xFF232328, 0xFF101013, 0xFF050506, 0xFF9A9AA4, 0xFF0A0A0C, 0.8f, 1.5f, 1.5f, 0 },
        { "Flat Mono", 0xFFEDEDED, 0xFFEDEDED, 0xFF1A1A1A, 0xFF1A1A1A, 0xFF777777, 0xFF000000, 1.0f, 1.0f, 1.0f, 0 },
        { "Neon", 0, 0, 0, 0, 0x99FFFFFF, 0, 0.75f, 2.0f, 2.0f, 1 },
    };

    const auto& skins = getKeyboardSkins();
    // Fatal on a mismatch, because the loop below uses the skin index to read rows and would run
    // past its end.
    ASSERT_EQ (skins.size(), std::size (rows));
    for (size_t i = 0; i < skins.size(); ++i)
    {
        const auto& skin = skins[i];
        const auto& row = rows[i];
        EXPECT_EQ (skin.name, row.name);
        EXPECT_EQ (skin.whiteTop.getARGB(), row.whiteTop) << row.name;
        EXPECT_EQ (skin.whiteBottom.getARGB(), row.whiteBottom) << row.name;
        EXPECT_EQ (skin.blackTop.getARGB(), row.blackTop) << row.name;
        EXPECT_EQ (skin.blackBottom.getARGB(), row.blackBottom) << row.name;
        EXPECT_EQ (skin.labelColour.getARGB(), row.label) << row.name;
        EXPECT_EQ (skin.backgroundColour.getARGB(), row.background) << row.name;
        EXPECT_FLOAT_EQ (skin.whiteInset, row.whiteInset) << row.name;
        EXPECT_FLOAT_EQ (skin.whiteCorner, row.whiteCorner) << row.name;
        EXPECT_FLOAT_EQ (skin.blackCorner, row.blackCorner) << row.name;
        EXPECT_EQ (skin.neonStyle, row.neon) << row.name;
        // The last three fields have one value across the five skins, so they are compared with
        // constants instead of columns.
        EXPECT_EQ (skin.labelColourOverride, 0u) << row.name;
        EXPECT_FLOAT_EQ (skin.hoverAlpha, 0.16f) << row.name;
        EXPECT_FLOAT_EQ (skin.neonSaturation, 1.0f) << row.name;
    }
}

TEST (KeyboardSkins, ANameFindsItsRowExactlyAndAnythingElseTheFirst)
{
    struct Row { const char* asked; const char* found; };
    // The lookup neither folds case nor trims: "neon" and "Neon " both fall back to the first
    // skin.
    for (const auto row : { Row { "Neon", "Neon" }, Row { "Graphite", "Graphite" }, Row { "neon", "Console Light" },
                            Row { "", "Console Light" }, Row { "Velvet", "Console Light" }, Row { "Neon ", "Console Light" } })
        EXPECT_EQ (findKeyboardSkin (row.asked).name, row.found) << "\"" << row.asked << "\"";

    // a copy: changing it leaves the table alone
    auto copy = findKeyboardSkin ("Neon");
    copy.whiteInset = 9.0f;
    EXPECT_FLOAT_EQ (findKeyboardSkin ("Neon").whiteInset, 0.75f);
}

TEST (KeyboardSizePresets, TheSixSizesAndTheirRanges)
{
    struct Row { int keys, low, high; };
    const Row rows[] = { { 25, 48, 72 }, { 37, 48, 84 }, { 49, 36, 84 }, { 61, 36, 96 }, { 76, 28, 103 }, { 88, 21, 108 } };
    ASSERT_EQ (keyboardSizePresets.size(), std::size (rows));
    for (size_t i = 0; i < keyboardSizePresets.size(); ++i)
    {
        EXPECT_EQ (keyboardSizePresets[i].keys, rows[i].keys);
        EXPECT_EQ (keyboardSizePresets[i].lowestNote, rows[i].low);
        // A preset stores a start and a count, so its last note is derived: 36 + 61 - 1 = 96.
        EXPECT_EQ (keyboardSizePresets[i].lowestNote + keyboardSizePresets[i].keys - 1, rows[i].high);
        EXPECT_EQ (presetIndexForRange (rows[i].low, rows[i].high), (int) i);
    }
    // Index 0 also stands for "no match", so a result of 0 alone does not prove that the range is
    // 48 to 72.
    EXPECT_EQ (presetIndexForRange (60, 61), 0) << "no preset of two keys";
    EXPECT_EQ (presetIndexForRange (24, 48), 0) << "25 keys at another start";
}

TEST (KeyboardSizePresets, ARangeKeepsItsCStartWhenItStillFits)
{
    struct Row { int keys, currentLow, low, high; };
    // A start is kept if it is a C, not below 21, and its last key is at most 108. 25 keys from 84
    // end exactly at 108 and stay; 37 from 84 would end at 120, so the preset's 48 is used.
    const Row rows[] = {
        { 88, 36, 21, 108 },   // 36 + 87 passes 108
        { 61, 36, 36, 96 },
        { 37, 40, 48, 84 },    // 40 is not a C
        { 25, 84, 84, 108 },
        { 37, 84, 48, 84 },
        { 61, 21, 36, 96 },    // A0 is not a C
        { 49, 48, 48, 96 },
        { 25, 12, 48, 72 },    // a C below A0
    };
    for (const auto& row : rows)
    {
        const auto* preset = std::find_if (keyboardSizePresets.begin(), keyboardSizePresets.end(), [&] (const auto& p) { return p.keys == row.keys; });
        EXPECT_EQ (rangeForPreset (*preset, row.currentLow), (KeyRange { row.low, row.high })) << row.keys << " keys from " << row.currentLow;
    }
}

TEST (KeyboardSizePresets, StartChoicesOfferTheCsThatFitAndTheCurrentStart)
{
    struct Row { int keys, currentLow; std::vector<int> starts; };
    // For 61 keys the last C is 48, since 48 + 60 = 108. A current start that is no such C is
    // merged in ascending order, even 126.
    const Row rows[] = {
        { 88, 21, { 21 } },
        { 76, 28, { 24, 28 } },
        { 61, 36, { 24, 36, 48 } },
        { 25, 48, { 24, 36, 48, 60, 72, 84 } },
        { 49, 40, { 24, 36, 40, 48, 60 } },
        { 2, 126, { 24, 36, 48, 60, 72, 84, 96, 126 } },
    };
    for (const auto& row : rows)
        EXPECT_EQ (startNoteChoices (row.keys, row.currentLow), row.starts) << row.keys << " keys from " << row.currentLow;
}

/*
 * Checks the values that applyTheme writes into the global palette for dark and light modes, and
 * the entries it derives from the accent. Tables pair a palette member with its expected ARGB
 * value, and paletteMismatches turns the differences into text, one line each. A test in this
 * process applies its own theme before it reads the palette, so it does not depend on what ran
 * earlier. The starting palette can be seen only before any theme is applied, so it is read in a
 * child process.
 */
#include "canvas/kit/look/Theme.h"
#include "tests/canvas/kit/CanvasTestSupport.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <iostream>

namespace
{
struct EntryCase
{
    const char* name;
    // A pointer to member lets one loop read any entry from the palette in force at that moment,
    // not from a copy made with the table.
    juce::Colour ThemePalette::* entry;
    juce::uint32 expected;
};

/** One line for each entry of the palette in force that is not as expected. */
juce::String paletteMismatches (const std::vector<EntryCase>& cases)
{
    // Collecting text instead of failing at once serves both callers: expectPalette reports it
    // through gtest, and the child process prints it and turns it into an exit code.
    juce::String mismatches;
    for (const auto& c : cases)
        if (theme().*c.entry != juce::Colour (c.expected))
            mismatches << c.name << " is " << (theme().*c.entry).toDisplayString (true) << ", not "
                       << juce::Colour (c.expected).toDisplayString (true) << "\n";
    return mismatches;
}

void expectPalette (const std::vector<EntryCase>& cases)
{
    const auto mismatches = paletteMismatches (cases);
    EXPECT_TRUE (mismatches.isEmpty()) << mismatches;
}
} // namespace

// Every applyTheme overwrites the starting palette for good, and other tests of the program may
// have applied one already: the palette is read in a fresh process of this test alone.
TEST (ThemePalette, HoldsTheDarkValuesWithARedAccentBeforeTheFirstTheme)
{
    // The starting values are not the same as those of dark mode: textPrimary is 0xFFE8E8EC here
    // but 0xFFEDEDF0 after applyTheme (0, ...). An edit to one set does not carry over to the
    // other.
    const std::vector<EntryCase> cases {
        { "appBackground", &ThemePalette::appBackground, 0xFF0B0B0D },
        { "accent", &ThemePalette::accent, 0xFFFF5B5B },
        { "keyHover", &ThemePalette::keyHover, 0x33FF5B5B },
        { "textPrimary", &ThemePalette::textPrimary, 0xFFE8E8EC },
        { "textSecondary", &ThemePalette::textSecondary, 0xFF8B8B94 },
        { "textMuted", &ThemePalette::textMuted, 0xFF5C5C66 },
        { "frameBorder", &ThemePalette::frameBorder, 0x17FFFFFF },
    };
    // An expectation that failed in the child would not reach the parent, so the result travels as
    // the exit code, 0 for no mismatch and 1 otherwise. The text goes to stderr, which gtest shows
    // when the code is wrong.
    EXPECT_EXIT ({
                     auto mismatches = paletteMismatches (cases);
                     if (isLightTheme())
                         mismatches << "the light theme is in force\n";
                     std::cerr << mismatches;
                     std::exit (mismatches.isEmpty() ? 0 : 1);
                 },
                 testing::ExitedWithCode (0), "");
}

TEST (ThemePalette, DarkModeWritesTheDarkColumnAndTheAccentEntries)
{
    applyTheme (0, juce::Colour (0xFF3DA5FF));
    EXPECT_FALSE (isLightTheme());
    // Entries from accent to beatAccent take the accent in full, keyHighlight and noteOverlay take
    // it at alpha 0xBB, and keyHover at 0x33, a fifth. The borders are translucent white, so they
    // lighten whatever lies beneath.
    expectPalette ({
        { "appBackground", &ThemePalette::appBackground, 0xFF0B0B0D },
        { "windowBackground", &ThemePalette::windowBackground, 0xFF0D0D0F },
        { "popupBackground", &ThemePalette::popupBackground, 0xFF161619 },
        { "plotBackground", &ThemePalette::plotBackground, 0xFF0A0A0C },
        { "sidebarSelection", &ThemePalette::sidebarSelection, 0x12FFFFFF },
        { "textPrimary", &ThemePalette::textPrimary, 0xFFEDEDF0 },
        { "textSecondary", &ThemePalette::textSecondary, 0xFF9A9AA3 },
        { "textMuted", &ThemePalette::textMuted, 0xFF62626B },
        { "outline", &ThemePalette::outline, 0x16FFFFFF },
        { "controlBorder", &ThemePalette::controlBorder, 0x17FFFFFF },
        { "frameBorder", &ThemePalette::frameBorder, 0x17FFFFFF },
        { "keyShadow", &ThemePalette::keyShadow, 0x38000000 },
        { "focusRing", &ThemePalette::focusRing, 0xFFEDEDF0 },
        { "focusRingInner", &ThemePalette::focusRingInner, 0xFF0B0B0D },
        { "accent", &ThemePalette::accent, 0xFF3DA5FF },
        { "alert", &ThemePalette::alert, 0xFF3DA5FF },
        { "beatAccent", &ThemePalette::beatAccent, 0xFF3DA5FF },
        { "keyHighlight", &ThemePalette::keyHighlight, 0xBB3DA5FF },
        { "noteOverlay", &ThemePalette::noteOverlay, 0xBB3DA5FF },
        { "keyHover", &ThemePalette::keyHover, 0x333DA5FF },
    });
}

TEST (ThemePalette, LightModeWritesTheLightColumnWithTheWindowAsThePopupColour)
{
    applyTheme (1, juce::Colour (0xFFE0A020));
    EXPECT_TRUE (isLightTheme());
    // Translucent entries change from white to black so that they still show on a light ground:
    // controlBorder goes from 0x17FFFFFF to 0x2E000000, and sidebarSelection from 0x12FFFFFF to
    // 0x0E000000. The entries derived from the accent keep the alphas of dark mode.
    expectPalette ({
        { "appBackground", &ThemePalette::appBackground, 0xFFFFFFFF },
        { "canvasBackground", &ThemePalette::canvasBackground, 0xFFF7F7F9 },
        { "windowBackground", &ThemePalette::windowBackground, 0xFFFFFFFF },
        { "plotBackground", &ThemePalette::plotBackground, 0xFFEDEDEF },
        { "switchTrackOff", &ThemePalette::switchTrackOff, 0xFFBFC1C9 },
        { "sidebarSelection", &ThemePalette::sidebarSelection, 0x0E000000 },
        { "textPrimary", &ThemePalette::textPrimary, 0xFF1A1A1E },
        { "textLabel", &ThemePalette::textLabel, 0xFF6C6C74 },
        { "iconMuted", &ThemePalette::iconMuted, 0xFF7C7C84 },
        { "fieldBorder", &ThemePalette::fieldBorder, 0x3D000000 },
        { "controlBorder", &ThemePalette::controlBorder, 0x2E000000 },
        { "frameBorder", &ThemePalette::frameBorder, 0x2E000000 },
        { "disabledTick", &ThemePalette::disabledTick, 0x55000000 },
        { "focusRing", &ThemePalette::focusRing, 0xFF1A1A1E },
        { "focusRingInner", &ThemePalette::focusRingInner, 0xFFFFFFFF },
        { "keyShadow", &ThemePalette::keyShadow, 0x14000000 },
        { "accent", &ThemePalette::accent, 0xFFE0A020 },
        { "keyHighlight", &ThemePalette::keyHighlight, 0xBBE0A020 },
        { "keyHover", &ThemePalette::keyHover, 0x33E0A020 },
    });
}

TEST (ThemePalette, EveryModeButZeroIsLight)
{
    // Mode 2 has no column of its own and gets the light one. Going back to 0 afterwards shows
    // that a switch rewrites the palette in both directions.
    applyTheme (2, juce::Colour (0xFF3DA5FF));
    EXPECT_TRUE (isLightTheme());
    EXPECT_EQ (theme().appBackground, juce::Colour (0xFFFFFFFF));

    applyTheme (0, juce::Colour (0xFF3DA5FF));
    EXPECT_FALSE (isLightTheme());
    EXPECT_EQ (theme().appBackground, juce::Colour (0xFF0B0B0D));
}

TEST (ThemePalette, IgnoresTheAccentsOwnAlpha)
{
    // The accent comes in fully transparent and is stored opaque. The derived entries have their
    // alpha set, not multiplied: scaling 0xBB or 0x33 by an alpha of 0 would make them invisible.
    applyTheme (0, juce::Colour (0x0012AB34));
    expectPalette ({
        { "accent", &ThemePalette::accent, 0xFF12AB34 },
        { "alert", &ThemePalette::alert, 0xFF12AB34 },
        { "noteOverlay", &ThemePalette::noteOverlay, 0xBB12AB34 },
        { "keyHover", &ThemePalette::keyHover, 0x3312AB34 },
    });
}

TEST (ThemePalette, WithAlphaReplacesTheTopByte)
{
    // Multiplying the alphas would give about 0x40 in the first case and 0 in the second, so these
    // inputs tell replacement from scaling.
    EXPECT_EQ (withAlpha (0x7F123456, 0x80), juce::Colour (0x80123456));
    EXPECT_EQ (withAlpha (0x00ABCDEF, 0xFF), juce::Colour (0xFFABCDEF));
}

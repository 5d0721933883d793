/*
 * Keeps the one palette that painting reads and refills it in place when the mode or the accent
 * changes. One table holds the fixed colours of both modes, a second the entries that are the
 * accent at a set alpha, and the remaining entries are copied from ones already filled. theme()
 * returns the same object on each call, so a caller holding the reference sees the new colours
 * after applyTheme, which itself asks for no repaint.
 */
#include "canvas/kit/look/Theme.h"

namespace
{
struct PaletteRow
{
    juce::Colour ThemePalette::* entry;
    // Both values are ARGB with the alpha in the top byte: 0x12FFFFFF is white at 18 of 255, a
    // tint over what lies behind it.
    juce::uint32 dark;
    juce::uint32 light;
};

// frameBorder, the focus ring's and the accent entries are derived, see applyTheme.
constexpr PaletteRow paletteRows[] = {
    { &ThemePalette::appBackground,       0xFF0B0B0D, 0xFFFFFFFF },
    { &ThemePalette::canvasBackground,    0xFF0C0C0F, 0xFFF7F7F9 },
    { &ThemePalette::barBackground,       0xFF0E0E11, 0xFFF4F4F6 },
    { &ThemePalette::windowBackground,    0xFF0D0D0F, 0xFFFFFFFF },
    { &ThemePalette::popupBackground,     0xFF161619, 0xFFFFFFFF },
    { &ThemePalette::controlBackground,   0xFF1D1D21, 0xFFF7F7F9 },
    { &ThemePalette::plotBackground,      0xFF0A0A0C, 0xFFEDEDEF },
    { &ThemePalette::fieldBackground,     0xFF000000, 0xFFFFFFFF },
    { &ThemePalette::cardBackground,      0xFF101014, 0xFFFFFFFF },
    { &ThemePalette::hoverBackground,     0xFF26262B, 0xFFEAEAEE },
    { &ThemePalette::highlightBackground, 0xFF2E2E34, 0xFFE0E0E6 },
    { &ThemePalette::controlHover,        0xFF26262C, 0xFFE0E0E6 },
    { &ThemePalette::sidebarTop,          0xFF1A1A1E, 0xFFF7F7F9 },
    { &ThemePalette::sidebarBottom,       0xFF141417, 0xFFEDEDEF },
    { &ThemePalette::sidebarSelection,    0x12FFFFFF, 0x0E000000 },
    { &ThemePalette::switchTrackOff,      0xFF2A2A30, 0xFFBFC1C9 },
    { &ThemePalette::textPrimary,         0xFFEDEDF0, 0xFF1A1A1E },
    { &ThemePalette::textSecondary,       0xFF9A9AA3, 0xFF5C5C66 },
    { &ThemePalette::textMuted,           0xFF62626B, 0xFF87878F },
    { &ThemePalette::textLabel,           0xFF7A7A83, 0xFF6C6C74 },
    { &ThemePalette::iconColour,          0xFFB8B8C0, 0xFF56565E },
    { &ThemePalette::iconMuted,           0xFF5A5A63, 0xFF7C7C84 },
    { &ThemePalette::separator,           0x0FFFFFFF, 0x1F000000 },
    { &ThemePalette::divider,             0x1AFFFFFF, 0x2A000000 },
    { &ThemePalette::outline,             0x16FFFFFF, 0x2E000000 },
    { &ThemePalette::controlBorder,       0x17FFFFFF, 0x2E000000 },
    { &ThemePalette::fieldBorder,         0x1FFFFFFF, 0x3D000000 },
    { &ThemePalette::panelBorder,         0x24FFFFFF, 0x33000000 },
    { &ThemePalette::disabledTick,        0x40FFFFFF, 0x55000000 },
    { &ThemePalette::dashedBorder,        0x3AFFFFFF, 0x30000000 },
    { &ThemePalette::keyShadow,           0x38000000, 0x14000000 },
};

struct AccentRow
{
    juce::Colour ThemePalette::* entry;
    juce::uint8 alpha;
};

constexpr AccentRow accentRows[] = {
    { &ThemePalette::accent,       0xFF },
    { &ThemePalette::alert,        0xFF },
    { &ThemePalette::beatAccent,   0xFF },
    { &ThemePalette::keyHighlight, 0xBB },
    { &ThemePalette::noteOverlay,  0xBB },
    { &ThemePalette::keyHover,     0x33 },
};

// Starts at 0 to agree with the dark values of initialPalette.
int themeMode = 0;

// Writes every entry, so nothing of the former theme is left. A new entry needs a table row or an
// assignment here, or it keeps its old colour.
void fillPalette (ThemePalette& palette, int mode, juce::Colour accent)
{
    for (const auto& row : paletteRows)
        palette.*row.entry = juce::Colour (mode == 0 ? row.dark : row.light);

    for (const auto& row : accentRows)
        palette.*row.entry = withAlpha (accent.getARGB(), row.alpha);

    // The copies must follow the loops, since they read entries the loops have just written.
    palette.frameBorder = palette.controlBorder;
    // Neither follows the accent, which the user may choose to be any colour.
    palette.focusRing = palette.textPrimary;
    palette.focusRingInner = palette.appBackground;
    if (mode != 0)
        palette.windowBackground = palette.popupBackground;
}

ThemePalette initialPalette()
{
    ThemePalette palette;
    fillPalette (palette, 0, juce::Colour (0xFFFF5B5B));
    // Set after the fill, so these three hold only until the first applyTheme puts the table's
    // values in.
    palette.textPrimary = juce::Colour (0xFFE8E8EC);
    palette.textSecondary = juce::Colour (0xFF8B8B94);
    palette.textMuted = juce::Colour (0xFF5C5C66);
    return palette;
}
} // namespace

ThemePalette& theme()
{
    static ThemePalette palette = initialPalette();
    return palette;
}

void applyTheme (int mode, juce::Colour accent)
{
    themeMode = mode;
    fillPalette (theme(), mode, accent);
}

bool isLightTheme()
{
    return themeMode != 0;
}

juce::Colour withAlpha (juce::uint32 rgb, juce::uint8 alpha)
{
    // The old alpha is masked off before the new one goes in: 0xFFFF5B5B with 0xBB gives
    // 0xBBFF5B5B. The cast keeps the shift unsigned.
    return juce::Colour ((rgb & 0x00FFFFFFu) | ((juce::uint32) alpha << 24));
}

juce::Colour textOnAccent (juce::Colour accent)
{
    const auto r = accent.getFloatRed(), g = accent.getFloatGreen(), b = accent.getFloatBlue();
    // The weights add up to 1, so a grey's brightness is its own level. Yellow (1, 1, 0) gives
    // about 0.97 and gets dark text; 0xFFFF5B5B gives about 0.58 and gets white.
    const auto brightness = std::sqrt (0.241f * r * r + 0.691f * g * g + 0.068f * b * b);
    return brightness > 0.72f ? juce::Colour (0xFF16161A) : juce::Colours::white;
}

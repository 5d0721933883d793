#pragma once
#include <juce_graphics/juce_graphics.h>

// The process-wide theme palette that every painting class reads at paint time, filled by
// applyTheme for the dark or light mode and the accent colour. Message thread only.
struct ThemePalette
{
    juce::Colour appBackground, canvasBackground, barBackground, windowBackground, popupBackground,
                 controlBackground, plotBackground, fieldBackground, cardBackground, hoverBackground,
                 highlightBackground, controlHover, sidebarTop, sidebarBottom, sidebarSelection,
                 switchTrackOff;
    juce::Colour textPrimary, textSecondary, textMuted, textLabel, iconColour, iconMuted;
    juce::Colour separator, divider, outline, controlBorder, frameBorder, fieldBorder, panelBorder,
                 disabledTick, dashedBorder, keyShadow;
    juce::Colour accent, alert, beatAccent, keyHighlight, noteOverlay, keyHover;
    /** The keyboard's ring: its band in the text colour and the thin band of the page's own colour
        inside it. */
    juce::Colour focusRing, focusRingInner;
};

/** The palette in force. Before the first applyTheme it holds the dark values with a red accent. */
ThemePalette& theme();

/** Fills the palette: mode 0 is dark, any other mode light. The accent's own alpha is ignored. */
void applyTheme (int mode, juce::Colour accent);

/** True when the last applyTheme chose the light palette. */
bool isLightTheme();

/** Dark text (0xFF16161A) on an accent whose perceived brightness
    sqrt (0.241 r^2 + 0.691 g^2 + 0.068 b^2) is above 0.72, else white. */
juce::Colour textOnAccent (juce::Colour accent);

/** The low 24 bits of rgb with the given alpha byte. */
juce::Colour withAlpha (juce::uint32 rgb, juce::uint8 alpha);

/** Process-wide user-interface scale: 0.9, 1.0 or 1.1 for the sizes S, M and L; the editor sets it
    on every layout and fonts and control geometry follow it. */
inline float uiScale = 1.0f;

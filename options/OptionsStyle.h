#pragma once
#include "canvas/kit/look/Fonts.h"
#include "canvas/kit/look/Theme.h"

// The options panel's colours by role, taken from the theme palette at paint time, and the fonts
// that its layout measures and its painting draws with. Message thread only.
namespace optionsStyle
{
inline juce::Colour panelBackground()   { return theme().appBackground; }
/** The sidebar, the footer and the cards. */
inline juce::Colour recessedSurface()   { return theme().plotBackground; }
inline juce::Colour windowBackground()  { return theme().popupBackground; }
inline juce::Colour hairline()          { return theme().divider; }
inline juce::Colour faintDivider()      { return theme().separator; }
inline juce::Colour cardBorder()        { return theme().outline; }
inline juce::Colour primaryText()       { return theme().textPrimary; }
inline juce::Colour secondaryText()     { return theme().textSecondary; }
inline juce::Colour dimText()           { return theme().textMuted; }
inline juce::Colour hintText()          { return theme().iconMuted; }
inline juce::Colour groupHeadingText()  { return theme().textLabel; }
inline juce::Colour selectionTint()     { return theme().sidebarSelection; }
inline juce::Colour noteBox()           { return theme().controlBackground; }
/** The dot of a tile that is not selected. */
inline juce::Colour unlitDot()          { return theme().highlightBackground; }
inline juce::Colour inputBackground()   { return theme().fieldBackground; }
inline juce::Colour inputOutline()      { return theme().fieldBorder; }
inline juce::Colour calloutBackground() { return theme().cardBackground; }
inline juce::Colour accent()            { return theme().accent; }
inline juce::Colour focusRing()         { return theme().focusRing; }

/** The title of a toggle row. */
inline juce::Font toggleTitleFont() { return getInterfaceFont (13.5f, 500); }
/** Hints, text rows and note boxes. */
inline juce::Font smallTextFont()   { return getInterfaceFont (12.0f, 400); }
/** Card titles and sidebar group headings, upper-cased. */
inline juce::Font headingFont()     { return getNoteFont (10.0f, 500).withExtraKerningFactor (0.16f); }
} // namespace optionsStyle

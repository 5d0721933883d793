#pragma once
#include "canvas/kit/look/Fonts.h"

// The status bar's text, which its parts share. Message thread.
namespace StatusBarFonts
{
constexpr float textSize = 14.5f;

inline juce::Font label() { return getInterfaceFont (textSize, 500); }
inline juce::Font keyName() { return getInterfaceFont (textSize, 700); }
} // namespace StatusBarFonts

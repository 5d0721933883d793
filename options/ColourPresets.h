#pragma once
#include <juce_core/juce_core.h>

#include <array>
#include <vector>

// The preset accent and backdrop colours of the Interface page, and the rule that keeps the
// user's own accent colours. Message thread only.

inline constexpr std::array<juce::uint32, 8> accentPresets {
    0xFFFF5B5B, 0xFFFF8A3D, 0xFFEAB308, 0xFF3DDC8A, 0xFF5FD0BD, 0xFF5B8CFF, 0xFFB45BFF, 0xFFFF5BA8
};

/** The first is "none" (no backdrop colour). */
inline constexpr std::array<juce::uint32, 8> backdropPresets {
    0x00000000, 0xFF000000, 0xFF1D1D24, 0xFF2A2E38, 0xFF0E1B2E, 0xFF221433, 0xFF00B140, 0xFF0047BB
};

inline constexpr size_t maxSavedAccents = 12;

/** The colour's position among the backdrop presets, -1 when it is none of them. */
int backdropPresetIndex (juce::uint32 argb);

/** Puts a colour that is neither a preset nor saved yet at the front of the saved list (newest
    first), keeping the first 12; true when the list changed. */
bool saveAccent (std::vector<juce::uint32>& saved, juce::uint32 argb);

/** Keeps the first 12 colours. */
void limitSavedAccents (std::vector<juce::uint32>& saved);

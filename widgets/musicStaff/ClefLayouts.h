#pragma once
#include <juce_core/juce_core.h>

#include <array>

// The staff's fixed tables: where each clef's lines and key-signature accidentals stand, which
// staves each clef choice draws with the step range fitted into the widget, and the music font's
// glyphs. Positions are diatonic steps, octave x 7 + letter (C = 0 .. B = 6): MIDI 60, middle C,
// is step 28, and the lines of a staff lie two steps apart. Constant data.

/** One clef's staff. */
struct ClefLayout
{
    int topLine, bottomLine, clefLine;
    juce::juce_wchar glyph;
    std::array<int, 7> sharpSteps, flatSteps;   // in the order a key signature adds them
};

/** SMuFL code points. */
namespace SmuflGlyph
{
constexpr juce::juce_wchar gClef = 0xE050;
constexpr juce::juce_wchar cClef = 0xE05C;
constexpr juce::juce_wchar fClef = 0xE062;
constexpr juce::juce_wchar noteheadWhole = 0xE0A2;
constexpr juce::juce_wchar accidentalFlat = 0xE260;
constexpr juce::juce_wchar accidentalNatural = 0xE261;
constexpr juce::juce_wchar accidentalSharp = 0xE262;
} // namespace SmuflGlyph

constexpr ClefLayout trebleClef { 38, 30, 32, SmuflGlyph::gClef, { 38, 35, 39, 36, 33, 37, 34 }, { 34, 37, 33, 36, 32, 35, 31 } };
constexpr ClefLayout bassClef { 26, 18, 24, SmuflGlyph::fClef, { 24, 21, 25, 22, 19, 23, 20 }, { 20, 23, 19, 22, 18, 21, 17 } };
constexpr ClefLayout altoClef { 32, 24, 28, SmuflGlyph::cClef, { 31, 28, 32, 29, 26, 30, 27 }, { 27, 30, 26, 29, 25, 28, 24 } };

/** What one clef choice draws: its staves top to bottom and the steps fitted into the widget. */
struct StaffLayout
{
    std::array<const ClefLayout*, 2> staves;   // the second is null for a single staff
    int topStep, bottomStep;

    int staffCount() const noexcept { return staves[1] != nullptr ? 2 : 1; }
};

/** By the clef choice: 0 Grand staff, 1 Treble, 2 Bass, 3 Alto. */
constexpr std::array<StaffLayout, 4> staffLayouts { {
    { { &trebleClef, &bassClef }, 49, 7 },
    { { &trebleClef, nullptr }, 49, 21 },
    { { &bassClef, nullptr }, 35, 7 },
    { { &altoClef, nullptr }, 42, 14 },
} };

constexpr int grandStaff = 0;

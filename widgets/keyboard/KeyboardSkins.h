#pragma once
#include <juce_graphics/juce_graphics.h>

#include <array>
#include <vector>

// The on-screen keyboard's looks and sizes: five skins that the keyboard draws with, stored by
// name, and the six classic key counts with their usual lowest notes, with the rules by which the
// "Keys" and "Start" rows move a range between them. Built once, never changed; message thread.

/** One look of the keyboard. Colours are ARGB. */
struct KeyboardSkin
{
    juce::String name;
    juce::Colour whiteTop, whiteBottom;     // white key gradient; whiteBottom also backs the automatic label colour
    juce::Colour blackTop, blackBottom;     // black key gradient; blackBottom likewise
    juce::Colour labelColour;               // octave labels on the C keys
    juce::Colour backgroundColour;          // behind the keys, key edges, side strips of a grown lit key
    float whiteInset = 0.0f;                // px narrower on each side
    float whiteCorner = 0.0f;               // radius of a white key's bottom corners
    float blackCorner = 0.0f;               // radius of a black key's bottom corners
    int neonStyle = 0;                      // 1: no key bodies, only lit keys show
    juce::uint32 labelColourOverride = 0;   // colour of on-key labels; 0 chooses for contrast
    float hoverAlpha = 0.0f;                // neon: opacity of the note colour under the mouse
    float neonSaturation = 1.0f;            // neon: factor on a lit key's saturation

    bool isNeon() const noexcept { return neonStyle == 1; }
};

/** "Console Light" (the default), "Classic Ivory", "Graphite", "Flat Mono", "Neon". */
const std::vector<KeyboardSkin>& getKeyboardSkins();

/** A copy of the row with exactly this name (case counts), else of the first row. */
KeyboardSkin findKeyboardSkin (const juce::String& name);

struct KeyboardSizePreset
{
    int keys;
    int lowestNote;
};

constexpr std::array<KeyboardSizePreset, 6> keyboardSizePresets { {
    { 25, 48 },   // C3..C5
    { 37, 48 },   // C3..C6
    { 49, 36 },   // C2..C6
    { 61, 36 },   // C2..C7
    { 76, 28 },   // E1..G7
    { 88, 21 },   // A0..C8
} };

/** Lowest and highest note, both shown. */
struct KeyRange
{
    int low, high;
    bool operator== (const KeyRange&) const = default;
};

/** The preset's range, keeping currentLow when it is a C from 21 up whose range ends at 108 or
    below; otherwise starting at the preset's own lowest note. */
KeyRange rangeForPreset (const KeyboardSizePreset& preset, int currentLow);

/** The lowest notes a "Start" row offers for keyCount keys, ascending, each once: the non-C starts
    of the presets with that count, every C from 24 whose range ends at 108 or below, and
    currentLow. */
std::vector<int> startNoteChoices (int keyCount, int currentLow);

/** The first preset with high - low + 1 keys, else 0. */
int presetIndexForRange (int low, int high);

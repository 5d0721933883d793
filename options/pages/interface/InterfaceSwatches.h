#pragma once
#include <juce_graphics/juce_graphics.h>

#include <vector>

// The colour cells of the Interface page as the last layout placed them: the accent presets
// followed by the "+" cell, the saved accents and the backdrop presets; their painting and which
// cell a press hits. Message thread only.
struct InterfaceSwatches
{
    enum class Kind { none, accentPreset, plusCell, savedAccent, backdropPreset };

    struct Hit
    {
        Kind kind = Kind::none;
        int index = -1;
    };

    /** The cell under the point, tested in the order accent presets, "+", saved, backdrops. */
    Hit hitTest (juce::Point<int> point, size_t savedCount) const;

    /** Every cell, in the order hitTest tries them. */
    std::vector<juce::Rectangle<int>> cells() const;

    /** "Accent 1", "Custom accent" (the "+"), "Saved accent 1", "No backdrop", "Backdrop 1". */
    static juce::String nameOf (Hit hit);

    /** The last accent cell; empty before the first layout. */
    juce::Rectangle<int> plusCell() const;

    /** Nothing before the first layout. The cell of the current accent gets the selection ring in
        its own colour, and so does the selected backdrop. */
    void paint (juce::Graphics& g, juce::uint32 accent, const std::vector<juce::uint32>& saved, int backdropIndex) const;

    std::vector<juce::Rectangle<int>> accentCells, savedCells, backdropCells;
};

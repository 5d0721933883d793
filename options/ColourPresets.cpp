/*
 * Matches colours by their exact ARGB value, alpha included, and keeps the saved accents free of
 * presets and duplicates.
 */
#include "options/ColourPresets.h"

#include <algorithm>

int backdropPresetIndex (juce::uint32 argb)
{
    const auto found = std::find (backdropPresets.begin(), backdropPresets.end(), argb);
    return found == backdropPresets.end() ? -1 : (int) std::distance (backdropPresets.begin(), found);
}

bool saveAccent (std::vector<juce::uint32>& saved, juce::uint32 argb)
{
    const auto isIn = [argb] (const auto& colours) { return std::find (colours.begin(), colours.end(), argb) != colours.end(); };
    if (isIn (accentPresets) || isIn (saved))
        return false;

    saved.insert (saved.begin(), argb);
    // Saving into a full list of 12 makes 13, so this drops the last entry, the oldest.
    limitSavedAccents (saved);
    return true;
}

void limitSavedAccents (std::vector<juce::uint32>& saved)
{
    if (saved.size() > maxSavedAccents)
        saved.resize (maxSavedAccents);
}

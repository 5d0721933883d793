#pragma once
#include <array>

// Groups of a layout root's attributes that the library treats alike.

/** The keys that make up a layout's look, in the order they are copied onto another layout. */
constexpr std::array<const char*, 11> presetLookKeys {
    "themeMode", "accentColour", "canvasBgColour", "canvasTransparent", "canvasBgImage", "canvasBgFit",
    "canvasBgDim", "noteFont", "uiSize", "canvasGutter", "vizColorMap"
};

/** Keys that belong to one user's machine or taste, removed from factory layouts before they are
    stored; the first five are older ones that no reader uses any more. */
constexpr std::array<const char*, 11> perUserLayoutKeys {
    "winX", "winY", "glowEnabled", "globalFont", "glowAmount", "canvasBgImage", "canvasBgFit",
    "canvasBgDim", "sourceMode", "pluginMode", "noteNames"
};

/** A library file's record of the name it was saved under, which its file name may not hold
    whole (characters a file name cannot hold are left out of it). */
constexpr const char* layoutNameKey = "layoutName";

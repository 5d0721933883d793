#pragma once
#include "canvas/kit/look/Theme.h"

// What every painting class reads from the process-wide look at paint time, besides its own
// settings: the theme palette, the interface scale, the font families, the naming scheme and the
// glow in force. A picture kept between paints is made again when its stamp differs from the
// current one. Message thread only.
struct LookStamp
{
    /** The look in force now (the glow as the override in force gives it). */
    static LookStamp current();

    bool operator== (const LookStamp& other) const;
    bool operator!= (const LookStamp& other) const { return ! operator== (other); }

    ThemePalette palette {};
    bool light = false;
    float interfaceScale = 0.0f;
    juce::String interfaceFont, noteFont;
    int namingScheme = -1;
    bool glowEnabled = false;
    float glowAmount = 0.0f;
};

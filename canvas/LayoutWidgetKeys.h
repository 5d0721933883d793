#pragma once
#include <juce_core/juce_core.h>

#include <algorithm>
#include <array>

// The attributes of a layout's Widget element that the layout code reads and writes itself: the
// kind, the frame's cells, the settings every widget shares and their older names. Every other
// attribute belongs to the widget's kind.
constexpr std::array<const char*, 15> layoutWidgetKeys {
    "type", "gx", "gy", "gw", "gh", "font", "uid", "glowMode", "glowAmount", "noteNames",
    "midiDeviceId", "midiDeviceName", "glow", "padDeviceId", "padDeviceName"
};

inline bool isLayoutWidgetKey (const juce::String& attribute)
{
    return std::any_of (layoutWidgetKeys.begin(), layoutWidgetKeys.end(),
                        [&] (const char* key) { return attribute == key; });
}

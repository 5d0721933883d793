#pragma once
#include <juce_core/juce_core.h>

// The top bar's measures and the editor widths at which its controls change form.
namespace TopBarMetrics
{
constexpr int height = 46;
constexpr int controlHeight = 28;
constexpr int rightMargin = 12;    // right of the rightmost control
constexpr int narrowWidth = 620;    // below it the wordmark gives way to the controls
constexpr int compactWidth = 1040;  // below it the buttons show only their icon or dot
constexpr int sourceGroupStart = 173;  // the sound source's and the MIDI file's controls, from the row's mark
constexpr int fieldStyle = 3, activeStyle = 0;  // IconTextButton styles of the bar's buttons
constexpr juce::uint32 sourceDotColour = 0xFF3DDC8A;  // the dot of a source button in compact form
} // namespace TopBarMetrics

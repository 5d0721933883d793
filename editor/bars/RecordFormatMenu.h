#pragma once
#include <juce_gui_basics/juce_gui_basics.h>

// The menu behind the record control's arrow: the take's format (0 audio, 1 video with audio,
// 2 MIDI), video only where the program records it. Message thread.
namespace RecordFormatMenu
{
juce::PopupMenu make (int recordFormat, bool videoAvailable);
/** The format a result chose, or -1 for none. */
int formatOf (int result);
} // namespace RecordFormatMenu

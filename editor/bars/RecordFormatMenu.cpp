/*
 * Builds the format menu and translates its result back. Item ids are the format numbers plus one,
 * because a popup menu returns 0 when it is dismissed.
 */
#include "editor/bars/RecordFormatMenu.h"

namespace
{
// The note is disabled, so only the formats' ids come back.
constexpr int audioFormatId = 1, videoFormatId = 2, midiFormatId = 3, formatNoteId = 4;
} // namespace

namespace RecordFormatMenu
{
juce::PopupMenu make (int recordFormat, bool videoAvailable)
{
    juce::PopupMenu menu;
    menu.addSectionHeader ("RECORD AS");
    menu.addItem (audioFormatId, "Audio (wav)", true, recordFormat == 0);
    menu.addItem (videoFormatId, "Video + audio (mp4)", videoAvailable, recordFormat == 1);
    menu.addItem (midiFormatId, "MIDI performance (mid)", true, recordFormat == 2);
    menu.addSeparator();
    menu.addItem (formatNoteId, "Video captures the visualization plus audio.", false, false);
    return menu;
}

int formatOf (int result)
{
    // Result 2 gives format 1, video; 0 and the note's id 4 give -1. The three format ids must
    // stay consecutive.
    return result >= audioFormatId && result <= midiFormatId ? result - audioFormatId : -1;
}
} // namespace RecordFormatMenu

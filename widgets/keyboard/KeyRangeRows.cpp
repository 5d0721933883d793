/*
 * Builds two linked choice rows over a range that is read and written only through getRange and
 * setRange. Picking a key count sets a new range and then refills the start row; picking a start
 * shifts the range. The start choices are recomputed from the current range on each use, since
 * they depend on the key count.
 */
#include "widgets/keyboard/KeyRangeRows.h"
#include "engine/theory/NoteNaming.h"

namespace
{

juce::StringArray presetNames()
{
    juce::StringArray names;
    for (const auto& preset : keyboardSizePresets)
        names.add (juce::String (preset.keys) + " keys");
    return names;
}

/** What the "Start" row offers for a range's key count, named in the widget's scheme and key. */
struct StartChoices
{
    StartChoices (KeyRange range, const VizWidget& widget)
        : notes (startNoteChoices (range.high - range.low + 1, range.low))
    {
        for (const auto note : notes)
            names.add (noteNameWithOctave (note, standardMiddleCOctave, juce::jmin (widget.getEffectiveNoteNames(), 2), widget.getKeyIndex()));
        // startNoteChoices adds range.low itself, so the search finds it and selected is a valid
        // index.
        selected = (int) std::distance (notes.begin(), std::find (notes.begin(), notes.end(), range.low));
    }

    std::vector<int> notes;
    juce::StringArray names;
    int selected = 0;
};
} // namespace

KeyRangeRows addKeyRangeRows (SettingsStack& rows, VizWidget& widget, std::function<KeyRange()> getRange,
                              std::function<void (KeyRange)> setRange, std::function<void()> onChanged)
{
    // The stack may outlive the widget for a moment: a row used then changes nothing.
    const juce::Component::SafePointer<VizWidget> target (&widget);
    // The first row's callback needs the second row's number, which is known only once that row is
    // added; the shared int carries it there.
    const auto startRow = std::make_shared<int> (-1);

    const auto range = getRange();
    const auto keysRow = rows.addChoice ("Keys", presetNames(), presetIndexForRange (range.low, range.high),
                                         [&rows, target, getRange, setRange, onChanged, startRow] (int index)
    {
        if (target == nullptr || ! juce::isPositiveAndBelow (index, (int) keyboardSizePresets.size()))
            return;
        setRange (rangeForPreset (keyboardSizePresets[(size_t) index], getRange().low));
        // The range is read back, so the start row shows what setRange accepted.
        const StartChoices starts (getRange(), *target);
        rows.setChoiceItems (*startRow, starts.names, starts.selected);
        if (onChanged)
            onChanged();
    });

    const StartChoices starts (range, widget);
    *startRow = rows.addChoice ("Start", starts.names, starts.selected, [target, getRange, setRange, onChanged] (int index)
    {
        if (target == nullptr)
            return;
        const auto current = getRange();
        const StartChoices choices (current, *target);
        if (juce::isPositiveAndBelow (index, (int) choices.notes.size()))
        {
            const auto low = choices.notes[(size_t) index];
            // The key count stays: 36..84 with start 48 chosen becomes 48..96.
            setRange ({ low, low + current.high - current.low });
        }
        if (onChanged)
            onChanged();
    });
    return { keysRow, *startRow };
}

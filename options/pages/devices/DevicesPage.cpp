/*
 * Builds the Devices page's controls, wires them to the panel's callbacks and brings them up to
 * date from the mirrors. A user's change is written to the mirrors or to the source model's rows
 * and then reported through the panel. In the other direction showMirrors() compares counters and
 * remembered values, so that boxes and lists are rebuilt only when their data moved. layOut()
 * leaves out the audio, keyboard and meter source parts when there is no device manager.
 */
#include "options/pages/devices/DevicesPage.h"
#include "options/OptionsPanel.h"
#include "options/pages/shared/RowLabels.h"

namespace
{
constexpr int midiLabelWidth = 96, midiBoxWidth = 300, resetButtonWidth = 160;
constexpr int noteHeight = 22, keyboardRowHeight = 26, sourceRowHeight = 34, devicesHintHeight = 18;

const juce::String sustainHint ("Hold notes lit while the pedal is down.");

/** A list tall enough for that many rows, between the least and the most it shows. */
int listHeight (int rows, int fewest, int most, int pitch)
{
    // Even an empty list keeps the height of its fewest rows. With 26 px rows between 1 and 4, no
    // keyboards give 1 * 26 + 2 = 28 and six give 4 * 26 + 2 = 106, the rest being scrolled to.
    // The 2 makes room for the 1 px outline above and below.
    return juce::jlimit (fewest, most, rows) * pitch + 2;
}
} // namespace

DevicesPage::DevicesPage (OptionsPanel& owner, OptionsMirrors& mirrorsToEdit)
    : audioRows (OptionsPageHost { owner, mirrorsToEdit }), panel (owner), mirrors (mirrorsToEdit)
{
    auto& content = panel.getContent();
    for (auto* label : { &midiOutLabel, &stuckNotesLabel })
        styleRowLabel (*label);

    midiOutBox.setTextWhenNothingSelected ("No device");
    midiOutBox.onChange = [this] { chooseMidiOutput(); };

    resetStuckNotes.setTooltip ("Release every note the app thinks is still sounding");
    resetStuckNotes.onClick = [this] { callIfSet (panel.onResetStuckNotes); };

    sustainSwitch.onChange = [this] (bool on)
    {
        // The mirror is set before the callback, so a showMirrors() that follows finds the new
        // state and does not turn the switch back.
        mirrors.sustainPedal = on;
        callIfSet (panel.onSustainPedalToggle, on);
    };

    // The text holds bytes outside ASCII, which a juce::String made from a plain literal does not
    // accept; hence fromUTF8.
    keyboardsNote.setText (juce::String::fromUTF8 ("Keyboards connect automatically when plugged in \xe2\x80\x94 toggle to choose which is active."),
                           juce::dontSendNotification);
    styleNoteLabel (keyboardsNote);
    keyboardsList.setModel (&panel);
    keyboardsList.setRowHeight (keyboardRowHeight);
    styleList (keyboardsList);

    // The model needs its list to redraw after an edit, and the list needs the model for its rows,
    // so each is given the other.
    sourceModel.listBox = &sourceList;
    sourceModel.onToggle = [this] (int source, bool on) { callIfSet (panel.onSourceToggle, source, on); };
    sourceModel.onGain = [this] (int source, float gain) { callIfSet (panel.onSourceGainChange, source, gain); };
    sourceModel.onTracks = [this] (int source, juce::uint32 mask) { callIfSet (panel.onSourceTracksChange, source, mask); };
    sourceModel.onMono = [this] (int source, bool mono) { callIfSet (panel.onSourceMonoChange, source, mono); };
    sourceList.setModel (&sourceModel);
    sourceList.setRowHeight (sourceRowHeight);
    // Its rows' parts are the stops.
    sourceList.setWantsKeyboardFocus (false);
    styleList (sourceList);

    sourceHint.setText (juce::String::fromUTF8 ("1-4 pick which record tracks a source feeds (each active track is written as its own file) \xc2\xb7 M folds the input to mono"),
                        juce::dontSendNotification);
    styleNoteLabel (sourceHint);

    for (auto* component : std::initializer_list<juce::Component*> { &midiOutLabel, &midiOutBox, &stuckNotesLabel, &resetStuckNotes,
                                                                    &sustainSwitch, &keyboardsNote, &keyboardsList, &sourceList, &sourceHint })
        content.addChildComponent (component);
}

DevicesPage::~DevicesPage()
{
    // The lists hold plain pointers to their models. Clearing them first keeps either list from
    // calling the panel or the source model while the members are being destroyed.
    keyboardsList.setModel (nullptr);
    sourceList.setModel (nullptr);
}

//==============================================================================
void DevicesPage::layOut (OptionsPageLayout& layout)
{
    auto& cursor = layout.cursor;
    auto* manager = mirrors.deviceManager;
    if (manager != nullptr)
        audioRows.layOut (layout, *manager);

    cursor.beginSection ("MIDI");
    layout.placeLabelAndControl (cursor.takeRow (OptionsPageLayout::rowHeight), midiOutLabel, midiLabelWidth, midiOutBox, midiBoxWidth);
    layout.placeLabelAndControl (cursor.takeRow (OptionsPageLayout::rowHeight), stuckNotesLabel, midiLabelWidth, resetStuckNotes, resetButtonWidth);
    const auto rowWidth = cursor.getArea().getWidth() - 32;
    // The row's height depends on how the hint wraps, so it is worked out from the row's width
    // before the row is taken.
    layout.addToggleRow (cursor.takeRow (OptionsPageLayout::toggleRowHeight (sustainHint, rowWidth)), "Sustain pedal", sustainHint,
                         sustainSwitch);
    if (manager != nullptr)
    {
        layout.placeControl (keyboardsNote, cursor.takeRow (noteHeight));
        layout.placeControl (keyboardsList, cursor.takePlainRow (listHeight (mirrors.midiInputs.size(), 1, 4, keyboardRowHeight)));
    }
    cursor.endSection();

    if (manager == nullptr)
        return;

    cursor.beginSection ("Meter sources");
    layout.placeControl (sourceList, cursor.takeRow (listHeight ((int) sourceModel.getRows().size(), 1, 6, sourceRowHeight)));
    layout.placeControl (sourceHint, cursor.takePlainRow (devicesHintHeight));
    cursor.endSection();
}

void DevicesPage::showMirrors (const OptionsMirrors& shown)
{
    // A count that moved means the devices were read again, which spares comparing the lists
    // themselves. The new count is stored at once, so one read causes one refresh.
    const auto devicesRead = shown.deviceReads != shownDeviceReads;
    shownDeviceReads = shown.deviceReads;
    // The output box also depends on the pinned output, which can change without the devices being
    // read again.
    if (devicesRead || shown.pinnedOutputName != shownPinnedOutput)
        audioRows.refresh();
    shownPinnedOutput = shown.pinnedOutputName;
    if (devicesRead)
    {
        keyboardsList.updateContent();
        keyboardsList.repaint();
    }

    // These two are called on every pass because they compare with what they last showed and leave
    // their boxes alone when nothing differs.
    audioRows.showMirrors();
    showMidiOutputs();
    sustainSwitch.setOn (shown.sustainPedal, false);

    // The rows are replaced only when the count moves, so edits the user made in the model's rows
    // are not overwritten on every pass.
    if (shown.audioSourceUpdates != shownSourceUpdates)
    {
        shownSourceUpdates = shown.audioSourceUpdates;
        sourceModel.setRows (shown.audioSources);
    }
}

void DevicesPage::applyColours()
{
    audioRows.applyColours();
    for (auto* label : { &midiOutLabel, &stuckNotesLabel })
        colourRowLabel (*label);
    for (auto* note : { &keyboardsNote, &sourceHint })
        note->setColour (juce::Label::textColourId, optionsStyle::dimText());
    for (auto* list : std::initializer_list<juce::ListBox*> { &keyboardsList, &sourceList })
    {
        list->setColour (juce::ListBox::backgroundColourId, optionsStyle::recessedSurface());
        list->setColour (juce::ListBox::outlineColourId, optionsStyle::cardBorder());
        list->repaint();
    }
}

//==============================================================================
void DevicesPage::showMidiOutputs()
{
    if (mirrors.midiOutputNames == shownMidiOutputNames && mirrors.selectedMidiOutput == shownMidiOutput)
        return;
    shownMidiOutputNames = mirrors.midiOutputNames;
    shownMidiOutput = mirrors.selectedMidiOutput;

    // Nothing here may notify: the box's onChange is chooseMidiOutput(), which would report the
    // rebuild to the panel as a user's choice.
    midiOutBox.clear (juce::dontSendNotification);
    for (int i = 0; i < shownMidiOutputNames.size(); ++i)
        if (shownMidiOutputNames[i].isNotEmpty())
            midiOutBox.addItem (shownMidiOutputNames[i], i + 1);
    // A selection of -1 becomes id 0, which selects nothing and lets "No device" show.
    midiOutBox.setSelectedId (shownMidiOutput + 1, juce::dontSendNotification);
}

void DevicesPage::chooseMidiOutput()
{
    const auto index = midiOutBox.getSelectedId() - 1;
    // The bound is the identifiers' count, as that is the array the index is used on below; id 0
    // gives -1 and is dropped.
    if (! juce::isPositiveAndBelow (index, mirrors.midiOutputIdentifiers.size()))
        return;
    // The shown value is set along with the mirror, so showMidiOutputs() does not rebuild a box
    // that already shows the choice.
    mirrors.selectedMidiOutput = shownMidiOutput = index;
    callIfSet (panel.onMidiOutputChange, mirrors.midiOutputIdentifiers[index]);
}

void DevicesPage::styleList (juce::ListBox& list)
{
    list.setOutlineThickness (1);
    list.getViewport()->setScrollBarThickness (8);
}

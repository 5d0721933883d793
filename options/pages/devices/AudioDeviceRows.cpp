/*
 * Turns the choices made in five device boxes into device changes and shows what came of them.
 * refresh() rebuilds the driver, output, rate and buffer boxes, while showInputs() rebuilds the
 * input box from the mirrors when something differs. Input and output choices go out through
 * callbacks; driver, rate and buffer choices first ask the sound server check and then the
 * manager. noteChange() keeps the outcome in the mirrors, and layOut() reads it there to place the
 * one shared change note under the row concerned.
 */
#include "options/pages/devices/AudioDeviceRows.h"
#include "options/pages/devices/AudioDeviceChoices.h"
#include "options/pages/devices/AudioDeviceNotes.h"
#include "options/pages/shared/RowLabels.h"
#include "engine/devices/SoundServerCheck.h"

namespace
{
constexpr int deviceLabelWidth = 70, deviceBoxWidth = 300;
constexpr int rateLabelWidth = 70, rateBoxWidth = 150, bufferLabelWidth = 60, bufferBoxWidth = 180;
constexpr int noteMinimumHeight = 18;
const juce::String notOpen ("Not open");
} // namespace

AudioDeviceRows::AudioDeviceRows (OptionsPageHost pageHost)
    : host (pageHost)
{
    auto& content = host.content();
    for (auto* label : { &inputLabel, &driverLabel, &outputLabel, &rateLabel, &bufferLabel })
    {
        styleRowLabel (*label);
        content.addChildComponent (label);
    }
    for (auto* box : { &inputBox, &driverBox, &outputBox, &rateBox, &bufferBox })
        content.addChildComponent (box);
    for (auto* note : { &changeNote, &deviceNote })
        addHintLabel (content, *note, getInterfaceFont (12.0f, 400));

    inputBox.setTextWhenNothingSelected ("Default input");
    inputBox.onChoice = [this] { chooseInput(); };
    driverBox.onChoice = [this] { chooseDriver(); };
    outputBox.onChoice = [this] { chooseOutput(); };
    rateBox.onChoice = [this] { chooseRate(); };
    bufferBox.onChoice = [this] { chooseBuffer(); };
}

//==============================================================================
void AudioDeviceRows::layOut (OptionsPageLayout& layout, juce::AudioDeviceManager& manager)
{
    auto& cursor = layout.cursor;
    const auto& refused = host.mirrors.refusedDeviceChange;
    cursor.beginSection ("Audio");
    layout.placeLabelAndControl (cursor.takeRow (OptionsPageLayout::rowHeight), inputLabel, deviceLabelWidth, inputBox, deviceBoxWidth);
    // With a single device type there is nothing to pick, so the row takes no space, and neither
    // does a note about the driver.
    if (manager.getAvailableDeviceTypes().size() > 1)
    {
        layout.placeLabelAndControl (cursor.takeRow (OptionsPageLayout::rowHeight), driverLabel, deviceLabelWidth, driverBox, deviceBoxWidth);
        if (refused.row == RefusedChange::driver)
            placeNote (layout, changeNote);
    }
    layout.placeLabelAndControl (cursor.takeRow (OptionsPageLayout::rowHeight), outputLabel, deviceLabelWidth, outputBox, deviceBoxWidth);

    auto row = cursor.takeRow (OptionsPageLayout::rowHeight);
    // The row is cut from the left, so the order matters: the rate's part, then the gap, and what
    // is left over goes to the buffer.
    const auto split = splitRateAndBuffer (row.getWidth());
    layout.placeLabelAndControl (row.removeFromLeft (split.rate), rateLabel, rateLabelWidth, rateBox, rateBoxWidth);
    row.removeFromLeft (split.gap);
    layout.placeLabelAndControl (row, bufferLabel, bufferLabelWidth, bufferBox, bufferBoxWidth);
    if (refused.row == RefusedChange::rateAndBuffer)
        placeNote (layout, changeNote);

    if (host.mirrors.audioDeviceNote.isNotEmpty())
        placeNote (layout, deviceNote);
    cursor.endSection();
}

void AudioDeviceRows::placeNote (OptionsPageLayout& layout, juce::Label& note)
{
    auto& cursor = layout.cursor;
    // The text is measured at the width it has beside the label column, so that the row is high
    // enough for its wrapped lines. An area 500 wide gives 500 - 32 - 70 = 398.
    const auto width = cursor.getArea().getWidth() - 32 - deviceLabelWidth;
    auto row = cursor.takePlainRow (fittedLabelHeight (note, width, noteMinimumHeight));
    layout.placeControl (note, row.withTrimmedLeft (deviceLabelWidth));
}

void AudioDeviceRows::refresh()
{
    auto* manager = host.mirrors.deviceManager;
    if (manager == nullptr)
        return;

    driverChoices (*manager).showIn (driverBox);
    outputChoices (*manager, host.mirrors.pinnedOutputName).showIn (outputBox);
    // The device is null when none is current, and the rate and buffer choices are built from that
    // null too.
    auto* device = manager->getCurrentAudioDevice();
    rateChoices (device).showIn (rateBox);
    bufferChoices (device).showIn (bufferBox);
    // A device can exist without being open, so both are checked before the boxes drop the "Not
    // open" text.
    const auto open = device != nullptr && device->isOpen();
    for (auto* box : { &rateBox, &bufferBox })
        box->setTextWhenNothingSelected (open ? juce::String() : notOpen);
}

void AudioDeviceRows::showMirrors()
{
    const auto& mirrors = host.mirrors;
    showInputs();
    changeNote.setText (mirrors.refusedDeviceChange.note, juce::dontSendNotification);
    deviceNote.setText (mirrors.audioDeviceNote, juce::dontSendNotification);
}

void AudioDeviceRows::showInputs()
{
    const auto& mirrors = host.mirrors;
    const auto driver = mirrors.deviceManager != nullptr ? mirrors.deviceManager->getCurrentAudioDeviceType() : juce::String();
    // Rebuilding while a step waits would replace the value the keys stopped at before it is
    // taken. Returning before the shown values are stored means a later call still finds the
    // difference and catches up. The driver is compared as well, because the same names and
    // selection can need other entries under another driver.
    if (inputBox.isStepWaiting()
        || (mirrors.inputDeviceNames == shownInputNames && mirrors.selectedInputName == shownInput && driver == shownDriver))
        return;
    shownInputNames = mirrors.inputDeviceNames;
    shownInput = mirrors.selectedInputName;
    shownDriver = driver;
    // the entry of another driver's input is there only while that input is the one chosen
    inputChoices (shownInputNames, shownInput, shownDriver).showIn (inputBox);
}

void AudioDeviceRows::applyColours()
{
    for (auto* label : { &inputLabel, &driverLabel, &outputLabel, &rateLabel, &bufferLabel })
        colourRowLabel (*label);
    // what holds the device up reads as a warning
    colourLabels ({ &changeNote, &deviceNote }, optionsStyle::accent());
}

//==============================================================================
void AudioDeviceRows::chooseInput()
{
    auto& mirrors = host.mirrors;
    const auto id = inputBox.getSelectedId();
    // Ids are list positions plus one, and 0 means nothing selected. With three inputs, id 3 gives
    // index 2 and passes, while id 0 gives -1 and is dropped. The entry for another driver's input
    // lies outside this numbering and is let through by its own id.
    if (id != otherDriversInputId && ! juce::isPositiveAndBelow (id - 1, mirrors.inputDeviceNames.size()))
        return;
    // Another driver's input is not in the list of names, so choosing it leaves the selected name
    // as it is and only reports it again.
    if (id != otherDriversInputId)
        mirrors.selectedInputName = mirrors.inputDeviceNames[id - 1];
    callIfSet (host.callbacks().onInputDeviceChange, mirrors.selectedInputName);
    // The selection may have moved off another driver's input, whose entry then has to leave the
    // box.
    showInputs();
}

void AudioDeviceRows::chooseDriver()
{
    auto* manager = host.mirrors.deviceManager;
    const auto index = driverBox.getSelectedId() - 1;
    // The index is checked against the types the manager offers now, as the box may have been
    // filled from an earlier list.
    if (manager == nullptr || ! juce::isPositiveAndBelow (index, manager->getAvailableDeviceTypes().size()))
        return;

    // Closing the old type's device and opening the new one's wait on their sound servers; a silent
    // one keeps the driver as it was.
    const auto chosen = manager->getAvailableDeviceTypes()[index]->getTypeName();
    constexpr auto skipped = "the driver change";
    auto silent = SoundServerCheck::silentServerOfDevices (*manager, skipped);
    // The new type's server is asked only if the current devices' servers answered; one silent
    // server is enough to hold the change up.
    if (silent.isEmpty())
        silent = SoundServerCheck::silentServerOfDeviceType (chosen, skipped);
    // Choosing the type already in use closes nothing, yet still reaches noteChange(), which
    // clears the note of an earlier refusal.
    if (silent.isEmpty() && chosen != manager->getCurrentAudioDeviceType())
    {
        // JUCE's switch waits 1.5 s after closing the old type's device, for Windows' drivers: the
        // window would stand still for it. Closed first, it does not wait.
        manager->closeAudioDevice();
        manager->setCurrentAudioDeviceType (chosen, true);
    }
    noteChange (RefusedChange::driver, silent);
    // After a change that was held up, this puts the box back to the type the manager still has.
    refresh();
}

void AudioDeviceRows::chooseOutput()
{
    auto& mirrors = host.mirrors;
    const auto id = outputBox.getSelectedId();
    if (id < 1)
        return;
    // The new pin depends on the id, the box's text and the earlier pin, so all three are read
    // before refresh() rebuilds the box.
    mirrors.pinnedOutputName = pinnedOutputAfterChoosing (id, outputBox.getText(), mirrors.pinnedOutputName);
    callIfSet (host.callbacks().onOutputDeviceChange, mirrors.pinnedOutputName);
    refresh();
}

void AudioDeviceRows::changeSetup (const std::function<void (juce::AudioDeviceManager::AudioDeviceSetup&)>& edit)
{
    // The manager is used without a null check: chooseRate() and chooseBuffer() call this only
    // after getting a current device from it.
    auto* manager = host.mirrors.deviceManager;
    // The edit works on a copy of the present setup, so a rate change keeps the buffer size and
    // the device names, and the other way round.
    auto setup = manager->getAudioDeviceSetup();
    edit (setup);
    // A refused setup, or a sound server that does not answer, keeps the device as it was.
    const auto silent = SoundServerCheck::silentServerOfDevices (*manager, "the device setup change");
    if (silent.isEmpty())
        manager->setAudioDeviceSetup (setup, true);
    noteChange (RefusedChange::rateAndBuffer, silent);
    refresh();
}

void AudioDeviceRows::noteChange (RefusedChange::Row row, const juce::String& silentServer)
{
    auto& refused = host.mirrors.refusedDeviceChange;
    // An empty server name stands for a change that went ahead. Since there is one record for both
    // rows, a rate change that succeeds also clears a note left under the driver row.
    const RefusedChange now { silentServer.isEmpty() ? RefusedChange::none : row,
                              silentServer.isEmpty() ? juce::String() : refusedChangeNote (silentServer) };
    // Laying the page out again is needed only when the note appears, goes, moves to another row
    // or changes its text.
    if (now.row == refused.row && now.note == refused.note)
        return;
    refused = now;
    changeNote.setText (refused.note, juce::dontSendNotification);
    host.relayout();
}

void AudioDeviceRows::chooseRate()
{
    auto* device = host.mirrors.deviceManager != nullptr ? host.mirrors.deviceManager->getCurrentAudioDevice() : nullptr;
    const auto index = rateBox.getSelectedId() - 1;
    if (device == nullptr)
        return;
    // The id is a position in the rates the device lists now: with 44100 and 48000, id 2 gives
    // index 1 and so 48000. The lambda copies the rate, so it does not depend on this array.
    const auto rates = device->getAvailableSampleRates();
    if (juce::isPositiveAndBelow (index, rates.size()))
        changeSetup ([rate = rates[index]] (auto& setup) { setup.sampleRate = rate; });
}

void AudioDeviceRows::chooseBuffer()
{
    auto* device = host.mirrors.deviceManager != nullptr ? host.mirrors.deviceManager->getCurrentAudioDevice() : nullptr;
    const auto index = bufferBox.getSelectedId() - 1;
    if (device == nullptr)
        return;
    // Works as in chooseRate(): id less one is the index, and an index outside the sizes changes
    // nothing.
    const auto sizes = device->getAvailableBufferSizes();
    if (juce::isPositiveAndBelow (index, sizes.size()))
        changeSetup ([size = sizes[index]] (auto& setup) { setup.bufferSize = size; });
}

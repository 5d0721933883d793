#include "options/pages/devices/AudioDeviceRows.h"
#include "options/pages/devices/AudioDeviceChoices.h"
#include "options/pages/shared/RowLabels.h"
#include "engine/devices/SoundServerCheck.h"

namespace
{
constexpr int deviceLabelWidth = 70, deviceBoxWidth = 300;
constexpr int rateLabelWidth = 70, rateBoxWidth = 150, bufferLabelWidth = 60, bufferBoxWidth = 180;
} // namespace

AudioDeviceRows::AudioDeviceRows (juce::Component& content, const OptionsCallbacks& callbacksToUse, OptionsMirrors& mirrorsToEdit)
    : callbacks (callbacksToUse), mirrors (mirrorsToEdit)
{
    for (auto* label : { &inputLabel, &driverLabel, &outputLabel, &rateLabel, &bufferLabel })
    {
        styleRowLabel (*label);
        content.addChildComponent (label);
    }
    for (auto* box : { &inputBox, &driverBox, &outputBox, &rateBox, &bufferBox })
        content.addChildComponent (box);

    inputBox.setTextWhenNothingSelected ("Default input");
    inputBox.onChange = [this] { chooseInput(); };
    driverBox.onChange = [this] { chooseDriver(); };
    outputBox.onChange = [this] { chooseOutput(); };
    rateBox.onChange = [this] { chooseRate(); };
    bufferBox.onChange = [this] { chooseBuffer(); };
}

//==============================================================================
void AudioDeviceRows::layOut (OptionsPageLayout& layout, juce::AudioDeviceManager& manager)
{
    auto& cursor = layout.cursor;
    cursor.beginSection ("Audio");
    layout.placeLabelAndControl (cursor.takeRow (OptionsPageLayout::rowHeight), inputLabel, deviceLabelWidth, inputBox, deviceBoxWidth);
    if (manager.getAvailableDeviceTypes().size() > 1)
        layout.placeLabelAndControl (cursor.takeRow (OptionsPageLayout::rowHeight), driverLabel, deviceLabelWidth, driverBox, deviceBoxWidth);
    layout.placeLabelAndControl (cursor.takeRow (OptionsPageLayout::rowHeight), outputLabel, deviceLabelWidth, outputBox, deviceBoxWidth);

    auto row = cursor.takeRow (OptionsPageLayout::rowHeight);
    const auto split = splitRateAndBuffer (row.getWidth());
    layout.placeLabelAndControl (row.removeFromLeft (split.rate), rateLabel, rateLabelWidth, rateBox, rateBoxWidth);
    row.removeFromLeft (split.gap);
    layout.placeLabelAndControl (row, bufferLabel, bufferLabelWidth, bufferBox, bufferBoxWidth);
    cursor.endSection();
}

void AudioDeviceRows::refresh()
{
    auto* manager = mirrors.deviceManager;
    if (manager == nullptr)
        return;

    driverChoices (*manager).showIn (driverBox);
    outputChoices (*manager, mirrors.pinnedOutputName).showIn (outputBox);
    auto* device = manager->getCurrentAudioDevice();
    rateChoices (device).showIn (rateBox);
    bufferChoices (device).showIn (bufferBox);
}

void AudioDeviceRows::showInputs()
{
    if (mirrors.inputDeviceNames == shownInputNames && mirrors.selectedInputDevice == shownInput)
        return;
    shownInputNames = mirrors.inputDeviceNames;
    shownInput = mirrors.selectedInputDevice;

    inputBox.clear (juce::dontSendNotification);
    for (int i = 0; i < shownInputNames.size(); ++i)
        if (shownInputNames[i].isNotEmpty())
            inputBox.addItem (shownInputNames[i], i + 1);
    inputBox.setSelectedId (shownInput + 1, juce::dontSendNotification);
}

void AudioDeviceRows::applyColours()
{
    for (auto* label : { &inputLabel, &driverLabel, &outputLabel, &rateLabel, &bufferLabel })
        colourRowLabel (*label);
}

//==============================================================================
void AudioDeviceRows::chooseInput()
{
    const auto index = inputBox.getSelectedId() - 1;
    if (! juce::isPositiveAndBelow (index, mirrors.inputDeviceNames.size()))
        return;
    mirrors.selectedInputDevice = shownInput = index;
    callIfSet (callbacks.onInputDeviceChange, mirrors.inputDeviceNames[index]);
}

void AudioDeviceRows::chooseDriver()
{
    auto* manager = mirrors.deviceManager;
    const auto index = driverBox.getSelectedId() - 1;
    if (manager == nullptr || ! juce::isPositiveAndBelow (index, manager->getAvailableDeviceTypes().size()))
        return;

    // Closing the old type's device and opening the new one's wait on their sound servers; a silent
    // one keeps the driver as it was.
    const auto chosen = manager->getAvailableDeviceTypes()[index]->getTypeName();
    constexpr auto skipped = "the driver change";
    if (SoundServerCheck::mayCallDevices (*manager, skipped) && SoundServerCheck::mayCallDeviceType (chosen, skipped))
        manager->setCurrentAudioDeviceType (chosen, true);
    refresh();
}

void AudioDeviceRows::chooseOutput()
{
    const auto id = outputBox.getSelectedId();
    if (id < 1)
        return;
    mirrors.pinnedOutputName = pinnedOutputAfterChoosing (id, outputBox.getText(), mirrors.pinnedOutputName);
    callIfSet (callbacks.onOutputDeviceChange, mirrors.pinnedOutputName);
    refresh();
}

void AudioDeviceRows::changeSetup (const std::function<void (juce::AudioDeviceManager::AudioDeviceSetup&)>& edit)
{
    auto* manager = mirrors.deviceManager;
    auto setup = manager->getAudioDeviceSetup();
    edit (setup);
    // A refused setup, or a sound server that does not answer, keeps the device as it was.
    if (SoundServerCheck::mayCallDevices (*manager, "the device setup change"))
        manager->setAudioDeviceSetup (setup, true);
    refresh();
}

void AudioDeviceRows::chooseRate()
{
    auto* device = mirrors.deviceManager != nullptr ? mirrors.deviceManager->getCurrentAudioDevice() : nullptr;
    const auto index = rateBox.getSelectedId() - 1;
    if (device == nullptr)
        return;
    const auto rates = device->getAvailableSampleRates();
    if (juce::isPositiveAndBelow (index, rates.size()))
        changeSetup ([rate = rates[index]] (auto& setup) { setup.sampleRate = rate; });
}

void AudioDeviceRows::chooseBuffer()
{
    auto* device = mirrors.deviceManager != nullptr ? mirrors.deviceManager->getCurrentAudioDevice() : nullptr;
    const auto index = bufferBox.getSelectedId() - 1;
    if (device == nullptr)
        return;
    const auto sizes = device->getAvailableBufferSizes();
    if (juce::isPositiveAndBelow (index, sizes.size()))
        changeSetup ([size = sizes[index]] (auto& setup) { setup.bufferSize = size; });
}

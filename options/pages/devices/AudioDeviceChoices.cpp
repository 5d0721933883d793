/*
 * Builds the device lists as plain data, so that only showIn touches a box. Listed entries take
 * their ids from their place in the source list, which lets the id survive skipped names. Id 0 has
 * two meanings: a separator as an item, and no selection as selectedId. A wanted device that is
 * not listed is added after a separator under a fixed id, so the box can still show it. When the
 * user picks an output, pinnedOutputAfterChoosing turns the id and text back into the name to pin.
 */
#include "options/pages/devices/AudioDeviceChoices.h"
#include "options/pages/devices/DeviceChoiceBox.h"

void BoxChoices::showIn (DeviceChoiceBox& box) const
{
    if (box.isStepWaiting())
        return;
    box.clear (juce::dontSendNotification);
    for (const auto& item : items)
    {
        if (item.id == 0)
            box.addSeparator();
        else
            box.addItem (item.text, item.id);
    }
    box.setSelectedId (selectedId, juce::dontSendNotification);
}

//==============================================================================
BoxChoices inputChoices (const juce::StringArray& names, const juce::String& chosenName, const juce::String& driverName)
{
    BoxChoices choices;
    for (int i = 0; i < names.size(); ++i)
    {
        if (names[i].isEmpty())
            continue;
        // The id follows the position in names, not in items: "A", an empty name and "B" give ids
        // 1 and 3.
        choices.items.push_back ({ names[i], i + 1 });
        if (choices.selectedId == 0 && names[i] == chosenName)
            choices.selectedId = i + 1;
    }
    if (chosenName.isNotEmpty() && choices.selectedId == 0)
    {
        choices.items.push_back ({});
        choices.items.push_back ({ chosenName + " (not on " + driverName + ")", otherDriversInputId });
        choices.selectedId = otherDriversInputId;
    }
    return choices;
}

BoxChoices driverChoices (juce::AudioDeviceManager& manager)
{
    BoxChoices choices;
    const auto& types = manager.getAvailableDeviceTypes();
    for (int i = 0; i < types.size(); ++i)
    {
        const auto name = types[i]->getTypeName();
        if (name.isEmpty())
            continue;
        choices.items.push_back ({ name, i + 1 });
        if (name == manager.getCurrentAudioDeviceType())
            choices.selectedId = i + 1;
    }
    return choices;
}

BoxChoices outputChoices (juce::AudioDeviceManager& manager, const juce::String& pinnedName)
{
    BoxChoices choices;
    auto* type = manager.getCurrentDeviceTypeObject();
    if (type == nullptr)
        return choices;

    const auto names = type->getDeviceNames (false);
    // StringArray returns an empty string for an index outside the list, so a type without a
    // default output still gets the plain "System default" entry.
    const auto defaultName = names[type->getDefaultDeviceIndex (false)];
    choices.items.push_back ({ defaultName.isNotEmpty() ? "System default (" + defaultName + ")" : juce::String ("System default"), 1 });
    choices.items.push_back ({});

    for (int i = 0; i < names.size(); ++i)
    {
        if (names[i].isEmpty())
            continue;
        // Ids start at 2 because the default entry has 1: the third name gets id 4.
        choices.items.push_back ({ names[i], i + 2 });
        if (choices.selectedId == 0 && pinnedName.isNotEmpty() && names[i] == pinnedName)
            choices.selectedId = i + 2;
    }

    // An empty pin means following the default. Otherwise a selection still at 0 shows that the
    // loop found no output of that name.
    if (pinnedName.isEmpty())
    {
        choices.selectedId = 1;
    }
    else if (choices.selectedId == 0)
    {
        choices.items.push_back ({});
        choices.items.push_back ({ pinnedName + " (not connected)", notConnectedOutputId });
        choices.selectedId = notConnectedOutputId;
    }
    return choices;
}

BoxChoices rateChoices (juce::AudioIODevice* device)
{
    BoxChoices choices;
    if (device == nullptr || ! device->isOpen())
        return choices;

    // Both sides are rounded to whole Hz before they are compared, so a device that reports
    // 44099.9 still matches its 44100 entry.
    const auto current = juce::roundToInt (device->getCurrentSampleRate());
    const auto rates = device->getAvailableSampleRates();
    for (int i = 0; i < rates.size(); ++i)
    {
        const auto rate = juce::roundToInt (rates[i]);
        choices.items.push_back ({ juce::String (rate) + " Hz", i + 1 });
        if (choices.selectedId == 0 && rate == current)
            choices.selectedId = i + 1;
    }
    return choices;
}

BoxChoices bufferChoices (juce::AudioIODevice* device)
{
    BoxChoices choices;
    if (device == nullptr || ! device->isOpen())
        return choices;

    // The rate only feeds the milliseconds in the text; the current size is matched in samples.
    const auto rate = device->getCurrentSampleRate();
    const auto current = device->getCurrentBufferSizeSamples();
    const auto sizes = device->getAvailableBufferSizes();
    for (int i = 0; i < sizes.size(); ++i)
    {
        choices.items.push_back ({ bufferSizeText (sizes[i], rate), i + 1 });
        if (choices.selectedId == 0 && sizes[i] == current)
            choices.selectedId = i + 1;
    }
    return choices;
}

juce::String bufferSizeText (int samples, double sampleRate)
{
    // The check avoids a division by zero. 256 samples at 48000 Hz last 5.33 ms, shown as 5.3.
    const auto milliseconds = sampleRate > 0.0 ? samples * 1000.0 / sampleRate : 0.0;
    return juce::String (samples) + " (" + juce::String (milliseconds, 1) + " ms)";
}

juce::String pinnedOutputAfterChoosing (int id, const juce::String& entryText, const juce::String& pinnedName)
{
    if (id == 1)
        return {};
    // This entry's text carries the " (not connected)" suffix, so pinning the text would never
    // match the device again; the bare name is kept instead.
    if (id == notConnectedOutputId)
        return pinnedName;
    return entryText;
}

RateBufferSplit splitRateAndBuffer (int rowWidth)
{
    constexpr int widePair = 220, gap = 16;
    // From 476 px up the rate part is fixed at 220 and the buffer part takes the rest: 476 gives
    // 220, 16 and 240. Below that they share evenly: 300 gives 142, 16 and 142. In a 10 px row the
    // half would be negative, so the rate gets 0, the gap 10 and the buffer 0.
    const auto rate = rowWidth < 476 ? juce::jmax (0, juce::jmin (rowWidth, (rowWidth - gap) / 2)) : widePair;
    const auto gapWidth = juce::jmax (0, juce::jmin (rowWidth - rate, gap));
    return { rate, gapWidth, juce::jmax (0, rowWidth - rate - gapWidth) };
}

#pragma once
#include <juce_audio_devices/juce_audio_devices.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

class DeviceChoiceBox;

/** What a combo box of the Devices page offers: its items in order (id 0 stands for a separator)
    and the id it selects (0 for none). */
struct BoxChoices
{
    struct Item
    {
        juce::String text;
        int id = 0;
        bool operator== (const Item&) const = default;
    };

    std::vector<Item> items;
    int selectedId = 0;

    bool operator== (const BoxChoices&) const = default;

    /** Fills the box with the items and selects, all without notification; a box that the keys
        stepped to a value not yet taken keeps it. */
    void showIn (DeviceChoiceBox& box) const;
};

/** The id of the Output box's entry for a pinned device that is not connected. */
inline constexpr int notConnectedOutputId = 999;

/** The id of the Input box's entry for a chosen input that the driver does not list. */
inline constexpr int otherDriversInputId = 998;

/** The driver's inputs, ids 1..n (empty names left out), and the chosen one: a listed name selects
    its first entry, any other is added as "name (not on DRIVER)" with id 998, and none selects
    nothing ("Default input"). */
BoxChoices inputChoices (const juce::StringArray& names, const juce::String& chosenName, const juce::String& driverName);

/** The device types by name, ids 1..n, the manager's current one selected. */
BoxChoices driverChoices (juce::AudioDeviceManager& manager);

/** "System default (name)" or "System default" (id 1), the outputs of the current type (ids 2..),
    and the pinned device: empty selects the default, an output of that name selects it, and any
    other name is added as "name (not connected)" with id 999. Nothing without a current type. */
BoxChoices outputChoices (juce::AudioDeviceManager& manager, const juce::String& pinnedName);

/** The open device's sample rates as "48000 Hz", ids 1..n, its current rate selected; none
    without an open device. */
BoxChoices rateChoices (juce::AudioIODevice* device);

/** The open device's buffer sizes as "256 (5.3 ms)", ids 1..n, its current size selected; none
    without an open device. */
BoxChoices bufferChoices (juce::AudioIODevice* device);

/** "256 (5.3 ms)": the size and its duration at that rate, 0 ms at no rate. */
juce::String bufferSizeText (int samples, double sampleRate);

/** The pinned output after the user chose that Output entry: none for the default, the same for
    the entry of a device that is not connected, else the entry's text. */
juce::String pinnedOutputAfterChoosing (int id, const juce::String& entryText, const juce::String& pinnedName);

/** How the Rate and Buffer pair share a row of that inner width: the Rate pair, the gap and the
    Buffer pair. */
struct RateBufferSplit
{
    int rate = 0, gap = 0, buffer = 0;
    bool operator== (const RateBufferSplit&) const = default;
};

RateBufferSplit splitRateAndBuffer (int rowWidth);

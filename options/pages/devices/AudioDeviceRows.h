#pragma once
#include "options/OptionsPageLayout.h"
#include "options/pages/devices/DeviceChoiceBox.h"
#include "options/pages/shared/OptionsPageHost.h"

// The Audio section of the Devices page, shown while the panel has the standalone program's
// device manager: the input, driver, output, sample rate and buffer size, and what the boxes alone
// would not tell. The input and output go to the editor through the callbacks; the driver, rate
// and buffer straight to the manager, unless a sound server that does not answer would hold the
// change up, which a note under the row then says. Each is taken as its box takes it: from the
// list at once, from the arrow keys once they rest (DeviceChoiceBox). Message thread only.
class AudioDeviceRows
{
public:
    /** Adds the labels, boxes and notes to the page's content, hidden. */
    explicit AudioDeviceRows (OptionsPageHost host);

    /** Input, Driver (only where the manager offers more than one device type), Output, and Rate
        and Buffer sharing a row; under a row whose change was not made, why; under them all, the
        note on the device and its server. */
    void layOut (OptionsPageLayout& layout, juce::AudioDeviceManager& manager);

    /** Rebuilds the Driver, Output, Rate and Buffer boxes from the manager and the pinned output;
        leaves them as they are without a manager, and a box the keys stepped to a value not yet
        taken. Without an open device Rate and Buffer say so. */
    void refresh();

    /** Shows the driver's inputs, the notes and the change held up, where they differ from what
        is shown. */
    void showMirrors();

    void applyColours();

    //==============================================================================
    juce::Label inputLabel { {}, "Input" }, driverLabel { {}, "Driver" }, outputLabel { {}, "Output" },
        rateLabel { {}, "Rate" }, bufferLabel { {}, "Buffer" };
    DeviceChoiceBox inputBox, driverBox, outputBox, rateBox, bufferBox;
    /** Why the change of the row above it was not made; what is known of the device and its
        sound server. */
    juce::Label changeNote, deviceNote;

private:
    using RefusedChange = OptionsMirrors::RefusedDeviceChange;

    void showInputs();
    void chooseInput();
    void chooseDriver();
    void chooseOutput();
    /** Applies the setup changed by the edit to the manager, as the user's choice. */
    void changeSetup (const std::function<void (juce::AudioDeviceManager::AudioDeviceSetup&)>& edit);
    void chooseRate();
    void chooseBuffer();
    /** Notes the change of the row as held up by the server named, or (none) as made. */
    void noteChange (RefusedChange::Row row, const juce::String& silentServer);
    /** The note under the row, as wide as the boxes and as high as its text. */
    void placeNote (OptionsPageLayout& layout, juce::Label& note);

    OptionsPageHost host;
    juce::StringArray shownInputNames;
    juce::String shownInput, shownDriver;

    JUCE_DECLARE_NON_COPYABLE (AudioDeviceRows)
};

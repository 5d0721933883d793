#pragma once
#include "options/OptionsCallbacks.h"
#include "options/OptionsMirrors.h"
#include "options/OptionsPageLayout.h"

// The Audio section of the Devices page, shown while the panel has the standalone program's
// device manager: the input, driver, output, sample rate and buffer size. The input and output
// go to the editor through the callbacks; the driver, rate and buffer straight to the manager,
// unless a JACK server that does not answer would hold the change up. Message thread only.
class AudioDeviceRows
{
public:
    /** Adds the labels and boxes to the content, hidden. */
    AudioDeviceRows (juce::Component& content, const OptionsCallbacks& callbacks, OptionsMirrors& mirrors);

    /** Input, Driver (only where the manager offers more than one device type), Output, and Rate
        and Buffer sharing a row. */
    void layOut (OptionsPageLayout& layout, juce::AudioDeviceManager& manager);

    /** Rebuilds the Driver, Output, Rate and Buffer boxes from the manager and the pinned output;
        leaves them as they are without a manager. */
    void refresh();

    /** Shows the input names and the chosen one when they differ from what the box shows. */
    void showInputs();

    void applyColours();

    //==============================================================================
    juce::Label inputLabel { {}, "Input" }, driverLabel { {}, "Driver" }, outputLabel { {}, "Output" },
        rateLabel { {}, "Rate" }, bufferLabel { {}, "Buffer" };
    juce::ComboBox inputBox, driverBox, outputBox, rateBox, bufferBox;

private:
    void chooseInput();
    void chooseDriver();
    void chooseOutput();
    /** Applies the setup changed by the edit to the manager, as the user's choice. */
    void changeSetup (const std::function<void (juce::AudioDeviceManager::AudioDeviceSetup&)>& edit);
    void chooseRate();
    void chooseBuffer();

    const OptionsCallbacks& callbacks;
    OptionsMirrors& mirrors;
    juce::StringArray shownInputNames;
    int shownInput = -1;

    JUCE_DECLARE_NON_COPYABLE (AudioDeviceRows)
};

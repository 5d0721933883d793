#pragma once
#include "instruments/scanning/ScanEnvironment.h"
#include "instruments/scanning/ScannerSuperprocess.h"

// The plug-in list's own scanner: every scan made through juce::KnownPluginList's scan-and-add
// loads each file in a scanner helper, kept from file to file until one fails. Without the
// helper the file is loaded in this process. Used by one scan job at a time.
class OutOfProcessScanner : public juce::KnownPluginList::CustomScanner
{
public:
    /** Takes the helper and the times from the environment; the helper counts as available
        when its file exists now. */
    explicit OutOfProcessScanner (const ScanEnvironment& environment);
    ~OutOfProcessScanner() override;

    /** False when the helper crashed, did not take the request, or gave no reply within its
        budget (a plug-in hung on the helper's message thread would keep it answering pings for
        ever): the list then blacklists the file. True, with nothing found, when the scan job is
        being stopped. */
    bool findPluginTypesFor (juce::AudioPluginFormat& format, juce::OwnedArray<juce::PluginDescription>& results,
                             const juce::String& identifier) override;

    /** Ends the worker. */
    void scanFinished() override;

private:
    const ScanEnvironment environment;
    const bool helperAvailable;
    std::unique_ptr<ScannerSuperprocess> worker;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OutOfProcessScanner)
};

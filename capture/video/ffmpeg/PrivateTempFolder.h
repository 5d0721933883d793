#pragma once
#include <juce_core/juce_core.h>

// A folder of the system's temporary folder that only this user can enter, made with a name no
// one can foresee, for the pipes and log of one encode. Message thread.
class PrivateTempFolder
{
public:
    PrivateTempFolder() = default;
    ~PrivateTempFolder();

    /** Makes a new folder whose name starts with the prefix; false with errno set. */
    bool create (const juce::String& prefix);

    /** The folder, or an empty File. */
    const juce::File& get() const { return folder; }

    /** Removes the folder and what is left in it, without following links. */
    void remove();

private:
    juce::File folder;

    PrivateTempFolder (const PrivateTempFolder&) = delete;
    PrivateTempFolder& operator= (const PrivateTempFolder&) = delete;
};

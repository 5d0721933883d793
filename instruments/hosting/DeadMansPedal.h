#pragma once
#include <juce_core/juce_core.h>

// The dead man's pedal of plug-in scans: one plug-in file per line, the files being loaded when a
// scan stopped. A file is appended before it is loaded and removed once it answered, so whatever
// stays crashed or hung its loader. Written whole on every change as UTF-16LE text with a byte
// order mark and CR LF between lines. Used by one thread at a time (scans hold their own lock).
class DeadMansPedal
{
public:
    explicit DeadMansPedal (juce::File fileToUse);

    //==============================================================================
    /** The lines of the file, blank ones dropped; none when the file is missing. */
    static juce::StringArray readLines (const juce::File& file);

    /** Rereads the file into the lines. */
    void read();

    /** Moves the plug-in file's line to the end (adding it when absent) and rewrites the file. */
    void markStarted (const juce::String& pluginFile);

    /** Removes every line equal to the plug-in file and rewrites the file. */
    void markFinished (const juce::String& pluginFile);

    const juce::StringArray& getLines() const noexcept { return lines; }
    const juce::File& getFile() const noexcept { return file; }

private:
    void write() const;

    juce::File file;
    juce::StringArray lines;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DeadMansPedal)
};

#pragma once
#include <juce_core/juce_core.h>

#include <cstdlib>
#include <optional>
#include <string>

// The desktop's opener as a test stands it in: a search path of one folder, and in it an xdg-open
// that writes down how it was called and ends.
namespace testsupport
{
/** PATH is that one folder while it lives; then it is what it was, for the tests that follow in
    the same process (which start servers and tools from the search path). */
class SearchPath
{
public:
    explicit SearchPath (const juce::File& folder)
    {
        if (const auto* path = std::getenv ("PATH"))
            saved = path;
        setenv ("PATH", folder.getFullPathName().toRawUTF8(), 1);
    }

    ~SearchPath()
    {
        if (saved.has_value())
            setenv ("PATH", saved->c_str(), 1);
        else
            unsetenv ("PATH");
    }

private:
    std::optional<std::string> saved;

    JUCE_DECLARE_NON_COPYABLE (SearchPath)
};

/** A folder whose xdg-open writes its arguments, one to a line, into a hidden file of each call's
    own and then moves it in place, whole. */
class StandInOpener
{
public:
    StandInOpener()
    {
        folder.createDirectory();
        const auto calls = folder.getChildFile ("calls").getFullPathName();
        folder.getChildFile ("calls").createDirectory();
        opener.replaceWithText ("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"" + calls + "/.$$\"\n"
                                "/bin/mv \"" + calls + "/.$$\" \"" + calls + "/$$\"\n",
                                false, false, "\n");
        opener.setExecutePermission (true);
    }

    ~StandInOpener() { folder.deleteRecursively(); }

    /** What each call wrote, in no particular order, once it is in place: a hidden file is a call
        still being written (read, it was an empty call, and the stand-in's move then failed). */
    juce::StringArray calls() const
    {
        juce::StringArray written;
        for (const auto& call : folder.getChildFile ("calls").findChildFiles (juce::File::findFiles | juce::File::ignoreHiddenFiles, false))
            written.add (call.loadFileAsString());
        return written;
    }

    const juce::File folder = juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("opener", "");
    const juce::File opener = folder.getChildFile ("xdg-open");

    JUCE_DECLARE_NON_COPYABLE (StandInOpener)
};
} // namespace testsupport

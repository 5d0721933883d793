#pragma once
#include <juce_core/juce_core.h>

#include <cstdlib>

// Helpers shared by the benchmark programs.
namespace benchsupport
{
/** Keeps what the program writes (log, layouts) out of the real home folder. */
struct TemporaryHome
{
    TemporaryHome()
    {
        char pattern[] = "/tmp/sonolume-bench-XXXXXX";
        folder = juce::File (juce::String (mkdtemp (pattern)));
        setenv ("HOME", folder.getFullPathName().toRawUTF8(), 1);
        setenv ("XDG_CONFIG_HOME", folder.getChildFile (".config").getFullPathName().toRawUTF8(), 1);
    }

    ~TemporaryHome() { folder.deleteRecursively(); }

    juce::File folder;
};
} // namespace benchsupport

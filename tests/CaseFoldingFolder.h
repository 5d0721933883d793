#pragma once
#include <juce_core/juce_core.h>

// A folder that ignores case, as one on a FAT stick does: a FAT image of the test's own, made by
// mkfs.vfat in the temporary folder and mounted over the folder by fusefat (as root, which the
// tests run as) until the guard goes. Its names are ASCII: fusefat takes no others. Test thread.
class CaseFoldingFolder
{
public:
    explicit CaseFoldingFolder (const juce::File& folderToCover)
        : folder (folderToCover),
          image (juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("case-folding", ".fat"))
    {
        folder.createDirectory();
        if (! run ({ "mkfs.vfat", "-C", image.getFullPathName(), "4096" }))
            return;
        if (! run ({ "fusefat", "-o", "rw+", image.getFullPathName(), folder.getFullPathName() }))
            return;
        mounted = true;
        if (! isMountPoint())
            failure = "fusefat mounted nothing on " + folder.getFullPathName();
    }

    ~CaseFoldingFolder()
    {
        if (mounted)
            run ({ "fusermount", "-u", "-z", folder.getFullPathName() });
        image.deleteFile();
    }

    /** Empty once the folder ignores case; else what failed. */
    const juce::String& whyNotMounted() const noexcept { return failure; }

private:
    /** Runs a command to its end; false, with the failure noted, when it did not end well. */
    bool run (const juce::StringArray& command)
    {
        juce::ChildProcess process;
        // No pipe: fusefat leaves a daemon behind, which would hold one open.
        if (! process.start (command, 0))
            failure = command[0] + " could not be started (scripts/setup installs it)";
        else if (! process.waitForProcessToFinish (30000))
            failure = command[0] + " did not end within 30 s";
        else if (const auto code = process.getExitCode(); code != 0)
            failure = command[0] + " ended with status " + juce::String (code);
        else
            return true;
        return false;
    }

    bool isMountPoint() const
    {
        for (const auto& line : juce::StringArray::fromLines (juce::File ("/proc/self/mounts").loadFileAsString()))
            if (juce::StringArray::fromTokens (line, " ", {})[1] == folder.getFullPathName())
                return true;
        return false;
    }

    juce::File folder, image;
    bool mounted = false;
    juce::String failure;

    JUCE_DECLARE_NON_COPYABLE (CaseFoldingFolder)
};

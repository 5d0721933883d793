#pragma once
#include <juce_core/juce_core.h>

#include <csignal>
#include <map>
#include <linux/capability.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

// Faults that a file write meets: a folder it may not write into, a file size it may not pass.
// Each holds for the test's thread until the guard goes.
namespace filefaults
{
/** The folder refuses new files, for root too, which otherwise writes anywhere: the capabilities
    that pass over file permissions are lowered on this thread while the guard lives. */
class ReadOnlyFolder
{
public:
    explicit ReadOnlyFolder (const juce::File& folderToProtect) : folder (folderToProtect)
    {
        ::chmod (folder.getFullPathName().toRawUTF8(), 0555);
        ::syscall (SYS_capget, &header, saved);
        __user_cap_data_struct lowered[2] = { saved[0], saved[1] };
        for (const auto capability : { CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER })
            lowered[0].effective &= ~(1u << capability);
        ::syscall (SYS_capset, &header, lowered);
    }

    ~ReadOnlyFolder()
    {
        ::syscall (SYS_capset, &header, saved);
        ::chmod (folder.getFullPathName().toRawUTF8(), 0755);
    }

private:
    juce::File folder;
    __user_cap_header_struct header { _LINUX_CAPABILITY_VERSION_3, 0 };
    __user_cap_data_struct saved[2] {};
};

/** No file of this process may grow past the size: a write that would is cut short, as on a
    full disk (the signal that would end the process is ignored meanwhile). */
class FileSizeCap
{
public:
    explicit FileSizeCap (rlim_t bytes)
    {
        ::getrlimit (RLIMIT_FSIZE, &saved);
        previousHandler = std::signal (SIGXFSZ, SIG_IGN);
        const rlimit capped { bytes, saved.rlim_max };
        ::setrlimit (RLIMIT_FSIZE, &capped);
    }

    ~FileSizeCap()
    {
        ::setrlimit (RLIMIT_FSIZE, &saved);
        std::signal (SIGXFSZ, previousHandler);
    }

private:
    rlimit saved {};
    void (*previousHandler) (int) = nullptr;
};

/** Every file under the folder (hidden ones too) with its text, to show that nothing changed. */
inline std::map<juce::String, juce::String> snapshotFiles (const juce::File& folder, const juce::String& except = {})
{
    std::map<juce::String, juce::String> files;
    for (const auto& file : folder.findChildFiles (juce::File::findFiles, true))
        if (file.getFileName() != except)
            files[file.getRelativePathFrom (folder)] = file.loadFileAsString();
    return files;
}
} // namespace filefaults

#include "capture/video/ffmpeg/FfmpegSearch.h"

#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
// A folder, a missing file or one without the execute permission is never a candidate.
bool isExecutableFile (const juce::String& path)
{
    struct stat info {};
    return path.isNotEmpty()
        && ::stat (path.toRawUTF8(), &info) == 0
        && S_ISREG (info.st_mode)
        && ::access (path.toRawUTF8(), X_OK) == 0;
}
} // namespace

juce::String findFfmpeg (const juce::File& moduleFolder, const juce::String& searchPath)
{
    juce::StringArray candidates;
    if (moduleFolder != juce::File())
    {
        candidates.add (moduleFolder.getChildFile ("ffmpeg").getChildFile ("ffmpeg").getFullPathName());
        candidates.add (moduleFolder.getChildFile ("ffmpeg").getFullPathName());
    }

    for (const auto& folder : juce::StringArray::fromTokens (searchPath, ":", {}))
        if (folder.startsWithChar ('/'))
            candidates.add (juce::File (folder).getChildFile ("ffmpeg").getFullPathName());

    for (const auto& candidate : candidates)
        if (isExecutableFile (candidate))
            return candidate;
    return {};
}

juce::String findFfmpegForThisProcess()
{
    // The module holding this code: the program, or the plug-in's shared library.
    const auto module = juce::File::getSpecialLocation (juce::File::currentExecutableFile);
    const char* path = std::getenv ("PATH");
    return findFfmpeg (module.getParentDirectory(), path != nullptr ? juce::String::fromUTF8 (path) : juce::String());
}

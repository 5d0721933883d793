/*
 * Keeps ffmpeg's messages in a file that lasts from create to takeHead, which the destructor and
 * the next create also run as their cleanup.
 */
#include "capture/video/ffmpeg/EncoderLog.h"

#include <fcntl.h>
#include <unistd.h>

namespace
{
constexpr int headLines = 6;
}

EncoderLog::~EncoderLog()
{
    takeHead();
}

bool EncoderLog::create (const juce::File& newFile)
{
    takeHead();
    fd = ::open (newFile.getFullPathName().toRawUTF8(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    // Remembered only on success: takeHead must not delete a file that already stood at this path.
    if (fd >= 0)
        file = newFile;
    return fd >= 0;
}

juce::String EncoderLog::takeHead()
{
    if (fd >= 0)
        ::close (fd);
    fd = -1;

    if (file == juce::File() || ! file.existsAsFile())
        return {};

    const auto text = file.loadFileAsString().trim();
    file.deleteFile();
    file = juce::File();

    juce::StringArray lines;
    lines.addLines (text);
    lines.removeRange (headLines, lines.size());
    return lines.joinIntoString (" | ");
}

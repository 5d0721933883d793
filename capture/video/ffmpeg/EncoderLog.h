#pragma once
#include <juce_core/juce_core.h>

// The file that takes ffmpeg's messages during one encode, quoted in the program's log when the
// encode fails. Message thread.
class EncoderLog
{
public:
    EncoderLog() = default;
    ~EncoderLog();

    /** Creates the file new, never through a link or over an existing one; false when it cannot. */
    bool create (const juce::File& file);

    /** The descriptor ffmpeg writes into; -1 without a file. */
    int getFd() const { return fd; }

    /** Closes and deletes the file and gives its first six lines, trimmed, joined by " | ";
        empty without a file or once taken. */
    juce::String takeHead();

private:
    juce::File file;
    int fd = -1;

    EncoderLog (const EncoderLog&) = delete;
    EncoderLog& operator= (const EncoderLog&) = delete;
};

#pragma once
#include <juce_audio_formats/juce_audio_formats.h>

#include <memory>

// One stereo WAV file of a take or a clip. It writes through a buffer of 32768 bytes and keeps the
// first error the disk gave: a write that the disk takes only in part is tried again for the rest,
// which names the cause (a full disk, a size limit, a removed drive) where a plain file stream
// would lose it. Used by one thread at a time: made and closed by the message thread, written by
// the recorder's writer thread while a take runs.
class StemFile
{
public:
    static constexpr size_t bufferBytes = 32768;

    /** Opens the file, in place of one of that name, for stereo at the rate and bit depth (32
        writes floating point, 16 and 24 integers); its folder is made when missing. */
    StemFile (const juce::File& file, double sampleRate, int bitsPerSample);
    /** Closes the file when close was not called. */
    virtual ~StemFile();

    /** Whether the file opened and the WAV writer took the bit depth. */
    bool isOpen() const noexcept { return writer != nullptr; }
    const juce::File& getFile() const noexcept { return file; }

    /** Appends the frames of both sides; false, with the error kept, when the file did not take
        them. Once it failed it takes no more. Virtual so that a test can hold the writer thread
        back. */
    virtual bool write (const float* const* sides, int numFrames);

    /** Writes the header and closes the file. Returns the first error of the file's life, the
        last flush and the close included: empty when every byte reached the disk. After an
        error the file keeps the audio that reached the disk, and its header tells that much. */
    juce::String close();

private:
    class Output;

    juce::File file;
    int bytesPerFrame;
    // Declared before the writer, whose stream writes into it to the last byte.
    juce::String firstError;
    std::unique_ptr<juce::AudioFormatWriter> writer;

    JUCE_DECLARE_NON_COPYABLE (StemFile)
};

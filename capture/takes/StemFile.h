#pragma once
#include <juce_audio_formats/juce_audio_formats.h>

#include <memory>

// One stereo WAV file of a take or a clip. It writes through a buffer of 32768 bytes and keeps the
// first error the disk gave: a write that the disk takes only in part is tried again for the rest,
// which names the cause (a full disk, a size limit, a removed drive) where a plain file stream
// would lose it, and the close asks the disk to keep every byte, which is where a network disk or
// a quota may first refuse them. Used by one thread at a time: made by the message thread,
// written by it or by the recorder's writer thread, closed by the recorder's closing thread.
class StemFile
{
public:
    static constexpr size_t bufferBytes = 32768;

    /** Opens the file, in place of one of that name, for stereo at the rate and bit depth (32
        writes floating point, 16 and 24 integers); its folder is made when missing. */
    StemFile (const juce::File& file, double sampleRate, int bitsPerSample);
    /** Closes the file, without asking the disk to keep it, when close was not called: a file
        given up. */
    virtual ~StemFile();

    /** Whether the file opened and the WAV writer took the bit depth. */
    bool isOpen() const noexcept { return writer != nullptr; }
    const juce::File& getFile() const noexcept { return file; }

    /** Appends the frames of both sides; false, with the error kept, when the file did not take
        them. Once it failed it takes no more. Virtual so that a test can hold the writer thread
        back. */
    virtual bool write (const float* const* sides, int numFrames);

    /** Writes the header for the audio so far and hands every byte to the system, so that other
        programs read the file whole from now on. Returns the first error of the file's life so
        far: empty when every byte went out. */
    juce::String flush();

    /** Writes the header, asks the disk to keep every byte (which a slow disk may take seconds
        over: never on the audio or the message thread) and closes the file. Returns the first
        error of the file's life, the last flush, that sync and the close included: empty when
        every byte reached the disk. After an error the file keeps the audio that reached the
        disk, and its header tells that much. Meanwhile the thread's wait note names "the sync of
        <file name>". */
    juce::String close();

protected:
    /** Asks the disk to keep what was written through the descriptor (fsync): 0, or the error it
        gave. Virtual so that a test can hold it back or have it fail. */
    virtual int syncToDisk (int fd);

private:
    class Output;

    juce::File file;
    int bytesPerFrame;
    // Declared before the writer, whose stream writes into it to the last byte.
    juce::String firstError;
    std::unique_ptr<juce::AudioFormatWriter> writer;
    /** The writer's stream, which the writer owns. */
    Output* output = nullptr;

    JUCE_DECLARE_NON_COPYABLE (StemFile)
};

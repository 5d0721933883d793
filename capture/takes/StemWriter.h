#pragma once
#include "capture/takes/StemFile.h"

#include <juce_events/juce_events.h>

#include <array>
#include <memory>
#include <vector>

// One stereo stem of a running WAV take. The audio thread copies each block into a lock-free FIFO
// of 65536 frames; the recorder's writer thread calls back every few milliseconds and writes what
// is queued. Nothing signals that thread, so a push never touches a mutex or the disk.
class StemWriter : public juce::TimeSliceClient
{
public:
    static constexpr int fifoFrames = 65536;
    static constexpr int drainIntervalMs = 5;

    explicit StemWriter (std::unique_ptr<StemFile> fileToWrite);

    /** Finishes the file when finish was not called; the writer thread no longer calls it. Off
        the audio and the message thread, as finish. */
    ~StemWriter() override;

    /** Audio thread: whether a block of that many frames fits in the queue now. Only the writer
        thread changes it meanwhile, and only to make room. */
    bool hasRoomFor (int numFrames) const noexcept;

    /** Audio thread: queues the block whole, or drops it (false) when it does not fit. */
    bool push (const float* left, const float* right, int numFrames) noexcept;

    /** Writer thread, or the owner once the thread has let go of it: writes every queued frame.
        Once the file failed, what is queued is still taken off and dropped. */
    void drain();

    /** Owner, once the thread has let go of it: writes what is still queued and closes the file,
        which syncs it (StemFile::close). Returns why the file is not whole, or an empty string
        when it is. */
    juce::String finish();

    const juce::File& getFile() const noexcept { return file->getFile(); }

    int useTimeSlice() override;

private:
    std::unique_ptr<StemFile> file;
    // one more slot than frames: an AbstractFifo keeps one free
    juce::AbstractFifo fifo { fifoFrames + 1 };
    std::array<std::vector<float>, 2> queued;

    JUCE_DECLARE_NON_COPYABLE (StemWriter)
};

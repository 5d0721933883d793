#pragma once
#include "capture/takes/AudioRecorder.h"
#include "capture/takes/StemFile.h"

#include <juce_core/juce_core.h>

#include <atomic>
#include <memory>

// A slow disk that the test controls: the stems' files write as usual until the chosen write
// (counted over every stem of the take), which holds the recorder's writer thread inside it
// until the test lets go. While it holds, that stem's queue keeps the block being written and no
// stem is drained.
namespace heldstems
{
class WriterHold
{
public:
    /** The write that holds, counted from 1 over every stem's writes. */
    explicit WriterHold (int holdingWrite) : state (std::make_shared<State> (holdingWrite)) {}

    ~WriterHold() { release(); }

    /** Makes the recorder open its stems' files through this hold. */
    void install (AudioRecorder& recorder)
    {
        recorder.openStemFile = [shared = state] (const juce::File& file, double sampleRate, int bits)
        {
            return std::make_unique<File> (shared, file, sampleRate, bits);
        };
    }

    /** Waits, with room for a loaded machine, until the writer thread is held. */
    bool awaitHolding() { return state->holding.wait (60000); }

    void release() { state->released.signal(); }

private:
    struct State
    {
        explicit State (int holdingWrite) : holdAt (holdingWrite) {}

        const int holdAt;
        std::atomic<int> writes { 0 };
        juce::WaitableEvent holding, released { true };
    };

    class File : public StemFile
    {
    public:
        File (std::shared_ptr<State> holdToObey, const juce::File& fileToWrite, double sampleRate, int bits)
            : StemFile (fileToWrite, sampleRate, bits), hold (std::move (holdToObey))
        {
        }

        bool write (const float* const* sides, int numFrames) override
        {
            if (++hold->writes == hold->holdAt)
            {
                hold->holding.signal();
                hold->released.wait();
            }
            return StemFile::write (sides, numFrames);
        }

    private:
        std::shared_ptr<State> hold;
    };

    std::shared_ptr<State> state;
};
} // namespace heldstems

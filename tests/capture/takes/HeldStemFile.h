#pragma once
#include "capture/takes/AudioRecorder.h"
#include "capture/takes/StemFile.h"

#include <juce_core/juce_core.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

// A slow or failing disk that the test controls. WriterHold: the stems' files write as usual until
// the chosen write (counted over every stem of the take), which holds the recorder's writer thread
// inside it until the test lets go. While it holds, that stem's queue keeps the block being written
// and no stem is drained. SyncSeam: the disk's answer to each stem's sync as it closes.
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

class SyncSeam
{
public:
    /** Every sync answers at once, and well, unless the test says otherwise before the recording. */
    SyncSeam() : state (std::make_shared<State>()) {}

    ~SyncSeam()
    {
        release();
        if (letGo.joinable())
            letGo.join();
    }

    /** Makes the recorder open its stems' files through this seam; their syncs still reach the
        disk, the answer then being the test's. */
    void install (AudioRecorder& recorder)
    {
        recorder.openStemFile = [shared = state] (const juce::File& file, double sampleRate, int bits)
        {
            return std::make_unique<File> (shared, file, sampleRate, bits);
        };
    }

    /** The sync of that number, counted from 1 over every stem closed, answers with the error (an
        errno). */
    void fail (int syncNumber, int errorNumber) { state->failures[syncNumber] = errorNumber; }

    /** The next syncs, that many, hold their threads until the test lets go, or until the time is
        up: a call that waited for one returns only after that. Once per seam. */
    void holdNext (int syncs = 1, int letGoAfterMs = 30000)
    {
        {
            const std::lock_guard hold (state->lock);
            state->toHold = syncs;
        }
        letGo = std::thread ([shared = state, letGoAfterMs]
                             {
                                 if (! shared->released.wait (letGoAfterMs))
                                     shared->released.signal();
                             });
    }
    /** Waits, with room for a loaded machine, until that many syncs are held. */
    bool awaitHolding (int syncs = 1)
    {
        std::unique_lock hold (state->lock);
        return state->heldChanged.wait_for (hold, std::chrono::minutes (1), [this, syncs] { return state->held >= syncs; });
    }
    void release() { state->released.signal(); }
    /** Whether the held sync was let go. */
    bool wasReleased() const { return state->released.wait (0); }

    /** The files synced so far, in order. */
    juce::StringArray synced() const
    {
        const std::lock_guard hold (state->lock);
        return state->synced;
    }

    /** Whether any sync ran on that thread. */
    bool syncedOn (std::thread::id thread) const
    {
        const std::lock_guard hold (state->lock);
        return std::find (state->threads.begin(), state->threads.end(), thread) != state->threads.end();
    }

private:
    struct State
    {
        std::map<int, int> failures;
        juce::WaitableEvent released { true };
        mutable std::mutex lock;
        std::condition_variable heldChanged;
        /** Syncs still to hold, and those held so far. */
        int toHold = 0, held = 0;
        juce::StringArray synced;
        std::vector<std::thread::id> threads;
    };

    class File : public StemFile
    {
    public:
        File (std::shared_ptr<State> seamToObey, const juce::File& fileToWrite, double sampleRate, int bits)
            : StemFile (fileToWrite, sampleRate, bits), seam (std::move (seamToObey))
        {
        }

    protected:
        int syncToDisk (int fd) override
        {
            int number = 0;
            bool holds = false;
            {
                const std::lock_guard hold (seam->lock);
                seam->synced.add (getFile().getFileName());
                seam->threads.push_back (std::this_thread::get_id());
                number = seam->synced.size();
                holds = seam->toHold > 0;
                if (holds)
                {
                    --seam->toHold;
                    ++seam->held;
                }
            }
            if (holds)
            {
                seam->heldChanged.notify_all();
                seam->released.wait();
            }
            const auto answer = StemFile::syncToDisk (fd);
            const auto failure = seam->failures.find (number);
            return failure != seam->failures.end() ? failure->second : answer;
        }

    private:
        std::shared_ptr<State> seam;
    };

    std::shared_ptr<State> state;
    std::thread letGo;
};
} // namespace heldstems

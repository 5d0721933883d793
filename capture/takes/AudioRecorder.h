#pragma once
#include "capture/takes/StemCloser.h"
#include "engine/realtime/AtomicString.h"
#include "engine/realtime/HistoryRing.h"

#include <juce_events/juce_events.h>

#include <array>
#include <atomic>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

class StemFile;
class StemWriter;

// Writes WAV takes and clips, one stereo file (stem) per routed record track. The message thread
// starts and stops takes, grabs clips from the clip history and owns the settings; the audio
// thread hands each block of a running take to the stem writers, the "Sonolume Recorder" thread
// writes them to disk, and the stem closer closes and syncs the stems of each stopped take and
// grabbed clip on a thread of its own (on the message thread when no thread can be made and none
// is closing), then hands out how it ended; one that has to wait for a thread is handed out as
// waiting meanwhile.
class AudioRecorder
{
public:
    static constexpr int maxStems = 4;

    /** How the last take or clip ended. */
    struct SaveResult
    {
        /** The files on disk, in stem order. */
        juce::Array<juce::File> files;
        /** The first stem that did not reach the disk whole, and why; empty when every stem did.
            A take keeps what it wrote of it; a clip leaves no file of it. */
        juce::File notWritten;
        juce::String reason;
        /** Audio a take lost because the disk was too slow for it: whole blocks, left out of
            every stem alike. */
        int droppedMs = 0;
        bool clip = false;
        /** Which take or clip it was: the recorder counts those it stopped and grabbed, from 1. */
        int number = 0;
        /** A take's seconds of audio (dropped blocks included) and the seconds it ran: the audio
            is short when the sound stopped while it ran (its device or server went away). */
        double heldSeconds = 0.0, ranSeconds = 0.0;

        /** The sound stopped for a while during the take: it holds notably less than it ran. */
        bool soundStopped() const noexcept { return ! clip && ranSeconds - heldSeconds > soundStoppedSeconds; }
        /** How much shorter than it ran a take may be before it says so: blocks come late. */
        static constexpr double soundStoppedSeconds = 1.0;
    };

    /** A take or clip that waits to be closed, and why, in words for the user. */
    struct CloseWait
    {
        int number = 0;
        bool clip = false;
        juce::String reason;
    };

    /** The starter starts the stem closer's threads; tests give one of their own. */
    explicit AudioRecorder (HistoryRing& clipHistory, StemCloser::ThreadStarter startCloserThread = StemCloser::startThread);
    ~AudioRecorder();

    //==============================================================================
    // Message thread, or a host's thread holding the message manager lock (a plug-in torn down
    // before its view was attached).

    /** Stops any running take, then starts one of a stem per routed track (tracks holds count
        ascending indices 0 to 3; the stems are count clamped to 1..4). False, leaving no file,
        when the rate is not above 0 or a stem's file cannot be written. */
    bool startTake (double sampleRate, const int* tracks, int count);

    /** Ends the take, if any, at once. The closer writes what is still queued, closes and syncs
        the stems, and then hands out the take's result (takeNextResult); its files become the
        last saved files. A stem that could not be written whole, or whose sync failed, and audio
        dropped for a slow disk are logged. */
    void stopTake();

    /** Writes the newest seconds of the clip history, a file per stem, and returns the files
        written whole, in stem order: other programs read them at once. The closer syncs them,
        then hands out the clip's result; its files become the last saved files, when any. A stem
        that could not be written whole, or whose sync failed, leaves no file and is logged. */
    juce::Array<juce::File> grabClip (double seconds, const int* tracks, int count);

    /** The number of the last take stopped or clip grabbed; 0 before any. */
    int getLastNumber() const noexcept { return lastNumber; }

    /** Blocks until every take stopped and clip grabbed so far is closed and its result handed
        out; false when the time (in ms, -1 for no limit) ran out first. */
    bool waitUntilClosed (int timeoutMs);

    /** The recordings folder; an empty setting stands for the default. */
    juce::File getFolder() const;
    /** An empty File keeps the folder. */
    void setFolder (const juce::File& folder);

    /** The files of the last closed take, or of the last closed clip that wrote any. Any thread. */
    juce::Array<juce::File> getLastSavedFiles() const;
    /** How the last closed take or clip ended. Any thread. */
    SaveResult getLastResult() const;
    /** Hands out the result of each take and clip once its stems are closed, in the order they
        closed and each once; false when none waits. The newest 8 wait for a taker. Any thread. */
    bool takeNextResult (SaveResult& result);
    /** Hands out each take and clip that waits to be closed as it is stopped or grabbed (a disk
        that does not answer holds the threads that close them), each once; false when none
        waits. The newest 8 wait for a taker. Any thread. */
    bool takeNextWait (CloseWait& wait);

    /** Opens a stem's file; tests put files of their own here. */
    std::function<std::unique_ptr<StemFile> (const juce::File& file, double sampleRate, int bitsPerSample)> openStemFile;

    static juce::File defaultFolder();

    //==============================================================================
    /** Audio thread: stereo pair k of the channels goes to stem k. A block that meets a start or
        stop (the slots are being swapped) is dropped; one that does not fit in every stem's queue
        is dropped for all of them and counted. */
    void writeBlock (const float* const* channels, int numChannels, int numFrames) noexcept;

    /** A take runs; the audio thread and the editor's heartbeat read it. */
    std::atomic<bool> takeRunning { false };

    // Settings, saved in the processor state under these names. Message thread.
    /** Length of a clip in seconds, 1 to 300. */
    double recClipSeconds = 15.0;
    /** Bits per sample: 32 writes floating point, 16 and 24 integers. */
    int recBitDepth = 32;
    /** Folder of the takes and clips. */
    AtomicString recSaveDir { defaultFolder().getFullPathName() };

private:
    using Slots = std::array<std::unique_ptr<StemWriter>, maxStems>;

    /** The frames the audio thread handed to a take, and those of them it dropped. */
    struct TakeFrames
    {
        juce::int64 handed = 0, dropped = 0;
    };
    /** Swaps the slots with the audio thread's and sets the count the audio thread uses; returns
        the frames of the swapped-out take. */
    TakeFrames swapSlots (Slots& slots, int stems);
    struct ClipStem;
    /** Writes the stems of a clip of the newest seconds; none when there is no audio. */
    std::vector<ClipStem> writeClip (double seconds, const int* tracks, int count);
    void publish (const SaveResult& result);
    /** Hands the job to the closer; a take or clip that waits for it is handed out as waiting. */
    void close (const SaveResult& result, std::function<void()> job);
    /** The next free file name for the stem, in the folder, stamped with the time now. */
    juce::File makeTakeFile (const juce::String& baseWord, int stems, int track) const;

    HistoryRing& clipRing;
    juce::TimeSliceThread writerThread { "Sonolume Recorder" };

    // The audio thread only try-locks writerLock: a spin lock, so that its release never has a
    // sleeping thread to wake. The message thread holds it only to swap the slots.
    Slots writers;
    int activeStems = 0;
    TakeFrames takeFrames;
    juce::SpinLock writerLock;

    juce::Array<juce::File> takeFiles;
    double takeRate = 0.0;
    /** When the take started, in milliseconds of the high-resolution counter. */
    double takeStartedMs = 0.0;
    int lastNumber = 0;
    mutable juce::CriticalSection listLock;
    juce::Array<juce::File> lastSavedFiles;
    SaveResult lastResult;
    std::deque<SaveResult> untaken;
    std::deque<CloseWait> untakenWaits;

    // Last, so that it is gone, its jobs all run, before what they publish into.
    StemCloser closer;

    JUCE_DECLARE_NON_COPYABLE (AudioRecorder)
};

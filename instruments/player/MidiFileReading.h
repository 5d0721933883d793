#pragma once
#include "instruments/player/MidiFileLoader.h"

#include <juce_events/juce_events.h>

#include <functional>
#include <memory>

// Reads MIDI files for the player on threads of their own, so that a file that does not answer
// (a stalled network mount) never holds the message thread. The answer is handed over on the
// message thread. A read that hears nothing from its file for silenceLimitMs is given up: it is
// left behind, never joined, so that neither the window nor a quit waits on it, and its answer,
// if one ever comes, is dropped. Each read left behind holds a thread while its file does not
// answer, so while mostHangingReads of them (of every reading in the process) still wait, a new
// read is refused. Message thread, or a thread that holds the message manager's lock; the
// reading threads touch only their own read and the count of those left behind.
class MidiFileReading : private juce::Timer
{
public:
    using OnAnswer = std::function<void (MidiFileLoadResult)>;
    using Reader = std::function<MidiFileLoadResult (const juce::File&, FileReadProgress&)>;

    /** How long a read may wait on its file without an answer before it is given up. */
    static constexpr int silenceLimitMs = 5000;
    /** How many reads left behind may still wait on their files before a new read is refused. */
    static constexpr int mostHangingReads = 4;

    MidiFileReading() = default;
    /** A read still running is left behind. */
    ~MidiFileReading() override;

    //==============================================================================
    /** Starts reading the file on a thread of its own; onAnswer hears the loaded file or why
        there is none, once, on the message thread, unless another read starts first: the read
        it replaces is left behind, its answer dropped. While mostHangingReads reads left behind
        still wait, the read is refused: onAnswer hears why before this returns. */
    void start (const juce::File& file, OnAnswer onAnswer);

    /** Waits on this thread for up to the time for the running read to answer, and hands its
        answer over here. True when no read is left running. */
    bool finish (int milliseconds);

    /** Gives the running read up without an answer. */
    void abandon();

    bool isReading() const noexcept { return current != nullptr; }

    /** The reads left behind, of every reading in the process, whose threads still wait. */
    static int countHangingReads() noexcept;

    /** What a reading thread runs: the player's loader, or a stand-in that a test gives. */
    Reader reader = [] (const juce::File& file, FileReadProgress& progress) { return loadMidiFileForPlayer (file, &progress); };

private:
    struct Read;

    void timerCallback() override;
    void handOver (MidiFileLoadResult result);
    /** Leaves the running read behind, its answer dropped. */
    void leaveBehind();

    std::shared_ptr<Read> current;
    OnAnswer onCurrentAnswer;

    JUCE_DECLARE_NON_COPYABLE (MidiFileReading)
};

#include "instruments/player/MidiFileReading.h"
#include "engine/support/ModulePinning.h"

#include <atomic>
#include <pthread.h>
#include <system_error>
#include <thread>

namespace
{
constexpr int answerCheckMs = 20;

/** Reads left behind whose threads still wait, of every reading in the process: one mount that
    stops answering holds them all. */
std::atomic<int> hangingReads { 0 };

enum Fate
{
    running,
    leftBehind,
    ended
};
} // namespace

/** One read, shared by its thread and, until it is handed over or given up, the reading. */
struct MidiFileReading::Read
{
    juce::File file;
    FileReadProgress progress;
    /** Signalled once the result is written. */
    juce::WaitableEvent answered { true };
    MidiFileLoadResult result;
    /** Whichever of the thread and the reading changes it first decides whether the read is
        counted among the hanging ones. */
    std::atomic<Fate> fate { running };
};

MidiFileReading::~MidiFileReading()
{
    abandon();
}

int MidiFileReading::countHangingReads() noexcept
{
    return hangingReads.load();
}

void MidiFileReading::start (const juce::File& file, OnAnswer onAnswer)
{
    // Counted before the read this one replaces is left behind: a read replaced while it still
    // reads is no sign that files hang.
    const auto hanging = hangingReads.load();
    abandon();
    if (hanging >= mostHangingReads)
    {
        onAnswer ({ nullptr, "Could not read " + file.getFileName() + ": " + juce::String (hanging) + " earlier reads of files still hang", {} });
        return;
    }

    auto read = std::make_shared<Read>();
    read->file = file;
    current = read;
    onCurrentAnswer = std::move (onAnswer);

    // The plug-in's library may be unloaded while a read is left behind.
    pinModuleInMemory();
    try
    {
        std::thread ([read, reader = reader]
                     {
                         pthread_setname_np (pthread_self(), "MIDI File Read");
                         read->result = reader (read->file, read->progress);
                         read->answered.signal();
                         if (read->fate.exchange (ended) == leftBehind)
                             --hangingReads;
                     })
            .detach();
    }
    catch (const std::system_error&)
    {
        handOver ({ nullptr, "Could not read " + file.getFileName() + ": no thread to read it on", {} });
        return;
    }
    startTimer (answerCheckMs);
}

bool MidiFileReading::finish (int milliseconds)
{
    if (current != nullptr && current->answered.wait (milliseconds))
        handOver (std::move (current->result));
    return current == nullptr;
}

void MidiFileReading::abandon()
{
    stopTimer();
    leaveBehind();
    onCurrentAnswer = nullptr;
}

void MidiFileReading::timerCallback()
{
    if (current == nullptr)
        return;
    if (current->answered.wait (0))
    {
        handOver (std::move (current->result));
        return;
    }

    const auto& progress = current->progress;
    const auto silentMs = juce::Time::getMillisecondCounter() - progress.lastAnswerMs.load();
    if (progress.waitingOnFile.load() && silentMs >= (juce::uint32) silenceLimitMs)
    {
        auto error = current->file.getFileName() + " did not answer within " + juce::String (silenceLimitMs / 1000) + " s";
        leaveBehind();
        handOver ({ nullptr, std::move (error), {} });
    }
}

void MidiFileReading::handOver (MidiFileLoadResult result)
{
    stopTimer();
    current = nullptr;
    // The answer may start another read.
    if (const auto onAnswer = std::exchange (onCurrentAnswer, nullptr))
        onAnswer (std::move (result));
}

void MidiFileReading::leaveBehind()
{
    if (current == nullptr)
        return;

    // Counted first, so that a thread that ends meanwhile never takes the count below zero.
    ++hangingReads;
    auto expected = running;
    if (! current->fate.compare_exchange_strong (expected, leftBehind))
        --hangingReads; // its thread had ended
    current = nullptr;
}

#include "instruments/player/MidiFileReading.h"
#include "engine/support/ModulePinning.h"

#include <pthread.h>
#include <system_error>
#include <thread>

namespace
{
constexpr int answerCheckMs = 20;
} // namespace

/** One read, shared by its thread and, until it is handed over or given up, the reading. */
struct MidiFileReading::Read
{
    juce::File file;
    FileReadProgress progress;
    /** Signalled once the result is written. */
    juce::WaitableEvent answered { true };
    MidiFileLoadResult result;
};

MidiFileReading::~MidiFileReading()
{
    stopTimer();
}

void MidiFileReading::start (const juce::File& file, OnAnswer onAnswer)
{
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
    current = nullptr;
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
        handOver ({ nullptr, current->file.getFileName() + " did not answer within " + juce::String (silenceLimitMs / 1000) + " s", {} });
}

void MidiFileReading::handOver (MidiFileLoadResult result)
{
    stopTimer();
    current = nullptr;
    // The answer may start another read.
    if (const auto onAnswer = std::exchange (onCurrentAnswer, nullptr))
        onAnswer (std::move (result));
}

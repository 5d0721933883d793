#include "instruments/player/MidiFileReading.h"
#include "engine/support/Log.h"
#include "tests/AwaitMessages.h"
#include "tests/instruments/player/MidiFileFixtures.h"
#include "tests/instruments/player/StalledReads.h"

#include <gtest/gtest.h>

// Reads on threads of their own: what a file that stops answering, or answers slowly, does to
// the message thread and to the reading's owner.
namespace
{
/** Counts the message thread's timer callbacks: they stop while something holds the thread. */
class TimerTicks : private juce::Timer
{
public:
    TimerTicks() { startTimer (10); }
    ~TimerTicks() override { stopTimer(); }
    int count = 0;

private:
    void timerCallback() override { ++count; }
};

juce::File writeSong (const juce::String& name)
{
    using midifixtures::Message;
    return midifixtures::writeMidiFile (juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile (name),
                                        { { { 0.0, Message::noteOn (1, 60, (juce::uint8) 90) }, { 480.0, Message::noteOff (1, 60) } } });
}

/** What a read answered: "loaded" or its error. */
juce::String answerOf (const MidiFileLoadResult& result)
{
    return result.file != nullptr ? juce::String ("loaded") : result.error;
}
} // namespace

TEST (MidiFileReading, AFileThatStopsAnsweringIsGivenUpAndOneThatAnswersSlowlyIsRead)
{
    ensureLogging();
    stalledreads::StalledReader stalled;
    MidiFileReading silent;
    silent.reader = stalled.reader();
    // A slow disk: a sign every 400 ms, for longer than the silence limit.
    MidiFileReading slow;
    slow.reader = [] (const juce::File& file, FileReadProgress& progress)
    {
        for (int waited = 0; waited < MidiFileReading::silenceLimitMs + 1500; waited += 400)
        {
            juce::Thread::sleep (400);
            progress.fileAnswered();
        }
        return loadMidiFileForPlayer (file, &progress);
    };

    const TimerTicks ticks;
    juce::StringArray silentAnswers, slowAnswers;
    const auto started = juce::Time::getMillisecondCounter();
    silent.start (writeSong ("stalled.mid"), [&] (MidiFileLoadResult result) { silentAnswers.add (answerOf (result)); });
    slow.start (writeSong ("slow.mid"), [&] (MidiFileLoadResult result) { slowAnswers.add (answerOf (result)); });
    EXPECT_TRUE (silentAnswers.isEmpty() && slowAnswers.isEmpty()) << "the starts returned before the reads answered";

    ASSERT_TRUE (testsupport::await ([&] { return silentAnswers.size() + slowAnswers.size() == 2; }, 60000));
    EXPECT_EQ (silentAnswers, juce::StringArray ("stalled.mid did not answer within 5 s"));
    EXPECT_EQ (slowAnswers, juce::StringArray ("loaded")) << "a file that keeps answering is read however long it takes";
    EXPECT_GE (juce::Time::getMillisecondCounter() - started, (juce::uint32) MidiFileReading::silenceLimitMs);
    EXPECT_FALSE (stalled.hasReturned()) << "given up while its read still waited";
    EXPECT_FALSE (silent.isReading());
    // A tick every 10 ms for over 5 s: a message thread held for a second would miss a hundred.
    EXPECT_GT (ticks.count, 200) << "the message thread ran on while the reads waited";

    // An answer that comes after the read was given up is dropped.
    stalled.letGo();
    ASSERT_TRUE (testsupport::await ([&] { return stalled.hasReturned(); }));
    testsupport::runMessageLoop (100);
    EXPECT_EQ (silentAnswers.size(), 1);
}

TEST (MidiFileReading, ANewReadReplacesAnOldOneAndTheOwnerGoesWithoutWaitingForEither)
{
    ensureLogging();
    stalledreads::StalledReader first, second, third;
    juce::StringArray answers;
    const auto answer = [&answers] (const char* name) { return [&answers, name] (MidiFileLoadResult result) { answers.add (name + (": " + answerOf (result))); }; };
    auto reading = std::make_unique<MidiFileReading>();
    reading->reader = first.reader();
    reading->start (writeSong ("first.mid"), answer ("first"));
    ASSERT_TRUE (testsupport::await ([&] { return first.hasEntered(); }));

    // The second read replaces the first, whose answer is then dropped.
    reading->reader = second.reader();
    reading->start (writeSong ("second.mid"), answer ("second"));
    first.letGo();
    ASSERT_TRUE (testsupport::await ([&] { return first.hasReturned(); }));
    testsupport::runMessageLoop (100);
    EXPECT_TRUE (answers.isEmpty());

    // A wait that the read outlasts returns false; one that it answers within hands the answer over.
    EXPECT_FALSE (reading->finish (50));
    second.letGo();
    EXPECT_TRUE (reading->finish (60000));
    EXPECT_EQ (answers, juce::StringArray ("second: loaded"));

    reading->reader = third.reader();
    reading->start (writeSong ("third.mid"), answer ("third"));
    ASSERT_TRUE (testsupport::await ([&] { return third.hasEntered(); }));
    reading.reset();
    EXPECT_FALSE (third.hasReturned()) << "the owner went while its read still waited";
    third.letGo();
    ASSERT_TRUE (testsupport::await ([&] { return third.hasReturned(); }));
    testsupport::runMessageLoop (100);
    EXPECT_EQ (answers, juce::StringArray ("second: loaded"));
}

// Each read given up holds a thread while its file does not answer: past a few, a new read is
// refused unread, its answer given before the start returns, until one of them ends.
TEST (MidiFileReading, PastAFewReadsGivenUpANewOneIsRefusedAtOnceUntilOneOfThemEnds)
{
    ensureLogging();
    constexpr auto most = MidiFileReading::mostHangingReads;
    std::vector<stalledreads::StalledReader> stalled ((size_t) most);
    juce::StringArray answers;
    const auto answer = [&answers] (MidiFileLoadResult result) { answers.add (answerOf (result)); };
    MidiFileReading reading;
    // Each read is given up as the next replaces it, the last as it is abandoned.
    for (auto& read : stalled)
    {
        reading.reader = read.reader();
        reading.start (writeSong ("stalled.mid"), answer);
        ASSERT_TRUE (testsupport::await ([&read] { return read.hasEntered(); }));
    }
    reading.abandon();
    EXPECT_EQ (MidiFileReading::countHangingReads(), most);

    std::atomic<int> reads { 0 };
    reading.reader = [&reads] (const juce::File& file, FileReadProgress& progress)
    {
        ++reads;
        return loadMidiFileForPlayer (file, &progress);
    };
    const auto song = writeSong ("song.mid");
    const auto refusal = "Could not read song.mid: " + juce::String (most) + " earlier reads of files still hang";
    reading.start (song, answer);
    EXPECT_EQ (answers, juce::StringArray (refusal));
    EXPECT_FALSE (reading.isReading());
    EXPECT_EQ (reads.load(), 0) << "refused unread";

    stalled.front().letGo();
    ASSERT_TRUE (testsupport::await ([] { return MidiFileReading::countHangingReads() == most - 1; }));
    reading.start (song, answer);
    EXPECT_TRUE (reading.finish (60000));
    EXPECT_EQ (answers, juce::StringArray (refusal, "loaded"));
    EXPECT_EQ (reads.load(), 1);

    for (auto& read : stalled)
        read.letGo();
    EXPECT_TRUE (testsupport::await ([] { return MidiFileReading::countHangingReads() == 0; }));
}

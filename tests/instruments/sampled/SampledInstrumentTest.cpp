/*
 * Drives a sampled instrument through loading, unloading, rendering and teardown, with its loading
 * thread held at chosen points by a lock, a hook or a replaced reader. Tests ask for a load, wait
 * for the state they need, have posted messages delivered where reports matter, and then check the
 * state, the reports and the sound. A render that returns false leaves the block to the synth. The
 * later tests concern files that answer late or not at all, and reads of one file shared by
 * several choices or instruments.
 */
#include "engine/support/LeftBehind.h"
#include "tests/instruments/player/StalledReads.h"
#include "tests/instruments/sampled/SampledTestSupport.h"

#include <algorithm>

using namespace sampledtest;
using M = juce::MidiMessage;

namespace
{
// Gives each test a newly written instrument file and an unloaded instrument. Instruments made by
// makeInstrument all write to the same reports, so a test with two of them cannot tell from a
// report which one sent it.
class Sampled : public ::testing::Test
{
protected:
    void SetUp() override
    {
        instrument = makeInstrument();
        writeInstrument (sfzFile);
    }

    std::unique_ptr<SampledInstrument> makeInstrument()
    {
        auto made = std::make_unique<SampledInstrument>();
        made->setPlayConfig (48000.0, 512);
        // The callback holds the fixture's address, so an instrument made here must not outlive
        // the fixture.
        made->onLoadFinished = [this] (const juce::String& id, bool success)
        {
            reports.push_back (id.toStdString() + (success ? " loaded" : " failed"));
        };
        return made;
    }

    // Returns once the load is stored, without delivering its report. A failed assertion leaves
    // only this helper, and the calling test runs on.
    void loadAndWait (SampledInstrument& which, const juce::String& id = "piano")
    {
        which.load (id, sfzFile);
        ASSERT_TRUE (waitFor ([&which] { return which.isLoadThreadIdle(); }));
        ASSERT_TRUE (which.isLoaded());
    }

    /** Everything the loading thread does and posts is over. */
    void settle()
    {
        // The thread must be idle before messages are delivered. In the other order, a report
        // posted in between would be missed.
        ASSERT_TRUE (waitFor ([this] { return instrument->isLoadThreadIdle(); }));
        deliverPostedMessages();
    }

    /** A block with the events at their frames, and whether the instrument rendered it. */
    static bool render (SampledInstrument& which, juce::AudioBuffer<float>& audio,
                        std::initializer_list<std::pair<int, M>> events = {})
    {
        // Cleared so that whatever a test measures afterwards comes from this block and not from
        // the one before.
        audio.clear();
        juce::MidiBuffer midi;
        for (const auto& [frame, message] : events)
            midi.addEvent (message, frame);
        return which.render (audio, midi, 1.0f);
    }

    /** The instrument's reader, stalled for the one file and as it was for any other. */
    static SampledInstrument::Reader stalledFor (const juce::File& file, const stalledreads::StalledReader& stalled,
                                                 const SampledInstrument::Reader& real)
    {
        // The path decides at each read whether it stalls. Readers made from the same
        // StalledReader share its state, so its entry count covers several instruments and one
        // letGo frees them all.
        return [stalledRead = stalled.stall (real), real, path = file.getFullPathName()] (SfzPlayer& fresh, const juce::String& read,
                                                                                          SfzLoadProgress& progress)
        {
            return read == path ? stalledRead (fresh, read, progress) : real (fresh, read, progress);
        };
    }

    /** The threads of this process that load instruments. */
    static int countLoadThreads()
    {
        // Linux lists each thread of the process as a folder here, with the thread's name in
        // "comm". The name ends in a newline, which trim removes before the comparison.
        int count = 0;
        for (const auto& task : juce::File ("/proc/self/task").findChildFiles (juce::File::findDirectories, false))
            if (task.getChildFile ("comm").loadFileAsString().trim() == "SFZ Load")
                ++count;
        return count;
    }

    const juce::File sfzFile = juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile ("piano/piano.sfz");
    /** The same instrument in another file: one whose reads a test stalls. */
    const juce::File stalledFile = sfzFile.getSiblingFile ("stalled.sfz");
    // One text per finished load in order of delivery, such as "piano loaded". Declared before the
    // instrument, it is destroyed after it, so the callback has a list to write to for as long as
    // the instrument lives.
    std::vector<std::string> reports;
    std::unique_ptr<SampledInstrument> instrument;
    juce::AudioBuffer<float> out { 2, 512 };
};
} // namespace

TEST_F (Sampled, LoadsInTheBackgroundThenPlaysAndReportsOnce)
{
    EXPECT_FALSE (render (*instrument, out, { { 0, M::noteOn (1, 60, 1.0f) } })) << "nothing loaded: the synth plays";

    {
        // Held so that the load cannot finish before it is seen in progress.
        const LockHolder busy (instrument->lock);
        instrument->load ("piano", sfzFile);
        EXPECT_TRUE (instrument->isLoading());
        EXPECT_EQ (instrument->getCurrentId(), "piano");
    }
    settle();

    EXPECT_TRUE (instrument->isLoaded());
    EXPECT_FALSE (instrument->isLoading());
    // Comparing the whole list also catches a second report of the same load.
    EXPECT_EQ (reports, (std::vector<std::string> { "piano loaded" }));
    ASSERT_TRUE (render (*instrument, out, { { 0, M::noteOn (1, 60, 1.0f) } }));
    EXPECT_GT (out.getMagnitude (0, 0, 512), 0.1f);
}

TEST_F (Sampled, AFailedLoadIsReportedAndTheSynthPlaysOn)
{
    instrument->load ("broken", sfzFile.getSiblingFile ("missing.sfz"));
    settle();

    EXPECT_EQ (reports, (std::vector<std::string> { "broken failed" }));
    EXPECT_FALSE (instrument->isLoaded());
    EXPECT_FALSE (instrument->isLoading());
    // A failed load keeps its id: what was chosen and whether it is loaded are separate questions.
    EXPECT_EQ (instrument->getCurrentId(), "broken");
    EXPECT_FALSE (render (*instrument, out, { { 0, M::noteOn (1, 60, 1.0f) } }));
}

TEST_F (Sampled, ASupersededLoadIsNeverReported)
{
    {
        // With the lock held neither load can finish, so the second request surely arrives while
        // the first is still under way.
        const LockHolder busy (instrument->lock);
        instrument->load ("first", sfzFile);
        instrument->load ("second", sfzFile);
    }
    settle();

    EXPECT_EQ (reports, (std::vector<std::string> { "second loaded" }));
    EXPECT_EQ (instrument->getCurrentId(), "second");
    EXPECT_TRUE (instrument->isLoaded());
}

TEST_F (Sampled, UnloadDuringALoadLeavesTheInstrumentUnloaded)
{
    {
        // Holds the load back until unload has been called; otherwise it might finish first and
        // the test would only unload a loaded instrument.
        const LockHolder busy (instrument->lock);
        instrument->load ("piano", sfzFile);
        instrument->unload();
    }
    settle();

    EXPECT_TRUE (reports.empty());
    EXPECT_FALSE (instrument->isLoaded());
    EXPECT_FALSE (instrument->isLoading());
    // Unlike a failed load, an unload clears the id as well.
    EXPECT_EQ (instrument->getCurrentId(), "");
    EXPECT_FALSE (render (*instrument, out, { { 0, M::noteOn (1, 60, 1.0f) } }));
}

TEST_F (Sampled, UnloadBetweenTheLoadsCheckAndItsStoreStillWins)
{
    // These pin the loading thread between its check and its store. The hook announces that the
    // check is done, then waits until the test has unloaded. An event keeps its signal until a
    // wait takes it, so it does not matter which side arrives first.
    juce::WaitableEvent checked, resume;
    instrument->onLoadChecked = [&]
    {
        checked.signal();
        resume.wait();
    };

    instrument->load ("piano", sfzFile);
    ASSERT_TRUE (checked.wait (10000));
    instrument->unload();
    resume.signal();
    // Also makes sure that the loading thread is done with the two events, which the hook holds by
    // reference, before they go out of scope.
    settle();

    EXPECT_FALSE (instrument->isLoaded()) << "the button says Synth, so the synth must play";
    EXPECT_FALSE (render (*instrument, out, { { 0, M::noteOn (1, 60, 1.0f) } }));
    EXPECT_TRUE (reports.empty());
}

TEST_F (Sampled, BusyLockOrLongBlockLeavesTheBlockToTheSynth)
{
    loadAndWait (*instrument);
    // The fixture prepares 512 frames, so 4096 is eight times too long until the play config
    // changes.
    juce::AudioBuffer<float> longBlock (2, 4096);
    EXPECT_FALSE (render (*instrument, longBlock)) << "longer than the prepared block";

    {
        const LockHolder busy (instrument->lock);
        EXPECT_FALSE (render (*instrument, out));
        // Set while the lock is taken, so the new size cannot take effect yet and the long block
        // is still refused just below.
        instrument->setPlayConfig (48000.0, 4096);
        EXPECT_FALSE (render (*instrument, longBlock));
    }
    settle();
    EXPECT_TRUE (render (*instrument, longBlock)) << "the new block size was applied once the lock was free";

    // A buffer without channels is refused even though its length fits and an instrument is
    // loaded.
    juce::AudioBuffer<float> noChannels (0, 512);
    EXPECT_FALSE (render (*instrument, noChannels));
}

TEST_F (Sampled, AllSoundAndAllNotesOffSilenceEveryVoiceAtOnce)
{
    // MIDI controllers 120 and 123 are All Sound Off and All Notes Off. Each gets a fresh
    // instrument, so the second run does not start with the reverb of the first.
    for (const auto controller : { 120, 123 })
    {
        auto fresh = makeInstrument();
        loadAndWait (*fresh);
        render (*fresh, out, { { 0, M::noteOn (1, 60, 1.0f) }, { 0, M::noteOn (1, 64, 1.0f) } });
        // The notes sound from the block before, and the controller arrives in the middle of this
        // one, so a single block holds both the sound before it and what is left after.
        render (*fresh, out, { { 256, M::controllerEvent (1, controller, 0) } });

        const auto before = out.getMagnitude (0, 0, 256);
        // Measures frames 300 to 511. The 44 frames straight after the event are left out, so a
        // short fade there does not count against it.
        const auto after = out.getMagnitude (0, 300, 212);
        EXPECT_GT (before, 0.5f) << "controller " << controller;
        EXPECT_LT (after, 0.1f * before) << "controller " << controller << ": only the reverb's tail is left";
    }
}

TEST_F (Sampled, ProgramChangeChangesNothing)
{
    // Two instruments load the same file and play the same note, but only this one gets program
    // changes. The blocks must match sample for sample, so even a tiny effect on the sound would
    // show.
    auto other = makeInstrument();
    loadAndWait (*instrument);
    loadAndWait (*other);

    juce::AudioBuffer<float> changed (2, 512);
    for (int block = 0; block < 8; ++block)
    {
        if (block == 0)
        {
            render (*instrument, out, { { 0, M::noteOn (1, 60, 0.8f) } });
            render (*other, changed, { { 0, M::noteOn (1, 60, 0.8f) }, { 100, M::programChange (1, 5) } });
        }
        else
        {
            render (*instrument, out);
            // The frame moves with the block, from 7 in block 1 to 49 in block 7, so the event
            // falls at a different place in each block. The program number changes too.
            render (*other, changed, { { 7 * block, M::programChange (1, block) } });
        }
        for (int i = 0; i < 512; ++i)
            ASSERT_EQ (out.getSample (0, i), changed.getSample (0, i)) << "block " << block << ", frame " << i;
    }
}

TEST_F (Sampled, StereoReachesOneTwoOrThreeOutputs)
{
    // The same events into one, two and three channels; a fresh instrument for each.
    const auto renderInto = [this] (int channels)
    {
        // A used instrument would carry voices and reverb over from the previous channel count,
        // and the exact comparison below would fail.
        auto fresh = makeInstrument();
        loadAndWait (*fresh);
        juce::AudioBuffer<float> audio (channels, 512);
        render (*fresh, audio, { { 0, M::noteOn (1, 60, 1.0f) } });
        // The helper clears the buffer first, so the audio returned is the second block, with the
        // note already sounding.
        render (*fresh, audio);
        return audio;
    };
    const auto mono = renderInto (1), stereo = renderInto (2), three = renderInto (3);

    const auto same = [] (const juce::AudioBuffer<float>& a, int ca, const juce::AudioBuffer<float>& b, int cb)
    {
        for (int i = 0; i < 512; ++i)
            if (a.getSample (ca, i) != b.getSample (cb, i))
                return false;
        return true;
    };
    // Checked first because the others rest on it: if both sides were equal, a mix-up of left and
    // right would pass unnoticed.
    EXPECT_FALSE (same (stereo, 0, stereo, 1)) << "left and right differ";
    EXPECT_TRUE (same (mono, 0, stereo, 0)) << "mono gets the left";
    EXPECT_TRUE (same (three, 0, stereo, 0));
    EXPECT_TRUE (same (three, 1, stereo, 1));
    EXPECT_TRUE (same (three, 2, stereo, 1)) << "a third channel gets the right again";
}

TEST_F (Sampled, DestroyedDuringALoadWaitsAndReportsNothing)
{
    juce::WaitableEvent checked;
    // This hook only signals and does not wait, so the loading thread runs on while the test
    // destroys the instrument.
    instrument->onLoadChecked = [&checked] { checked.signal(); };
    instrument->load ("piano", sfzFile);
    ASSERT_TRUE (checked.wait (10000));
    instrument.reset();
    // A report that was posted before the instrument went would be delivered here, and must find
    // nothing to call.
    deliverPostedMessages();
    EXPECT_TRUE (reports.empty());
}

TEST_F (Sampled, ALoadWhoseFileDoesNotAnswerHoldsNeitherTheNextLoadNorTheTeardown)
{
    stalledreads::StalledReader stalled;
    // Lets the stalled read go at the end of the test, whatever held it until then.
    const std::unique_ptr<stalledreads::StalledReader, void (*) (stalledreads::StalledReader*)> letGo (&stalled, [] (auto* reader) { reader->letGo(); });
    sfzFile.copyFileTo (stalledFile);
    // The real reader is kept so that it can be put back for the second load. The stalled one
    // wraps a copy of it.
    const auto reader = instrument->reader;
    instrument->reader = stalled.stall (reader);
    instrument->load ("stalled", stalledFile);
    // The first load must be inside the stalled reader before the reader is replaced below;
    // otherwise it might pick up the real one and never stall.
    ASSERT_TRUE (waitFor ([&stalled] { return stalled.hasEntered(); }));
    ASSERT_TRUE (waitFor ([this] { return instrument->isWaitingOnFiles(); })) << "the load says that it waits on its files";
    EXPECT_TRUE (instrument->isLoading());

    instrument->reader = reader;
    instrument->load ("piano", sfzFile);
    ASSERT_TRUE (waitFor ([this] { return instrument->isLoaded(); })) << "the next load waits for the stalled one";
    EXPECT_FALSE (instrument->isWaitingOnFiles());
    // The report is posted just after the load says it is loaded.
    EXPECT_TRUE (waitFor ([this] { return ! reports.empty(); }));
    // The load that was replaced stays silent: neither a success nor a failure of "stalled"
    // appears.
    EXPECT_EQ (reports, (std::vector<std::string> { "piano loaded" }));
    ASSERT_TRUE (render (*instrument, out, { { 0, M::noteOn (1, 60, 1.0f) } }));
    EXPECT_GT (out.getMagnitude (0, 0, 512), 0.1f);

    // While the instrument lives, its stalled load does not count as left behind. Only the
    // teardown below hands it over.
    EXPECT_EQ (describeLeftBehind(), "");
    instrument.reset();
    EXPECT_FALSE (stalled.hasReturned()) << "the teardown waited for the stalled read";
    EXPECT_TRUE (describeLeftBehind().startsWith ("the load of stalled.sfz")) << describeLeftBehind();

    // The read that ends after all finds the instrument gone and reports nothing.
    stalled.letGo();
    // The flag is set as the stall ends, before the real read begins. The load itself is over only
    // when it no longer appears among those left behind, which is what the next wait looks for.
    ASSERT_TRUE (waitFor ([&stalled] { return stalled.hasReturned(); }));
    EXPECT_TRUE (waitFor ([] { return describeLeftBehind().isEmpty(); })) << "no longer left behind once it ended";
    deliverPostedMessages();
    EXPECT_EQ (reports, (std::vector<std::string> { "piano loaded" }));
}

TEST_F (Sampled, AFileChosenAgainWhileItsLoadStillWaitsIsTakenUpByThatLoadHoweverOftenChosen)
{
    stalledreads::StalledReader stalled;
    // A guard, not an owner: its deleter frees nothing and only lets the read go. It also runs
    // when an assertion ends the test early, so no thread is left waiting at the stall.
    const std::unique_ptr<stalledreads::StalledReader, void (*) (stalledreads::StalledReader*)> letGo (&stalled, [] (auto* reader) { reader->letGo(); });
    sfzFile.copyFileTo (stalledFile);
    instrument->reader = stalledFor (stalledFile, stalled, instrument->reader);

    // Each round chooses the stalled file, waits until it shows as waiting, then moves on to a
    // file that loads. From the second round on, the choice must join the read that already waits.
    for (int choice = 0; choice < 10; ++choice)
    {
        instrument->load ("stalled", stalledFile);
        ASSERT_TRUE (waitFor ([this] { return instrument->isWaitingOnFiles(); })) << "choice " << choice;
        instrument->load ("piano", sfzFile);
        ASSERT_TRUE (waitFor ([this] { return instrument->isLoaded(); })) << "choice " << choice;
    }
    EXPECT_EQ (stalled.countEntries(), 1) << "the file is read once however often it is chosen";
    // One thread sits in the stalled read and one may serve the other file. A thread for each
    // choice would make about ten by now.
    EXPECT_LE (countLoadThreads(), 2);

    // Once the file answers, the load it waited on is the one the last choice takes.
    instrument->load ("stalled", stalledFile);
    // Asked at once, without waitFor: the silence counts from the start of the read and not from
    // this latest choice.
    EXPECT_TRUE (instrument->isWaitingOnFiles()) << "the load taken up has waited on its files for more than a second";
    stalled.letGo();
    ASSERT_TRUE (waitFor ([this] { return instrument->isLoaded(); }));
    EXPECT_EQ (instrument->getCurrentId(), "stalled");
    EXPECT_EQ (stalled.countEntries(), 1);
    // A choice superseded before its report was delivered reports nothing.
    EXPECT_TRUE (waitFor ([this] { return ! reports.empty() && reports.back() == "stalled loaded"; }));
    // The list may also hold reports of the piano loads, so the test looks at the last entry and
    // counts failures instead of comparing the whole list.
    EXPECT_EQ (std::count (reports.begin(), reports.end(), "stalled failed"), 0);
    ASSERT_TRUE (render (*instrument, out, { { 0, M::noteOn (1, 60, 1.0f) } }));
    EXPECT_GT (out.getMagnitude (0, 0, 512), 0.1f);
}

TEST_F (Sampled, ALoadGivenUpJustAsItIsTakenUpAgainReadsOnceMore)
{
    // A read that gives up as it finds its load abandoned, the way the player's load does at its
    // next step, and waits before it says so.
    struct Steps
    {
        // All four events stay signalled once set. The second read therefore passes entered and
        // answer without stopping, and only the first is led through the steps.
        juce::WaitableEvent entered { true }, answer { true }, sawAbandoned { true }, returnNow { true };
        std::atomic<int> reads { 0 };
    };
    // Shared with the reader, which may still be running on the loading thread after the test's
    // own variables are gone.
    const auto steps = std::make_shared<Steps>();
    const auto real = instrument->reader;
    instrument->reader = [steps, real, path = sfzFile.getFullPathName()] (SfzPlayer& fresh, const juce::String& read, SfzLoadProgress& progress)
    {
        // Reads of any other file go straight through, so "other" can load while the read of
        // "piano" is held.
        if (read != path)
            return real (fresh, read, progress);
        ++steps->reads;
        steps->entered.signal();
        steps->answer.wait();
        if (progress.abandoned.load())
        {
            steps->sawAbandoned.signal();
            steps->returnNow.wait();
            // To the loader this looks like a failed read, yet it must not end as "piano failed",
            // because the file has been chosen again in the meantime.
            return false;
        }
        return real (fresh, read, progress);
    };
    sfzFile.copyFileTo (stalledFile);

    instrument->load ("piano", sfzFile);
    ASSERT_TRUE (steps->entered.wait (10000));
    // Choosing another file is what abandons the first load. The read is let go only after this
    // one has loaded, so it is sure to find the flag set.
    instrument->load ("other", stalledFile);
    ASSERT_TRUE (waitFor ([this] { return instrument->isLoaded(); }));
    steps->answer.signal();
    ASSERT_TRUE (steps->sawAbandoned.wait (10000));
    // Falls exactly between the read seeing that it is abandoned and its return: sawAbandoned has
    // been signalled, returnNow has not. Joining that read alone would end in its false result, so
    // a second read is needed.
    instrument->load ("piano", sfzFile);
    steps->returnNow.signal();

    ASSERT_TRUE (waitFor ([this] { return instrument->isLoaded(); }));
    EXPECT_EQ (instrument->getCurrentId(), "piano");
    EXPECT_EQ (steps->reads.load(), 2) << "read once more as the choice took it up";
    EXPECT_TRUE (waitFor ([this] { return ! reports.empty() && reports.back() == "piano loaded"; }));
    EXPECT_EQ (std::count (reports.begin(), reports.end(), "piano failed"), 0);
}

TEST_F (Sampled, TwoInstrumentsReadOneFileInTurnAndAWaitForItsTurnEndsOnceNotWanted)
{
    stalledreads::StalledReader stalled;
    const std::unique_ptr<stalledreads::StalledReader, void (*) (stalledreads::StalledReader*)> letGo (&stalled, [] (auto* reader) { reader->letGo(); });
    sfzFile.copyFileTo (stalledFile);
    auto other = makeInstrument();
    instrument->reader = stalledFor (stalledFile, stalled, instrument->reader);
    // Both readers share one stall, so the counts below are of the reads of both instruments
    // together.
    other->reader = stalledFor (stalledFile, stalled, other->reader);

    instrument->load ("stalled", stalledFile);
    // Makes the first instrument the one that reads, so the other is the one that has to wait its
    // turn.
    ASSERT_TRUE (waitFor ([&stalled] { return stalled.hasEntered(); }));
    other->load ("stalled", stalledFile);
    ASSERT_TRUE (waitFor ([&other] { return other->isWaitingOnFiles(); })) << "it waits on its files too";
    EXPECT_EQ (stalled.countEntries(), 1) << "the second waits for its turn, not behind the first read of the file";
    EXPECT_EQ (countLoadThreads(), 2);

    // No longer wanted, the wait for its turn ends with its thread.
    other->load ("piano", sfzFile);
    ASSERT_TRUE (waitFor ([&other] { return other->isLoaded(); }));
    // Only the thread in the stalled read is left. It is waited for because the other thread may
    // end a little after the piano has loaded.
    EXPECT_TRUE (waitFor ([] { return countLoadThreads() == 1; }));
    EXPECT_EQ (stalled.countEntries(), 1);

    other->load ("stalled", stalledFile);
    // The release stays open once signalled, so the first read goes on and the second, which
    // follows it, does not stop at the stall.
    stalled.letGo();
    ASSERT_TRUE (waitFor ([this] { return instrument->isLoaded(); }));
    ASSERT_TRUE (waitFor ([&other] { return other->isLoaded(); }));
    EXPECT_EQ (instrument->getCurrentId(), "stalled");
    EXPECT_EQ (other->getCurrentId(), "stalled");
    EXPECT_EQ (stalled.countEntries(), 2) << "one read after the other";
}

TEST_F (Sampled, AnInstrumentWaitingItsTurnBehindAReadThatAnswersIsNotShownWaiting)
{
    // A slow mount: the file answers every tenth of a second for two seconds, then reads whole.
    struct Reads
    {
        std::atomic<int> started { 0 }, reading { 0 }, mostAtOnce { 0 };
    };
    // Shared by the readers of both instruments, so that reads overlapping between the two would
    // be seen.
    const auto reads = std::make_shared<Reads>();
    const auto slow = [reads] (const SampledInstrument::Reader& real)
    {
        return [reads, real] (SfzPlayer& fresh, const juce::String& path, SfzLoadProgress& progress)
        {
            ++reads->started;
            const auto atOnce = ++reads->reading;
            // The count includes this read, so two overlapping reads would give 2 here. Reads in
            // turn keep it at 1.
            reads->mostAtOnce = juce::jmax (reads->mostAtOnce.load(), atOnce);
            for (int tenth = 0; tenth < 20; ++tenth)
            {
                juce::Thread::sleep (100);
                // Twenty answers 100 ms apart make a read of two seconds in which the file is
                // never silent for long. A read that is slow but answering must not show as
                // waiting.
                progress.files.fileAnswered();
            }
            const auto read = real (fresh, path, progress);
            --reads->reading;
            return read;
        };
    };
    auto other = makeInstrument();
    instrument->reader = slow (instrument->reader);
    other->reader = slow (other->reader);

    instrument->load ("piano", sfzFile);
    // The first read must have started before the second load is asked for, so that the second
    // instrument has a turn to wait for.
    ASSERT_TRUE (waitFor ([&reads] { return reads->started == 1; }));
    other->load ("piano", sfzFile);

    // Sampled on the message thread, as the instrument button asks, until both have loaded.
    int shownWaiting = 0, otherShownWaiting = 0;
    // The condition also takes the samples: each time it is evaluated, it adds one for an
    // instrument that shows as waiting. A single such moment makes the final count differ from 0.
    ASSERT_TRUE (waitFor ([&]
    {
        shownWaiting += instrument->isWaitingOnFiles() ? 1 : 0;
        otherShownWaiting += other->isWaitingOnFiles() ? 1 : 0;
        return instrument->isLoaded() && other->isLoaded();
    }));
    EXPECT_EQ (otherShownWaiting, 0) << "the instrument waiting its turn was shown waiting for its files";
    EXPECT_EQ (shownWaiting, 0);
    EXPECT_EQ (reads->started, 2);
    EXPECT_EQ (reads->mostAtOnce, 1) << "one read after the other";
}

TEST_F (Sampled, TenLoudNotesStayWithinFullScale)
{
    loadAndWait (*instrument);
    juce::MidiBuffer chord;
    // Ten notes three semitones apart, from 48 to 75, all at full velocity and on the first frame,
    // so that their peaks add up.
    for (int i = 0; i < 10; ++i)
        chord.addEvent (M::noteOn (1, 48 + 3 * i, 1.0f), 0);

    // the gain of the default synth volume; ten voices of 0.5 would reach well past 1 unheard
    float loudest = 0.0f;
    for (int block = 0; block < 40; ++block)
    {
        out.clear();
        // Calls the instrument directly because the helper always uses a gain of 1. With ten
        // voices of 0.5, this gain gives a plain sum of up to 3.5.
        ASSERT_TRUE (instrument->render (out, block == 0 ? chord : juce::MidiBuffer(), 0.7f));
        loudest = juce::jmax (loudest, out.getMagnitude (0, 512));
    }
    EXPECT_LE (loudest, 1.0f);
    // Without a lower bound, an instrument that simply played too softly would pass.
    EXPECT_GT (loudest, 0.85f) << "loud stays loud";
}

TEST_F (Sampled, TheReverbRingsOnAfterTheLastVoiceThenTheBlocksAreSilent)
{
    // 0.05 seconds at 48000 frames a second are 2400 frames, or about 4.7 blocks of 512. Both
    // files must be written before the load, which replaces the fixture's usual instrument.
    testsupport::writeStereoSine (sfzFile.getSiblingFile ("short.wav"), 300.0, 500.0, 48000.0, 0.05);
    testsupport::writeText (sfzFile, "<region> sample=short.wav pitch_keycenter=60");
    loadAndWait (*instrument);

    // The note's sample ends within its fifth block; the tail then rings for reverbTailSeconds.
    const auto tailBlocks = (int) std::ceil (SampledInstrument::reverbTailSeconds * 48000.0 / 512.0);
    int lastSounding = -1;
    float afterOneSecond = 0.0f;
    // The 20 extra blocks run past the expected end of the tail, so that silence is seen and not
    // just assumed.
    for (int block = 0; block < tailBlocks + 20; ++block)
    {
        // Blocks must be accepted even when silent; a refused one would go to the synth.
        ASSERT_TRUE (render (*instrument, out, block == 0 ? std::initializer_list<std::pair<int, M>> { { 0, M::noteOn (1, 60, 1.0f) } }
                                                          : std::initializer_list<std::pair<int, M>> {}));
        if (out.getMagnitude (0, 512) > 0.0f)
            lastSounding = block;
        // Five blocks for the note and 94 for one second after it.
        if (block == 5 + 94)
            afterOneSecond = out.getMagnitude (0, 512);
    }

    EXPECT_GT (afterOneSecond, 1.0e-4f) << "the tail still rings a second after the voice";
    // The last block with any sample other than zero must lie from tailBlocks to five blocks
    // later, the time the note itself takes. A tail cut short fails here, and one that never
    // reaches exact silence fails below.
    EXPECT_GE (lastSounding, tailBlocks);
    EXPECT_LE (lastSounding, tailBlocks + 5) << "then the instrument is silent";

    // the cleared reverb starts again with the next note
    ASSERT_TRUE (render (*instrument, out, { { 0, M::noteOn (1, 60, 1.0f) } }));
    EXPECT_GT (out.getMagnitude (0, 512), 0.3f);
}

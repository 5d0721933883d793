/*
 * Drives HardwareMidiOut against fake ports that record what they are handed and what they send.
 * Messages go from enqueue() into a queue, and between prepare() and stop() a drainer passes them
 * on to the open port in blocks. Most tests fill the queue while the drainer rests, then prepare
 * and compare the port's bytes. That something was not sent is shown with a marker message
 * enqueued after it: once the marker is out, nothing before it can still be on its way. Changes of
 * the port list are picked up by polling, so those tests run the message loop while they wait.
 */
#include "instruments/midiout/HardwareMidiOut.h"
#include "tests/engine/devices/midi/FakeMidiDevices.h"
#include "tests/instruments/hosting/HostingTestSupport.h"
#include "tests/instruments/midiout/MidiOutTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using M = juce::MidiMessage;
using hostingtest::runUntil;
using midiouttest::allNotesOff;
using midiouttest::bytesOf;

namespace
{
/** Distinct note-ons, numbered in their note and velocity. */
std::vector<M> numberedNotes (int count)
{
    // The number is (velocity - 1) * 128 + note, so 300 becomes note 44 with velocity 3.
    // Velocities start at 1 because a note-on with velocity 0 means note-off. They stay within 127
    // up to 16256 notes.
    std::vector<M> notes;
    for (int i = 0; i < count; ++i)
        notes.push_back (M::noteOn (1, i % 128, (juce::uint8) (1 + i / 128)));
    return notes;
}

struct HardwareMidiOutFixture : public ::testing::Test
{
    HardwareMidiOutFixture()
    {
        fakes.addOutput ("Synth A", "out-a");
        fakes.addOutput ("Synth B", "out-b");
        fakes.install();
    }

    void enqueue (const M& message) { out.enqueue (message.getRawData(), message.getRawDataSize()); }

    void enqueue (const std::vector<M>& messages)
    {
        for (const auto& message : messages)
            enqueue (message);
    }

    /** An open port with the drainer resting: between stop and prepare the queue only fills, so
        what the test enqueues waits for one drain. Forgets what the port got so far. */
    void openWithTheDrainerResting (const juce::String& identifier)
    {
        ASSERT_TRUE (out.openDevice (identifier));
        out.prepare (48000.0);
        out.stop();
        // Comes after stop(), because stopping sends all-notes-off to the open port and that would
        // show up in the comparisons.
        fakes.forgetSent();
    }

    /** Enqueues the marker and waits until it has left the port. */
    bool sendMarker (const juce::String& identifier, const M& marker = M::controllerEvent (16, 7, 99))
    {
        // The queue keeps its order, so with the marker last at the port, whatever was enqueued
        // earlier has either left or been dropped. The marker needs room in the queue itself.
        enqueue (marker);
        return runUntil ([&] { return midiouttest::endsWith (fakes.sentTo (identifier), marker); }, 5000);
    }

    FakeMidiDevices fakes; // before the output, which holds its ports
    HardwareMidiOut out;
};
} // namespace

TEST_F (HardwareMidiOutFixture, ABlocksMessagesLeaveInOneDrainInTheirOrderWithoutTheirOffsets)
{
    openWithTheDrainerResting ("out-a");

    juce::MidiBuffer block;
    // Twelve bytes, so the block also carries a message longer than the usual three.
    const juce::uint8 sysEx[] { 0xf0, 0x7d, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0xf7 };
    block.addEvent (M::noteOn (1, 60, (juce::uint8) 100), 0);
    block.addEvent (M::noteOn (2, 64, (juce::uint8) 90), 17);
    block.addEvent (M::controllerEvent (1, 64, 127), 200);
    block.addEvent (sysEx, (int) sizeof (sysEx), 300);
    block.addEvent (M::pitchWheel (3, 9000), 300);
    block.addEvent (M::noteOff (1, 60), 511);
    std::vector<M> inOrder;
    // Only the bytes and their number are passed on; the position in the block ends here.
    for (const auto event : block)
    {
        out.enqueue (event.data, event.numBytes);
        inOrder.push_back (event.getMessage());
    }

    // Wakes the drainer, with another rate than the helper used, so that the check below can tell
    // the last preparation from the first.
    out.prepare (44100.0);
    ASSERT_TRUE (runUntil ([&] { return fakes.sentTo ("out-a").size() == inOrder.size(); }, 5000));

    const auto blocks = fakes.blocksHandedTo ("out-a");
    ASSERT_EQ (blocks.size(), 1u) << "one drain";
    std::vector<M> handedOver;
    for (const auto& [position, message] : blocks[0].events)
    {
        EXPECT_EQ (position, 0) << "no offsets inside the block";
        handedOver.push_back (message);
    }
    EXPECT_EQ (bytesOf (handedOver), bytesOf (inOrder));
    EXPECT_EQ (blocks[0].sampleRate, 44100.0) << "the rate of the last preparation";
    EXPECT_EQ (bytesOf (fakes.sentTo ("out-a")), bytesOf (inOrder));
}

TEST_F (HardwareMidiOutFixture, EveryWayOfLettingGoOfAPortEndsItsNotesChannelByChannel)
{
    // The cases take the pointer itself, since one of them destroys the output.
    struct Case { const char* what; std::function<void (std::unique_ptr<HardwareMidiOut>&)> letGo; bool openAfter; };
    const Case cases[] = {
        { "an empty id", [] (auto& output) { output->openDevice ({}); }, false },
        { "another port", [] (auto& output) { output->openDevice ("out-b"); }, true },
        { "closing", [] (auto& output) { output->closeDevice(); }, false },
        { "going away", [] (auto& output) { output.reset(); }, false },
    };

    for (const auto& c : cases)
    {
        // Each case needs its own output, as the one before may be closed or gone. None is
        // prepared: the all-notes-off must come without a running drainer.
        auto output = std::make_unique<HardwareMidiOut>();
        ASSERT_TRUE (output->openDevice ("out-a")) << c.what;
        fakes.forgetSent();

        c.letGo (output);
        EXPECT_EQ (bytesOf (fakes.sentTo ("out-a")), bytesOf (allNotesOff())) << c.what;
        EXPECT_EQ (output != nullptr && output->isOpen(), c.openAfter) << c.what;
    }
}

TEST_F (HardwareMidiOutFixture, ABlockOfMoreThan512MessagesKeepsTheFirst512)
{
    openWithTheDrainerResting ("out-a");
    // One more than the queue holds: the numbers 0 to 511 stay and 512, which is note 0 with
    // velocity 5, is lost.
    const auto notes = numberedNotes (513);
    enqueue (notes);
    out.prepare (48000.0);
    // The 512 must be out before the marker is enqueued, or the full queue would drop the marker
    // as well.
    ASSERT_TRUE (runUntil ([&] { return fakes.sentTo ("out-a").size() >= 512; }, 5000));

    const auto marker = M::controllerEvent (16, 7, 99);
    ASSERT_TRUE (sendMarker ("out-a", marker)) << "the 513th never comes";
    auto expected = std::vector<M> (notes.begin(), notes.begin() + 512);
    expected.push_back (marker);
    EXPECT_EQ (bytesOf (fakes.sentTo ("out-a")), bytesOf (expected));
}

TEST_F (HardwareMidiOutFixture, AMessageTooLongForTheReservedRoomIsDroppedAndTheRestGoes)
{
    openWithTheDrainerResting ("out-a");
    const auto sysEx = [] (int length)
    {
        // The bytes between the start F0 and the end F7 must be below 0x80 to count as data.
        std::vector<juce::uint8> bytes ((size_t) length, 0x11);
        bytes.front() = 0xf0;
        bytes.back() = 0xf7;
        return M (bytes.data(), length);
    };

    const auto fits = sysEx (1000);
    // The 1000 bytes come after the 8000 on purpose: a message that does not fit is dropped alone
    // and does not close the queue to later ones.
    enqueue ({ M::noteOn (1, 60, (juce::uint8) 100), sysEx (8000), fits, M::noteOff (1, 60) });
    out.prepare (48000.0);

    ASSERT_TRUE (sendMarker ("out-a"));
    const auto sent = fakes.sentTo ("out-a");
    // Leaves out the last message, which is the marker that sendMarker has just seen there.
    EXPECT_EQ (bytesOf (std::vector<M> (sent.begin(), sent.end() - 1)),
               bytesOf ({ M::noteOn (1, 60, (juce::uint8) 100), fits, M::noteOff (1, 60) }));
}

TEST_F (HardwareMidiOutFixture, AnUnpluggedPortClosesAndReopensWhenItIsBackWithinASecond)
{
    ASSERT_TRUE (out.openDevice ("out-a"));
    out.prepare (48000.0);

    fakes.removeOutput ("out-a");
    // The port list is looked at once per poll period, so two periods leave room for a removal
    // just after a look.
    EXPECT_TRUE (runUntil ([&] { return ! out.isOpen(); }, 2 * HardwareMidiOut::pollPeriodMs));

    fakes.addOutput ("Synth A", "out-a");
    // Nobody calls openDevice again: the output remembers the identifier and opens the port by
    // itself.
    EXPECT_TRUE (runUntil ([&] { return out.isOpen(); }, 2 * HardwareMidiOut::pollPeriodMs));
    // The first opening and one reopening. The marker then plays without another prepare().
    EXPECT_EQ (fakes.timesOpened ("out-a"), 2);
    EXPECT_TRUE (sendMarker ("out-a")) << "the reopened port plays";
}

TEST_F (HardwareMidiOutFixture, APortThatWouldNotOpenIsOpenedOnceItCan)
{
    fakes.refuseToOpen ("out-b");
    // A refused opening still leaves the identifier remembered, which is what the later polls go
    // by.
    EXPECT_FALSE (out.openDevice ("out-b"));
    EXPECT_FALSE (out.isOpen());

    fakes.allowToOpen ("out-b");
    EXPECT_TRUE (runUntil ([&] { return out.isOpen(); }, 2 * HardwareMidiOut::pollPeriodMs));
    // The refused attempt is not counted, so 1 is the opening that succeeded.
    EXPECT_EQ (fakes.timesOpened ("out-b"), 1);
}

TEST_F (HardwareMidiOutFixture, StopEmptiesTheQueue)
{
    openWithTheDrainerResting ("out-a");
    enqueue (numberedNotes (3));
    // The drainer already rests here; this second stop is the one that finds three notes queued
    // and must discard them.
    out.stop();
    fakes.forgetSent();

    out.prepare (48000.0);
    const auto marker = M::controllerEvent (16, 7, 99);
    ASSERT_TRUE (sendMarker ("out-a", marker));
    EXPECT_EQ (bytesOf (fakes.sentTo ("out-a")), bytesOf ({ marker }));
}

TEST_F (HardwareMidiOutFixture, AReplacedPortGetsNothingTheOldOneLeftQueued)
{
    openWithTheDrainerResting ("out-a");
    enqueue (numberedNotes (3));
    // Switching has to empty the queue itself, as no stop() or drain comes between the notes and
    // the new port.
    ASSERT_TRUE (out.openDevice ("out-b"));

    out.prepare (48000.0);
    const auto marker = M::controllerEvent (16, 7, 99);
    ASSERT_TRUE (sendMarker ("out-b", marker));
    // Nothing was forgotten for this port, so the exact match also shows that opening it sends
    // nothing.
    EXPECT_EQ (bytesOf (fakes.sentTo ("out-b")), bytesOf ({ marker }));
}

// A note-on handed to the port is due 1 ms later. The port here takes its time over the
// all-notes-off, so the note falls due in the middle of it: it must not leave after it and hang.
TEST_F (HardwareMidiOutFixture, ANoteStillWaitingInThePortNeverFollowsTheAllNotesOff)
{
    struct Case { const char* what; std::function<void()> letGo; bool stillOpen; };
    const Case cases[] = {
        { "closing", [this] { out.closeDevice(); }, false },
        { "stopping", [this] { out.stop(); }, true },
    };

    for (const auto& c : cases)
    {
        ASSERT_TRUE (out.openDevice ("out-a")) << c.what;
        out.prepare (48000.0);
        fakes.forgetSent();

        const auto noteOn = M::noteOn (1, 60, (juce::uint8) 100);
        enqueue (noteOn);
        ASSERT_TRUE (runUntil ([&] { return ! fakes.blocksHandedTo ("out-a").empty(); }, 5000)) << c.what;
        // The time from which the port may send the note; the hook below measures its delay from
        // there.
        const auto due = fakes.blocksHandedTo ("out-a").front().startMilliseconds;

        // Holds up the all-notes-off until 10 ms after the note is due, time enough for a note
        // still waiting in the port to slip out behind it. Further all-notes-off messages pass at
        // once, as that time is then over.
        fakes.onSentNow = [due] (const M& message)
        {
            if (message.isAllNotesOff())
                while (juce::Time::getMillisecondCounterHiRes() < due + 10.0)
                    juce::Thread::sleep (1);
        };
        c.letGo();
        fakes.onSentNow = nullptr;

        auto sent = fakes.sentTo ("out-a");
        if (! sent.empty() && sent.front().isNoteOn())
            sent.erase (sent.begin()); // it left before the port was let go of, which is fine
        // A note that left first was taken off above; one that came during or after the
        // all-notes-off is still in the list and fails here.
        EXPECT_EQ (bytesOf (sent), bytesOf (allNotesOff())) << c.what;
        EXPECT_EQ (out.isOpen(), c.stillOpen) << c.what;
    }

    // Stopping started the port's thread again: once prepared, the open port plays on.
    ASSERT_TRUE (out.openDevice ("out-a"));
    out.prepare (48000.0);
    out.stop();
    out.prepare (48000.0);
    EXPECT_TRUE (sendMarker ("out-a"));
}

// The audio thread enqueues numbered notes while the message thread switches, prepares, stops
// and closes ports: every port gets its notes in their order, none twice.
TEST_F (HardwareMidiOutFixture, EnqueueingWhilePortsAreSwitchedKeepsEachPortsNotesInOrder)
{
    // Prepared before a port is open: the ports opened in the rounds below play under a
    // preparation that need not follow their opening.
    out.prepare (48000.0);
    std::atomic<bool> done { false };
    std::thread audio ([&]
                       {
                           // 12800 notes give velocities up to 100. The short sleep after every 16
                           // spreads them over the switching instead of enqueueing them in one
                           // burst.
                           const auto notes = numberedNotes (128 * 100);
                           for (size_t i = 0; ! done && i < notes.size(); ++i)
                           {
                               enqueue (notes[i]);
                               if (i % 16 == 15)
                                   std::this_thread::sleep_for (std::chrono::microseconds (200));
                           }
                       });

    // Even rounds use one port and odd rounds the other, the rate changes every third round, and
    // rounds 4, 9, 14 and 19 end with the port closed, so notes also arrive while none is open.
    for (int round = 0; round < 20; ++round)
    {
        out.openDevice (round % 2 == 0 ? "out-a" : "out-b");
        testsupport::runMessageLoop (5);
        out.stop();
        out.prepare (round % 3 == 0 ? 44100.0 : 48000.0);
        testsupport::runMessageLoop (5);
        if (round % 5 == 4)
            out.closeDevice();
    }
    // Lets the thread end early when notes are left; it must be joined before the results are read
    // and the objects it uses go away.
    done = true;
    audio.join();
    out.closeDevice();

    for (const auto* identifier : { "out-a", "out-b" })
    {
        // Starts below the first number, 0, so that note passes the strict comparison too.
        int last = -1, notes = 0;
        for (const auto& message : fakes.sentTo (identifier))
        {
            // Skips the all-notes-off messages that stopping and switching put between the notes.
            if (! message.isNoteOn())
                continue;
            const auto number = (message.getVelocity() - 1) * 128 + message.getNoteNumber();
            // Strictly greater rules out both a swap and a repeat. Gaps are allowed, because
            // stopping and switching discard what is queued.
            EXPECT_GT (number, last) << identifier;
            last = number;
            ++notes;
        }
        // Without any notes the loop above would pass with nothing checked.
        EXPECT_GT (notes, 0) << identifier;
    }
}

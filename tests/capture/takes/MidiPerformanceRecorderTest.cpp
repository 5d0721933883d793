/*
 * Drives the recorder from one thread: start a take, push raw messages with their sample
 * positions, stop, then check the file that comes back. Expectations are held in two forms, the
 * exact bytes of header and track, and the events as mido lists them, so an encoding slip and a
 * misreading both show. The fixture shares one recorder and one folder among the takes of a test,
 * which lets tests check what an earlier take leaves behind. The later tests cover names within
 * one second, a folder that cannot be made, takes with nothing to save, a full queue and a
 * repeated start.
 */
#include "capture/takes/MidiPerformanceRecorder.h"
#include "tests/capture/takes/TakeFileReaders.h"
#include "tests/TestSupport.h"

#include <gtest/gtest.h>

#include <regex>
#include <thread>

using namespace takereaders;

// MIDI takes of the recorder alone: the test pushes as the audio thread would, stops the take and
// reads the file byte by byte and with mido.
namespace
{
// One call to push: the position in samples from the start of the take, and the raw message.
// Positions become ticks by the tempo and rate given to start.
struct Pushed
{
    juce::int64 sample;
    std::vector<juce::uint8> bytes;
};

class MidiTakeTest : public ::testing::Test
{
protected:
    // Only names the folder and does not create it; the test of takes with nothing to save relies
    // on it still being absent afterwards.
    MidiTakeTest() { recorder.setFolder (folder); }

    // Runs a whole take without pausing between the last push and the stop, so events still queued
    // then must reach the file through stopAndSave.
    MidiPerformanceRecorder::SaveResult record (const std::vector<Pushed>& events, double tempo = 120.0, double rate = 48000.0,
                                                int numerator = 4, int denominator = 4)
    {
        recorder.start (tempo, rate, numerator, denominator);
        for (const auto& event : events)
            recorder.push (event.sample, event.bytes.data(), (int) event.bytes.size());
        return recorder.stopAndSave();
    }

    // Returns within the first 300 ms of a clock second, which leaves about 700 ms for several
    // takes to get the same time in their names. Without it a take could fall into the next second
    // and would need no number.
    static void waitForAFreshSecond()
    {
        while (juce::Time::getCurrentTime().getMilliseconds() > 300)
            std::this_thread::sleep_for (std::chrono::milliseconds (5));
    }

    juce::File folder = juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile ("Takes");
    MidiPerformanceRecorder recorder;
};

// Delta 0, then 07 A1 20, which is 500000 microseconds a beat: 60000000 / 120. The trailing space
// lets the pieces be joined into one string; the end of track comes last and has none.
const juce::String tempo120 = "00 FF 51 03 07 A1 20 ";
// The denominator is stored as a power of two, so 4 is 02 and 8 is 03.
const juce::String metre44 = "00 FF 58 04 04 02 01 60 ";
const juce::String endOfTrack = "00 FF 2F 00";
} // namespace

//==============================================================================
TEST_F (MidiTakeTest, WritesTheTakeAsTicksAtTheTempoAndMetreOfItsStart)
{
    struct Case
    {
        const char* name;
        double tempo, rate;
        int numerator, denominator;
        std::vector<Pushed> events;
        juce::String track;
    };
    // Ticks are sample / rate * tempo / 60 * 480. At 48 kHz and 120 BPM a beat is 24000 samples,
    // so 10000 is tick 200, written 81 48 (1 * 128 + 72), and 24000 is tick 480, written 83 60 (3
    // * 128 + 96). Deltas count from the last event kept: with real-time bytes dropped between
    // samples 24000 and 36000, the note-off still gets 81 70, 240 ticks.
    const Case cases[] = {
        { "sample 24000 at 48 kHz and 120 BPM is tick 480", 120.0, 48000.0, 4, 4,
          { { 24000, { 0x90, 60, 100 } } },
          tempo120 + metre44 + "83 60 90 3C 64 " + endOfTrack },
        { "90 BPM", 90.0, 48000.0, 4, 4,
          { { 32000, { 0x90, 60, 100 } } },
          "00 FF 51 03 0A 2C 2B " + metre44 + "83 60 90 3C 64 " + endOfTrack },
        { "6/8", 120.0, 48000.0, 6, 8,
          { { 24000, { 0x90, 60, 100 } } },
          tempo120 + "00 FF 58 04 06 03 01 60 83 60 90 3C 64 " + endOfTrack },
        { "denominator 5 as 2 to the 3", 120.0, 48000.0, 3, 5,
          { { 24000, { 0x90, 60, 100 } } },
          tempo120 + "00 FF 58 04 03 03 01 60 83 60 90 3C 64 " + endOfTrack },
        { "an event at sample 0 comes before the tempo and metre", 120.0, 48000.0, 4, 4,
          { { 0, { 0x90, 60, 100 } } },
          "00 90 3C 64 " + tempo120 + metre44 + endOfTrack },
        { "a 200-tick delta in two bytes", 120.0, 48000.0, 4, 4,
          { { 10000, { 0x90, 60, 100 } } },
          tempo120 + metre44 + "81 48 90 3C 64 " + endOfTrack },
        { "running status", 120.0, 48000.0, 4, 4,
          { { 24000, { 0x90, 60, 100 } }, { 24000, { 0x90, 64, 100 } }, { 48000, { 0x80, 60, 0 } }, { 48000, { 0xc0, 5 } } },
          tempo120 + metre44 + "83 60 90 3C 64 00 40 64 83 60 80 3C 00 00 C0 05 " + endOfTrack },
        { "events of one sample keep their order", 120.0, 48000.0, 4, 4,
          { { 24000, { 0x90, 64, 100 } }, { 24000, { 0x91, 60, 90 } }, { 24000, { 0xb0, 64, 127 } } },
          tempo120 + metre44 + "83 60 90 40 64 00 91 3C 5A 00 B0 40 7F " + endOfTrack },
        { "system real-time bytes left out, the notes after them intact", 120.0, 48000.0, 4, 4,
          { { 100, { 0xf8 } }, { 12000, { 0xff } }, { 24000, { 0x90, 60, 100 } }, { 24000, { 0xfe } },
            { 30000, { 0xfa } }, { 36000, { 0x80, 60, 0 } }, { 36000, { 0xfc } } },
          tempo120 + metre44 + "83 60 90 3C 64 81 70 80 3C 00 " + endOfTrack },
        { "no status byte first, or more than three bytes: left out", 120.0, 48000.0, 4, 4,
          { { 100, { 0x3c, 0x64 } }, { 200, { 0xf0, 0x7e, 0x01, 0xf7 } }, { 24000, { 0x90, 60, 100 } } },
          tempo120 + metre44 + "83 60 90 3C 64 " + endOfTrack },
        { "tempo, rate and metre not above 0 take 120 BPM, 48 kHz and 4/4", 0.0, -1.0, 0, -3,
          { { 24000, { 0x90, 60, 100 } } },
          tempo120 + metre44 + "83 60 90 3C 64 " + endOfTrack },
        { "a rate of 96 kHz", 120.0, 96000.0, 4, 4,
          { { 24000, { 0x90, 60, 100 } } },
          tempo120 + metre44 + "81 70 90 3C 64 " + endOfTrack },
    };

    for (const auto& c : cases)
    {
        // Each case starts without the folder, so the recorder has to make it, and no file of the
        // case before can affect the name.
        folder.deleteRecursively();
        const auto result = record (c.events, c.tempo, c.rate, c.numerator, c.denominator);
        ASSERT_TRUE (result.saved.existsAsFile()) << c.name;
        EXPECT_EQ (result.notWritten, juce::File()) << c.name;
        EXPECT_EQ (headerBytes (result.saved), "4D546864000000060001000101E0") << c.name << ": type 1, one track, 480 ticks";
        EXPECT_EQ (trackBytes (result.saved), c.track) << c.name;
        EXPECT_EQ (readWithMido (result.saved)[0], "1 480") << c.name;
    }
}

// The second number of each expected line is the absolute tick. The bend's data bytes 00 50 make
// 80 * 128 = 10240, which mido gives relative to the centre 8192, hence 2048. The two real-time
// bytes must not appear.
TEST_F (MidiTakeTest, MidoReadsThePerformanceBack)
{
    const auto result = record ({ { 0, { 0xb0, 64, 127 } },
                                  { 12000, { 0x90, 60, 100 } },
                                  { 12000, { 0xff } },
                                  { 12001, { 0x90, 64, 90 } },
                                  { 24000, { 0xe1, 0x00, 0x50 } },
                                  { 30000, { 0xf8 } },
                                  { 36000, { 0x80, 60, 0 } },
                                  { 36000, { 0x80, 64, 0 } },
                                  { 48000, { 0xb0, 64, 0 } } },
                                90.0, 48000.0, 3, 4);
    ASSERT_TRUE (result.saved.existsAsFile());

    // 32000 samples a beat: 12000 is tick 180, 12001 still 180, 24000 is 360
    const juce::StringArray expected {
        "1 480",
        "0 0 control_change channel=0 control=64 value=127 time=0",
        "0 0 MetaMessage('set_tempo', tempo=666667, time=0)",
        "0 0 MetaMessage('time_signature', numerator=3, denominator=4, clocks_per_click=1, notated_32nd_notes_per_beat=96, time=0)",
        "0 180 note_on channel=0 note=60 velocity=100 time=0",
        "0 180 note_on channel=0 note=64 velocity=90 time=0",
        "0 360 pitchwheel channel=1 pitch=2048 time=0",
        "0 540 note_off channel=0 note=60 velocity=0 time=0",
        "0 540 note_off channel=0 note=64 velocity=0 time=0",
        "0 720 control_change channel=0 control=64 value=0 time=0",
        "0 720 MetaMessage('end_of_track', time=0)",
    };
    EXPECT_EQ (readWithMido (result.saved), expected);
}

//==============================================================================
TEST_F (MidiTakeTest, ASecondTakeInTheSameSecondIsNumberedAndBothStay)
{
    waitForAFreshSecond();
    const auto first = record ({ { 0, { 0x90, 60, 100 } } });
    const auto second = record ({ { 0, { 0x90, 62, 100 } } });
    const auto third = record ({ { 0, { 0x90, 64, 100 } } });

    ASSERT_TRUE (first.saved.existsAsFile());
    EXPECT_TRUE (std::regex_match (first.saved.getFileName().toStdString(),
                                   std::regex (R"(Sonolume Performance \d{4}-\d\d-\d\d \d\d\.\d\d\.\d\d\.mid)")))
        << first.saved.getFileName();
    const auto base = first.saved.getFileNameWithoutExtension();
    EXPECT_EQ (second.saved.getFileName(), base + " (2).mid");
    EXPECT_EQ (third.saved.getFileName(), base + " (3).mid");

    // Each file must still hold its own note, which shows that no later take overwrote an earlier
    // one.
    const std::pair<juce::File, int> takes[] { { first.saved, 60 }, { second.saved, 62 }, { third.saved, 64 } };
    for (const auto& [file, note] : takes)
        EXPECT_TRUE (readWithMido (file).contains ("0 0 note_on channel=0 note=" + juce::String (note) + " velocity=100 time=0"))
            << file.getFileName();
}

TEST_F (MidiTakeTest, AnUnwritableFolderReportsThePathAndLosesNoEarlierTake)
{
    const auto earlier = record ({ { 0, { 0x90, 60, 100 } } });
    ASSERT_TRUE (earlier.saved.existsAsFile());

    // A plain file stands where the parent folder should be, so creating the folder fails whatever
    // the user's permissions.
    const auto plain = juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile ("plain.txt");
    plain.replaceWithText ("not a folder");
    recorder.setFolder (plain.getChildFile ("Takes"));
    const auto failed = record ({ { 0, { 0x90, 62, 100 } } });

    EXPECT_EQ (failed.saved, juce::File());
    // The failed take reports the path it would have had, in the new folder, and leaves the saved
    // path empty.
    EXPECT_EQ (failed.notWritten.getParentDirectory(), plain.getChildFile ("Takes"));
    EXPECT_TRUE (failed.notWritten.getFileName().startsWith ("Sonolume Performance ")) << failed.notWritten.getFullPathName();
    EXPECT_FALSE (failed.notWritten.exists());
    EXPECT_TRUE (earlier.saved.existsAsFile());
    EXPECT_EQ (fileNamesIn (folder), juce::StringArray (earlier.saved.getFileName()));
}

TEST_F (MidiTakeTest, NothingToSaveWritesNothingAndReportsNothing)
{
    struct Case
    {
        const char* name;
        bool start;
        std::vector<Pushed> events;
    };
    const Case cases[] = {
        { "no take ran", false, { { 0, { 0x90, 60, 100 } } } },
        { "a take without events", true, {} },
        { "a take of only left-out bytes", true, { { 0, { 0xf8 } }, { 10, { 0xff } }, { 20, { 0xf0, 1, 2, 0xf7 } } } },
    };

    // The cases share one recorder and run in order: an event kept from the push without a start
    // could surface in the next case, which expects an empty take.
    for (const auto& c : cases)
    {
        if (c.start)
            recorder.start (120.0, 48000.0, 4, 4);
        for (const auto& event : c.events)
            recorder.push (event.sample, event.bytes.data(), (int) event.bytes.size());
        const auto result = recorder.stopAndSave();
        EXPECT_EQ (result.saved, juce::File()) << c.name;
        EXPECT_EQ (result.notWritten, juce::File()) << c.name;
        EXPECT_FALSE (recorder.isRecording()) << c.name;
        EXPECT_FALSE (folder.exists()) << c.name;
    }
}

TEST_F (MidiTakeTest, TheFifoHolds16383EventsAndDropsTheNext)
{
    // Recording without the timer, as between two of its drains.
    recorder.recording = true;
    // Pushes fifoSize events with nothing draining them. The remainder by 128 keeps the note a
    // valid data byte, below 0x80.
    for (int i = 0; i < MidiPerformanceRecorder::fifoSize; ++i)
    {
        const juce::uint8 note[] { 0x90, (juce::uint8) (i % 128), 100 };
        recorder.push (i * 10, note, 3);
    }
    EXPECT_EQ (recorder.fifo.getNumReady(), 16383);

    const auto result = recorder.stopAndSave();
    const auto lines = readWithMido (result.saved);
    EXPECT_EQ (lines.size(), 1 + 16383 + 3) << "header, notes, tempo, metre, end";
    // The line before the last, since end of track closes the list. The last event kept has i =
    // 16382: note 16382 % 128 = 126, and at 50 samples a tick 163820 / 50 = 3276.4, tick 3276.
    EXPECT_EQ (lines[lines.size() - 2], "0 3276 note_on channel=0 note=126 velocity=100 time=0") << "the last queued, sample 163820";
}

TEST_F (MidiTakeTest, StartingAgainWhileRecordingChangesNothing)
{
    recorder.start (120.0, 48000.0, 4, 4);
    const juce::uint8 note[] { 0x90, 60, 100 };
    recorder.push (24000, note, 3);
    // Every value differs from the first start, so any that took effect would show: at 60 BPM and
    // 96 kHz the note would fall on tick 120, not 480. A restart that emptied the queue would lose
    // the note.
    recorder.start (60.0, 96000.0, 3, 4);
    const auto result = recorder.stopAndSave();
    EXPECT_EQ (trackBytes (result.saved), tempo120 + metre44 + "83 60 90 3C 64 " + endOfTrack);
}

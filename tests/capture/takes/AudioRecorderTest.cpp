/*
 * Tests the take and clip recorder from the routed channels to the finished files, and its
 * StemWriter alone. The fixture's play() feeds generated sines to the history ring and, while a
 * take runs, to the recorder; a take is then closed by stopTake, a clip is cut from the ring by
 * grabClip. Closing goes on after these calls return, so tests call waitUntilClosed before they
 * look at the saved result. The files are then read back with sox tools or a WAV reader and
 * compared with the known signal. Later tests put faults under the recorder: size limits, a
 * read-only folder, failing or held syncs, a held writer.
 */
#include "capture/takes/AudioRecorder.h"
#include "capture/takes/StemWriter.h"
#include "engine/support/Log.h"
#include "tests/FileFaults.h"
#include "tests/LogWatch.h"
#include "tests/TestSupport.h"
#include "tests/capture/takes/HeldStemFile.h"
#include "tests/capture/takes/TakeFileReaders.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cmath>
#include <regex>
#include <thread>

using namespace takereaders;

// WAV takes and clips of the recorder alone: the test plays the audio thread, feeding the clip
// history and writeBlock with the routed tracks' channels in routed order, as the processor does;
// track t carries a sine of 250 (t + 1) Hz with amplitude 0.5.
namespace
{
constexpr double testRate = 8000.0;
constexpr int blockFrames = 256;
// 32 whole blocks, 1.024 s at the test's rate.
constexpr int takeFrames = 8192;
// What a take's or clip's closing may take on a loaded machine.
constexpr int closingMs = 60000;

class AudioRecorderTest : public ::testing::Test
{
protected:
    AudioRecorderTest()
    {
        // Eight channels are four stereo tracks. Asked for 60 s, 480000 frames, the ring holds
        // 524288; the clip test that asks beyond the ring counts on that number.
        ring.resize (testRate, 60.0, 8);
        recorder.setFolder (folder);
    }

    /** Blocks of the routed tracks into the ring and, while a take runs, the recorder. */
    void play (juce::int64 frames)
    {
        std::array<std::vector<float>, 8> channels;
        std::array<const float*, 8> pointers {};
        // At most four tracks are played, eight channels, even if five are routed. The lower bound
        // of 1 needs at least one entry in routed, which recordTake sees to.
        const auto tracks = juce::jlimit (1, 4, (int) routed.size());

        for (const auto end = played + frames; played < end;)
        {
            // The last block may be short: 3000 frames are eleven blocks of 256 and one of 184.
            const auto n = (int) juce::jmin ((juce::int64) blockFrames, end - played);
            for (int k = 0; k < 2 * tracks; ++k)
            {
                auto& samples = channels[(size_t) k];
                samples.resize ((size_t) n);
                // Channels 2t and 2t + 1 both carry the track at place t of routed, so the tone
                // tells which track a stem came from, whatever its place among the stems.
                const auto hz = 250.0 * (routed[(size_t) (k / 2)] + 1);
                for (int i = 0; i < n; ++i)
                    samples[(size_t) i] = 0.5f * (float) std::sin (juce::MathConstants<double>::twoPi * hz * (double) (played + i) / testRate);
                pointers[(size_t) k] = samples.data();
            }
            ring.write (pointers.data(), 2 * tracks, n);
            if (recorder.takeRunning)
                recorder.writeBlock (pointers.data(), 2 * tracks, n);
            played += n;
        }
    }

    /** A take of the tracks with 8192 frames of audio. */
    juce::Array<juce::File> recordTake (std::vector<int> tracks)
    {
        // With no tracks given, play() still needs one to make a tone of, while startTake below
        // gets the empty list.
        routed = tracks.empty() ? std::vector<int> { 0 } : tracks;
        if (! recorder.startTake (testRate, tracks.data(), (int) tracks.size()))
            return {};
        play (takeFrames);
        recorder.stopTake();
        // The stop returns before the files are closed; the last saved files are this take's only
        // after this wait.
        EXPECT_TRUE (recorder.waitUntilClosed (closingMs));
        return recorder.getLastSavedFiles();
    }

    /** A clip of that many newest frames, or a take of that many, of tracks 1 and 2, closed: the
        files the clip wrote (none for a take). */
    juce::Array<juce::File> recordTwoStems (bool clip, int frames)
    {
        // Empties the history so that a clip cannot reach back into an earlier case. The count of
        // played frames goes on, and with it the sine's phase.
        ring.reset();
        routed = { 0, 1 };
        juce::Array<juce::File> written;
        if (clip)
        {
            play (frames);
            written = recorder.grabClip (frames / testRate, routed.data(), 2);
        }
        else if (recorder.startTake (testRate, routed.data(), 2))
        {
            play (frames);
            recorder.stopTake();
        }
        EXPECT_TRUE (recorder.waitUntilClosed (closingMs));
        return written;
    }

    // Returns within the first 300 ms of a second, which leaves about 700 ms for two takes to
    // start under the same time stamp. Called at .450 it sleeps into the next second, at .120 it
    // returns at once.
    static void waitForAFreshSecond()
    {
        while (juce::Time::getCurrentTime().getMilliseconds() > 300)
            std::this_thread::sleep_for (std::chrono::milliseconds (5));
    }

    // Several tests delete this folder whole before each case, so nothing else may be kept in it.
    juce::File folder = juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile ("Takes");
    // Declared before the recorder that is built on it, so it is there first and goes last.
    HistoryRing ring;
    AudioRecorder recorder { ring };
    std::vector<int> routed { 0, 1, 2, 3 };
    // Frames played since the fixture was made, never set back: the sine at frame n of this count
    // is what the n-th frame played holds, across blocks, takes and resets of the ring.
    juce::int64 played = 0;
};

juce::StringArray namesOf (const juce::Array<juce::File>& files)
{
    juce::StringArray names;
    for (const auto& file : files)
        names.add (file.getFileName());
    return names;
}

bool matches (const juce::String& name, const std::string& pattern)
{
    return std::regex_match (name.toStdString(), std::regex (pattern));
}

// Checks the shape of the time stamp, not its value, so the tests need not know when a take
// started.
const std::string stamp = R"(\d{4}-\d\d-\d\d \d\d-\d\d-\d\d)";
} // namespace

//==============================================================================
TEST_F (AudioRecorderTest, NamesAStemPerRoutedTrackAfterItsTrack)
{
    struct Case
    {
        const char* name;
        std::vector<int> tracks;
        // A suffix is the track's index plus one, not the stem's place: tracks 0, 1 and 3 give
        // _T1, _T2 and _T4. A single stem has no suffix, whichever track it holds.
        std::vector<std::string> suffixes;
    };
    const Case cases[] = {
        { "one routed track, no suffix", { 2 }, { "" } },
        { "tracks 1, 2 and 4", { 0, 1, 3 }, { "_T1", "_T2", "_T4" } },
        { "all four", { 0, 1, 2, 3 }, { "_T1", "_T2", "_T3", "_T4" } },
        { "five routed, four stems", { 0, 1, 2, 3, 3 }, { "_T1", "_T2", "_T3", "_T4" } },
        { "none routed, one stem", {}, { "" } },
    };

    for (const auto& c : cases)
    {
        // Lets the listing below show this take's files alone. The recorder makes the folder again
        // when it needs it.
        folder.deleteRecursively();
        const auto files = recordTake (c.tracks);
        ASSERT_EQ (files.size(), (int) c.suffixes.size()) << c.name;
        EXPECT_EQ (fileNamesIn (folder), namesOf (files)) << c.name << ": the take left only its stems";
        for (size_t i = 0; i < c.suffixes.size(); ++i)
        {
            const auto& file = files[(int) i];
            EXPECT_TRUE (matches (file.getFileName(), "Sonolume Recording " + stamp + c.suffixes[i] + "\\.wav"))
                << c.name << ": " << file.getFileName();
            EXPECT_EQ (file.getParentDirectory(), folder) << c.name;
            EXPECT_EQ (soxi (file).frames, takeFrames) << c.name << ": every block of the take";
        }
    }
}

TEST_F (AudioRecorderTest, ASecondTakeInTheSameSecondIsNumbered)
{
    struct Case
    {
        const char* name;
        std::vector<int> tracks;
        const char* firstEnding;
        // The number follows the track suffix, so the second take's first stem ends in _T1_2 and
        // not in _2_T1.
        const char* secondEnding;
    };
    const Case cases[] = {
        { "one stem", { 0 }, ".wav", "_2.wav" },
        { "two stems", { 0, 1 }, "_T1.wav", "_T1_2.wav" },
    };

    for (const auto& c : cases)
    {
        folder.deleteRecursively();
        waitForAFreshSecond();
        const auto first = recordTake (c.tracks);
        const auto second = recordTake (c.tracks);
        ASSERT_FALSE (first.isEmpty()) << c.name;
        ASSERT_FALSE (second.isEmpty()) << c.name;

        // Cuts the first take's own ending off, 4 characters of ".wav" or 7 of "_T1.wav", to leave
        // the part both takes share. Should the two takes start in different seconds, the names
        // would differ here, hence the wait for a fresh second.
        const auto base = first[0].getFileName().dropLastCharacters (juce::String (c.firstEnding).length());
        EXPECT_EQ (second[0].getFileName(), base + c.secondEnding) << c.name;
        EXPECT_TRUE (first[0].existsAsFile()) << c.name << ": the first take stays";
        EXPECT_EQ (soxi (first[0]).frames, takeFrames) << c.name;
        EXPECT_EQ (soxi (second[0]).frames, takeFrames) << c.name;
    }
}

TEST_F (AudioRecorderTest, WritesStereoAtTheTakesRateInTheChosenBitDepth)
{
    struct Case
    {
        int bits;
        const char* encoding;
    };
    const Case cases[] = {
        { 32, "32-bit Floating Point PCM" },
        { 24, "24-bit Signed Integer PCM" },
        { 16, "16-bit Signed Integer PCM" },
    };

    for (const auto& c : cases)
    {
        // Set before the take starts, as the format of its files is chosen then.
        recorder.recBitDepth = c.bits;
        const auto files = recordTake ({ 0, 1 });
        ASSERT_EQ (files.size(), 2) << c.bits;
        for (int stem = 0; stem < 2; ++stem)
        {
            const auto reading = soxi (files[stem]);
            EXPECT_EQ (reading.channels, 2) << c.bits;
            EXPECT_EQ (reading.sampleRate, testRate) << c.bits;
            EXPECT_EQ (reading.encoding, c.encoding) << c.bits;
            // a sine of amplitude 0.5: -9.03 dB RMS
            EXPECT_NEAR (soxStat (files[stem], "RMS lev dB"), 20.0 * std::log10 (0.5 / std::sqrt (2.0)), 0.1) << c.bits;
        }
    }
}

TEST_F (AudioRecorderTest, AStemHoldsItsOwnTrack)
{
    // tracks 2 and 4 carry 500 and 1000 Hz: the stems' rates of zero crossings tell them apart
    const auto files = recordTake ({ 1, 3 });
    ASSERT_EQ (files.size(), 2);
    const auto crossings = [] (const juce::File& file)
    {
        // The reader takes over the stream released to it and deletes it; true has the stream
        // deleted as well if no reader can be made.
        std::unique_ptr<juce::AudioFormatReader> reader (juce::WavAudioFormat().createReaderFor (file.createInputStream().release(), true));
        juce::AudioBuffer<float> audio (2, (int) reader->lengthInSamples);
        reader->read (&audio, 0, audio.getNumSamples(), 0, true, true);
        // Counts sign changes in both directions, two a cycle: 500 Hz over 8192 frames at 8000 Hz
        // gives 1024, 1000 Hz gives 2048. A sample that falls on zero may take either sign, but
        // between neighbours of opposite sign it still makes one change.
        int count = 0;
        for (int i = 1; i < audio.getNumSamples(); ++i)
            count += (audio.getSample (1, i - 1) < 0.0f) != (audio.getSample (1, i) < 0.0f) ? 1 : 0;
        return count;
    };
    EXPECT_NEAR (crossings (files[0]), 2 * 500 * takeFrames / 8000, 4);
    EXPECT_NEAR (crossings (files[1]), 2 * 1000 * takeFrames / 8000, 4);
}

//==============================================================================
TEST_F (AudioRecorderTest, AClipTakesTheNewestSecondsTheHistoryHolds)
{
    struct Case
    {
        const char* name;
        double playedSeconds, askedSeconds;
        // The frames are the smallest of what was asked, what was played and what the ring holds.
        // 70 s are 560000 frames, more than the ring's 524288, so the clip is 65.536 s long.
        juce::int64 frames;
    };
    const Case cases[] = {
        { "30 s asked after 10 s", 10.0, 30.0, 80000 },
        { "5 s asked after 10 s", 10.0, 5.0, 40000 },
        { "beyond the ring, cut to it", 70.0, 300.0, 524288 },
    };

    for (const auto& c : cases)
    {
        ring.reset();
        play ((juce::int64) (c.playedSeconds * testRate));
        const int tracks[] { 0, 1, 2 };
        const auto files = recorder.grabClip (c.askedSeconds, tracks, 3);
        ASSERT_EQ (files.size(), 3) << c.name;
        // grabClip has returned the names already; the last saved files match them only once the
        // clip is closed.
        ASSERT_TRUE (recorder.waitUntilClosed (closingMs)) << c.name;
        EXPECT_EQ (recorder.getLastSavedFiles(), files) << c.name;
        for (int stem = 0; stem < 3; ++stem)
        {
            // The folder is not cleared between cases, so a clip made in the same second as the
            // one before it may carry a number.
            EXPECT_TRUE (matches (files[stem].getFileName(), "Sonolume Clip " + stamp + "_T" + std::to_string (stem + 1) + "(_\\d)?\\.wav"))
                << c.name << ": " << files[stem].getFileName();
            EXPECT_EQ (soxi (files[stem]).frames, c.frames) << c.name;
            EXPECT_EQ (soxi (files[stem]).sampleRate, testRate) << c.name;
        }
        // the clip ends with the newest frame played
        std::unique_ptr<juce::AudioFormatReader> reader (juce::WavAudioFormat().createReaderFor (files[0].createInputStream().release(), true));
        juce::AudioBuffer<float> last (2, 1);
        reader->read (&last, 0, 1, reader->lengthInSamples - 1, true, true);
        // The ring was reset but the played count was not, so played - 1 is the newest frame's
        // place in the sine in the later cases too.
        EXPECT_NEAR (last.getSample (0, 0), 0.5f * std::sin (juce::MathConstants<double>::twoPi * 250.0 * (double) (played - 1) / testRate), 1.0e-6) << c.name;
    }
}

TEST_F (AudioRecorderTest, AClipOfChannelsTheHistoryLacksIsSilent)
{
    HistoryRing stereo;
    // Two channels are one track; the second track asked for below would need channels 2 and 3.
    stereo.resize (testRate, 1.0, 2);
    AudioRecorder small (stereo);
    small.setFolder (folder);
    std::vector<float> tone (blockFrames, 0.25f);
    const float* channels[] { tone.data(), tone.data() };
    stereo.write (channels, 2, blockFrames);

    const int tracks[] { 0, 1 };
    // A second is asked for and 256 frames, 32 ms, are there: the clip is made from what the
    // history has.
    const auto files = small.grabClip (1.0, tracks, 2);
    ASSERT_EQ (files.size(), 2);
    // Read without waiting for the close: a clip's stems are already written when grabClip
    // returns.
    EXPECT_NEAR (soxStat (files[0], "Max level"), 0.25, 1.0e-6);
    EXPECT_EQ (soxStat (files[1], "Max level"), 0.0);
}

//==============================================================================
TEST_F (AudioRecorderTest, BadInputLeavesNoFileAndEveryControlIdle)
{
    // A plain file stands where the parent folder should be, so no folder can be made beneath it.
    const auto file = juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile ("plain.txt");
    file.replaceWithText ("not a folder");

    struct Case
    {
        const char* name;
        double rate;
        juce::File where;
        int bits;
        // False leaves the history empty, which matters to a clip alone. A take needs no history
        // and would start, so startTake is not tried in that case.
        bool played;
    };
    const Case cases[] = {
        { "no sample rate", 0.0, folder, 32, true },
        { "a negative rate", -48000.0, folder, 32, true },
        { "an unwritable folder", testRate, file.getChildFile ("Takes"), 32, true },
        { "a refused bit depth", testRate, folder, 12, true },
        { "no audio yet", testRate, folder, 32, false },
    };

    // what an earlier take saved stays the last saved
    const auto earlier = recordTake ({ 0 });
    ASSERT_EQ (earlier.size(), 1);
    const auto before = fileNamesIn (folder);

    for (const auto& c : cases)
    {
        ring.reset();
        if (c.played)
            play (4 * blockFrames);
        recorder.setFolder (c.where);
        recorder.recBitDepth = c.bits;
        const int tracks[] { 0, 1, 3 };

        if (c.played)
        {
            EXPECT_FALSE (recorder.startTake (c.rate, tracks, 3)) << c.name;
            EXPECT_FALSE (recorder.takeRunning.load()) << c.name;
            // Blocks after a refused start reach only the ring, since takeRunning is false, and
            // the stop then has nothing to close.
            play (4 * blockFrames);
            recorder.stopTake();
        }
        // A clip is not given a rate, so the two cases with a bad rate have nothing to refuse here
        // and would leave files.
        if (c.rate > 0.0)
        {
            EXPECT_TRUE (recorder.grabClip (5.0, tracks, 3).isEmpty()) << c.name;
        }
        ASSERT_TRUE (recorder.waitUntilClosed (closingMs)) << c.name;

        EXPECT_EQ (fileNamesIn (folder), before) << c.name;
        EXPECT_FALSE (file.getChildFile ("Takes").exists()) << c.name;
        EXPECT_EQ (recorder.getLastSavedFiles(), earlier) << c.name;
    }
}

TEST_F (AudioRecorderTest, ARefusedStartStillEndsTheRunningTake)
{
    const int tracks[] { 0, 1 };
    ASSERT_TRUE (recorder.startTake (testRate, tracks, 2));
    play (8 * blockFrames);
    recorder.recBitDepth = 12;
    // The refusal comes after the running take was ended, so the call returns false and still
    // saves that take. The wait below needs no stopTake for this reason.
    EXPECT_FALSE (recorder.startTake (testRate, tracks, 2));

    ASSERT_TRUE (recorder.waitUntilClosed (closingMs));
    const auto saved = recorder.getLastSavedFiles();
    ASSERT_EQ (saved.size(), 2);
    EXPECT_EQ (soxi (saved[0]).frames, 8 * blockFrames);
    EXPECT_EQ (fileNamesIn (folder), namesOf (saved));
}

TEST_F (AudioRecorderTest, StoppingWithoutATakeKeepsTheLastSavedFiles)
{
    const auto saved = recordTake ({ 0, 1 });
    ASSERT_EQ (saved.size(), 2);
    // Neither stop may put an empty result in place of the saved one.
    recorder.stopTake();
    recorder.stopTake();
    ASSERT_TRUE (recorder.waitUntilClosed (closingMs));
    EXPECT_EQ (recorder.getLastSavedFiles(), saved);
}

TEST_F (AudioRecorderTest, AnEmptyFolderKeepsTheFolder)
{
    const auto chosen = folder.getChildFile ("Chosen");
    recorder.setFolder (chosen);
    // The setter ignores an empty folder and keeps the chosen one. An empty value put straight
    // into the setting, as below, is read as the default folder instead.
    recorder.setFolder (juce::File());
    EXPECT_EQ (recorder.getFolder(), chosen);

    recorder.recSaveDir.set ({});
    EXPECT_EQ (recorder.getFolder(), AudioRecorder::defaultFolder()) << "an empty setting";
    EXPECT_EQ (AudioRecorder::defaultFolder(),
               juce::File::getSpecialLocation (juce::File::userMusicDirectory).getChildFile ("Sonolume Recordings"));
}

//==============================================================================
// A disk that cannot take a stem whole: a file size limit on this process cuts every file at the
// limit, while the stems are written or only at their last flush, as a full disk would.
TEST_F (AudioRecorderTest, AStemCutShortIsLoggedWithItsReasonAndReportedNotWritten)
{
    struct Case
    {
        const char* name;
        bool clip;
        int frames;
        // In bytes for each file. A stereo frame of 32-bit floats is 8 bytes, so 16384 frames make
        // 131072 bytes against a limit of 65536, and 3000 frames make 24000 against 16384.
        rlim_t limit;
    };
    const Case cases[] = {
        // 128 KB of audio passes the 32 KB buffer several times; 24 KB fits in it until the close
        { "a take cut while it writes", false, 16384, 65536 },
        { "a take cut at its last flush", false, 3000, 16384 },
        { "a clip cut while it writes", true, 16384, 65536 },
        { "a clip cut at its last flush", true, 3000, 16384 },
    };

    ensureLogging();
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        folder.deleteRecursively();
        // the limit holds for the log as well, which starts afresh below it
        getLogFile().deleteFile();
        const LogWatch log;

        juce::Array<juce::File> returned;
        {
            // a take's last writes, its header and its sync come on the closer, still under the limit
            const filefaults::FileSizeCap limit (c.limit);
            // recordTwoStems waits for the close before it returns, which keeps the whole closing
            // inside the limit's scope.
            returned = recordTwoStems (c.clip, c.frames);
        }

        const auto result = recorder.getLastResult();
        // A cut clip saves nothing, while a cut take still lists its stems.
        EXPECT_TRUE (result.files.isEmpty() == c.clip);
        ASSERT_NE (result.notWritten, juce::File());
        EXPECT_EQ (result.reason, "File too large");
        EXPECT_EQ (result.clip, c.clip);

        const auto word = c.clip ? "WAV clip: could not write " : "WAV take: could not write ";
        const auto lines = log.newLinesStartingWith (word);
        // Both stems are cut and each has its own line; the result names the first of them.
        ASSERT_EQ (lines.size(), 2) << log.newLines().joinIntoString ("\n");
        EXPECT_EQ (lines[0], word + result.notWritten.getFullPathName() + " (File too large)");

        if (c.clip)
        {
            EXPECT_TRUE (returned.isEmpty());
            EXPECT_TRUE (fileNamesIn (folder).isEmpty()) << "a clip's stem that was cut leaves no file";
            continue;
        }

        // the take keeps what reached the disk, nearly up to the limit, and its header says so
        ASSERT_EQ (result.files.size(), 2);
        EXPECT_EQ (result.notWritten, result.files[0]);
        EXPECT_EQ (recorder.getLastSavedFiles(), result.files);
        for (const auto& file : result.files)
        {
            SCOPED_TRACE (file.getFileName());
            EXPECT_LE (file.getSize(), (juce::int64) c.limit);
            const auto reading = soxi (file);
            EXPECT_EQ (reading.channels, 2);
            EXPECT_EQ (reading.sampleRate, testRate);
            // Leaves 1024 bytes for the header and what did not fit: more than 8064 frames under
            // the limit of 65536, more than 1920 under 16384.
            EXPECT_GT (reading.frames, ((juce::int64) c.limit - 1024) / 8);
            // The header's count against the frames that can really be read: a header still
            // telling the full length would differ.
            EXPECT_EQ (soxFramesRead (file), reading.frames);
            EXPECT_NEAR (soxStat (file, "Max level"), 0.5, 0.01);
        }
    }
}

TEST_F (AudioRecorderTest, AClipWhoseStemsCannotBeMadeIsLoggedAndReportedNotWritten)
{
    ensureLogging();
    // The folder has to exist before it is made read-only, so that making the stems fails and not
    // making the folder.
    folder.createDirectory();
    play (3000);
    const LogWatch log;
    const int tracks[] { 0, 1 };
    juce::Array<juce::File> returned;
    {
        const filefaults::ReadOnlyFolder readOnly (folder);
        returned = recorder.grabClip (3000 / testRate, tracks, 2);
        ASSERT_TRUE (recorder.waitUntilClosed (closingMs));
    }

    const auto result = recorder.getLastResult();
    EXPECT_TRUE (returned.isEmpty());
    // A clip without a single file still leaves a result, which is how the failure is reported.
    EXPECT_TRUE (result.clip);
    ASSERT_NE (result.notWritten, juce::File());
    EXPECT_EQ (result.reason, "Permission denied");
    const auto lines = log.newLinesStartingWith ("WAV clip: could not write ");
    ASSERT_EQ (lines.size(), 2) << log.newLines().joinIntoString ("\n");
    EXPECT_EQ (lines[0], "WAV clip: could not write " + result.notWritten.getFullPathName() + " (Permission denied)");
    EXPECT_TRUE (fileNamesIn (folder).isEmpty());
}

// A disk that takes every write and refuses the stems only as they are synced, as a full network
// disk or a quota may: the stem is told as one that could not be written, by the same log line.
TEST_F (AudioRecorderTest, AStemWhoseSyncFailsIsLoggedAndReportedNotWrittenAsAFailedWrite)
{
    struct Case
    {
        const char* name;
        bool clip;
        // Counts the syncs from 1, in the order the stems close.
        int failingSync;
        int error;
        const char* reason;
    };
    const Case cases[] = {
        { "a take's second stem over a quota", false, 2, EDQUOT, "Disk quota exceeded" },
        { "a clip's first stem on a full disk", true, 1, ENOSPC, "No space left on device" },
        { "a clip's second stem on a failing drive", true, 2, EIO, "Input/output error" },
    };

    ensureLogging();
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        folder.deleteRecursively();
        heldstems::SyncSeam seam;
        seam.fail (c.failingSync, c.error);
        seam.install (recorder);
        const LogWatch log;

        const auto written = recordTwoStems (c.clip, 3000);

        // The first stem's failure does not keep the second from being synced.
        ASSERT_EQ (seam.synced().size(), 2) << "each stem is synced as it closes";
        const auto result = recorder.getLastResult();
        ASSERT_NE (result.notWritten, juce::File());
        EXPECT_EQ (result.notWritten.getFileName(), seam.synced()[c.failingSync - 1]);
        EXPECT_EQ (result.reason, c.reason);
        EXPECT_EQ (result.clip, c.clip);
        const juce::String word (c.clip ? "WAV clip: could not write " : "WAV take: could not write ");
        EXPECT_EQ (log.newLinesStartingWith (word), juce::StringArray (word + result.notWritten.getFullPathName() + " (" + c.reason + ")"));

        if (c.clip)
        {
            // both read whole once written; the one the disk refused is gone
            ASSERT_EQ (written.size(), 2);
            EXPECT_FALSE (result.notWritten.exists());
            ASSERT_EQ (result.files.size(), 1);
            // The stem that was not refused: a failing sync of 1 leaves written[1], one of 2
            // leaves written[0].
            EXPECT_EQ (result.files[0], written[2 - c.failingSync]);
            EXPECT_EQ (fileNamesIn (folder), namesOf (result.files));
            continue;
        }

        // a take keeps what it wrote of every stem
        ASSERT_EQ (result.files.size(), 2);
        EXPECT_EQ (result.notWritten, result.files[1]);
        for (const auto& file : result.files)
            EXPECT_EQ (soxFramesRead (file), 3000) << file.getFileName();
    }
}

// A sync that takes its time, as on a slow disk, held by the test: the stop and the grab return
// while it holds, and what they saved is handed out only once it answered. A stop that waited
// for it would be let go after 30 s, too late.
TEST_F (AudioRecorderTest, ATakeOrClipIsHandedOutOnlyOnceItsSyncAnswered)
{
    routed = { 0 };
    const int tracks[] { 0 };
    for (const bool clip : { false, true })
    {
        SCOPED_TRACE (clip ? "a clip" : "a take");
        heldstems::SyncSeam seam;
        seam.install (recorder);
        // Set before anything is recorded, so the recording's first sync is the one held.
        seam.holdNext();
        const auto numberBefore = recorder.getLastResult().number;

        juce::Array<juce::File> written;
        if (clip)
        {
            play (3000);
            written = recorder.grabClip (3000 / testRate, tracks, 1);
        }
        else
        {
            ASSERT_TRUE (recorder.startTake (testRate, tracks, 1));
            play (3000);
            recorder.stopTake();
        }
        // Read straight after the call and before awaitHolding: a call that had waited for the
        // sync would come back with the hold already let go.
        const auto returnedWhileHeld = ! seam.wasReleased();
        ASSERT_TRUE (seam.awaitHolding());

        EXPECT_TRUE (returnedWhileHeld) << "the call waited for the sync";
        // The sync belongs on another thread, or the thread that stops a take would stand still
        // for as long as the disk does.
        EXPECT_FALSE (seam.syncedOn (std::this_thread::get_id())) << "synced on the calling thread";
        AudioRecorder::SaveResult handedOut;
        EXPECT_FALSE (recorder.takeNextResult (handedOut)) << "handed out before the sync answered";
        EXPECT_EQ (recorder.getLastResult().number, numberBefore);
        if (clip)
        {
            ASSERT_EQ (written.size(), 1);
            EXPECT_EQ (soxFramesRead (written[0]), 3000) << "other programs read it whole at once";
        }

        seam.release();
        ASSERT_TRUE (recorder.waitUntilClosed (closingMs));
        // Results are handed out once: this call takes the one that was refused above, and the
        // call at the end of the loop finds none left.
        ASSERT_TRUE (recorder.takeNextResult (handedOut));
        EXPECT_EQ (handedOut.number, recorder.getLastNumber());
        EXPECT_EQ (handedOut.clip, clip);
        EXPECT_EQ (handedOut.notWritten, juce::File());
        ASSERT_EQ (handedOut.files.size(), 1);
        EXPECT_EQ (soxFramesRead (handedOut.files[0]), 3000);
        EXPECT_EQ (recorder.getLastSavedFiles(), handedOut.files);
        EXPECT_FALSE (recorder.takeNextResult (handedOut)) << "each result once";
    }
}

// The writer thread is held inside the second stem's write of the first block, after the first
// stem wrote it: that stem's queue has a block more room than the held one's. Blocks arrive until
// neither has room.
TEST_F (AudioRecorderTest, ABlockThatDoesNotFitEveryStemIsDroppedFromAllAndCounted)
{
    constexpr int blocksWhileHeld = 300;
    constexpr int queuedBlocks = StemWriter::fifoFrames / blockFrames;   // 256 with the held one
    // The held block still takes up its place in the second stem's queue, so 255 of the 300 blocks
    // fit and 45 are dropped. The first stem has room for one more, but a block goes to both or to
    // neither.
    constexpr int droppedBlocks = blocksWhileHeld - (queuedBlocks - 1);
    // 45 blocks of 256 frames at 8000 Hz
    static_assert (droppedBlocks * blockFrames * 1000 / (int) testRate == 1440);
    ensureLogging();
    const LogWatch log;
    heldstems::WriterHold hold (2);
    hold.install (recorder);

    routed = { 0, 2 };
    ASSERT_TRUE (recorder.startTake (testRate, routed.data(), 2));
    // One block alone brings the writer into the hold. Waiting for it before the rest arrive fixes
    // how many blocks each queue holds, and so the number dropped.
    play (blockFrames);
    ASSERT_TRUE (hold.awaitHolding());
    play (blocksWhileHeld * blockFrames);
    // Let go before the stop, so that the writer can empty both queues into the files.
    hold.release();
    recorder.stopTake();
    ASSERT_TRUE (recorder.waitUntilClosed (closingMs));

    const auto result = recorder.getLastResult();
    ASSERT_EQ (result.files.size(), 2);
    EXPECT_EQ (result.notWritten, juce::File());
    EXPECT_EQ (result.droppedMs, 1440);
    EXPECT_EQ (log.newLinesStartingWith ("WAV take: "), juce::StringArray ("WAV take: dropped 1440 ms of audio (the disk was too slow)"));

    // both stems hold the same blocks: the first 256, each at its place in its own track's sine
    const auto lastFrame = (juce::int64) queuedBlocks * blockFrames - 1;
    for (int stem = 0; stem < 2; ++stem)
    {
        const auto& file = result.files[stem];
        SCOPED_TRACE (file.getFileName());
        EXPECT_EQ (soxi (file).frames, lastFrame + 1);
        EXPECT_EQ (soxFramesRead (file), lastFrame + 1);

        std::unique_ptr<juce::AudioFormatReader> reader (juce::WavAudioFormat().createReaderFor (file.createInputStream().release(), true));
        ASSERT_NE (reader, nullptr);
        juce::AudioBuffer<float> last (2, 1);
        reader->read (&last, 0, 1, lastFrame, true, true);
        // The expected value depends on the track: at frame 65535 it is about -0.098 for 250 Hz
        // and -0.278 for 750 Hz, so swapped stems would fail.
        const auto hz = 250.0 * (routed[(size_t) stem] + 1);
        EXPECT_NEAR (last.getSample (0, 0), 0.5f * std::sin (juce::MathConstants<double>::twoPi * hz * (double) lastFrame / testRate), 1.0e-6);
    }
}

// The audio stops under a running take when its device's server goes away: the take holds less
// than it ran, and says so as it closes. Audio that kept pace (or ran ahead, as here) says nothing.
TEST_F (AudioRecorderTest, ATakeWhoseSoundStoppedWhileItRanSaysHowMuchItHolds)
{
    ensureLogging();
    routed = { 0 };
    // This take is fed 1.024 s of audio in far less time than that, the case of audio running
    // ahead, and must not be told as stopped.
    ASSERT_TRUE (recordTake ({ 0 }).size() == 1);
    EXPECT_FALSE (recorder.getLastResult().soundStopped());

    const LogWatch log;
    ASSERT_TRUE (recorder.startTake (testRate, routed.data(), 1));
    play (takeFrames);
    // The take goes on for 2.5 s without a block, so it ran at least that long but holds 8192 /
    // 8000 = 1.024 s, logged as 1.0.
    std::this_thread::sleep_for (std::chrono::milliseconds (2500));
    recorder.stopTake();
    ASSERT_TRUE (recorder.waitUntilClosed (closingMs));

    const auto result = recorder.getLastResult();
    EXPECT_TRUE (result.soundStopped());
    EXPECT_DOUBLE_EQ (result.heldSeconds, takeFrames / testRate);
    EXPECT_GE (result.ranSeconds, 2.5);
    const auto lines = log.newLinesStartingWith ("WAV take: ");
    ASSERT_EQ (lines.size(), 1) << lines.joinIntoString ("\n");
    EXPECT_TRUE (std::regex_match (lines[0].toStdString(), std::regex (R"(WAV take: holds 1\.0 s of the [0-9]+\.[0-9] s it ran -- the sound stopped meanwhile)")))
        << lines[0];
    EXPECT_EQ (soxi (result.files[0]).frames, takeFrames) << "the file holds what the take was given";
}

TEST (StemWriter, QueuesWholeBlocksUntilFullThenDropsThem)
{
    // No writer thread drains here: 65536 frames are 256 blocks of 256; then not one frame more fits.
    const auto file = juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile ("stem.wav");
    auto stemFile = std::make_unique<StemFile> (file, testRate, 32);
    ASSERT_TRUE (stemFile->isOpen());

    // Both values are exact in binary, so the levels can be compared for equality. The maximum
    // comes from the left channel and the minimum from the right, which shows that both were
    // written.
    std::vector<float> left (blockFrames, 0.5f), right (blockFrames, -0.25f);
    {
        // Takes over the file. The inner scope ends the writer, and with it the file, before the
        // file is read below.
        StemWriter stem (std::move (stemFile));
        for (int block = 0; block < StemWriter::fifoFrames / blockFrames; ++block)
            ASSERT_TRUE (stem.push (left.data(), right.data(), blockFrames)) << block;
        EXPECT_FALSE (stem.push (left.data(), right.data(), blockFrames));
        // The queue is full to the last frame, so a single one is refused too.
        EXPECT_FALSE (stem.push (left.data(), right.data(), 1));

        stem.drain();
        EXPECT_TRUE (stem.push (left.data(), right.data(), blockFrames)) << "room again after a drain";
    } // the last block is written as the stem closes

    // 65536 queued frames and the 256 pushed after the drain make 65792; the refused pushes left
    // nothing behind.
    EXPECT_EQ (soxi (file).frames, StemWriter::fifoFrames + blockFrames);
    EXPECT_EQ (soxStat (file, "Min level"), -0.25);
    EXPECT_EQ (soxStat (file, "Max level"), 0.5);
}

/*
 * Checks video takes from the settings handed to the recorder to the end of the take. A start
 * works out the size, the bit rates, the codec and the file, then gives the recorder callbacks for
 * pulling audio and for reporting an error or the end. The fake recorder stores these, so a test
 * can call them itself, and by default its stop reports a written file at once. Audio tests write
 * numbered frames straight into the video ring and read them back through the pull callback. The
 * call record lasts for the whole test, so the newest take is the last entry.
 */
#include "tests/processor/TakesTestSupport.h"

namespace
{
using VideoTakes = ProcessorWithFakes;

/** Routes source 0 to the given tracks (bit n = track n + 1) and every other source nowhere. */
void routeTracks (AudioPluginAudioProcessor& processor, int mask)
{
    // The other sources start with tracks of their own, which would add to the routing if they
    // were not cleared. A mask of 0 still leaves one track routed.
    for (int source = 1; source < AudioBridge::numSlots; ++source)
        processor.audioBridge.setTrackMask (source, 0);
    processor.audioBridge.setTrackMask (0, mask);
    processor.applyRecordTracks();
}

/** Writes frames in which channel c of frame i holds c * 1000 + i, counting from first. */
void writeNumberedFrames (HistoryRing& ring, int first, int numFrames)
{
    // Eight channels are written whatever the routing is. Frame 5 of channel 3 holds 3005, so a
    // sample tells both its channel and its place; beyond 999 frames the numbers of neighbouring
    // channels overlap.
    std::vector<std::vector<float>> channels (8, std::vector<float> ((size_t) numFrames));
    std::array<const float*, 8> pointers {};
    for (int c = 0; c < 8; ++c)
    {
        for (int i = 0; i < numFrames; ++i)
            channels[(size_t) c][(size_t) i] = (float) (c * 1000 + first + i);
        pointers[(size_t) c] = channels[(size_t) c].data();
    }
    ring.write (pointers.data(), 8, numFrames);
}
} // namespace

//==============================================================================
TEST_F (VideoTakes, HandsTheRecorderTheVideoSettings)
{
    struct Case { int videoRes, videoFps, topCrop; int height, fps, crop; };
    // Values outside the supported ones fall back: videoRes 3 gives the same height as 0, 24 fps
    // becomes 60 and a crop of -5 becomes 0.
    const Case cases[] = {
        { 0, 60, 31, 0, 60, 31 },
        { 1, 30, 0, 1080, 30, 0 },
        { 2, 24, -5, 720, 60, 0 },
        { 3, 60, 12, 0, 60, 12 },
    };

    for (const auto& c : cases)
    {
        processor->videoRes = c.videoRes;
        processor->videoFps = c.videoFps;
        ASSERT_TRUE (processor->startVideoTake (window(), c.topCrop)) << c.videoRes << " " << c.videoFps;
        processor->stopVideoTake();

        const auto& settings = fakes.video->starts.back();
        const auto row = juce::String (c.videoRes) + " " + juce::String (c.videoFps) + " " + juce::String (c.topCrop);
        EXPECT_EQ (settings.targetHeight, c.height) << row;
        EXPECT_EQ (settings.fps, c.fps) << row;
        EXPECT_EQ (settings.topCrop, c.crop) << row;
        EXPECT_TRUE (settings.withAudio);
        EXPECT_EQ (settings.sampleRate, 48000.0);
        EXPECT_EQ (settings.trackCount, 1);
        EXPECT_FALSE (settings.alpha);
        EXPECT_EQ (settings.file.getFileExtension(), ".mp4");
        EXPECT_EQ (settings.file.getParentDirectory(),
                   juce::File::getSpecialLocation (juce::File::userMoviesDirectory).getChildFile ("Sonolume"));
        EXPECT_EQ (fakes.video->windows.back(), window());
    }
}

TEST_F (VideoTakes, SpreadsTheSizeBudgetOverTheTargetLength)
{
    struct Case { int megabytes, seconds, trackMask; int videoBitRate, audioBitRate; juce::int64 maxBytes; };
    // The limit is 97 % of the size, while the rates share 92 % of it. 100 MB over 60 s gives
    // 92,000,000 * 8 / 60 = 12,266,666 bits per second; less 128,000 for one track that leaves
    // 12,138,666, and less 512,000 for four tracks 11,754,666. 1 MB over 600 s would fall below
    // zero, so the floor of 200,000 applies, and a length of 0 gets the ceiling of 40,000,000. A
    // size of 0 means no budget at all.
    const Case cases[] = {
        { 0, 60, 1, 0, 0, 0 },
        { 100, 60, 1, 12138666, 128000, 97000000 },
        { 1, 600, 1, 200000, 128000, 970000 },
        { 100, 60, 0xf, 11754666, 128000, 97000000 },
        { 100, 0, 1, 40000000, 128000, 97000000 },
        // budgets beyond 2 GB need 64 bits in every step
        { 3000, 600, 1, 36672000, 128000, 2910000000LL },
        { 100000, 36000, 1, 20316444, 128000, 97000000000LL },
    };

    for (const auto& c : cases)
    {
        routeTracks (*processor, c.trackMask);
        processor->videoMaxSizeMB = c.megabytes;
        processor->videoTargetSeconds = c.seconds;
        ASSERT_TRUE (processor->startVideoTake (window(), 0));
        processor->stopVideoTake();

        const auto& settings = fakes.video->starts.back();
        const auto row = juce::String (c.megabytes) + " MB over " + juce::String (c.seconds) + " s";
        EXPECT_EQ (settings.videoBitRate, c.videoBitRate) << row;
        EXPECT_EQ (settings.audioBitRate, c.audioBitRate) << row;
        EXPECT_EQ (settings.maxBytes, c.maxBytes) << row;
    }
}

TEST_F (VideoTakes, AlphaTakesGetNoBudgetAndAQuickTimeFile)
{
    fakes.encodeAlphaCodecs ({ 2, 3 });
    processor->videoAlpha = true;
    // A size is set on purpose: without one the zeros below would prove nothing about alpha.
    processor->videoMaxSizeMB = 100;
    ASSERT_TRUE (processor->startVideoTake (window(), 0));

    const auto& settings = fakes.video->starts.back();
    EXPECT_TRUE (settings.alpha);
    EXPECT_EQ (settings.alphaCodec, 2) << "the preferred codec 1 is not offered, so the first one is taken";
    EXPECT_EQ (settings.maxBytes, 0);
    EXPECT_EQ (settings.videoBitRate, 0);
    EXPECT_EQ (settings.audioBitRate, 0);
    EXPECT_EQ (settings.file.getFileExtension(), ".mov");
}

TEST_F (VideoTakes, ChoosesAnAlphaCodecTheEncoderCanWrite)
{
    struct Case { std::vector<int> encodes; bool videoAlpha; int preferred; bool active; int codec; };
    // The preferred codec wins if it can be written, otherwise the first one on offer is taken.
    // With nothing on offer the preference is returned unchanged but alpha is inactive. The last
    // row shows that the codec is chosen even while alpha is switched off.
    const Case cases[] = {
        { {}, true, 3, false, 3 },
        { { 2, 3 }, true, 3, true, 3 },
        { { 3 }, true, 2, true, 3 },
        { { 2, 3 }, false, 1, false, 2 },
    };

    for (const auto& c : cases)
    {
        fakes.encodeAlphaCodecs (c.encodes);
        processor->videoAlpha = c.videoAlpha;
        processor->videoAlphaCodec = c.preferred;
        const auto row = juce::String (c.encodes.size()) + " codecs, preferred " + juce::String (c.preferred);
        EXPECT_EQ (processor->isAlphaVideoActive(), c.active) << row;
        EXPECT_EQ (processor->getAlphaCodec(), c.codec) << row;
    }
}

TEST_F (VideoTakes, NumbersASecondTakeStartedInTheSameSecond)
{
    // The file name holds the time to the second, so a pair of takes may straddle a tick. Such a
    // pair is thrown away and tried again, up to three times.
    for (int attempt = 0; attempt < 3; ++attempt)
    {
        const auto folder = juce::File::createTempFile ("takes");
        processor->videoSaveDir.set (folder.getFullPathName());
        ASSERT_TRUE (processor->startVideoTake (window(), 0));
        processor->stopVideoTake();
        ASSERT_TRUE (processor->startVideoTake (window(), 0));
        processor->stopVideoTake();

        const auto first = fakes.video->starts[fakes.video->starts.size() - 2].file;
        const auto second = fakes.video->starts.back().file;
        // In the same second the second name is the first one plus a suffix, so it begins with the
        // first name without its extension.
        const auto sameSecond = second.getFileName().startsWith (first.getFileNameWithoutExtension());
        // Removed before the checks, so that neither a retry nor a return leaves the folder
        // behind; the names are already held in the two File objects.
        folder.deleteRecursively();
        if (! sameSecond)
            continue; // the clock passed a second between the takes

        EXPECT_TRUE (first.getFileName().startsWith ("Sonolume_")) << first.getFileName();
        EXPECT_EQ (first.getFileNameWithoutExtension().length(), juce::String ("Sonolume_20250307_210459").length());
        EXPECT_EQ (second.getFileName(), first.getFileNameWithoutExtension() + " (2).mp4");
        return;
    }
    FAIL() << "no two takes started within one second";
}

TEST_F (VideoTakes, WritesIntoTheChosenVideoFolder)
{
    const auto folder = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("takes-folder");
    processor->videoSaveDir.set (folder.getFullPathName());
    EXPECT_EQ (processor->getVideoFolder(), folder);
    ASSERT_TRUE (processor->startVideoTake (window(), 0));
    EXPECT_EQ (fakes.video->starts.back().file.getParentDirectory(), folder);
    EXPECT_TRUE (folder.isDirectory());
    folder.deleteRecursively();
}

TEST_F (VideoTakes, RefusesWithoutTheStandaloneProgramAWindowOrARecorder)
{
    struct Case { const char* name; bool plugIn; bool withWindow; bool recorderAvailable; bool refuses; const char* logLine; };
    // A null logLine means that the refusal must log nothing starting with "Video". Only the
    // missing recorder is worth a line there.
    const Case cases[] = {
        { "plug-in", true, true, true, false, nullptr },
        { "no window", false, false, true, false, nullptr },
        { "no recorder in this build", false, true, false, false, "Video: video takes are not available in this build." },
        { "recorder refuses", false, true, true, true, nullptr },
    };

    for (const auto& c : cases)
    {
        remake (c.plugIn ? juce::AudioProcessor::wrapperType_VST3 : juce::AudioProcessor::wrapperType_Standalone);
        // The factories change after the processor is made, so availability has to be looked up
        // when the take starts.
        fakes.setAvailable (c.recorderAvailable, true, true);
        fakes.video->refuseStart = c.refuses;
        const auto startsBefore = fakes.video->starts.size();
        const LogWatch log;

        EXPECT_FALSE (processor->startVideoTake (c.withWindow ? window() : nullptr, 0)) << c.name;
        EXPECT_FALSE (processor->videoRingActive.load()) << c.name;
        EXPECT_FALSE (processor->isAnyTakeRunning()) << c.name;
        // The record is shared by the cases, hence the difference. Only the last case gets as far
        // as the recorder; the others are turned away before it is asked.
        EXPECT_EQ (fakes.video->starts.size() - startsBefore, c.refuses ? 1u : 0u) << c.name;
        const auto videoLines = log.newLinesStartingWith ("Video");
        EXPECT_EQ (videoLines.joinIntoString ("\n"), c.logLine != nullptr ? juce::String (c.logLine) : juce::String()) << c.name;
    }
}

TEST_F (VideoTakes, ASecondStartWhileATakeRunsStartsNothing)
{
    ASSERT_TRUE (processor->startVideoTake (window(), 0));
    // True means that a take is running, not that this call started one.
    EXPECT_TRUE (processor->startVideoTake (window(), 0));
    EXPECT_EQ (fakes.video->starts.size(), 1u);
    EXPECT_TRUE (processor->isAnyTakeRunning());

    processor->stopVideoTake();
    EXPECT_EQ (fakes.video->stops, 1);
    EXPECT_FALSE (processor->isAnyTakeRunning());
}

TEST_F (VideoTakes, ReportsAFailedTakeOnceWithItsText)
{
    ASSERT_TRUE (processor->startVideoTake (window(), 0));
    const LogWatch log;
    // Called directly, as the recorder would do when it fails; this alone ends the take, without a
    // stop.
    fakes.video->onError ("the window was closed");

    EXPECT_FALSE (processor->isAnyTakeRunning());
    EXPECT_TRUE (log.newLines().contains ("Video capture failed: the window was closed"));
    juce::String message;
    EXPECT_TRUE (processor->takeVideoError (message));
    EXPECT_EQ (message, "the window was closed");
    EXPECT_FALSE (processor->takeVideoError (message)) << "handed out once";

    ASSERT_TRUE (processor->startVideoTake (window(), 0)) << "a failed take does not block the next";
}

TEST_F (VideoTakes, KeepsTheFileOfATakeThatWasWritten)
{
    struct Case { bool written, atSizeLimit; bool keepsFile, reportsLimit; };
    // The size limit is reported only together with a written file: a take that hit the limit but
    // wrote nothing keeps the previous file and reports nothing.
    const Case cases[] = {
        { true, false, true, false },
        { true, true, true, true },
        { false, true, false, false },
        { false, false, false, false },
    };

    for (const auto& c : cases)
    {
        // The processor is kept between rows, so in the last two this is the file of the second
        // row, which must survive the failed takes.
        const auto before = processor->getLastVideoFile();
        ASSERT_TRUE (processor->startVideoTake (window(), 0));
        const auto file = fakes.video->starts.back().file;
        fakes.video->onFinished (file, c.written, c.atSizeLimit);

        const auto row = juce::String ((int) c.written) + " " + juce::String ((int) c.atSizeLimit);
        EXPECT_FALSE (processor->isAnyTakeRunning()) << row;
        EXPECT_EQ (processor->getLastVideoFile(), c.keepsFile ? file : before) << row;
        EXPECT_EQ (processor->takeSizeLimitStop(), c.reportsLimit) << row;
        EXPECT_FALSE (processor->takeSizeLimitStop()) << "handed out once";
    }
}

TEST_F (VideoTakes, PullsTheRoutedTracksInterleavedFromTheStartOfTheTake)
{
    struct Case { int trackMask; int channels; };
    // Two channels per track: 0xf gives 8, and 0x5 gives 4 because tracks 1 and 3 lie side by side
    // in the ring. Mask 0 falls back to one track.
    for (const auto& c : { Case { 0xf, 8 }, Case { 0, 2 }, Case { 0x5, 4 } })
    {
        routeTracks (*processor, c.trackMask);
        writeNumberedFrames (processor->videoRing, -50, 50); // before the take: never pulled
        ASSERT_TRUE (processor->startVideoTake (window(), 0));
        EXPECT_EQ (fakes.video->starts.back().trackCount, c.channels / 2);
        writeNumberedFrames (processor->videoRing, 0, 100);

        // Filled with -1, which no expected sample equals, so a place the pull left unwritten
        // shows up.
        std::vector<float> pulled (64 * 8, -1.0f);
        EXPECT_EQ (fakes.video->pullAudio (pulled.data(), 64), 64) << c.trackMask;
        // The frames lie one after another: with 4 channels, channel 3 of frame 5 is at index 5 *
        // 4 + 3 = 23 and holds 3005.
        for (int i = 0; i < 64; ++i)
            for (int ch = 0; ch < c.channels; ++ch)
                ASSERT_EQ (pulled[(size_t) (i * c.channels + ch)], (float) (ch * 1000 + i)) << c.trackMask << " frame " << i << " channel " << ch;
        // 100 frames were written and 64 taken, so 36 are left. The read position moves on with
        // each pull, which makes frame 64 the first one here.
        EXPECT_EQ (fakes.video->pullAudio (pulled.data(), 64), 36) << c.trackMask;
        EXPECT_EQ (pulled[0], 64.0f);
        EXPECT_EQ (fakes.video->pullAudio (pulled.data(), 64), 0) << "nothing new";
        EXPECT_EQ (fakes.video->pullAudio (nullptr, 64), 0);
        EXPECT_EQ (fakes.video->pullAudio (pulled.data(), 0), 0);

        // The take has to end before the next case, as a new routing is not applied while one
        // runs.
        processor->stopVideoTake();
    }
}

TEST_F (VideoTakes, LogsTheAudioLostWhenTheTakeFallsAWholeRingBehind)
{
    ASSERT_TRUE (processor->startVideoTake (window(), 0));
    const auto capacity = processor->videoRing.getCapacity();
    // Writes exactly 1000 frames more than the ring holds, in pieces of 500 with a shorter last
    // one where needed. Frames 0 to 999 are overwritten, so the oldest one left is numbered 1000,
    // and the same count appears in the log line.
    for (int written = 0; written < capacity + 1000; written += 500)
        writeNumberedFrames (processor->videoRing, written, juce::jmin (500, capacity + 1000 - written));

    const LogWatch log;
    std::vector<float> pulled (256 * 2);
    EXPECT_EQ (fakes.video->pullAudio (pulled.data(), 256), 256);
    EXPECT_EQ (pulled[0], 1000.0f) << "the take goes on from the oldest frame still held";
    EXPECT_EQ (log.newLinesStartingWith ("Video: audio ring overran").joinIntoString ("\n"),
               "Video: audio ring overran -- dropped 1000 frames; this take's audio will drift early.");
}

TEST_F (VideoTakes, PrepareStopsARunningTake)
{
    ASSERT_TRUE (processor->startVideoTake (window(), 0));
    // Without this hook the fake would report the end from inside stop. The ring must be inactive
    // as soon as prepareToPlay returns, even though the end has not been reported.
    fakes.video->onStop = [] (VideoRecorderCalls&) {}; // the recorder reports its end later
    processor->prepareToPlay (44100.0, 512);

    EXPECT_EQ (fakes.video->stops, 1);
    EXPECT_FALSE (processor->videoRingActive.load());
    EXPECT_EQ (processor->videoRing.getSampleRate(), 44100.0);
}

TEST_F (VideoTakes, CountsWavVideoAndMidiTakesAsRunning)
{
    EXPECT_FALSE (processor->isAnyTakeRunning());

    // The flags are set by hand and cleared again before the next kind, so that each check depends
    // on one kind of take alone.
    processor->recorder->takeRunning = true;
    EXPECT_TRUE (processor->isAnyTakeRunning());
    processor->stopAudioTake();
    EXPECT_FALSE (processor->recorder->takeRunning.load());

    processor->midiTakeRecorder.recording = true;
    EXPECT_TRUE (processor->isAnyTakeRunning());
    processor->midiTakeRecorder.recording = false;

    ASSERT_TRUE (processor->startVideoTake (window(), 0));
    EXPECT_TRUE (processor->isAnyTakeRunning());
}

TEST_F (VideoTakes, StopsTheRecorderFirstWhenTheProcessorGoes)
{
    ASSERT_TRUE (processor->startVideoTake (window(), 0));
    const LogWatch log;
    // Destroying the processor must stop the recorder once, before the other parts shut down; the
    // order of the log lines shows this.
    processor.reset();

    EXPECT_EQ (fakes.video->stops, 1);
    const auto lines = log.newLinesStartingWith ("shutdown: ");
    // More shutdown lines may follow, so only the first three are fixed.
    ASSERT_GE (lines.size(), 3);
    EXPECT_EQ (lines[0], "shutdown: processor teardown begin");
    EXPECT_EQ (lines[1], "shutdown: stopping video recorder");
    EXPECT_EQ (lines[2], "shutdown: auto-updater begin");
}

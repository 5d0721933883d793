#include "processor/Processor.h"
#include "tests/capture/sources/PrivateServerCapture.h"
#include "tests/capture/takes/TakeFileReaders.h"
#include "tests/processor/MakeProcessor.h"

#include <chrono>

namespace
{
/** The processor of the standalone program, with no back end maker until the test installs one. */
class StandaloneDesktopSource : public ::testing::Test
{
protected:
    void SetUp() override
    {
        BackEndFactory<DesktopAudioCapture>::set (nullptr);
        processor = testsupport::makeProcessor (juce::AudioProcessor::wrapperType_Standalone);
        processor->prepareToPlay (48000.0, 256);
    }

    void TearDown() override
    {
        processor.reset();
        BackEndFactory<DesktopAudioCapture>::set (nullptr);
    }

    std::unique_ptr<AudioPluginAudioProcessor> processor;
};
} // namespace

//==============================================================================
TEST_F (StandaloneDesktopSource, WithoutItsLibraryThereIsNoMakerAndTheProcessorSaysSo)
{
    EXPECT_FALSE (installPulseDesktopCapture ("libpulse-absent.so.0"));
    EXPECT_FALSE (isDesktopAudioCaptureAvailable());

    const LogWatch log;
    processor->externalSources.setDesktopCaptureEnabled (true);
    EXPECT_EQ (log.newLinesStartingWith ("Desktop capture"), juce::StringArray ("Desktop capture: backend could not be created."));
    EXPECT_FALSE (processor->externalSources.desktopCaptureActive.load());

    EXPECT_TRUE (installPulseDesktopCapture());
    EXPECT_TRUE (isDesktopAudioCaptureAvailable());
    EXPECT_NE (createDesktopAudioCapture(), nullptr);
}

TEST_F (StandaloneDesktopSource, NoServerAtAllFailsWithTheDesktopAudioNotice)
{
    const PrivatePulseServer notStarted;
    ASSERT_TRUE (installPulseDesktopCapture());
    const LogWatch log;
    processor->externalSources.setDesktopCaptureEnabled (true);

    int notice = ExternalSources::noPermissionNotice;
    ASSERT_TRUE (waitUntil ([&] { return processor->externalSources.takePermissionNotice (notice); }, 2000));
    EXPECT_EQ (notice, ExternalSources::desktopAudioNotice);

    const juce::String error = "could not open the desktop monitor (Connection refused).";
    EXPECT_EQ (log.newLinesStartingWith ("Desktop capture"),
               juce::StringArray ("Desktop capture: " + error, "Desktop capture failed: " + error));
    processor->externalSources.setDesktopCaptureEnabled (false);
}

namespace
{
/** Audio blocks of 256 frames at 48 kHz, each when its time comes, for that long. */
void playInRealTime (AudioPluginAudioProcessor& processor, double seconds)
{
    constexpr int blockFrames = 256;
    juce::AudioBuffer<float> audio (2, blockFrames);
    juce::MidiBuffer midi;
    const auto start = std::chrono::steady_clock::now();
    const auto blocks = (int) (seconds * 48000.0 / blockFrames);
    for (int block = 0; block < blocks; ++block)
    {
        std::this_thread::sleep_until (start + std::chrono::microseconds ((juce::int64) block * blockFrames * 1000000 / 48000));
        audio.clear();
        midi.clear();
        processor.processBlock (audio, midi);
    }
}

/** sox's rough frequency of the left channel from that second on (over both channels it is off
    by a factor of the square root of two). */
double roughFrequency (const juce::File& file, double fromSeconds)
{
    juce::ChildProcess process;
    if (! process.start (juce::StringArray { "sox", file.getFullPathName(), "-n", "trim", juce::String (fromSeconds), "remix", "1", "stat" },
                         juce::ChildProcess::wantStdErr))
        return 0.0;
    for (const auto& line : juce::StringArray::fromLines (process.readAllProcessOutput()))
        if (line.startsWith ("Rough   frequency:"))
            return line.fromFirstOccurrenceOf (":", false, false).trim().getDoubleValue();
    return 0.0;
}
} // namespace

TEST_F (StandaloneDesktopSource, AWavTakeHoldsTheDesktopAudioInTheStemOfItsTrack)
{
    PrivatePulseServer server;
    ASSERT_EQ (server.start(), juce::String());
    ASSERT_TRUE (installPulseDesktopCapture());
    const auto folder = juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile ("DesktopTakes");
    processor->takes.recorder->setFolder (folder);

    // The program's own audio on track 1, the desktop (bridge source 1) on track 2.
    auto& bridge = processor->routing.audioBridge;
    bridge.setTrackMask (0, 0b01);
    bridge.setTrackMask (1, 0b10);
    bridge.setTrackMask (2, 0);
    processor->applyRecordTracks();
    ASSERT_EQ (processor->routing.getRoutedTrackCount(), 2);

    processor->externalSources.setDesktopCaptureEnabled (true);
    ASSERT_TRUE (processor->externalSources.desktopCaptureActive.load());
    ASSERT_EQ (server.play (server.writeSine (1000.0, -6.0, 5.0)), juce::String());
    playInRealTime (*processor, 0.8);

    ASSERT_TRUE (processor->takes.startAudioTake());
    playInRealTime (*processor, 2.0);
    processor->takes.stopAudioTake();
    processor->externalSources.setDesktopCaptureEnabled (false);
    ASSERT_TRUE (processor->takes.recorder->waitUntilClosed (60000));

    const auto files = processor->takes.recorder->getLastSavedFiles();
    ASSERT_EQ (files.size(), 2);
    const auto& desktopStem = files[1];
    EXPECT_TRUE (desktopStem.getFileName().endsWith ("_T2.wav")) << desktopStem.getFileName();
    EXPECT_EQ (takereaders::soxi (desktopStem).channels, 2);

    // A sine of peak -6 dBFS: its RMS is 3 dB lower. A machine too busy to feed the bridge in time
    // cuts the stream: the bridge's four-point interpolator may then overshoot at a cut, by a
    // quarter at the most (+1.94 dB), and a starved block lowers the RMS a little.
    const auto peak = takereaders::soxStat (desktopStem, "Pk lev dB", 0.2);
    EXPECT_GE (peak, -6.5);
    EXPECT_LE (peak, -6.0 + 1.94 + 0.1);
    const auto rms = takereaders::soxStat (desktopStem, "RMS lev dB", 0.2);
    EXPECT_GE (rms, -9.03 - 1.0);
    EXPECT_LE (rms, -9.03 + 0.5);
    EXPECT_NEAR (roughFrequency (desktopStem, 0.2), 1000.0, 5.0);
    EXPECT_LT (takereaders::soxStat (files[0], "Pk lev dB", 0.2), -60.0) << "the desktop stays off track 1";
    folder.deleteRecursively();
}

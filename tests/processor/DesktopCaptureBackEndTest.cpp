#include "processor/Processor.h"
#include "tests/capture/sources/PrivateServerCapture.h"
#include "tests/processor/MakeProcessor.h"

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
    EXPECT_FALSE (installPulseDesktopCapture ("libpulse-simple-absent.so.0"));
    EXPECT_FALSE (isDesktopAudioCaptureAvailable());

    const LogWatch log;
    processor->setDesktopCaptureEnabled (true);
    EXPECT_EQ (log.newLinesStartingWith ("Desktop capture"), juce::StringArray ("Desktop capture: backend could not be created."));
    EXPECT_FALSE (processor->desktopCaptureActive.load());

    EXPECT_TRUE (installPulseDesktopCapture());
    EXPECT_TRUE (isDesktopAudioCaptureAvailable());
    EXPECT_NE (createDesktopAudioCapture(), nullptr);
}

TEST_F (StandaloneDesktopSource, NoServerAtAllFailsWithTheDesktopAudioNotice)
{
    const PrivatePulseServer notStarted;
    ASSERT_TRUE (installPulseDesktopCapture());
    const LogWatch log;
    processor->setDesktopCaptureEnabled (true);

    int notice = AudioPluginAudioProcessor::noPermissionNotice;
    ASSERT_TRUE (waitUntil ([&] { return processor->takePermissionNotice (notice); }, 2000));
    EXPECT_EQ (notice, AudioPluginAudioProcessor::desktopAudioNotice);

    const juce::String error = "could not open the desktop monitor (Connection refused).";
    EXPECT_EQ (log.newLinesStartingWith ("Desktop capture"),
               juce::StringArray ("Desktop capture: " + error, "Desktop capture failed: " + error));
    processor->setDesktopCaptureEnabled (false);
}

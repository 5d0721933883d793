/*
 * Installs the Pulse back end with no server running, switches desktop capture on and drives the
 * editor's heartbeat until the prompt dialog shows the failure.
 */
#include "capture/sources/PulseDesktopCapture.h"
#include "engine/support/BackEndFactory.h"
#include "tests/engine/devices/pulse/PrivatePulseServer.h"
#include "tests/editor/EditorHarness.h"

// Desktop audio asked for with no sound server to read: the log says why, and the editor's
// heartbeat shows the desktop audio card.
TEST (EditorDesktopAudio, NoServerShowsTheDesktopAudioNotice)
{
    const PrivatePulseServer notStarted;
    ASSERT_TRUE (installPulseDesktopCapture());
    {
        EditorHarness harness (juce::AudioProcessor::wrapperType_Standalone);
        auto& processor = *harness.processor;
        processor.prepareToPlay (48000.0, 256);
        // Made before capture is switched on, so that the count of 1 below covers the failure
        // line.
        const LogWatcher log;
        processor.externalSources.setDesktopCaptureEnabled (true);

        auto& dialog = harness.editor->overlays.promptDialog;
        // The harness clocks move without real waiting, so the sleep gives the failure up to about
        // 2 s to arrive.
        for (int i = 0; i < 200 && ! dialog.isVisible(); ++i)
        {
            harness.tick();
            juce::Thread::sleep (10);
        }
        ASSERT_TRUE (dialog.isVisible());
        EXPECT_EQ (dialog.titleLabel.getText(), "Sonolume can't capture desktop audio");
        EXPECT_EQ (log.count ("Desktop capture failed: could not open the desktop monitor (Connection refused)."), 1);
        processor.externalSources.setDesktopCaptureEnabled (false);
    }
    // Takes the back end out again, so that later tests of the process do not get it.
    BackEndFactory<DesktopAudioCapture>::set (nullptr);
}

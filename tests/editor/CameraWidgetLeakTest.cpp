#include "engine/support/Log.h"
#include "tests/capture/camera/FakeCameraCapture.h"
#include "tests/editor/EditorHarness.h"
#include "tests/processor/MakeProcessor.h"

#include <gtest/gtest.h>

// An editor whose canvas held a camera widget with a running feed leaves JUCE's leak detector no
// more to report than one without: the captures and the reaper thread are not counted.
namespace
{
// Run in a child process by cameraLeakReportsAtExit.
void closeAnEditorMaybeWithCamera (bool withCamera)
{
    ensureLogging();
    testsupport::prepareDisplayForWindows();
    {
        FakeCameras cameras;
        auto processor = testsupport::makeProcessor (juce::AudioProcessor::wrapperType_Standalone);
        auto editor = std::make_unique<AudioPluginAudioProcessorEditor> (*processor);
        if (withCamera)
        {
            auto* camera = editor->getCanvas()->addWidget ("camera", 0.0f, 0.0f, 4.0f, 3.0f, {});
            camera->tick();
            if (! cameras.latest()->await ([] (const FakeCameraControl::Record& r) { return r.frames > 0; }))
                std::exit (3);
            camera->tick();
        }
        editor.reset();
        if (! cameras.awaitAllDeleted())
            std::exit (4);
        testsupport::runMessageLoop (50);
    }
}

int cameraLeakReportsAtExit (bool withCamera)
{
    return testsupport::leakReportsAtExit ([withCamera] { closeAnEditorMaybeWithCamera (withCamera); });
}
} // namespace

TEST (CameraWidgetLeaks, AnEditorClosedWithACameraWidgetLeavesNothingMoreForTheLeakDetector)
{
    const auto withoutCamera = cameraLeakReportsAtExit (false);
    EXPECT_EQ (cameraLeakReportsAtExit (true), withoutCamera);
}

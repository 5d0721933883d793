#include "editor/Editor.h"
#include "processor/Processor.h"
#include "tests/ProcessFootprint.h"
#include "tests/TestSupport.h"
#include "tests/editor/MakePlugIn.h"
#include "tests/engine/devices/midi/FakeMidiDevices.h"

#include <gtest/gtest.h>

// The plug-in is a guest in its host's process: whatever its host does with it, it loads no sound
// server's client library and starts none of the standalone program's device threads, so that
// nothing of it is left once the host deletes it. Each test case runs in a process of its own, in
// which nothing else loaded them. The MIDI devices are faked: ALSA's sequencer, which a host's MIDI
// uses as well, reads ALSA's configuration, whose PulseAudio hook loads that server's library.
TEST (PlugInGuest, AnInstanceMadeRenderedShownAndDeletedLeavesNoSoundServerLibraryOrThread)
{
    testsupport::prepareDisplayForWindows();
    FakeMidiDevices midiDevices;
    midiDevices.install();
    const juce::StringArray serverLibraries { "libjack", "libpulse" };
    ASSERT_EQ (testsupport::mappedFilesHolding (serverLibraries), juce::StringArray());
    const auto threadsBefore = testsupport::threadNames();

    {
        auto processor = testsupport::makePlugIn (juce::AudioProcessor::wrapperType_VST3);
        processor->prepareToPlay (48000.0, 512);
        juce::AudioBuffer<float> buffer (2, 512);
        juce::MidiBuffer midi;
        for (int block = 0; block < 100; ++block)
            processor->processBlock (buffer, midi);

        // The view ticks past its first device checks, with the Options window and its Devices
        // page open for a while.
        std::unique_ptr<juce::AudioProcessorEditor> view (processor->createEditorIfNeeded());
        ASSERT_NE (view, nullptr);
        auto& editor = dynamic_cast<AudioPluginAudioProcessorEditor&> (*view);
        testsupport::runMessageLoop (600);
        editor.options.showOptions();
        editor.options.panel.selectPage (0);
        testsupport::runMessageLoop (600);
        editor.options.closeOptions();

        processor->editorBeingDeleted (view.get());
        view.reset();
        processor->releaseResources();
    }
    testsupport::runMessageLoop (100);

    EXPECT_EQ (testsupport::mappedFilesHolding (serverLibraries), juce::StringArray());
    // JUCE's own timer thread comes with the first timer and serves the process for good.
    auto left = testsupport::threadsSince (threadsBefore);
    left.removeString ("JUCE Timer");
    EXPECT_EQ (left, juce::StringArray());
}

#include "engine/support/Log.h"
#include "tests/ProcessFootprint.h"
#include "tests/SampleFixtures.h"
#include "tests/TestSupport.h"

#include <array>
#include <csignal>
#include <iostream>
#include <gtest/gtest.h>
#include <juce_audio_processors/juce_audio_processors.h>

// Loads the built bundle the way a host does, through JUCE's VST3 hosting.
namespace
{
std::unique_ptr<juce::AudioPluginInstance> loadBuiltPlugin (juce::PluginDescription& description)
{
    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> found;
    format.findAllTypesForFile (found, SONOLUME_VST3_BUNDLE);
    EXPECT_EQ (found.size(), 1) << SONOLUME_VST3_BUNDLE;
    if (found.size() != 1)
        return nullptr;

    description = *found[0];
    juce::String error;
    auto instance = format.createInstanceFromDescription (description, 48000.0, 512, error);
    EXPECT_TRUE (error.isEmpty()) << error;
    return instance;
}

// Opens the plug-in's view in a window on the screen, as a host does, and closes it again.
void openAndCloseEditor (juce::AudioPluginInstance& instance)
{
    std::unique_ptr<juce::AudioProcessorEditor> view (instance.createEditorIfNeeded());
    ASSERT_NE (view, nullptr);

    juce::DocumentWindow window ("Host", juce::Colours::black, 0, false);
    window.setContentNonOwned (view.get(), true);
    window.addToDesktop();
    window.setVisible (true);
    testsupport::runMessageLoop (150);

    view.reset();
    window.clearContentComponent();
    testsupport::runMessageLoop (20);
}

// Runs in a child process: opens and closes the editor, checks that nothing of it runs
// afterwards, then shuts JUCE down and exits, so that the plug-in's leak detector reports into
// its log as the process ends. Exit status 3 means a late log line.
[[noreturn]] void openAndCloseEditorThenExit (int times)
{
    int status = 0;
    {
        juce::PluginDescription description;
        auto instance = loadBuiltPlugin (description);
        if (instance == nullptr)
            std::exit (2);
        instance->prepareToPlay (48000.0, 512);

        for (int i = 0; i < times; ++i)
            openAndCloseEditor (*instance);

        const auto logged = testsupport::readLog();
        testsupport::runMessageLoop (300);
        if (testsupport::readLog() != logged)
            status = 3;

        instance->releaseResources();
    }
    juce::shutdownJuce_GUI();
    std::exit (status);
}

// Runs in a child process, as a host does with one instance: makes it, renders, shows and closes
// its view, deletes it, and then lets the module go as a host's shutdown does (JUCE unloads the
// modules it loaded). Nothing of the plug-in may stay: not the module, no sound server's client
// library, no thread. Says on the error output what stayed; exit status 1 when anything did. With
// a sampled instrument installed, the instance is deleted once the instrument has loaded (exit
// status 4 when it never does).
[[noreturn]] void makeRenderDeleteAndUnload (bool withInstrument = false)
{
    const juce::StringArray leftBehind { "Sonolume.so", "libjack", "libpulse" };
    const auto threadsBefore = testsupport::threadNames();
    const auto instrument = getDataFolder().getChildFile ("Instruments/E-Pianos/CP80/CP80.sfz");
    if (withInstrument)
    {
        testsupport::writeSine (instrument.getSiblingFile ("sine.wav"), 300.0);
        testsupport::writeText (instrument, "<region> sample=sine.wav pitch_keycenter=60");
    }
    {
        juce::PluginDescription description;
        auto instance = loadBuiltPlugin (description);
        if (instance == nullptr)
            std::exit (2);
        instance->prepareToPlay (48000.0, 512);
        for (int wait = 0; withInstrument && wait < 400 && ! testsupport::readLog().contains ("SFZ: loaded CP80.sfz"); ++wait)
            testsupport::runMessageLoop (25);
        if (withInstrument && ! testsupport::readLog().contains ("SFZ: loaded CP80.sfz"))
            std::exit (4);
        juce::AudioBuffer<float> buffer (2, 512);
        juce::MidiBuffer midi;
        midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 0);
        for (int block = 0; block < 100; ++block)
        {
            instance->processBlock (buffer, midi);
            midi.clear();
        }
        openAndCloseEditor (*instance);
        instance->releaseResources();
    }
    juce::shutdownJuce_GUI();

    // Threads the plug-in ends as it goes may take a moment to be gone.
    for (int wait = 0; wait < 40 && ! testsupport::threadsSince (threadsBefore).isEmpty(); ++wait)
        juce::Thread::sleep (50);
    const auto files = testsupport::mappedFilesHolding (leftBehind);
    const auto threads = testsupport::threadsSince (threadsBefore);
    std::cerr << "mapped: [" << files.joinIntoString (", ") << "] threads: [" << threads.joinIntoString (", ") << "]" << std::endl;
    std::exit (files.isEmpty() && threads.isEmpty() ? 0 : 1);
}

// A host's own handler for a quit signal.
void hostQuitHandler (int) {}

struct QuitSignalDisposition
{
    int signalNumber;
    void (*handler) (int);
};

// The host catches SIGINT, leaves SIGTERM at its default and ignores SIGHUP.
const std::array<QuitSignalDisposition, 3> hostDispositions { { { SIGINT, hostQuitHandler },
                                                                { SIGTERM, SIG_DFL },
                                                                { SIGHUP, SIG_IGN } } };
} // namespace

TEST (Vst3Bundle, IsOneMidiInstrumentNamedSonolume)
{
    juce::PluginDescription description;
    auto instance = loadBuiltPlugin (description);
    ASSERT_NE (instance, nullptr);

    EXPECT_EQ (description.name, "Sonolume");
    EXPECT_TRUE (description.isInstrument);
    EXPECT_EQ (description.version, "0.1.5");
    EXPECT_TRUE (description.category.contains ("Instrument"));
    EXPECT_TRUE (instance->acceptsMidi());
    EXPECT_TRUE (instance->producesMidi());
    EXPECT_EQ (instance->getTotalNumInputChannels(), 2);
    EXPECT_EQ (instance->getTotalNumOutputChannels(), 2);
}

TEST (Vst3Bundle, RendersNotesWithFiniteOutput)
{
    juce::PluginDescription description;
    auto instance = loadBuiltPlugin (description);
    ASSERT_NE (instance, nullptr);

    constexpr int blockSize = 512;
    instance->setRateAndBufferSizeDetails (48000.0, blockSize);
    instance->prepareToPlay (48000.0, blockSize);

    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;
    for (int block = 0; block < 200; ++block)
    {
        buffer.clear();
        midi.clear();
        const int note = 48 + block % 24;
        if (block % 4 == 0)
            midi.addEvent (juce::MidiMessage::noteOn (1, note, (juce::uint8) 100), block % blockSize);
        if (block % 4 == 2)
            midi.addEvent (juce::MidiMessage::noteOff (1, note - 2), 17);

        instance->processBlock (buffer, midi);

        for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
            for (int i = 0; i < blockSize; ++i)
                ASSERT_TRUE (std::isfinite (buffer.getSample (channel, i))) << "block " << block;
    }
    instance->releaseResources();
}

TEST (Vst3Bundle, OpensAndClosesItsEditorTenTimesWithoutLeaksOrLateCallbacks)
{
    testsupport::prepareDisplayForWindows();
    const juce::String leakReport = "juce_LeakedObjectDetector.h";

    // The same process life without an editor tells which reports are not the editor's.
    const auto start = testsupport::readLog().length();
    EXPECT_EXIT (openAndCloseEditorThenExit (0), testing::ExitedWithCode (0), "");
    const auto baseline = testsupport::readLog().substring (start);

    EXPECT_EXIT (openAndCloseEditorThenExit (10), testing::ExitedWithCode (0), "");
    const auto withEditor = testsupport::readLog().substring (start + baseline.length());

    EXPECT_EQ (testsupport::occurrences (baseline, "shutdown: editor teardown begin"), 0) << baseline;
    EXPECT_EQ (testsupport::occurrences (withEditor, "shutdown: editor teardown begin"), 10) << withEditor;
    EXPECT_EQ (testsupport::occurrences (withEditor, "shutdown: editor teardown done"), 10) << withEditor;
    EXPECT_EQ (testsupport::occurrences (withEditor, leakReport), testsupport::occurrences (baseline, leakReport))
        << "without the editor:\n" << baseline << "\nwith it:\n" << withEditor;
}

TEST (Vst3Bundle, LeavesTheQuitSignalsToItsHost)
{
    testsupport::prepareDisplayForWindows();

    std::array<struct sigaction, hostDispositions.size()> before {}, previous {};
    for (size_t i = 0; i < hostDispositions.size(); ++i)
    {
        struct sigaction action {};
        action.sa_handler = hostDispositions[i].handler;
        action.sa_flags = SA_RESTART;
        sigemptyset (&action.sa_mask);
        sigaddset (&action.sa_mask, SIGUSR1);
        sigaction (hostDispositions[i].signalNumber, &action, &previous[i]);
        sigaction (hostDispositions[i].signalNumber, nullptr, &before[i]);
    }

    {
        juce::PluginDescription description;
        auto instance = loadBuiltPlugin (description);
        ASSERT_NE (instance, nullptr);
        instance->prepareToPlay (48000.0, 512);
        openAndCloseEditor (*instance);
        instance->releaseResources();
    }

    for (size_t i = 0; i < hostDispositions.size(); ++i)
    {
        const auto signalNumber = hostDispositions[i].signalNumber;
        struct sigaction after {};
        sigaction (signalNumber, nullptr, &after);
        EXPECT_EQ (after.sa_handler, before[i].sa_handler) << "signal " << signalNumber;
        EXPECT_EQ (after.sa_flags, before[i].sa_flags) << "signal " << signalNumber;
        EXPECT_EQ (sigismember (&after.sa_mask, SIGUSR1), 1) << "signal " << signalNumber;
        sigaction (signalNumber, &previous[i], nullptr);
    }
}

// A host that makes the plug-in, renders, deletes it and unloads its module is left with nothing
// of it: the plug-in is a guest that touches no sound server of the host's, and the standalone
// program's device parts (the input tap, the servers' questions, the JACK link) never start in it.
TEST (Vst3Bundle, LeavesNoModuleSoundServerLibraryOrThreadInAHostThatUnloadsIt)
{
    testsupport::prepareDisplayForWindows();
    EXPECT_EXIT (makeRenderDeleteAndUnload(), testing::ExitedWithCode (0), "^mapped: \\[\\] threads: \\[\\]");
}

// The sampled instrument's load runs on a thread of its own, which leaves nothing behind once the
// load has ended.
TEST (Vst3Bundle, LeavesNothingOfALoadedSampledInstrumentInAHostThatUnloadsIt)
{
    testsupport::prepareDisplayForWindows();
    EXPECT_EXIT (makeRenderDeleteAndUnload (true), testing::ExitedWithCode (0), "^mapped: \\[\\] threads: \\[\\]");
}

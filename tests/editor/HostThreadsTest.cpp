#include "canvas/WidgetKinds.h"
#include "canvas/layout/LayoutLibrary.h"
#include "editor/Editor.h"
#include "processor/Processor.h"
#include "engine/support/Log.h"
#include "tests/LogWatch.h"
#include "tests/editor/MakePlugIn.h"
#include "tests/instruments/sampled/SampledTestSupport.h"
#include "tests/processor/MakeProcessor.h"

#include <gtest/gtest.h>
#include <thread>

// A host that calls the plug-in from a thread of its own, as hosts do under JUCE 7's Linux VST3
// wrapper until they attach a view: the processor is made, given a state, prepared, given an
// editor, saved, stated again and released there, while this thread (the plug-in's message
// thread) runs the editor's heartbeat, the other timers and the posted calls. Under
// ThreadSanitizer every handover must be free of races; in any build a broken thread check leaves
// a "JUCE Assertion failure" line in the log.
namespace
{
juce::File instrumentsFolder()
{
    return getDataFolder().getChildFile ("Instruments");
}

/** A working layout with a widget of every kind, so that the heartbeat reads everything the
    widgets show. */
void writeLayoutOfEveryKind()
{
    juce::XmlElement layout ("SonolumeLayout");
    layout.setAttribute ("schemaVersion", 1);
    layout.setAttribute ("cols", 20);
    layout.setAttribute ("rows", 20);
    int index = 0;
    for (const auto& kind : widgetKinds())
    {
        auto* widget = layout.createNewChildElement ("Widget");
        widget->setAttribute ("type", kind.id);
        widget->setAttribute ("gx", 4 * (index % 5));
        widget->setAttribute ("gy", 5 * (index / 5));
        widget->setAttribute ("gw", 4);
        widget->setAttribute ("gh", 5);
        ++index;
    }
    layout.writeTo (widgetLayoutPath());
}

/** A saved state that loads the Wurlitzer and a MIDI file and names a hosted instrument that no
    scan listed, made by a processor on the message thread. */
juce::MemoryBlock savedStateToRestore (const juce::File& midiFile)
{
    auto processor = testsupport::makeProcessor (juce::AudioProcessor::wrapperType_VST3);
    processor->internalInstrument.set ("wurlitzer");
    processor->themeMode = 1;
    juce::MemoryBlock block;
    processor->getStateInformation (block);

    auto xml = juce::AudioProcessor::getXmlFromBinary (block.getData(), (int) block.getSize());
    xml->setAttribute ("playerFile", midiFile.getFullPathName());
    auto* instrument = xml->createNewChildElement ("ExternalInstrument");
    juce::PluginDescription unlisted;
    unlisted.name = "Unlisted";
    unlisted.pluginFormatName = "VST3";
    unlisted.fileOrIdentifier = "/nowhere/Unlisted.vst3";
    unlisted.isInstrument = true;
    instrument->addChildElement (unlisted.createXml().release());

    juce::MemoryBlock state;
    juce::AudioProcessor::copyXmlToBinary (*xml, state);
    return state;
}

juce::File writeMidiFile (const juce::File& file)
{
    juce::MidiMessageSequence track;
    track.addEvent (juce::MidiMessage::noteOn (1, 60, 0.8f), 0.0);
    track.addEvent (juce::MidiMessage::noteOff (1, 60), 480.0);
    juce::MidiFile midi;
    midi.setTicksPerQuarterNote (480);
    midi.addTrack (track);
    file.deleteFile();
    juce::FileOutputStream out (file);
    midi.writeTo (out);
    return file;
}

/** What a host does with one instance from its own thread; the view and the instance go under
    the message manager's lock, as JUCE's wrapper lets them go. */
void runHostSession (const juce::MemoryBlock& state)
{
    auto processor = testsupport::makePlugIn (juce::AudioProcessor::wrapperType_VST3);
    processor->setStateInformation (state.getData(), (int) state.getSize());
    processor->prepareToPlay (48000.0, 512);

    std::unique_ptr<juce::AudioProcessorEditor> editor (processor->createEditorIfNeeded());
    EXPECT_NE (editor, nullptr);
    for (int round = 0; round < 10; ++round)
    {
        juce::MemoryBlock saved;
        processor->getStateInformation (saved);
        processor->setStateInformation (saved.getData(), (int) saved.getSize());
        std::this_thread::sleep_for (std::chrono::milliseconds (20));
    }
    processor->prepareToPlay (44100.0, 256);

    {
        const juce::MessageManagerLock lock;
        processor->editorBeingDeleted (editor.get());
        editor.reset();
    }
    processor->releaseResources();
    {
        const juce::MessageManagerLock lock;
        processor.reset();
    }
}
} // namespace

TEST (HostThreads, AnInstanceMadeStatedAndGivenAnEditorOnTheHostsThreadKeepsTheThreadChecks)
{
    testsupport::prepareDisplayForWindows();
    for (const auto* path : { "E-Pianos/CP80/CP80.sfz", "E-Pianos/Wurlitzer EP200/Wurlitzer EP200.sfz" })
        sampledtest::writeInstrument (instrumentsFolder().getChildFile (path));
    const auto state = savedStateToRestore (writeMidiFile (getDataFolder().getChildFile ("tune.mid")));
    writeLayoutOfEveryKind();
    const auto logStart = testsupport::readLog().length();
    const LogWatch log;

    testsupport::runOnHostThread ([&] { runHostSession (state); });
    // What the session posted finds its targets gone.
    testsupport::runMessageLoop (200);

    // JUCE writes its failed checks into the log as they are, without a time stamp.
    const auto written = testsupport::readLog().substring (logStart);
    juce::StringArray failedChecks;
    for (const auto& line : juce::StringArray::fromLines (written))
        if (line.startsWith ("JUCE Assertion failure"))
            failedChecks.add (line);
    EXPECT_EQ (failedChecks, juce::StringArray()) << "log:\n" << written;
    EXPECT_TRUE (log.newLines().contains ("shutdown: editor teardown done"));
}

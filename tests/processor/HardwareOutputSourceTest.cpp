/*
 * Plays MIDI blocks through a processor whose output port is a fake, and compares the bytes that
 * reach the port. The fixture restores the hardware output from a saved state, prepares the
 * processor and drops what has been sent by then. Since messages may leave some time after their
 * block, a marker is played last and waited for, and what came before it is the result.
 */
#include "processor/Processor.h"
#include "tests/processor/MakeProcessor.h"
#include "tests/TestSupport.h"
#include "tests/engine/devices/midi/FakeMidiDevices.h"
#include "tests/instruments/hosting/HostingTestSupport.h"
#include "tests/instruments/midiout/MidiOutTestSupport.h"

#include <gtest/gtest.h>

using M = juce::MidiMessage;
using midiouttest::bytesOf;

namespace
{
struct HardwareOutputSource : public ::testing::Test
{
    // The fakes are installed before a processor is made, so that its port opens on them.
    HardwareOutputSource() { fakes.addOutput ("Synth A", "out-a"); fakes.install(); }

    /** A processor restored from a state that plays through "out-a" alone, prepared. */
    void prepareFromState()
    {
        auto saved = testsupport::makeProcessor (juce::AudioProcessor::wrapperType_VST3);
        saved->soundSources.soundSource = SoundSources::hardwareMidiOutSource;
        saved->soundSources.hardwareMidiOutId = "out-a";
        juce::MemoryBlock state;
        saved->getStateInformation (state);
        saved.reset();

        processor = testsupport::makeProcessor (juce::AudioProcessor::wrapperType_VST3);
        processor->setStateInformation (state.getData(), (int) state.getSize());
        processor->prepareToPlay (48000.0, 512);
        play ({}); // the panic that every preparation raises
        // Drops the panic's messages, so that a test sees just its own.
        sentSoFar();
    }

    /** One block of the messages at their sample positions; the loudest sample of it. */
    float play (std::initializer_list<std::pair<int, M>> messages)
    {
        audio.setSize (2, 512, false, true, true);
        midi.clear();
        for (const auto& [position, message] : messages)
            midi.addEvent (message, position);
        processor->processBlock (audio, midi);
        return audio.getMagnitude (0, 512);
    }

    /** What the port got until now: a marker played through the hardware output shows that
        everything before it has left. Forgets it all. */
    std::vector<M> sentSoFar()
    {
        const auto source = processor->soundSources.soundSource.load();
        // The marker can leave only through the hardware output, so the source is switched for one
        // block and then put back; this lets a test ask what was sent under another source.
        processor->soundSources.soundSource = SoundSources::hardwareMidiOutSource;
        const auto marker = M::controllerEvent (16, 7, 99);
        play ({ { 0, marker } });
        processor->soundSources.soundSource = source;

        std::vector<M> sent;
        // Each poll fetches the whole list again into sent, so on success it holds everything up
        // to and including the marker, which is then taken off.
        const auto markerLeft = hostingtest::runUntil ([&] { return midiouttest::endsWith (sent = fakes.sentTo ("out-a"), marker); },
                                                       5000);
        EXPECT_TRUE (markerLeft);
        fakes.forgetSent();
        if (markerLeft)
            sent.pop_back();
        return sent;
    }

    // Declared first and so destroyed last, after the processor that has the fake port open.
    FakeMidiDevices fakes;
    std::unique_ptr<AudioPluginAudioProcessor> processor;
    juce::AudioBuffer<float> audio;
    juce::MidiBuffer midi;
};
} // namespace

TEST_F (HardwareOutputSource, OnlyTheHardwareOutputSendsTheBlocksMessagesAndItSoundsNothing)
{
    prepareFromState();

    struct Case { int source; bool sounds; bool sends; };
    // Source 0 is heard, source 2 sends to the port, and 1, 3 and -1 do neither.
    const Case cases[] = { { 0, true, false }, { 1, false, false }, { 2, false, true }, { 3, false, false }, { -1, false, false } };
    const std::vector<M> block { M::noteOn (1, 60, (juce::uint8) 100), M::controllerEvent (1, 1, 64), M::noteOff (1, 60) };
    for (const auto& c : cases)
    {
        processor->soundSources.soundSource = c.source;
        // Position 511 is the last sample of the 512-sample block, so both edges are covered.
        const auto loudest = play ({ { 0, block[0] }, { 100, block[1] }, { 511, block[2] } });
        EXPECT_EQ (loudest > 0.01f, c.sounds) << "source " << c.source;
        EXPECT_EQ (bytesOf (sentSoFar()), c.sends ? bytesOf (block) : std::vector<std::string>()) << "source " << c.source;
    }
}

TEST_F (HardwareOutputSource, ARestoredHardwareOutputHoldsUntilTheEditorAppliesItsChoice)
{
    prepareFromState();
    processor->releaseResources();
    processor->prepareToPlay (44100.0, 256);
    EXPECT_EQ (processor->soundSources.soundSource.load(), (int) SoundSources::hardwareMidiOutSource);
    EXPECT_TRUE (processor->soundSources.hardwareMidiOut.isOpen()) << "opened again by the preparation";
    sentSoFar();

    play ({ { 3, M::noteOn (2, 62, (juce::uint8) 80) } });
    EXPECT_EQ (bytesOf (sentSoFar()), bytesOf ({ M::noteOn (2, 62, (juce::uint8) 80) }));

    struct Case { int pluginMode; int soundSource; };
    for (const auto c : { Case { 0, 0 }, Case { 1, 1 }, Case { 2, 0 }, Case { -1, 0 } })
    {
        // Set again for each row, as applyPluginMode overwrites it: mode 1 gives source 1, while
        // 0, 2 and -1 give 0.
        processor->soundSources.soundSource = SoundSources::hardwareMidiOutSource;
        processor->soundSources.applyPluginMode (c.pluginMode);
        EXPECT_EQ (processor->soundSources.soundSource.load(), c.soundSource) << "pluginMode " << c.pluginMode;
    }
}

TEST_F (HardwareOutputSource, ReleasingResourcesEndsEveryNoteAndKeepsThePortOpen)
{
    prepareFromState();
    play ({ { 0, M::noteOn (1, 60, (juce::uint8) 100) } });
    // Clears the note-on, so that only what the release sends is left to compare.
    sentSoFar();

    processor->releaseResources();
    // Read directly, without a marker or a wait: the messages must have reached the port before
    // releaseResources returns.
    EXPECT_EQ (bytesOf (fakes.sentTo ("out-a")), bytesOf (midiouttest::allNotesOff()));
    EXPECT_TRUE (processor->soundSources.hardwareMidiOut.isOpen());
}

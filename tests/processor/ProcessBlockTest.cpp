/*
 * Feeds whole blocks through a processor made as a wrapper would make it and checks the MIDI out,
 * the published notes, the audio alignment, the takes and the sound sources. The ProcessBlock
 * fixture makes and prepares a processor, and `run` sends one block through it and returns the
 * MIDI left in the buffer; FilePlayerBlocks adds a file for the player. State carries over from
 * block to block, so many tests set something up in one block and look at the next. MIDI is
 * compared as text, which shows position and bytes.
 */
#include "processor/Processor.h"
#include "tests/instruments/player/LoadedFiles.h"
#include "tests/processor/MakeProcessor.h"
#include "tests/TestSupport.h"
#include "tests/instruments/hosting/HostingTestSupport.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <thread>

using M = juce::MidiMessage;
using Wrapper = juce::AudioProcessor::WrapperType;

namespace
{
using testsupport::plugin;
using testsupport::standalone;

/** "sample:status,data1,data2" for every event, so that a failure shows the whole block. */
std::vector<std::string> eventsOf (const juce::MidiBuffer& midi)
{
    std::vector<std::string> events;
    for (const auto event : midi)
    {
        // A note-on for note 40 with velocity 64 on channel 2 at sample 5 becomes "5:91,28,40":
        // the position is decimal, the bytes are hexadecimal.
        juce::String text (event.samplePosition);
        for (int i = 0; i < event.numBytes; ++i)
            text << (i == 0 ? ":" : ",") << juce::String::toHexString (event.data[i]);
        events.push_back (text.toStdString());
    }
    return events;
}

std::string eventText (int sample, const M& message)
{
    juce::MidiBuffer one;
    one.addEvent (message, sample);
    return eventsOf (one).front();
}

bool contains (const std::vector<std::string>& events, int sample, const M& message)
{
    return std::find (events.begin(), events.end(), eventText (sample, message)) != events.end();
}

juce::Array<int> notes (std::initializer_list<int> list) { return juce::Array<int> (list); }

class ProcessBlock : public ::testing::Test
{
protected:
    void prepare (Wrapper wrapper = plugin, double rate = 48000.0, int blockSize = 512)
    {
        // A new processor each time, so a test that loops over cases can call this for each and
        // carry nothing over.
        processor = testsupport::makeProcessor (wrapper);
        processor->prepareToPlay (rate, blockSize);
        run ({}, blockSize); // the panic that every preparation raises
    }

    /** One block; each message's time stamp is its sample position. Returns the block's MIDI out. */
    juce::MidiBuffer run (std::initializer_list<M> messages, int numSamples = 512)
    {
        audio.setSize (2, numSamples, false, true, true);
        audio.clear();
        juce::MidiBuffer midi;
        // Messages not wrapped in `at` have time stamp 0 and so land on the first sample.
        for (const auto& message : messages)
            midi.addEvent (message, (int) message.getTimeStamp());
        processor->processBlock (audio, midi);
        return midi;
    }

    static M at (int sample, M message)
    {
        message.setTimeStamp (sample);
        return message;
    }

    std::unique_ptr<AudioPluginAudioProcessor> processor;
    juce::AudioBuffer<float> audio;
};

using testsupport::LockHolder;
} // namespace

//==============================================================================
TEST_F (ProcessBlock, PanicReleasesEverySoundingNoteOnEveryChannelThenThePedals)
{
    struct Case { const char* name; bool sustain; std::vector<M> held; juce::Array<int> released; };
    const Case cases[] = {
        { "two held notes", false, { M::noteOn (1, 60, 0.5f), M::noteOn (2, 64, 0.5f) }, notes ({ 60, 64 }) },
        { "nothing held", false, {}, {} },
        { "a sustained note", true, { M::controllerEvent (1, 64, 127), M::noteOn (1, 67, 0.5f), M::noteOff (1, 67) }, notes ({ 67 }) },
    };

    for (const auto& c : cases)
    {
        prepare();
        processor->noteTracker.sustainEnabled = c.sustain;
        // Built by hand, since `run` takes an initializer list and a case holds a vector.
        juce::AudioBuffer<float> buffer (2, 512);
        juce::MidiBuffer held;
        for (const auto& message : c.held)
            held.addEvent (message, 0);
        processor->processBlock (buffer, held);

        const auto before = processor->noteTracker.panicReleasedCount.load();
        processor->noteTracker.panicRequested = true;
        const auto events = eventsOf (run ({}));

        // Two held notes give 2 * 16 + 32 = 64 events; with nothing held, the 32 for the pedals
        // and all-notes-off are still sent.
        EXPECT_EQ (events.size(), (size_t) (c.released.size() * 16 + 32)) << c.name;
        for (int channel = 1; channel <= 16; ++channel)
        {
            for (auto note : c.released)
                EXPECT_TRUE (contains (events, 0, M::noteOff (channel, note, (juce::uint8) 0))) << c.name << " " << note;
            EXPECT_TRUE (contains (events, 0, M::controllerEvent (channel, 64, 0))) << c.name;
            EXPECT_TRUE (contains (events, 0, M::allNotesOff (channel))) << c.name;
        }
        EXPECT_EQ (processor->noteTracker.panicReleasedCount.load() - before, (juce::uint32) c.released.size()) << c.name;
        EXPECT_TRUE (processor->getSoundingNotes().isEmpty()) << c.name;
        EXPECT_FALSE (processor->noteTracker.panicRequested.load());
    }
}

TEST_F (ProcessBlock, SustainKeepsAReleasedNoteSoundingUntilThePedalLifts)
{
    // Keeps the notes the keyboard state reports as on, each with the velocity it was reported
    // with, whatever the channel.
    struct ShownNotes : juce::MidiKeyboardState::Listener
    {
        void handleNoteOn (juce::MidiKeyboardState*, int, int note, float velocity) override { on.set (note, velocity); }
        void handleNoteOff (juce::MidiKeyboardState*, int, int note, float) override { on.remove (note); }
        juce::HashMap<int, float> on;
    };

    for (const bool sustain : { false, true })
    {
        prepare();
        ShownNotes shown;
        processor->noteTracker.keyboardState.addListener (&shown);
        processor->noteTracker.sustainEnabled = sustain;

        run ({ M::controllerEvent (1, 64, 100), at (10, M::noteOn (1, 60, (juce::uint8) 77)) });
        EXPECT_EQ (processor->getHeldNotes(), notes ({ 60 }));
        // Note 62 was never pressed, yet its note-off under the pedal makes it count as sounding
        // too.
        run ({ at (5, M::noteOff (1, 60)), at (6, M::noteOff (1, 62)) });

        EXPECT_TRUE (processor->getHeldNotes().isEmpty());
        EXPECT_EQ (processor->getSoundingNotes(), sustain ? notes ({ 60, 62 }) : juce::Array<int>()) << sustain;
        EXPECT_EQ (shown.on.contains (60), sustain);
        if (sustain)
        {
            EXPECT_FLOAT_EQ (shown.on[60], 77.0f / 127.0f) << "the note's own velocity";
            EXPECT_FLOAT_EQ (shown.on[62], 100.0f / 127.0f) << "never pressed: 100";
        }

        // The pedal went down on channel 1 and lifts on channel 4: the channel makes no difference
        // here. 63 is the highest value that MIDI reads as pedal up.
        run ({ M::controllerEvent (4, 64, 63) });
        EXPECT_TRUE (processor->getSoundingNotes().isEmpty()) << sustain;
        EXPECT_FALSE (shown.on.contains (60)) << sustain;
        // The keyboard state keeps a plain pointer to the listener, so it must be removed before
        // `shown` goes out of scope.
        processor->noteTracker.keyboardState.removeListener (&shown);
    }
}

TEST_F (ProcessBlock, VelocityZeroNoteOnIsANoteOffThatKeepsTheVelocity)
{
    prepare();
    run ({ M::noteOn (1, 60, (juce::uint8) 90) });
    // A real status 0x90 message with velocity 0, which MIDI defines as a note-off; the stored
    // velocity stays at 90.
    run ({ M::noteOn (1, 60, (juce::uint8) 0) });

    EXPECT_TRUE (processor->getHeldNotes().isEmpty());
    EXPECT_EQ (processor->getNoteVelocity (60), 90);
    // Notes outside 0 to 127 get 100, the same as a note never pressed.
    EXPECT_EQ (processor->getNoteVelocity (-1), 100);
    EXPECT_EQ (processor->getNoteVelocity (128), 100);
}

TEST_F (ProcessBlock, PublishesNotesInTwoWordsAndAscendingLists)
{
    prepare();
    run ({ M::noteOn (1, 127, 0.5f), M::noteOn (1, 3, 0.5f), M::noteOn (1, 64, 0.5f), M::noteOn (1, 63, 0.5f) });

    EXPECT_EQ (processor->getHeldNotes(), notes ({ 3, 63, 64, 127 }));
    // Word 0 holds notes 0 to 63 and word 1 notes 64 to 127, so note 127 is bit 127 - 64 = 63 of
    // word 1.
    EXPECT_EQ (processor->noteTracker.heldMask.word (0), (1ull << 3) | (1ull << 63));
    EXPECT_EQ (processor->noteTracker.heldMask.word (1), 1ull | (1ull << 63));
}

TEST_F (ProcessBlock, CountsOnlyIncomingNoteOnsAsMidiActivity)
{
    prepare();
    // Pressed on the keyboard state, not received: the next block makes it a held note but does
    // not count it.
    processor->noteTracker.keyboardState.noteOn (1, 50, 0.5f);
    run ({ M::noteOn (1, 60, 0.5f), M::noteOff (1, 61), M::controllerEvent (1, 1, 3) });
    EXPECT_EQ (processor->noteTracker.midiInActivity.load(), 1u);
    EXPECT_EQ (processor->getHeldNotes(), notes ({ 50, 60 }));
}

//==============================================================================
TEST_F (ProcessBlock, AlignsTheAppAudioWithTheExternalSources)
{
    // `delay` is in frames. With an external source on, the app audio waits 1440 frames when the
    // desktop is captured and 480 when it is not; with no external source it does not wait. The
    // sync setting adds to that: 5 ms are 240 frames, so 480 + 240 = 720. -50 ms would give 480 -
    // 2400, which is held at 0, and 1000 ms would give 1440 + 48000, which is held at 32767 - 480
    // - 4 = 32283.
    struct Case { bool desktop; bool external; int syncMs; int delay; };
    // 48 kHz, 480-frame blocks: a delay ring of 32768 frames, so at most 32767 - 480 - 4.
    for (const auto& c : { Case { true, true, 0, 1440 }, Case { false, true, 0, 480 }, Case { true, false, 0, 0 },
                           Case { false, true, 5, 720 }, Case { false, true, -50, 0 }, Case { true, true, 1000, 32283 } })
    {
        prepare (plugin, 48000.0, 480);
        processor->externalSources.desktopCaptureActive = c.desktop;
        processor->routing.audioBridge.setEnabled (1, c.external);
        processor->routing.captureSyncMs = c.syncMs;
        EXPECT_EQ (processor->appAudioDelaySamples(), c.delay) << c.desktop << " " << c.external << " " << c.syncMs;
    }
}

TEST_F (ProcessBlock, AnalysedMixIsTheAppAudioDelayedByTheAlignment)
{
    for (const bool external : { false, true })
    {
        prepare (plugin, 48000.0, 480);
        processor->routing.analysisSource = 1;
        processor->externalSources.desktopCaptureActive = true;
        processor->routing.audioBridge.setEnabled (1, external);

        for (int block = 0; block < 4; ++block)
        {
            audio.setSize (2, 480);
            audio.clear();
            // One impulse on the very first sample; where it comes out shows the delay.
            if (block == 0)
                audio.setSample (0, 0, 1.0f);
            juce::MidiBuffer midi;
            processor->processBlock (audio, midi);
        }

        std::vector<float> left (1920), right (1920);
        // The four blocks of 480 make 1920 frames, so index 0 is the first frame of the first
        // block and the peak's index is the delay itself.
        processor->routing.scopeBuffer.readLatest (left.data(), right.data(), 1920);
        const auto peak = std::max_element (left.begin(), left.end()) - left.begin();
        EXPECT_EQ (peak, external ? 1440 : 0) << external;
        EXPECT_EQ (left[(size_t) peak], 1.0f);
    }
}

TEST_F (ProcessBlock, WritesTheRoutedTracksIntoTheClipHistory)
{
    processor = testsupport::makeProcessor (plugin);
    // Bit 2 is track 3. The mask is applied before prepareToPlay, so `prepare` is not used here.
    processor->routing.audioBridge.setTrackMask (0, 0b0100);
    processor->applyRecordTracks(); // the other sources keep track 1: tracks 1 and 3 are routed
    processor->routing.analysisSource = 1;
    processor->prepareToPlay (48000.0, 256);

    audio.setSize (2, 256);
    audio.clear();
    // On the block's last frame, so reading the newest single frame finds it.
    audio.setSample (0, 255, 0.5f);
    audio.setSample (1, 255, 0.5f);
    juce::MidiBuffer midi;
    processor->processBlock (audio, midi);

    std::vector<float> newest (4);
    float* channels[] { &newest[0], &newest[1], &newest[2], &newest[3] };
    // Two routed tracks of two channels each: channels 0 and 1 are track 1, channels 2 and 3 are
    // track 3.
    ASSERT_EQ (processor->routing.clipRing.getNumChannels(), 4);
    EXPECT_EQ (processor->routing.clipRing.readLatest (channels, 4, 1), 1);
    EXPECT_EQ (newest, (std::vector<float> { 0.0f, 0.0f, 0.5f, 0.5f })) << "track 1 is empty, track 3 has the app audio";
}

//==============================================================================
class FilePlayerBlocks : public ProcessBlock
{
protected:
    // Swaps in a file built in memory, `length` seconds long, and sets the player going; the
    // processor must have been made by `prepare` first.
    void load (std::initializer_list<std::pair<double, M>> events, double length)
    {
        auto& player = processor->filePlayback.midiFilePlayer;
        player.swapFile (testsupport::makeLoadedFile ({ events.begin(), events.end() }, length));
        player.playing = true;
    }
};

TEST_F (FilePlayerBlocks, HostHearsEverythingButThePlayerUnlessAsked)
{
    struct Case { Wrapper wrapper; bool sendToPluginOut; bool playerHeard; };
    for (const auto& c : { Case { plugin, false, false }, Case { plugin, true, true }, Case { standalone, false, true } })
    {
        prepare (c.wrapper);
        processor->filePlayback.playerSendToPluginOut = c.sendToPluginOut;
        // The empty block takes in this on-screen note-on, so that only its note-off is left for
        // the block under test.
        processor->noteTracker.keyboardState.noteOn (1, 70, 0.5f);
        run ({});

        load ({ { 0.0, M::noteOn (1, 50, (juce::uint8) 90) } }, 10.0);
        processor->noteTracker.keyboardState.noteOff (1, 70, 0.0f);
        const auto events = eventsOf (run ({ at (5, M::noteOn (2, 40, (juce::uint8) 64)) }));

        const auto name = juce::AudioProcessor::getWrapperTypeDescription (c.wrapper) + juce::String (c.sendToPluginOut ? " sending" : "");
        EXPECT_TRUE (contains (events, 5, M::noteOn (2, 40, (juce::uint8) 64))) << name;
        EXPECT_TRUE (contains (events, 0, M::noteOff (1, 70, (juce::uint8) 0))) << name << ": the on-screen note-off";
        // The player's note is kept from the plug-in host unless asked for, while the standalone
        // program gets it even with the setting off.
        EXPECT_EQ (contains (events, 0, M::noteOn (1, 50, (juce::uint8) 90)), c.playerHeard) << name;
        EXPECT_TRUE (processor->noteTracker.keyboardState.isNoteOn (1, 50)) << name << ": the player reaches the keyboard";
        EXPECT_EQ (processor->getHeldNotes(), notes ({ 40, 50 })) << name;
    }
}

TEST_F (FilePlayerBlocks, ReleasesItsNotesAtTheEndOfTheFileThenStopsOrLoops)
{
    for (const bool loop : { false, true })
    {
        prepare (standalone);
        load ({ { 0.0, M::noteOn (1, 60, (juce::uint8) 80) } }, 0.005); // 240 samples at 48 kHz
        auto& player = processor->filePlayback.midiFilePlayer;
        player.looping = loop;
        const auto changes = player.transportChangeCount.load();

        const auto events = eventsOf (run ({}));
        auto expected = std::vector<std::string> { eventText (0, M::noteOn (1, 60, (juce::uint8) 80)),
                                                   eventText (240, M::noteOff (1, 60, (juce::uint8) 0)) };
        // After the wrap 272 frames are left, more than the file's 240, but just one wrap per
        // block is expected: no second note-off at 480, and a position that rests at the file's
        // length.
        if (loop)
            expected.push_back (eventText (240, M::noteOn (1, 60, (juce::uint8) 80)));

        EXPECT_EQ (events, expected) << loop;
        EXPECT_EQ (player.playing.load(), loop);
        EXPECT_EQ (player.transportChangeCount.load(), changes + 1);
        EXPECT_DOUBLE_EQ (player.positionSeconds.load(), 0.005);
    }
}

TEST_F (FilePlayerBlocks, MidiTakeRecordsOnItsOwnClockAndLeavesThePlayerOut)
{
    for (const bool playerInTakes : { false, true })
    {
        prepare();
        processor->filePlayback.playerInMidiTakes = playerInTakes;
        processor->takes.midiTakeRecorder.recording = true;
        processor->takes.takeSampleClock = 0;
        load ({ { 0.0, M::noteOn (1, 50, 0.5f) } }, 10.0);

        const juce::uint8 sysex[] { 0xf0, 0x7e, 0x01, 0xf7 };
        // The system-exclusive message at sample 11 is not expected in the take.
        run ({ at (10, M::noteOn (1, 60, (juce::uint8) 99)), at (11, M (sysex, 4)) });
        run ({ at (3, M::noteOff (1, 60)) });

        std::vector<std::string> recorded;
        MidiTakeEvent event;
        while (processor->takes.midiTakeRecorder.fifo.pop (event))
            recorded.push_back (eventText ((int) event.sampleTime, M (event.bytes, event.size)));

        // The note-off comes at sample 3 of the second block: 512 + 3 = 515 on the take's clock.
        auto expected = std::vector<std::string> { eventText (10, M::noteOn (1, 60, (juce::uint8) 99)),
                                                   eventText (515, M::noteOff (1, 60)) };
        if (playerInTakes)
            expected.insert (expected.begin(), eventText (0, M::noteOn (1, 50, 0.5f)));
        EXPECT_EQ (recorded, expected) << playerInTakes;
        EXPECT_EQ (processor->takes.takeSampleClock.load(), 1024);
    }
}

//==============================================================================
TEST_F (ProcessBlock, HostedPluginGetsTheReleasesItMissedWhileBusy)
{
    prepare();
    // A hosted instrument that notes the MIDI of each block it processes.
    std::vector<std::vector<std::string>> blocks;
    hostingtest::FakeBehaviour recording;
    // The callback writes to a local vector, while the instance belongs to the fixture's
    // processor, which outlives it; no block may run after the test body.
    recording.onMidi = [&blocks] (const juce::MidiBuffer& midi) { blocks.push_back (eventsOf (midi)); };
    processor->soundSources.externalInstrument->installInstance (std::make_unique<hostingtest::FakeInstance> ("Recording", recording));
    processor->soundSources.soundSource = 1;

    run ({ M::noteOn (1, 60, (juce::uint8) 100) });
    {
        // While the lock is held the processor goes on without the plug-in instead of waiting; the
        // scope frees it before the next block.
        const LockHolder busy (processor->soundSources.externalInstrument->instanceLock);
        run ({ at (7, M::noteOff (1, 60)), at (8, M::controllerEvent (1, 64, 0)) });
    }
    ASSERT_EQ (blocks.size(), 1u) << "the busy block never reached the plug-in";

    run ({ at (3, M::noteOn (1, 62, (juce::uint8) 100)) });
    ASSERT_EQ (blocks.size(), 2u);
    // The missed releases come at sample 0, not at their old positions 7 and 8, and ahead of the
    // block's own note.
    EXPECT_EQ (blocks[1], (std::vector<std::string> { eventText (0, M::noteOff (1, 60, (juce::uint8) 0)),
                                                      eventText (0, M::controllerEvent (1, 64, 0)),
                                                      eventText (3, M::noteOn (1, 62, (juce::uint8) 100)) }));

    run ({});
    EXPECT_TRUE (blocks[2].empty()) << "delivered once";
}

TEST_F (ProcessBlock, SynthVoicesStartedBeforeASourceChangeAreReleasedWhenItPlaysAgain)
{
    prepare();
    // A voice that is fading out still reports its note, so the key state tells whether the note
    // was released.
    const auto keyDownInSynth = [this] (int note)
    {
        for (int i = 0; i < processor->soundSources.synth.getNumVoices(); ++i)
            if (const auto* voice = processor->soundSources.synth.getVoice (i); voice->getCurrentlyPlayingNote() == note && voice->isKeyDown())
                return true;
        return false;
    };

    run ({ M::noteOn (1, 60, 0.5f) });
    ASSERT_TRUE (keyDownInSynth (60));

    // 0 is the synth; with another source chosen it gets no MIDI, so it misses the note-off.
    processor->soundSources.soundSource = 2;
    run ({ M::noteOff (1, 60) });
    ASSERT_TRUE (keyDownInSynth (60)) << "the synth did not get that block";
    processor->soundSources.soundSource = 0;
    run ({});
    EXPECT_FALSE (keyDownInSynth (60));
}

//==============================================================================
TEST_F (ProcessBlock, SurvivesAnyRateAndBlockSizeWithCleanOutput)
{
    // Finite, and either 0 or at least FLT_MIN in size, which rules out subnormal numbers along
    // with NaN and infinity.
    const auto isClean = [] (float x) { return std::isfinite (x) && (x == 0.0f || std::abs (x) >= FLT_MIN); };

    for (const auto rate : { 22050.0, 44100.0, 48000.0, 96000.0, 192000.0, 384000.0, 1234.5678 })
    {
        prepare (plugin, rate, 512);
        processor->routing.passInputToOutput = true;
        processor->routing.analysisSource = 1;
        processor->noteTracker.sustainEnabled = true;
        processor->externalSources.desktopCaptureActive = true;
        processor->metronome.inCapture = true;
        processor->metronome.setRunning (true);
        processor->routing.audioBridge.setEnabled (1, true);
        processor->routing.audioBridge.setEnabled (2, true);

        std::vector<float> source (2048);
        for (size_t i = 0; i < source.size(); ++i)
            source[i] = 0.5f * std::sin ((float) i * 0.05f);
        const float* sourceChannels[] { source.data(), source.data() };

        double phase = 0.0;
        for (int round = 0; round < 6; ++round)
        {
            // The processor was prepared for 512 frames, so the list goes from an empty block to
            // one twice the announced size.
            for (const int size : { 0, 1, 17, 512, 1024 })
            {
                // Both sources deliver a fixed amount at rates of their own before each block,
                // even one of 0 frames, so their supply does not follow the block's size.
                processor->routing.audioBridge.push (1, sourceChannels, 2, 1024, 44100.0);
                processor->routing.audioBridge.push (2, sourceChannels, 1, 2048, 96000.0);

                audio.setSize (2, size, false, true, true);
                for (int i = 0; i < size; ++i, phase += 0.01)
                    for (int channel = 0; channel < 2; ++channel)
                        audio.setSample (channel, i, (float) std::sin (phase));

                juce::MidiBuffer midi;
                midi.addEvent (M::noteOn (1, 60 + round, 0.5f), 0);
                midi.addEvent (M::controllerEvent (1, 64, round % 2 == 0 ? 127 : 0), 0);
                processor->processBlock (audio, midi);

                for (int channel = 0; channel < 2; ++channel)
                    for (int i = 0; i < size; ++i)
                        ASSERT_TRUE (isClean (audio.getSample (channel, i))) << rate << " Hz, block " << size << ", sample " << i;
            }
        }

        std::vector<float> left (ScopeBuffer::size), right (ScopeBuffer::size);
        processor->routing.scopeBuffer.readLatest (left.data(), right.data(), ScopeBuffer::size);
        for (int i = 0; i < ScopeBuffer::size; ++i)
            ASSERT_TRUE (isClean (left[(size_t) i]) && isClean (right[(size_t) i])) << rate << " Hz, scope frame " << i;
        // Notes 60 to 65 are pressed and never let go, so some must still be held.
        EXPECT_GT (processor->getHeldNotes().size(), 0) << rate;
    }
}

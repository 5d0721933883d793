/*
 * Drives the processor block by block as a host would, then reads the saved takes back with
 * outside tools. Audio enters by two ways, the block's own input and a push into the audio bridge,
 * and the routing decides which track each reaches; MIDI enters through the block's buffer. The
 * fixture prepares the processor and sets the folder before a test starts. WAV files are written
 * on after a take stops, so those tests wait for the recorder to close them before reading.
 */
#include "processor/Processor.h"
#include "tests/capture/takes/TakeFileReaders.h"
#include "tests/instruments/player/LoadedFiles.h"
#include "tests/processor/MakeProcessor.h"
#include "tests/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace takereaders;
using M = juce::MidiMessage;

// The processor's side of WAV and MIDI takes: what the routed tracks and the block's MIDI become
// in the files, read back by sox and mido.
namespace
{
constexpr double rate = 48000.0;
constexpr int blockFrames = 256;

class RecordingTakes : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // a plug-in, whose input bus carries the app audio (analysis source 1)
        processor = testsupport::makeProcessor (juce::AudioProcessor::wrapperType_VST3);
        // Preparation comes before anything is recorded: an unprepared processor starts no audio
        // take and gives no clip, as NoTakeOrClipBeforeTheFirstPreparation shows.
        processor->prepareToPlay (rate, blockFrames);
        processor->takes.recorder->setFolder (folder);
    }

    /** Blocks with a 1 kHz sine of amplitude 0.5 pushed into bridge source 1 and a 440 Hz sine of
        amplitude 0.25 as the block's input. */
    void playSines (int blocks)
    {
        std::vector<float> source (blockFrames);
        const float* channels[] { source.data(), source.data() };
        juce::AudioBuffer<float> audio (2, blockFrames);
        juce::MidiBuffer midi;
        for (int block = 0; block < blocks; ++block)
        {
            for (int i = 0; i < blockFrames; ++i)
            {
                // The phase counts from the first frame ever played, not from this call, so the
                // sines run on without a jump from the blocks before a take into the take itself.
                const auto t = (double) (played + i) / rate;
                source[(size_t) i] = 0.5f * (float) std::sin (juce::MathConstants<double>::twoPi * 1000.0 * t);
                audio.setSample (0, i, 0.25f * (float) std::sin (juce::MathConstants<double>::twoPi * 440.0 * t));
            }
            audio.copyFrom (1, 0, audio, 0, 0, blockFrames);
            // Pushed before processBlock, one block for each block processed, so that the bridge
            // source neither runs dry nor piles up.
            processor->routing.audioBridge.push (1, channels, 2, blockFrames, rate);
            // The processor produces MIDI too, so events left by the previous block must not come
            // back as input.
            midi.clear();
            processor->processBlock (audio, midi);
            played += blockFrames;
        }
    }

    /** One block of the messages, each at its time stamp. */
    void playMidi (std::initializer_list<M> messages)
    {
        juce::AudioBuffer<float> audio (2, blockFrames);
        // A new AudioBuffer holds undefined samples until it is cleared.
        audio.clear();
        juce::MidiBuffer midi;
        for (const auto& message : messages)
            midi.addEvent (message, (int) message.getTimeStamp());
        processor->processBlock (audio, midi);
    }

    // Takes the message by value, so that a temporary can be stamped and handed on. The stamp is a
    // sample position within the block, from 0 to blockFrames - 1.
    static M at (int sample, M message)
    {
        message.setTimeStamp (sample);
        return message;
    }

    juce::File folder = juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile ("Takes");
    std::unique_ptr<AudioPluginAudioProcessor> processor;
    juce::int64 played = 0;
};

/** The app audio on track 1, bridge source 1 on track 2. */
void routeSineTracks (AudioPluginAudioProcessor& processor)
{
    // Bit 0 of a mask is track 1 and bit 1 is track 2. Slot 0 is the app audio, which source 1
    // takes from the input bus; slot 2 gets no track, leaving two routed tracks. The masks are set
    // before applyRecordTracks hands them on.
    processor.routing.analysisSource = 1;
    processor.routing.audioBridge.setTrackMask (0, 0b01);
    processor.routing.audioBridge.setTrackMask (1, 0b10);
    processor.routing.audioBridge.setTrackMask (2, 0);
    processor.routing.audioBridge.setEnabled (1, true);
    processor.applyRecordTracks();
}

// The level of a sine from its peak: 0.5 gives about -9.03 dB and 0.25 about -15.05 dB, far enough
// apart for the 0.1 dB tolerance to reveal swapped stems.
double rmsDb (double amplitude) { return 20.0 * std::log10 (amplitude / std::sqrt (2.0)); }
} // namespace

//==============================================================================
TEST_F (RecordingTakes, AWavTakeHoldsEachRoutedTrackInItsStem)
{
    routeSineTracks (*processor);
    ASSERT_EQ (processor->routing.getRoutedTrackCount(), 2);

    // 40 blocks are 10240 frames, about 0.2 s, so both sources are already running when the take
    // starts.
    playSines (40);
    ASSERT_TRUE (processor->takes.startAudioTake());
    EXPECT_TRUE (processor->takes.isAnyTakeRunning());
    playSines ((int) rate / blockFrames);
    processor->takes.stopAudioTake();
    EXPECT_FALSE (processor->takes.isAnyTakeRunning());
    ASSERT_TRUE (processor->takes.recorder->waitUntilClosed (60000));

    const auto files = processor->takes.recorder->getLastSavedFiles();
    ASSERT_EQ (files.size(), 2);
    EXPECT_TRUE (files[0].getFileName().endsWith ("_T1.wav")) << files[0].getFileName();
    EXPECT_TRUE (files[1].getFileName().endsWith ("_T2.wav")) << files[1].getFileName();

    struct Stem { const char* name; double amplitude; };
    const Stem stems[] { { "app audio", 0.25 }, { "bridge source 1", 0.5 } };
    for (int i = 0; i < 2; ++i)
    {
        const auto reading = soxi (files[i]);
        EXPECT_EQ (reading.channels, 2) << stems[i].name;
        EXPECT_EQ (reading.sampleRate, rate) << stems[i].name;
        EXPECT_EQ (reading.encoding, "32-bit Floating Point PCM") << stems[i].name;
        // 48000 / 256 is 187.5, cut to 187 by the integer division in playSines' argument. The
        // take is therefore 47872 frames long, not a full second.
        EXPECT_EQ (reading.frames, 187 * blockFrames) << stems[i].name;
        // after the alignment delay and the bridge's cushion
        EXPECT_NEAR (soxStat (files[i], "RMS lev dB", 0.1), rmsDb (stems[i].amplitude), 0.1) << stems[i].name;
    }
}

TEST_F (RecordingTakes, AClipHoldsTheClipLengthOfTheRoutedTracks)
{
    routeSineTracks (*processor);
    processor->takes.recorder->recClipSeconds = 1.0;
    // No take is started: the clip is cut from audio already played. 96000 / 256 is exactly 375
    // blocks, two seconds, so a clip of one second has more than enough behind it.
    playSines (2 * (int) rate / blockFrames);

    const auto files = processor->takes.grabAudioClip();
    ASSERT_EQ (files.size(), 2);
    ASSERT_TRUE (processor->takes.recorder->waitUntilClosed (60000));
    EXPECT_EQ (processor->takes.recorder->getLastSavedFiles(), files);
    for (int i = 0; i < 2; ++i)
    {
        EXPECT_TRUE (files[i].getFileName().startsWith ("Sonolume Clip ")) << files[i].getFileName();
        EXPECT_EQ (soxi (files[i]).frames, (juce::int64) rate);
    }
    EXPECT_NEAR (soxStat (files[1], "RMS lev dB"), rmsDb (0.5), 0.1);
}

TEST_F (RecordingTakes, NoTakeOrClipBeforeTheFirstPreparation)
{
    auto unprepared = testsupport::makeProcessor (juce::AudioProcessor::wrapperType_VST3);
    unprepared->takes.recorder->setFolder (folder);
    EXPECT_FALSE (unprepared->takes.startAudioTake());
    EXPECT_FALSE (unprepared->takes.isAnyTakeRunning());
    EXPECT_TRUE (unprepared->takes.grabAudioClip().isEmpty());
    // Neither setFolder, here or in SetUp, nor a refused take may create the folder.
    EXPECT_FALSE (folder.exists());
}

//==============================================================================
TEST_F (RecordingTakes, AMidiTakeCountsFromItsStartAtTheMetronomesTempoAndMetre)
{
    processor->metronome.bpm = 90.0;
    processor->metronome.numerator = 6;
    processor->metronome.denominator = 8;
    const auto chosen = folder.getChildFile ("Chosen");
    processor->takes.recorder->setFolder (chosen);

    playMidi ({ M::noteOn (1, 40, (juce::uint8) 100) }); // before the take
    processor->takes.startMidiTake();
    EXPECT_TRUE (processor->takes.isAnyTakeRunning());
    EXPECT_EQ (processor->takes.takeSampleClock.load(), 0);
    // 32000 samples a beat at 90 BPM: the start of block 125 is tick 480
    for (int block = 0; block < 125; ++block)
        playMidi ({});
    // 125 empty blocks of 256 put this note at sample 32000. At 90 BPM a beat lasts 60 / 90 *
    // 48000 = 32000 samples, which is 480 ticks. The note-off comes one block later: 256 / 32000 *
    // 480 = 3.84 ticks, rounded to 4, hence tick 484.
    playMidi ({ at (0, M::noteOn (1, 60, (juce::uint8) 100)) });
    playMidi ({ at (0, M::noteOff (1, 60, (juce::uint8) 0)) });
    EXPECT_EQ (processor->takes.takeSampleClock.load(), 127 * blockFrames);

    const auto result = processor->takes.stopMidiTake();
    EXPECT_FALSE (processor->takes.isAnyTakeRunning());
    ASSERT_TRUE (result.saved.existsAsFile());
    EXPECT_EQ (result.saved.getParentDirectory(), chosen) << "the WAV takes' folder";
    // The note 40 played before the start must be missing. The tempo is in microseconds per
    // quarter note, 60000000 / 90 rounded to 666667, and the 6/8 metre does not change it. Mido
    // counts channels from 0, so channel 1 reads as 0.
    EXPECT_EQ (readWithMido (result.saved),
               juce::StringArray ({ "1 480",
                                    "0 0 MetaMessage('set_tempo', tempo=666667, time=0)",
                                    "0 0 MetaMessage('time_signature', numerator=6, denominator=8, clocks_per_click=1, notated_32nd_notes_per_beat=96, time=0)",
                                    "0 480 note_on channel=0 note=60 velocity=100 time=0",
                                    "0 484 note_off channel=0 note=60 velocity=0 time=0",
                                    "0 484 MetaMessage('end_of_track', time=0)" }));
}

TEST_F (RecordingTakes, ThePlayersNotesStayOutUnlessAskedButTheSameNotesPlayedAreRecorded)
{
    struct Case { bool playerInTakes; int note50s; };
    for (const auto& c : { Case { false, 1 }, Case { true, 2 } })
    {
        // Run again for each case, so that the second starts with a fresh processor and no take or
        // player state from the first.
        SetUp();
        processor->filePlayback.playerInMidiTakes = c.playerInTakes;
        auto& player = processor->filePlayback.midiFilePlayer;
        // Both notes have to fall inside the single block played below, or note 52 would be
        // missing from the take for the wrong reason.
        player.swapFile (testsupport::makeLoadedFile ({ { 0.0, M::noteOn (1, 50, (juce::uint8) 90) },
                                                        { 0.001, M::noteOn (1, 52, (juce::uint8) 90) } }, 10.0));
        processor->takes.startMidiTake();
        player.playing = true;
        // the keyboard plays the player's first note, at the same sample, and one of its own
        playMidi ({ at (0, M::noteOn (1, 50, (juce::uint8) 90)), at (100, M::noteOn (1, 55, (juce::uint8) 70)) });
        const auto lines = readWithMido (processor->takes.stopMidiTake().saved);

        const auto count = [&lines] (const juce::String& message)
        {
            return (int) std::count_if (lines.begin(), lines.end(), [&] (const juce::String& line) { return line.contains (message); });
        };
        // Note 50 reaches the take from the keyboard and, if asked, from the player as well: 1 or
        // 2. A filter that dropped events merely because they equal the player's would leave 0 in
        // the first case.
        EXPECT_EQ (count ("note=50 velocity=90"), c.note50s) << c.playerInTakes;
        EXPECT_EQ (count ("note=52 velocity=90"), c.playerInTakes ? 1 : 0) << c.playerInTakes;
        EXPECT_EQ (count ("note=55 velocity=70"), 1) << c.playerInTakes;
    }
}

TEST_F (RecordingTakes, AStartZeroesTheSampleClockAndAStopLeavesIt)
{
    processor->takes.startMidiTake();
    playMidi ({});
    playMidi ({});
    EXPECT_EQ (processor->takes.takeSampleClock.load(), 2 * blockFrames);
    processor->takes.stopMidiTake();
    playMidi ({});
    // The clock stays at 512 through the third block. The last take's length thus remains readable
    // until the next start sets it to zero.
    EXPECT_EQ (processor->takes.takeSampleClock.load(), 2 * blockFrames) << "not counted between takes";
    processor->takes.startMidiTake();
    EXPECT_EQ (processor->takes.takeSampleClock.load(), 0);
    processor->takes.stopMidiTake();
}

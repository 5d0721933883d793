/*
 * Loads, swaps, unloads and plays small MIDI files through a standalone processor, and checks the
 * player's events, its settings and the metronome along the way. The fixture's `run` plays one
 * block of 512 frames and returns just the player's events, and `startPlaying` leaves middle C
 * sounding, so that a test can see whether the next block ends that note or lets it play on. The
 * files are written to the home folder.
 */
#include "processor/Processor.h"
#include "tests/LogWatch.h"
#include "tests/processor/LoadMidiFile.h"
#include "tests/processor/MakeProcessor.h"
#include "tests/TestSupport.h"
#include "tests/instruments/player/MidiFileFixtures.h"

#include <gtest/gtest.h>

using namespace midifixtures;

namespace
{
juce::File home()
{
    return juce::File::getSpecialLocation (juce::File::userHomeDirectory);
}

/** A note on middle C for half a second, then one on D, in a file of this tempo and signature. */
juce::File writeSong (const juce::String& name, std::optional<double> bpm = std::nullopt, int numerator = 4, int denominatorPower = 2)
{
    // A MIDI file stores the lower number as a power of two, so 3 and 2 mean 3/4.
    Track conductor { { 0.0, signature (numerator, denominatorPower) } };
    if (bpm)
        conductor.push_back ({ 0.0, tempo (*bpm) });
    const Track notes { { 0.0, Message::noteOn (1, 60, (juce::uint8) 90) }, { 480.0, Message::noteOff (1, 60) },
                        { 960.0, Message::noteOn (1, 62, (juce::uint8) 90) }, { 1440.0, Message::noteOff (1, 62) } };
    return writeMidiFile (home().getChildFile (name), { conductor, notes });
}

class ProcessorPlayer : public ::testing::Test
{
protected:
    void SetUp() override
    {
        processor = testsupport::makeProcessor (juce::AudioProcessor::wrapperType_Standalone);
        processor->prepareToPlay (48000.0, 512);
        run(); // the panic that every preparation raises
    }

    /** The player's events of one block, as "sample:status,note". */
    std::vector<std::string> run()
    {
        juce::AudioBuffer<float> audio (2, 512);
        juce::MidiBuffer midi;
        processor->processBlock (audio, midi);
        std::vector<std::string> texts;
        // The status is hexadecimal and the note decimal: "0:80,60" is a note-off for middle C,
        // note 60, at sample 0.
        for (const auto event : processor->filePlayback.getBlockEvents())
            texts.push_back (std::to_string (event.samplePosition) + ":" + juce::String::toHexString (event.data[0]).toStdString()
                             + "," + std::to_string (event.data[1]));
        return texts;
    }

    bool load (const juce::File& file)
    {
        const auto error = testsupport::loadMidiFileAndWait (processor->filePlayback, file);
        // EXPECT, as ASSERT needs a function that returns void; the caller asserts on the result.
        EXPECT_EQ (error, "");
        return error.isEmpty();
    }

    /** Loads the file and plays its first block: middle C sounds. */
    void startPlaying (const juce::File& file)
    {
        // A failed ASSERT leaves only this method, not the test that called it.
        ASSERT_TRUE (load (file));
        processor->filePlayback.midiFilePlayer.setPlaying (true);
        ASSERT_EQ (run(), (std::vector<std::string> { "0:90,60" }));
    }

    std::unique_ptr<AudioPluginAudioProcessor> processor;
};
} // namespace

TEST_F (ProcessorPlayer, AFilePlaysAtTheMetronomesTempo)
{
    // In synced rows the metronome takes the file's tempo and signature, and the file plays at its
    // own speed. Otherwise the metronome keeps 4/4 and its tempo, and the file is scaled to it:
    // 120 / 90 = 1.33. A file without a tempo counts as 120 bpm, so 90 / 120 = 0.75. For a file at
    // 10 bpm the metronome goes no lower than 20, yet the scale stays 1.
    struct Row { const char* name; std::optional<double> fileBpm; bool sync; double metronomeBpm, scale; int numerator, denominator; };
    const Row rows[] {
        { "synced", 90.0, true, 90.0, 1.0, 3, 4 },
        { "not synced", 90.0, false, 120.0, 120.0 / 90.0, 4, 4 },
        { "no tempo, synced", std::nullopt, true, 120.0, 1.0, 3, 4 },
        { "no tempo at 90", std::nullopt, false, 90.0, 0.75, 4, 4 },
        { "too slow for the metronome", 10.0, true, 20.0, 1.0, 3, 4 },
    };

    for (const auto& row : rows)
    {
        // Called by hand for a new processor in each row, so settings and tempo start over.
        SetUp();
        processor->settings.playerSyncMetronomeTempo = row.sync;
        processor->metronome.bpm = row.sync ? 120.0 : row.metronomeBpm;
        const auto file = writeSong ("song.mid", row.fileBpm, 3, 2);
        ASSERT_TRUE (load (file)) << row.name;

        auto& player = processor->filePlayback.midiFilePlayer;
        EXPECT_TRUE (player.fileLoaded) << row.name;
        EXPECT_EQ (processor->settings.playerFile, file.getFullPathName()) << row.name;
        // Near, not equal: MIDI stores a tempo as whole microseconds per beat, and 60,000,000 / 90
        // is not whole.
        EXPECT_NEAR (processor->metronome.bpm.load(), row.metronomeBpm, 1.0e-3) << row.name;
        EXPECT_EQ (processor->metronome.numerator.load(), row.numerator) << row.name;
        EXPECT_EQ (processor->metronome.denominator.load(), row.denominator) << row.name;
        EXPECT_NEAR (player.tempoScale.load(), row.scale, 1.0e-4) << row.name;
        EXPECT_FALSE (player.playing.load()) << row.name;
    }
}

TEST_F (ProcessorPlayer, LoadingStopsThePlayerAndEndsTheOldFilesNotes)
{
    startPlaying (writeSong ("first.mid"));
    auto& player = processor->filePlayback.midiFilePlayer;

    const auto changes = player.transportChangeCount.load();
    ASSERT_TRUE (load (writeSong ("second.mid", 100.0)));
    EXPECT_FALSE (player.playing.load());
    EXPECT_EQ (player.transportChangeCount.load(), changes + 2) << "a pause and a new file";
    // The first block after the swap ends the old file's note, once; the new file does not start
    // by itself.
    EXPECT_EQ (run(), (std::vector<std::string> { "0:80,60" }));
    EXPECT_TRUE (run().empty());
    EXPECT_TRUE (processor->getSoundingNotes().isEmpty());
    EXPECT_TRUE (processor->settings.playerFile.endsWith ("second.mid"));
}

TEST_F (ProcessorPlayer, AFailedLoadKeepsThePlayingFile)
{
    const auto good = writeSong ("good.mid");
    startPlaying (good);
    auto& player = processor->filePlayback.midiFilePlayer;
    const auto length = player.lengthSeconds;
    // A pointer, so the later comparison shows that the same bar list is still in place, not an
    // equal copy.
    const auto bars = player.barTimes;

    const LogWatch log;
    EXPECT_EQ (testsupport::loadMidiFileAndWait (processor->filePlayback, home().getChildFile ("gone.mid")), "File not found: gone.mid");
    EXPECT_EQ (log.newLinesStartingWith ("MidiFilePlayer: "),
               juce::StringArray (juce::String::fromUTF8 ("MidiFilePlayer: load failed \xe2\x80\x94 File not found: gone.mid")));

    EXPECT_TRUE (player.playing.load());
    EXPECT_TRUE (player.fileLoaded);
    EXPECT_EQ (player.lengthSeconds, length);
    EXPECT_EQ (player.barTimes, bars);
    EXPECT_EQ (processor->settings.playerFile, good.getFullPathName());
    EXPECT_EQ (processor->getSoundingNotes(), juce::Array<int> { 60 }) << "the note plays on";
}

TEST_F (ProcessorPlayer, UnloadingStopsThePlayerAndForgetsTheFile)
{
    startPlaying (writeSong ("song.mid"));
    auto& player = processor->filePlayback.midiFilePlayer;

    processor->filePlayback.unloadMidiFile();
    EXPECT_FALSE (player.playing.load());
    EXPECT_FALSE (player.fileLoaded);
    EXPECT_EQ (player.barTimes, nullptr);
    EXPECT_TRUE (processor->settings.playerFile.isEmpty());
    EXPECT_EQ (run(), (std::vector<std::string> { "0:80,60" }));

    // nothing plays without a file, and the metronome no longer moves its speed
    player.setPlaying (true);
    EXPECT_TRUE (run().empty());
    // Set by hand, so a sync that still moved the speed would show.
    player.tempoScale = 1.5;
    processor->filePlayback.syncPlayerTempoToMetronome();
    EXPECT_EQ (player.tempoScale.load(), 1.5);
}

TEST_F (ProcessorPlayer, ReleasingResourcesStopsThePlayer)
{
    startPlaying (writeSong ("song.mid"));
    auto& player = processor->filePlayback.midiFilePlayer;

    processor->releaseResources();
    EXPECT_FALSE (player.playing.load());
    // Unlike after an unload, no late note-off for middle C comes, even in the first block after
    // preparing again.
    processor->prepareToPlay (44100.0, 256);
    EXPECT_TRUE (run().empty()) << "the held notes were forgotten with the device";
}

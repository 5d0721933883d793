/*
 * Drives a MIDI file player block by block and compares the events it emits, as text, with the
 * samples and messages expected. A test loads a short list of timed events, sets the player's
 * public flags, calls process through block, and checks the returned texts and the transport
 * state. Seeks, pauses and release requests are only recorded when made; the next block with
 * samples carries them out, so a check of their output has to follow another block. One player
 * serves a whole test, so rows of a table share its settings.
 */
#include "instruments/player/MidiFilePlayer.h"
#include "tests/instruments/player/LoadedFiles.h"
#include "tests/TestSupport.h"

#include <gtest/gtest.h>

namespace
{
using M = juce::MidiMessage;

// Joins the sample and JUCE's description, so one string comparison covers position, kind, note,
// velocity and channel. JUCE describes a note-on of velocity 0 as a note-off, so the text does not
// tell those two apart.
std::string eventText (int sample, const M& message)
{
    return std::to_string (sample) + " " + message.getDescription().toStdString();
}

class MidiFilePlayerTest : public ::testing::Test
{
protected:
    // Time is in seconds of the file at its own tempo. The track comes last so that tests which
    // don't care about it can leave it out and get track 0.
    struct Event
    {
        double time;
        M message;
        int track = 0;
    };

    // Static, so that the captureless actions in the held-notes table can build a file without a
    // fixture.
    static std::unique_ptr<LoadedMidiFile> makeFile (const std::vector<Event>& events, double length)
    {
        std::vector<std::pair<double, M>> timed;
        for (const auto& event : events)
            timed.emplace_back (event.time, event.message);
        auto file = testsupport::makeLoadedFile (timed, length);
        // The helper takes only times and messages, so tracks are filled in by index. This relies
        // on the loaded events keeping the order of the list, so tests list their events by
        // ascending time.
        for (size_t i = 0; i < events.size(); ++i)
            file->events[i].track = (juce::uint8) events[i].track;
        return file;
    }

    void load (const std::vector<Event>& events, double length, double rate = 48000.0)
    {
        // Preparing also makes the player forget held notes, so notes left sounding by an earlier
        // load don't appear as releases in the next one's first block. Looping, tempo scale and
        // the mute settings are not touched here: a test that loads twice sets them again itself.
        player.prepareToPlay (rate);
        player.swapFile (makeFile (events, length));
        player.playing = true;
    }

    std::vector<std::string> block (int numSamples = 512)
    {
        // The buffer is reused, so it is emptied first; the texts then hold only what this one
        // call added.
        midi.clear();
        player.process (midi, numSamples);
        std::vector<std::string> texts;
        for (const auto event : midi)
            texts.push_back (eventText (event.samplePosition, event.getMessage()));
        return texts;
    }

    int countOf (const std::vector<std::string>& texts, const std::string& part) const
    {
        return (int) std::count_if (texts.begin(), texts.end(), [&] (const auto& t) { return t.find (part) != std::string::npos; });
    }

    MidiFilePlayer player;
    juce::MidiBuffer midi;
};

M on (int channel, int note, int velocity = 80)
{
    // The cast selects JUCE's overload for velocities of 0 to 127; the float overload takes 0 to 1
    // instead.
    return M::noteOn (channel, note, (juce::uint8) velocity);
}

// Velocity 0 matters because the description includes it: the releases the player makes up itself
// are compared with this message's text.
M off (int channel, int note)
{
    return M::noteOff (channel, note, (juce::uint8) 0);
}
} // namespace

TEST_F (MidiFilePlayerTest, ABlockCoversTheTempoScaleTimesItsLength)
{
    // The note at 100 s is out of reach, so only the position moves. Two blocks of 512 at scale 2
    // and 48 kHz advance it by 2 * 2 * 512 / 48000, about 0.0427 s.
    for (const auto rate : { 44100.0, 48000.0 })
        for (const auto samples : { 1, 480, 512 })
            for (const auto scale : { 0.25, 1.0, 2.0 })
            {
                load ({ { 100.0, on (1, 60) } }, 200.0, rate);
                player.tempoScale = scale;
                block (samples);
                block (samples);
                EXPECT_NEAR (player.positionSeconds.load(), 2 * scale * samples / rate, 1.0e-12) << rate << " " << samples << " " << scale;
            }

    // A tempo change applies from the next block on and leaves the time already played alone: 480
    // samples add 0.010 s at scale 1, then 0.020 s at scale 2.
    load ({ { 100.0, on (1, 60) } }, 200.0, 48000.0);
    player.tempoScale = 1.0;
    block (480);
    EXPECT_DOUBLE_EQ (player.positionSeconds.load(), 0.010);
    player.tempoScale = 2.0;
    block (480);
    EXPECT_DOUBLE_EQ (player.positionSeconds.load(), 0.030);
}

TEST_F (MidiFilePlayerTest, ANoteLandsOnTheSampleOfItsTime)
{
    // The expected sample is (1.0 - from) * rate / scale, with its fraction dropped: 0.005 * 48000
    // / 2 gives 120, and 0.005 * 44100 = 220.5 gives 220. The last row starts exactly on the note,
    // which still sounds.
    struct Row { double rate, scale, from; int expected; };
    const Row rows[] {
        { 48000.0, 1.0, 0.995, 240 }, { 48000.0, 2.0, 0.995, 120 }, { 48000.0, 0.25, 0.999, 192 },
        { 44100.0, 1.0, 0.995, 220 }, { 48000.0, 1.0, 1.0, 0 },
    };
    for (const auto& row : rows)
    {
        load ({ { 1.0, on (1, 60) } }, 2.0, row.rate);
        player.tempoScale = row.scale;
        player.seek (row.from);
        EXPECT_EQ (block(), (std::vector<std::string> { eventText (row.expected, on (1, 60)) })) << row.rate << " " << row.scale;
    }

    // a block that ends at the note's time leaves it to the next one, at its first sample
    load ({ { 1.0, on (1, 60) } }, 2.0);
    player.seek (0.995);
    EXPECT_TRUE (block (240).empty());
    EXPECT_EQ (block (240), (std::vector<std::string> { eventText (0, on (1, 60)) }));
}

TEST_F (MidiFilePlayerTest, TheEndAndTheLoopShareOneBlock)
{
    // 384 samples of file at 48 kHz; 96 samples between the notes
    const std::vector<Event> file { { 0.0, on (1, 60) }, { 0.002, on (1, 62) } };
    // The order matters: the pass without looping comes last, because the checks after the loop
    // need a player stopped at its end.
    for (const bool loop : { true, false })
    {
        load (file, 0.008);
        player.looping = loop;
        const auto changes = player.transportChangeCount.load();

        // The end falls at 0.008 * 48000 = 384. Both held notes are released there before the loop
        // starts the file again on the same sample, so note 60 is ended and then struck anew; note
        // 62 follows at 384 + 96 = 480.
        std::vector<std::string> expected { eventText (0, on (1, 60)), eventText (96, on (1, 62)),
                                            eventText (384, off (1, 60)), eventText (384, off (1, 62)) };
        if (loop)
            expected.insert (expected.end(), { eventText (384, on (1, 60)), eventText (480, on (1, 62)) });
        EXPECT_EQ (block(), expected) << loop;
        EXPECT_EQ (player.playing.load(), loop);
        EXPECT_EQ (player.transportChangeCount.load(), changes + 1) << loop;
        // Looping keeps the part of the block past the end: 0.010667 - 0.008 leaves about 0.002667
        // s. Without looping the position rests on the length itself.
        EXPECT_NEAR (player.positionSeconds.load(), loop ? 512 / 48000.0 - 0.008 : 0.008, 1.0e-12) << loop;
    }

    // stopped at its end, play gives nothing until something rewinds it
    player.playing = true;
    EXPECT_TRUE (block().empty());
    EXPECT_FALSE (player.playing.load());
    player.seek (0.0);
    player.playing = true;
    EXPECT_EQ (block().front(), eventText (0, on (1, 60)));
}

TEST_F (MidiFilePlayerTest, HeldNotesEndAtTheFirstSampleOfTheNextBlock)
{
    // Both note-offs lie at 0.9 s, far beyond the first block, so any release seen before then was
    // made by the player and not read from the file.
    const std::vector<Event> file { { 0.0, on (1, 60) }, { 0.001, on (2, 64) }, { 0.9, off (1, 60) }, { 0.9, off (2, 64) } };
    const std::vector<std::string> releases { eventText (0, off (1, 60)), eventText (0, off (2, 64)) };

    struct Row
    {
        const char* name;
        std::function<void (MidiFilePlayer&)> action;
        std::vector<std::string> after;
    };
    // Seeking and pausing bring the releases by themselves, while the eject and swap rows set the
    // release request before exchanging the file. In the swap row the old notes end ahead of the
    // new file's first note, on the same sample.
    const Row rows[] {
        { "seek", [] (MidiFilePlayer& p) { p.seek (0.5); }, {} },
        { "pause", [] (MidiFilePlayer& p) { p.setPlaying (false); }, {} },
        { "stop", [] (MidiFilePlayer& p) { p.setPlaying (false); p.seek (0.0); }, {} },
        { "eject", [] (MidiFilePlayer& p) { p.releaseNotesRequested = true; p.swapFile (nullptr); }, {} },
        { "swap", [] (MidiFilePlayer& p) { p.releaseNotesRequested = true; p.swapFile (makeFile ({ { 0.0, on (3, 67) } }, 1.0)); },
          { eventText (0, on (3, 67)) } },
    };

    for (const auto& row : rows)
    {
        load (file, 1.0);
        ASSERT_EQ (block().size(), 2u) << row.name;
        row.action (player);
        auto expected = releases;
        expected.insert (expected.end(), row.after.begin(), row.after.end());
        EXPECT_EQ (block(), expected) << row.name;

        // nothing of the old notes is left to end
        player.playing = true;
        player.seek (0.85);
        // One second from 0.85 s passes the file's note-offs at 0.9 s, which are dropped because
        // their notes were already ended. After the swap the one note-off belongs to note 67 of
        // the new file, ended by the seek.
        const auto later = block (48000);
        EXPECT_EQ (countOf (later, "Note off"), row.after.empty() ? 0 : 1) << row.name;
    }
}

TEST_F (MidiFilePlayerTest, APassDispatchesAtMost1024EventsAndTheRestFollowAtSampleZero)
{
    std::vector<Event> file;
    // Integer division puts the first 1000 events at 0 s and the other 500 at 0.001 s, which is
    // sample 48. Channel and note come from i, so each of the 1500 notes is different; they reach
    // channel 12, which is why the drum mute has to be off.
    for (int i = 0; i < 1500; ++i)
        file.push_back ({ 0.001 * (i / 1000), on (1 + i / 128, i % 128) });
    load (file, 1.0);
    player.muteChannel10 = false;

    // Event 1023 is the last to fit, at sample 48. The remaining 476 are overdue when the second
    // block starts, so they go out at its first sample.
    const auto first = block();
    ASSERT_EQ (first.size(), 1024u);
    EXPECT_EQ (first.back(), eventText (48, on (1 + 1023 / 128, 1023 % 128)));
    const auto second = block();
    ASSERT_EQ (second.size(), 476u);
    EXPECT_EQ (second.front(), eventText (0, on (1 + 1024 / 128, 1024 % 128))) << "late events sound at once";
    EXPECT_EQ (second.back(), eventText (0, on (1 + 1499 / 128, 1499 % 128)));
}

TEST_F (MidiFilePlayerTest, ProgramChangesPlayOnlyWhenAsked)
{
    for (const bool send : { false, true })
    {
        // The controller is the control case: it has to pass with either setting, which shows that
        // the flag filters program changes alone.
        load ({ { 0.0, M::programChange (1, 5) }, { 0.0, M::controllerEvent (1, 7, 100) } }, 1.0);
        player.programChanges = send;
        const auto texts = block();
        EXPECT_EQ (countOf (texts, "Program change"), send ? 1 : 0) << send;
        EXPECT_EQ (countOf (texts, "Controller"), 1) << send;
    }
}

TEST_F (MidiFilePlayerTest, AMutedDrumChannelNeitherSoundsNorCounts)
{
    load ({ { 0.0, on (10, 36) }, { 0.0, M::controllerEvent (10, 7, 90) }, { 0.0, on (1, 60) }, { 0.05, off (10, 36) } }, 1.0);
    ASSERT_TRUE (player.muteChannel10.load()) << "drums are muted by default";
    EXPECT_EQ (block(), (std::vector<std::string> { eventText (0, on (1, 60)) }));

    // unmuted mid-file: its note-off has no note to end
    player.muteChannel10 = false;
    // The drum's note-off lies at 0.05 * 48000 = sample 2400. With the first block these six reach
    // sample 3584, so it is passed while unmuted and still gives nothing, as its muted note-on was
    // never counted.
    for (int i = 0; i < 6; ++i)
        EXPECT_TRUE (block().empty()) << i;
    player.setPlaying (false);
    EXPECT_EQ (block(), (std::vector<std::string> { eventText (0, off (1, 60)) }));
}

TEST_F (MidiFilePlayerTest, TrackMasksChooseTheTracksButNeverStrandANote)
{
    // Bit n stands for track n. A solo silences the tracks outside it and wins over a mute of the
    // same track. Numbers outside 0 to 31 fall to the nearest end: track 40 answers to bit 31, and
    // -3 is silent when bit 0 is muted.
    struct Row { int mute, solo, track; bool audible; };
    const Row rows[] {
        { 0, 0, 0, true }, { 0b10, 0, 1, false }, { 0b10, 0, 0, true }, { 0, 0b100, 2, true }, { 0, 0b100, 1, false },
        { 0b100, 0b100, 2, true }, { 0, 1 << 31, 40, true }, { 1 << 31, 0, 31, false }, { 1, 0, -3, false },
    };
    for (const auto& row : rows)
    {
        player.trackMute = row.mute;
        player.trackSolo = row.solo;
        EXPECT_EQ (player.isTrackAudible (row.track), row.audible) << row.mute << " " << row.solo << " " << row.track;
    }

    // a note of track 1 sounds when track 2 is soloed: its note-off still passes
    player.trackMute = 0;
    player.trackSolo = 0;
    load ({ { 0.0, on (1, 60), 1 }, { 0.0, M::controllerEvent (1, 1, 5), 1 }, { 0.05, off (1, 60), 1 },
            { 0.05, on (2, 62), 2 }, { 0.05, M::controllerEvent (1, 1, 9), 1 }, { 0.05, on (3, 64), 1 } },
          1.0);
    EXPECT_EQ (block().size(), 2u);
    player.trackSolo = 0b100;
    std::vector<std::string> later;
    // Five more blocks reach sample 3072, past the events at 2400. The sample number is cut from
    // each text, since only which events pass matters here, not where in a block they land.
    for (int i = 0; i < 5; ++i)
        for (const auto& text : block())
            later.push_back (text.substr (text.find (' ') + 1));
    EXPECT_EQ (later, (std::vector<std::string> { off (1, 60).getDescription().toStdString(), on (2, 62).getDescription().toStdString() }));
}

TEST_F (MidiFilePlayerTest, NoteOffsWithoutTheirNoteOnAreDropped)
{
    // Note 62 starts with velocity 0, so it counts as an end without a start and is dropped. Note
    // 64 is ended at sample 96 by its velocity 0, which leaves the real note-off at 0.003 s
    // nothing to end.
    load ({ { 0.0, off (1, 60) }, { 0.0, on (1, 62, 0) }, { 0.001, on (1, 64) }, { 0.002, on (1, 64, 0) }, { 0.003, off (1, 64) } }, 1.0);
    EXPECT_EQ (block(), (std::vector<std::string> { eventText (48, on (1, 64)), eventText (96, on (1, 64, 0)) }))
        << "a note-on of velocity 0 ends a note";
}

TEST_F (MidiFilePlayerTest, ACounterStopsAt255AndStillEndsItsNote)
{
    // All 512 events fit in one block, below the 1024 of a pass. The 256th note-on sounds but no
    // longer raises the count, so the 256th note-off finds it at zero and is dropped.
    std::vector<Event> file;
    for (int i = 0; i < 256; ++i)
        file.push_back ({ 0.0, on (1, 60) });
    for (int i = 0; i < 256; ++i)
        file.push_back ({ 0.002, off (1, 60) });
    load (file, 1.0);
    const auto texts = block();
    EXPECT_EQ (countOf (texts, "Note on"), 256) << "every note-on sounds";
    EXPECT_EQ (countOf (texts, "Note off"), 255) << "the counter held 255";

    // With the count still full, a pause sends a single note-off for the key and not one for each
    // note-on.
    load ({ file.begin(), file.begin() + 256 }, 1.0);
    EXPECT_EQ (countOf (block(), "Note on"), 256);
    player.setPlaying (false);
    EXPECT_EQ (block(), (std::vector<std::string> { eventText (0, off (1, 60)) }));
}

TEST_F (MidiFilePlayerTest, ASeekBeyondTheEndWhileLoopingStartsOverWithOneBlocksWorth)
{
    std::vector<Event> file;
    for (int i = 0; i < 100; ++i)
        file.push_back ({ i / 128.0, on (1, 30 + i % 60) }); // 375 samples apart

    load (file, 1.25);
    player.looping = true;
    // Unlike an ordinary wrap, the excess is not carried over: the block plays from 0 s and ends
    // at 512 / 48000. Taking the length off once would leave the position near 98.76 s.
    player.seek (100.0);
    EXPECT_EQ (block(), (std::vector<std::string> { eventText (0, on (1, 30)), eventText (375, on (1, 31)) }));
    EXPECT_NEAR (player.positionSeconds.load(), 512 / 48000.0, 1.0e-12);
    EXPECT_TRUE (player.playing.load());

    load (file, 1.25);
    player.looping = false;
    player.seek (100.0);
    EXPECT_TRUE (block().empty());
    EXPECT_FALSE (player.playing.load());
    EXPECT_DOUBLE_EQ (player.positionSeconds.load(), 1.25);
}

TEST_F (MidiFilePlayerTest, SeeksAreTakenByTheNextBlockThatHasSamples)
{
    load ({ { 0.5, on (1, 60) }, { 0.6, on (1, 61) } }, 1.0);
    player.seek (-3.0);
    double target = 1.0;
    // The later request replaces the one for -3.0. The block of 0 samples must leave it pending:
    // had it been taken there, the position would read 0.55 and not 0.0.
    player.seek (0.55);
    block (0);
    EXPECT_DOUBLE_EQ (player.positionSeconds.load(), 0.0) << "an empty block does nothing";
    const auto changes = player.transportChangeCount.load();
    block (480);
    EXPECT_NEAR (player.positionSeconds.load(), 0.56, 1.0e-12);
    EXPECT_EQ (player.transportChangeCount.load(), changes + 1);
    // The block has consumed the request, so none is left to take. A second reader would otherwise
    // jump again.
    EXPECT_FALSE (player.takeSeekRequest (target));

    // A negative target is raised to 0; the variable started at 1.0, so reading 0.0 shows that it
    // was written.
    player.seek (-3.0);
    ASSERT_TRUE (player.takeSeekRequest (target));
    EXPECT_EQ (target, 0.0);
}

TEST_F (MidiFilePlayerTest, PreparingForgetsTheHeldNotesWithoutEndingThem)
{
    load ({ { 0.0, on (1, 60) } }, 1.0);
    ASSERT_EQ (block().size(), 1u);
    player.prepareToPlay (44100.0);
    // Pausing asks for releases, yet the block stays empty because preparing has cleared the
    // record of held notes.
    player.setPlaying (false);
    EXPECT_TRUE (block().empty());
}

TEST_F (MidiFilePlayerTest, ASwapPublishesTheFileForTheInterface)
{
    auto file = makeFile ({ { 0.0, on (1, 60) } }, 3.5);
    file->trackCount = 4;
    file->tempo = 96.0;
    file->numerator = 6;
    file->denominator = 8;
    file->barTimes = { 0.0f, 1.5f, 3.0f };

    load ({ { 0.0, on (1, 72) } }, 9.0);
    // Moves the position off zero and starts note 72, so that the later check of position 0.0
    // shows the swap rewinding.
    block();
    const auto changes = player.transportChangeCount.load();
    EXPECT_NE (player.swapFile (std::move (file)), nullptr) << "the old file comes back";
    EXPECT_TRUE (player.fileLoaded);
    EXPECT_EQ (player.lengthSeconds, 3.5);
    EXPECT_EQ (player.trackCount, 4);
    EXPECT_EQ (player.fileTempoBpm, 96.0);
    EXPECT_EQ (player.fileNumerator, 6);
    EXPECT_EQ (player.fileDenominator, 8);
    ASSERT_NE (player.barTimes, nullptr);
    EXPECT_EQ (*player.barTimes, (std::vector<float> { 0.0f, 1.5f, 3.0f }));
    EXPECT_EQ (player.positionSeconds.load(), 0.0);
    EXPECT_EQ (player.transportChangeCount.load(), changes + 1);

    const auto shown = player.barTimes;
    EXPECT_NE (player.swapFile (nullptr), nullptr);
    EXPECT_FALSE (player.fileLoaded);
    EXPECT_EQ (player.lengthSeconds, 0.0);
    EXPECT_EQ (player.trackCount, 0);
    EXPECT_EQ (player.barTimes, nullptr);
    EXPECT_EQ (shown->size(), 3u) << "a reader keeps the list it holds";
    // Note 72 sounded earlier, yet no note-off comes: swapping alone does not ask for releases, so
    // whoever swaps during playback sets the release request as well.
    EXPECT_TRUE (block().empty());
}

#include "instruments/player/MidiFilePlayer.h"
#include "tests/instruments/player/LoadedFiles.h"
#include "tests/TestSupport.h"

#include <gtest/gtest.h>

// Play, pause and stop as the menus and the transport bar ask for them: atomic exchanges of the
// playing flag, with the requests the audio thread takes at its next block.

namespace
{
enum class Command { toggle, stop };

struct PlayerWithAFile
{
    PlayerWithAFile()
    {
        player.prepareToPlay (48000.0);
        testsupport::loadNoteRun (player, 8, 1.0);
    }

    /** Plays for a quarter of a second, so that the position is away from the start. */
    void playAWhile()
    {
        player.playing = true;
        for (int i = 0; i < 24; ++i)
            block();
        ASSERT_GT (player.positionSeconds.load(), 0.2);
    }

    void block()
    {
        midi.clear();
        player.process (midi, 512);
    }

    MidiFilePlayer player;
    juce::MidiBuffer midi;
};
} // namespace

TEST (MidiFilePlayerTransport, PlayPauseAndStopExchangeThePlayingFlag)
{
    struct Case { const char* name; bool playing; Command command; bool playsAfter; bool release; juce::uint32 changes; bool rewinds; };
    const Case cases[] = {
        { "play", false, Command::toggle, true, false, 1, false },
        { "pause", true, Command::toggle, false, true, 1, false },
        { "stop while playing", true, Command::stop, false, true, 1, true },
        { "stop while stopped", false, Command::stop, false, false, 0, true },
    };

    for (const auto& c : cases)
    {
        PlayerWithAFile fixture;
        auto& player = fixture.player;
        fixture.playAWhile();
        player.playing = c.playing;
        player.releaseNotesRequested = false;
        const auto changes = player.transportChangeCount.load();

        if (c.command == Command::toggle)
            EXPECT_TRUE (player.togglePlaying()) << c.name;
        else
            player.stop();

        EXPECT_EQ (player.playing.load(), c.playsAfter) << c.name;
        EXPECT_EQ (player.releaseNotesRequested.load(), c.release) << c.name;
        EXPECT_EQ (player.transportChangeCount.load(), changes + c.changes) << c.name;

        // The next block carries the request out.
        fixture.block();
        EXPECT_EQ (player.positionSeconds.load() == 0.0, c.rewinds) << c.name << ": " << player.positionSeconds.load();
    }
}

// togglePlaying reads the flag and then exchanges it: when another writer switched it in
// between, the exchange finds the wanted value already there and leaves everything else alone.
TEST (MidiFilePlayerTransport, AnExchangeThatFindsTheFlagAlreadyChangedDoesNothingMore)
{
    for (const bool wanted : { true, false })
    {
        PlayerWithAFile fixture;
        auto& player = fixture.player;
        player.playing = wanted;     // the other writer
        const auto changes = player.transportChangeCount.load();

        EXPECT_FALSE (player.setPlaying (wanted));
        EXPECT_EQ (player.playing.load(), wanted);
        EXPECT_FALSE (player.releaseNotesRequested.load());
        EXPECT_EQ (player.transportChangeCount.load(), changes);
    }
}

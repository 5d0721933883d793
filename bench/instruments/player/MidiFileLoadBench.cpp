#include "bench/BenchSupport.h"
#include "instruments/player/MidiFileLoader.h"
#include "instruments/player/MidiFilePlayer.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <benchmark/benchmark.h>

// A 100,000-event type-1 file (8 tracks at 480 ppq: notes on a sixteenth-note grid, chords of up
// to 24 notes, controller sweeps, tempo changes): loading it, JUCE's parse alone with and without
// its note-off matching, and one 512-frame block of the player at 48 kHz, typical and busiest; and
// a file whose last track was stated short, read on past its length and told from the text after it.
namespace
{
constexpr double rate = 48000.0;
constexpr int blockSize = 512;
constexpr int eventsPerTrack = 12500;

juce::File writeBigFile (const juce::File& folder)
{
    juce::Random random (34);
    juce::MidiFile midi;
    midi.setTicksPerQuarterNote (480);

    juce::MidiMessageSequence conductor;
    for (int bar = 0; bar < 400; bar += 16)
        conductor.addEvent (juce::MidiMessage::tempoMetaEvent (400000 + 20000 * random.nextInt (10)), 1920.0 * bar);
    midi.addTrack (conductor);

    for (int track = 0; track < 8; ++track)
    {
        juce::MidiMessageSequence sequence;
        const auto channel = 1 + track;
        double tick = 0.0;
        while (sequence.getNumEvents() < eventsPerTrack - 1)
        {
            tick += 120.0 * (1 + random.nextInt (2));
            if (random.nextInt (8) == 0)
            {
                sequence.addEvent (juce::MidiMessage::controllerEvent (channel, 1, random.nextInt (128)), tick);
                continue;
            }
            const auto chord = random.nextInt (12) == 0 ? 24 : 1 + random.nextInt (3);
            for (int i = 0; i < chord && sequence.getNumEvents() < eventsPerTrack - 2; ++i)
            {
                const auto note = 36 + random.nextInt (60);
                sequence.addEvent (juce::MidiMessage::noteOn (channel, note, (juce::uint8) 90), tick);
                sequence.addEvent (juce::MidiMessage::noteOff (channel, note), tick + 100.0 + random.nextInt (400));
            }
        }
        midi.addTrack (sequence);
    }

    const auto file = folder.getChildFile ("big.mid");
    juce::FileOutputStream out (file);
    midi.writeTo (out, 1);
    return file;
}

struct BigFile
{
    BigFile() : file (writeBigFile (home.folder)) {}

    benchsupport::TemporaryHome home;
    juce::File file;
};

BigFile& bigFile()
{
    static BigFile instance;
    return instance;
}

void LoadMidiFile (benchmark::State& state)
{
    size_t events = 0;
    for (auto _ : state)
    {
        auto result = loadMidiFileForPlayer (bigFile().file);
        events = result.file != nullptr ? result.file->events.size() : 0;
        benchmark::DoNotOptimize (result);
    }
    state.counters["keptEvents"] = (double) events;
}
BENCHMARK (LoadMidiFile)->Unit (benchmark::kMillisecond);

void JuceReadFrom (benchmark::State& state)
{
    const auto matchNoteOffs = state.range (0) != 0;
    int events = 0;
    for (auto _ : state)
    {
        juce::FileInputStream in (bigFile().file);
        juce::MidiFile midi;
        midi.readFrom (in, matchNoteOffs);
        events = 0;
        for (int t = 0; t < midi.getNumTracks(); ++t)
            events += midi.getTrack (t)->getNumEvents();
    }
    state.counters["fileEvents"] = events;
}
BENCHMARK (JuceReadFrom)->ArgName ("matchNoteOffs")->Arg (0)->Arg (1)->Unit (benchmark::kMillisecond);

/** A player with the big file, looping at 48 kHz, and the reserved block buffer. */
struct Playing
{
    Playing()
    {
        player.prepareToPlay (rate);
        player.swapFile (loadMidiFileForPlayer (bigFile().file).file);
        player.muteChannel10 = false;
        player.looping = true;
        player.playing = true;
        midi.ensureSize (MidiFilePlayer::maxBlockMidiBytes);
    }

    int block()
    {
        midi.clear();
        player.process (midi, blockSize);
        return midi.getNumEvents();
    }

    MidiFilePlayer player;
    juce::MidiBuffer midi;
};

void TypicalBlock (benchmark::State& state)
{
    Playing playing;
    juce::int64 events = 0;
    for (auto _ : state)
        events += playing.block();
    state.counters["eventsPerBlock"] = benchmark::Counter ((double) events, benchmark::Counter::kAvgIterations);
}
BENCHMARK (TypicalBlock)->Unit (benchmark::kMicrosecond);

/** Where the block with the most events starts: one pass through the whole file. */
double busiestBlockStart (int& mostEvents)
{
    Playing playing;
    playing.player.looping = false;
    double start = 0.0, best = 0.0;
    mostEvents = 0;
    while (playing.player.playing.load())
    {
        start = playing.player.positionSeconds.load();
        if (const auto events = playing.block(); events > mostEvents)
        {
            mostEvents = events;
            best = start;
        }
    }
    return best;
}

void BusiestBlock (benchmark::State& state)
{
    int mostEvents = 0;
    const auto start = busiestBlockStart (mostEvents);
    Playing playing;
    int events = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        playing.player.setPlaying (false);
        playing.player.seek (start);
        playing.block(); // the seek and the releases, paused
        playing.player.setPlaying (true);
        state.ResumeTiming();
        events = playing.block();
    }
    state.counters["events"] = events;
    state.counters["mostEventsInOnePass"] = mostEvents;
}
BENCHMARK (BusiestBlock)->Unit (benchmark::kMicrosecond);
} // namespace

namespace
{
/** The most a block can carry: the 2048 notes held at a seek end, a pass of 1024 events, the end
    of a file shorter than the block ends them and a pass from its start follows. */
void FullestBlock (benchmark::State& state)
{
    auto file = std::make_unique<LoadedMidiFile>();
    for (int i = 0; i < 16 * 128; ++i)
        file->events.push_back ({ 0.0f, { (juce::uint8) (0x90 | (i / 128)), (juce::uint8) (i % 128), 90 }, 3, 0 });
    file->length = 0.015;

    MidiFilePlayer player;
    player.prepareToPlay (rate);
    player.swapFile (std::move (file));
    player.muteChannel10 = false;
    player.tempoScale = 2.0;
    player.looping = true;
    player.playing = true;
    juce::MidiBuffer midi;
    midi.ensureSize (MidiFilePlayer::maxBlockMidiBytes);

    int events = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        player.seek (0.0);
        for (int i = 0; i < 2; ++i)
        {
            midi.clear();
            player.process (midi, 1);
        }
        midi.clear();
        player.seek (0.0);
        state.ResumeTiming();
        player.process (midi, blockSize);
        events = midi.getNumEvents();
    }
    state.counters["events"] = events;
}
BENCHMARK (FullestBlock)->Unit (benchmark::kMicrosecond);

/** A type-0 file whose one track (drum hits 120 ticks apart with played velocities, in running
    status) states a length of 0 and has no end of track, followed by that many bytes of copyright
    lines: the loader reads the track on to the file's end and weighs where the text starts. */
juce::File writeTrackStatedShortThenText (const juce::File& folder, int textBytes)
{
    juce::Random random (35);
    juce::MemoryOutputStream bytes;
    const auto bigEndian = [&bytes] (juce::uint32 value, int count)
    {
        for (int shift = 8 * (count - 1); shift >= 0; shift -= 8)
            bytes.writeByte ((char) (value >> shift));
    };
    bytes.write ("MThd", 4);
    bigEndian (6, 4);
    bigEndian (0, 2);
    bigEndian (1, 2);
    bigEndian (480, 2);
    bytes.write ("MTrk", 4);
    bigEndian (0, 4);
    bytes.writeByte ((char) 0);
    bytes.writeByte ((char) 0x99);
    for (int hit = 0; hit < 2000; ++hit)
    {
        if (hit > 0)
            bytes.writeByte ((char) 120);
        bytes.writeByte ((char) (hit % 2 == 0 ? 36 : 38));
        bytes.writeByte ((char) (70 + random.nextInt (50)));
    }
    const juce::String line ("Sequenced by Someone (c) 1996\r\n");
    for (int written = 0; written < textBytes; written += line.length())
        bytes.write (line.toRawUTF8(), (size_t) juce::jmin (line.length(), textBytes - written));

    const auto file = folder.getChildFile ("text-after-" + juce::String (textBytes) + ".mid");
    file.replaceWithData (bytes.getData(), bytes.getDataSize());
    return file;
}

void LoadTrackStatedShortThenText (benchmark::State& state)
{
    const benchsupport::TemporaryHome home;
    const auto file = writeTrackStatedShortThenText (home.folder, (int) state.range (0));
    size_t events = 0;
    for (auto _ : state)
    {
        auto result = loadMidiFileForPlayer (file);
        events = result.file != nullptr ? result.file->events.size() : 0;
        benchmark::DoNotOptimize (result);
    }
    state.counters["keptEvents"] = (double) events;
}
BENCHMARK (LoadTrackStatedShortThenText)->ArgName ("textBytes")->Arg (0)->Arg (1024)->Arg (65536)->Arg (1 << 20)->Unit (benchmark::kMillisecond);
} // namespace

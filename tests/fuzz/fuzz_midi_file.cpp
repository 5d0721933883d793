#include "instruments/player/MidiChunkRepair.h"
#include "instruments/player/MidiFileLoader.h"
#include "instruments/player/MidiFilePlayer.h"

#include <cstdint>

// Loads arbitrary bytes as a MIDI file and, when they load, plays the file through the loop, a
// seek beyond its end and a stop at odd block lengths and speeds: every event must land inside
// its block, and after the stop no note the player started may still sound. The clean copy that
// the loader makes of a loosely laid out file must need no repair of its own.

namespace
{
juce::File file;

struct SoundingNotes
{
    bool on[16][128] {};

    void follow (const juce::MidiBuffer& midi, int numSamples)
    {
        for (const auto event : midi)
        {
            if (event.samplePosition < 0 || event.samplePosition >= numSamples || event.numBytes < 1 || event.numBytes > 3)
                __builtin_trap();
            const auto* d = event.data;
            const auto kind = d[0] & 0xf0;
            if (event.numBytes == 3 && (kind == 0x80 || kind == 0x90))
                on[d[0] & 0x0f][d[1] & 0x7f] = kind == 0x90 && d[2] > 0;
        }
    }

    bool any() const
    {
        for (const auto& channel : on)
            for (const auto note : channel)
                if (note)
                    return true;
        return false;
    }
};
} // namespace

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    file = juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile ("fuzz.mid");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    const MidiChunkRepair chunks (juce::MemoryBlock (data, size));
    if (chunks.describeRepairs().isNotEmpty() && MidiChunkRepair (chunks.getBytes()).describeRepairs().isNotEmpty())
        __builtin_trap();

    file.replaceWithData (data, size);
    auto result = loadMidiFileForPlayer (file);
    if (result.file == nullptr)
        return 0;

    const auto length = result.file->length;
    MidiFilePlayer player;
    player.prepareToPlay (size % 2 == 0 ? 48000.0 : 1234.5678);
    player.swapFile (std::move (result.file));
    player.muteChannel10 = (size & 4) != 0;
    player.trackSolo = (int) (size % 3);
    player.tempoScale = (size % 5) == 0 ? 0.25 : 2.0;
    player.looping = true;
    player.playing = true;

    juce::MidiBuffer midi;
    SoundingNotes notes;
    const auto play = [&] (int numSamples)
    {
        midi.clear();
        player.process (midi, numSamples);
        notes.follow (midi, numSamples);
    };

    const int lengths[] { 1, 512, 4096, 333 };
    for (int block = 0; block < 64; ++block)
    {
        if (block == 20)
            player.seek (length * 3.0 + 1.0);
        if (block == 40)
            player.looping = false;
        play (lengths[block % 4]);
    }

    player.setPlaying (false);
    play (64);
    if (notes.any())
        __builtin_trap();
    return 0;
}

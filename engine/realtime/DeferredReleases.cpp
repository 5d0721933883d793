/*
 * Keeps missed releases as bits, one per channel and note or per controller and channel, so
 * repeats collapse and storage stays fixed. keepReleasesOf sets bits and midiFor turns them into
 * events without resetting them, so clear has to follow once the instrument has the buffer, or the
 * releases repeat.
 */
#include "engine/realtime/DeferredReleases.h"
#include "engine/realtime/MidiBytes.h"

void DeferredReleases::prepare (int maxBlockBytes)
{
    // Every note of every channel plus every controller, 9 bytes each in a MidiBuffer.
    constexpr int releaseBytes = (16 * 128 + 16 * (int) std::size (controllers)) * 9;
    // 2048 notes and 48 controller messages make 2096 events, 18864 bytes; with the block's share
    // reserved too, midiFor need not allocate while playing.
    merged.ensureSize ((size_t) (releaseBytes + maxBlockBytes));
    clear();
}

void DeferredReleases::keepReleasesOf (const juce::MidiBuffer& missed) noexcept
{
    for (const auto event : missed)
    {
        const auto* data = event.data;
        if (midibytes::isNoteOff (data, event.numBytes))
            noteOffs[(size_t) midibytes::channelIndex (data)].set (data[1] & 0x7f);

        // Controller 64 is a release only below 64: a value of 30 is kept, 100 is not. 120 and 123
        // count at any value.
        for (size_t c = 0; c < std::size (controllers); ++c)
            if (midibytes::isController (data, event.numBytes, controllers[c]) && (c > 0 || data[2] < 64))
                controllerReleases[c].set ((size_t) midibytes::channelIndex (data));
    }
}

void DeferredReleases::clear() noexcept
{
    for (auto& channel : noteOffs)
        channel.reset();
    for (auto& controller : controllerReleases)
        controller.reset();
}

bool DeferredReleases::isEmpty() const noexcept
{
    for (const auto& channel : noteOffs)
        if (channel.any())
            return false;
    for (const auto& controller : controllerReleases)
        if (controller.any())
            return false;
    return true;
}

juce::MidiBuffer& DeferredReleases::midiFor (juce::MidiBuffer& block)
{
    if (isEmpty())
        return block;

    merged.clear();
    for (int channel = 0; channel < 16; ++channel)
        for (int note = 0; note < 128; ++note)
            if (noteOffs[(size_t) channel][(size_t) note])
                midibytes::addNoteOff (merged, channel, note, 0);

    for (size_t c = 0; c < std::size (controllers); ++c)
        for (int channel = 0; channel < 16; ++channel)
            if (controllerReleases[c][(size_t) channel])
                midibytes::addController (merged, channel, controllers[c], 0, 0);

    // Added last, so a note-on at sample 0 follows the waiting note-off for its note and still
    // sounds.
    merged.addEvents (block, 0, -1, 0);
    return merged;
}

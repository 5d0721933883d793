/*
 * Checks slot numbers and buffer sizes, hands each source's audio to its own slot and sums what
 * the slots give back into the mix and the record tracks. Device threads enter through push and
 * the audio thread through pullAndMix, and they meet only inside a slot. Settings cross threads as
 * relaxed atomics, since each one stands on its own. One scratch set serves all slots because they
 * are pulled one after another. prepare comes first, as it sizes the rings and the scratch.
 */
#include "engine/realtime/AudioBridge.h"

AudioBridge::AudioBridge()
{
    slots[0].enabled = true;
    for (int s : { 0, 1, 2 })
        slots[(size_t) s].trackMask = 1;
}

void AudioBridge::prepare (double newSampleRate, int newBlockSize)
{
    sampleRate = newSampleRate > 0.0 ? newSampleRate : 44100.0;
    blockSize = juce::jmax (1, newBlockSize);

    // About a second of source audio, at least 16384 frames.
    const auto rate = (int) sampleRate;
    // 44100 Hz gives 65536 frames; the slot wraps its indices with a mask of capacity - 1, which
    // works only for a power of two.
    const auto capacity = rate <= 16384 ? 16384 : juce::nextPowerOfTwo (rate);
    for (auto& slot : slots)
        slot.prepare (capacity);

    // Room for about eight source frames per output frame: a 512-frame block gets 4104.
    scratch.inLeft.assign ((size_t) blockSize * 8 + 8, 0.0f);
    scratch.inRight.assign ((size_t) blockSize * 8 + 8, 0.0f);
    scratch.outLeft.assign ((size_t) blockSize, 0.0f);
    scratch.outRight.assign ((size_t) blockSize, 0.0f);
}

void AudioBridge::push (int slot, const float* const* channels, int numChannels, int numFrames, double sourceRate) noexcept
{
    if (! isExternal (slot) || channels == nullptr || numChannels <= 0 || numFrames <= 0)
        return;

    const auto* left = channels[0];
    const auto* right = numChannels >= 2 && channels[1] != nullptr ? channels[1] : left;
    slots[(size_t) slot].push (left, right, numFrames, sourceRate);
}

void AudioBridge::pullAndMix (juce::AudioBuffer<float>& mix, juce::AudioBuffer<float>& tracks, int numFrames) noexcept
{
    // The scratch outputs hold blockSize frames, so a longer request is cut to that and the rest
    // of mix stays as it was.
    const auto l = juce::jmin (numFrames, blockSize, mix.getNumSamples());
    if (l <= 0 || mix.getNumChannels() < 2)
        return;
    const auto useTracks = tracks.getNumChannels() > 7 && tracks.getNumSamples() >= l;

    for (int s = 1; s < numSlots; ++s)
    {
        auto& slot = slots[(size_t) s];
        if (! slot.enabled.load (std::memory_order_relaxed))
        {
            // Once enabled again, the slot has to gather its cushion before it sounds.
            slot.unprime();
            continue;
        }

        const auto out = slot.pull (sampleRate, l, scratch);
        if (out <= 0)
            continue;

        const auto gain = slot.gain.load (std::memory_order_relaxed);
        const auto mask = slot.trackMask.load (std::memory_order_relaxed);
        for (int side = 0; side < 2; ++side)
        {
            const auto* resampled = side == 0 ? scratch.outLeft.data() : scratch.outRight.data();
            mix.addFrom (side, 0, resampled, out, gain);
            // Bit t selects channels 2t and 2t + 1: mask 5 adds to channels 0, 1, 4 and 5.
            for (int t = 0; t < 4 && useTracks; ++t)
                if ((mask & (1 << t)) != 0)
                    tracks.addFrom (2 * t + side, 0, resampled, out, gain);
        }
    }
}

void AudioBridge::resetSource (int slot) noexcept
{
    if (isExternal (slot))
        slots[(size_t) slot].reset();
}

AudioBridge::SourceStats AudioBridge::getSourceStats (int slot) const noexcept
{
    if (! isExternal (slot))
        return {};

    const auto& s = slots[(size_t) slot];
    return { s.underruns.load(), s.trims.load(), s.overruns.load(), s.lastCushion.load(), s.lastFill.load(),
             s.drift.load() * 1000000.0 };
}

bool AudioBridge::isEnabled (int slot) const noexcept
{
    return isSlot (slot) && slots[(size_t) slot].enabled.load (std::memory_order_relaxed);
}

void AudioBridge::setEnabled (int slot, bool shouldBeEnabled) noexcept
{
    if (isSlot (slot))
        slots[(size_t) slot].enabled.store (shouldBeEnabled, std::memory_order_relaxed);
}

float AudioBridge::getGain (int slot) const noexcept
{
    return isSlot (slot) ? slots[(size_t) slot].gain.load (std::memory_order_relaxed) : 0.0f;
}

void AudioBridge::setGain (int slot, float newGain) noexcept
{
    if (isSlot (slot))
        slots[(size_t) slot].gain.store (newGain, std::memory_order_relaxed);
}

int AudioBridge::getTrackMask (int slot) const noexcept
{
    return isSlot (slot) ? slots[(size_t) slot].trackMask.load (std::memory_order_relaxed) : 0;
}

void AudioBridge::setTrackMask (int slot, int mask) noexcept
{
    if (isSlot (slot))
        slots[(size_t) slot].trackMask.store (mask & allTracks, std::memory_order_relaxed);
}

int AudioBridge::getRoutedTrackMask() const noexcept
{
    // A disabled slot's mask counts here too.
    int mask = 0;
    for (int s = 0; s < numSlots; ++s)
        mask |= getTrackMask (s);
    return mask & allTracks;
}

bool AudioBridge::anyExternalSourceEnabled() const noexcept
{
    for (int s = 1; s < numSlots; ++s)
        if (isEnabled (s))
            return true;
    return false;
}

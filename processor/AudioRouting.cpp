/*
 * Carries each audio block from the processor's buffer to the analysed mix, the record tracks and
 * the histories. The app mix is built from the block or from the input copy, passes through a
 * delay ring into analysedMix and is copied from there to the tracks; the bridge then adds the
 * external sources and writeHistories stores the result. delayAppAudio and routeAppAudioToTracks
 * clear the buffers they fill, so both have to run before pullBridge. A new track routing is put
 * in place on the message thread with processing suspended.
 */
#include "processor/AudioRouting.h"
#include "engine/support/Log.h"

#include <algorithm>
#include <cmath>

AudioRouting::AudioRouting (juce::AudioProcessor& ownerOfTheBlocks) : owner (ownerOfTheBlocks)
{
}

// Sizes the working buffers up front, so that the audio steps can use them without allocating;
// copyInput and framesToRoute cap a longer block to these sizes.
void AudioRouting::prepare (double newSampleRate, int maximumBlockSize)
{
    sampleRate = newSampleRate;
    blockSize = maximumBlockSize;
    scopeBuffer.setSampleRate (sampleRate);
    audioBridge.prepare (sampleRate, maximumBlockSize);
    clipRing.resize (sampleRate, 60.0, 2 * juce::jmax (1, routedTrackCount));

    const auto frames = juce::jmax (0, maximumBlockSize);
    for (auto* buffer : { &inputCopy, &analysedMix, &clickBuffer, &appMix })
        buffer->setSize (2, frames, false, true);
    recordTracks.setSize (8, frames, false, true);

    // Room for the longest alignment delay (0.4 s) behind a whole block.
    const auto delayFrames = juce::nextPowerOfTwo (frames + juce::jmax (0, (int) (0.4 * sampleRate)) + 3 + 1);
    appDelayRing.setSize (2, delayFrames, false, true);
    appDelayRing.clear();
    // The power-of-two length lets a bit mask wrap positions. With 512 frames at 48000 Hz the sum
    // is 512 + 19200 + 4 = 19716, which rounds up to 32768 and gives the mask 32767.
    appDelayMask = delayFrames - 1;
    appDelayWritePosition = 0;
    // No delay equals -1, so the first delayed block after a prepare finds a change and clears the
    // ring.
    lastDelay = -1;
    ++prepareCount;
}

//==============================================================================
// Which record tracks the sources route to. Message thread; the audio thread reads the routing,
// which changes only while processing is suspended.

bool AudioRouting::setSourceTracks (int source, int mask, bool takeRunning)
{
    if (takeRunning)
        return false;

    // Bits outside allTracks do not count as a change. An unchanged mask still returns true, but
    // skips applyRecordTracks.
    if ((mask & AudioBridge::allTracks) != audioBridge.getTrackMask (source))
    {
        audioBridge.setTrackMask (source, mask);
        applyRecordTracks (takeRunning);
    }
    return true;
}

juce::Array<int> AudioRouting::getRoutedTracks() const
{
    juce::Array<int> tracks;
    // Bit t stands for track t: a mask of 10, binary 1010, gives tracks 1 and 3, which the log
    // shows as T2 and T4.
    const auto mask = audioBridge.getRoutedTrackMask();
    for (int t = 0; t < 4; ++t)
        if ((mask & (1 << t)) != 0)
            tracks.add (t);
    return tracks;
}

void AudioRouting::applyRecordTracksIfIdle (bool takeRunning)
{
    if (recordTracksPending && ! takeRunning)
        applyRecordTracks (takeRunning);
}

void AudioRouting::applyRecordTracks (bool takeRunning)
{
    if (takeRunning)
    {
        // The bridge already holds the new masks; only the track list and the clip ring wait,
        // until applyRecordTracksIfIdle is called with no take running.
        recordTracksPending = true;
        return;
    }
    recordTracksPending = false;

    const auto tracks = getRoutedTracks();
    // At least one track counts even when nothing is routed, so the clip ring keeps a stereo pair.
    const auto count = juce::jmax (1, tracks.size());
    if (count == routedTrackCount && std::equal (tracks.begin(), tracks.end(), routedTracks.begin()))
        return;

    // The clip ring only grows; it is made before processing stops and the old one freed after.
    HistoryRing grown;
    // Going from one track to three needs 6 channels against 2, so the ring grows; going back to
    // one keeps the 6 channels and only resets the ring.
    const auto grow = 2 * count > clipRing.getNumChannels() && sampleRate > 0.0;
    if (grow)
        grown.resize (sampleRate, 60.0, 2 * count);

    // The ring and the track list must change together with no block in between, or writeHistories
    // would pair the old list with the new ring. Earlier history is dropped either way, because a
    // ring channel may now belong to another track.
    owner.suspendProcessing (true);
    if (grow)
        clipRing.swap (grown);
    else
        clipRing.reset();
    // Zeroes the places beyond the routed tracks; with none routed, the single counted entry is
    // then track 0.
    routedTracks = {};
    std::copy (tracks.begin(), tracks.end(), routedTracks.begin());
    routedTrackCount = count;
    owner.suspendProcessing (false);

    juce::StringArray names;
    for (const auto t : tracks)
        names.add ("T" + juce::String (t + 1));
    logLine ("Record tracks: " + juce::String (count) + " active ("
             + (names.isEmpty() ? juce::String ("none routed") : names.joinIntoString (", ")) + "), ring "
             + juce::String (clipRing.getNumChannels()) + " ch" + (grow ? " (reallocated)" : ""));
}

//==============================================================================
// The audio steps of processBlock after the instrument. Audio thread.

int AudioRouting::copyInput (const juce::AudioBuffer<float>& buffer)
{
    // The input has to be copied before the instrument renders, since a JUCE processor receives
    // its input and returns its output in the same buffer.
    const auto inputs = owner.getTotalNumInputChannels();
    const auto inCount = juce::jmin (buffer.getNumSamples(), inputCopy.getNumSamples());
    if (inputs < 1 || inCount < 1)
        return 0;

    for (int channel = 0; channel < juce::jmin (inputs, inputCopy.getNumChannels(), buffer.getNumChannels()); ++channel)
        inputCopy.copyFrom (channel, 0, buffer, channel, 0, inCount);
    return inCount;
}

void AudioRouting::passInputThrough (juce::AudioBuffer<float>& buffer, int inCount)
{
    const auto inputs = juce::jmin (owner.getTotalNumInputChannels(), inputCopy.getNumChannels());
    const auto outputs = juce::jmin (owner.getTotalNumOutputChannels(), buffer.getNumChannels());
    if (inputs < 1 || inCount < 1 || ! passInputToOutput.load())
        return;

    // Adds to what the instrument wrote. A mono input reaches both outputs, as the channel index
    // stops at inputs - 1.
    for (int k = 0; k < outputs; ++k)
        buffer.addFrom (k, 0, inputCopy, juce::jmin (k, inputs - 1), 0, inCount);
}

void AudioRouting::mixAppAudio (const juce::AudioBuffer<float>& buffer, int inCount, int n, bool clicksInCapture)
{
    appMix.clear (0, n);
    if (audioBridge.isEnabled (0))
    {
        const auto inputs = juce::jmin (owner.getTotalNumInputChannels(), inputCopy.getNumChannels());
        const auto fromInput = analysisSource.load() == 1 && inputs >= 1;
        const auto& source = fromInput ? inputCopy : buffer;
        const auto sourceChannels = fromInput ? inputs : juce::jmin (owner.getTotalNumOutputChannels(), buffer.getNumChannels());
        // The copied input may be shorter than the block, so its own frame count limits the read.
        const auto count = juce::jmin (n, fromInput ? inCount : buffer.getNumSamples());
        const auto gain = audioBridge.getGain (0);

        for (int i = 0; i < 2 && sourceChannels > 0 && count >= 1; ++i)
            appMix.addFrom (i, 0, source, juce::jmin (i, sourceChannels - 1), 0, count, gain);
    }

    // The clicks join outside the test for source 0, so they are captured even when that source is
    // off, and its gain does not apply to them.
    if (clicksInCapture)
        for (int i = 0; i < 2; ++i)
            appMix.addFrom (i, 0, clickBuffer, juce::jmin (i, clickBuffer.getNumChannels() - 1), 0, n);
}

int AudioRouting::appAudioDelaySamples (double externalLatencySeconds) const noexcept
{
    if (! audioBridge.anyExternalSourceEnabled())
        return 0;

    const auto rate = sampleRate > 0.0 ? sampleRate : 48000.0;
    // Adds the user's offset, one block and the external latency. At 48000 Hz with a block of 512,
    // no offset and 0.01 s of latency, this is 512 + 480 = 992 samples. An offset of -100 ms takes
    // off 4800, and the negative result becomes 0.
    const auto wanted = std::nearbyint ((captureSyncMs * 0.001 + blockSize / rate + externalLatencySeconds) * rate);
    // Keeps the read position inside the ring with a whole block to spare: 32767 - 512 - 4 = 32251
    // for the ring of 32768.
    const auto limit = juce::jmax (0, appDelayMask - blockSize - 4);
    return wanted < 0.0 ? 0 : (int) juce::jmin ((double) limit, wanted);
}

void AudioRouting::delayAppAudio (int n, double externalLatencySeconds)
{
    analysedMix.clear (0, n);
    const auto w = appAudioDelaySamples (externalLatencySeconds);
    if (w < 1)
    {
        for (int channel = 0; channel < 2; ++channel)
            analysedMix.copyFrom (channel, 0, appMix, channel, 0, n);
        return;
    }

    // A changed delay would read samples written for the old alignment, so the ring starts again
    // from silence for the first w samples.
    if (w != lastDelay)
    {
        appDelayRing.clear();
        lastDelay = w;
    }

    const auto mask = appDelayMask;
    for (int channel = 0; channel < 2; ++channel)
    {
        auto* ring = appDelayRing.getWritePointer (channel);
        const auto* in = appMix.getReadPointer (channel);
        auto* out = analysedMix.getWritePointer (channel);
        for (int i = 0; i < n; ++i)
        {
            ring[(appDelayWritePosition + i) & mask] = in[i];
            // Adding the ring's length keeps the index positive before the mask: at write position
            // 100 with a delay of 992 it reads 100 + 32768 - 992 = 31876. The write comes first,
            // so a delay shorter than the block reads samples of this same block.
            out[i] = ring[(appDelayWritePosition + i + mask + 1 - w) & mask];
        }
    }
    appDelayWritePosition = (appDelayWritePosition + n) & mask;
}

void AudioRouting::routeAppAudioToTracks (int n)
{
    recordTracks.clear (0, n);
    const auto mask = audioBridge.getTrackMask (0);
    // Track t owns channels 2t and 2t + 1, so track 3 fills channels 6 and 7.
    for (int t = 0; t < 4; ++t)
        if ((mask & (1 << t)) != 0)
            for (int side = 0; side < 2; ++side)
                recordTracks.copyFrom (2 * t + side, 0, analysedMix, side, 0, n);
}

void AudioRouting::pullBridge (int n)
{
    audioBridge.pullAndMix (analysedMix, recordTracks, n);
}

void AudioRouting::addAudibleClicks (juce::AudioBuffer<float>& buffer, int n, bool audible)
{
    if (! audible)
        return;

    // Goes to the output alone; mixAppAudio has to read the buffer before this, or the clicks
    // would enter the capture through it.
    const auto outputs = juce::jmin (owner.getTotalNumOutputChannels(), buffer.getNumChannels());
    for (int k = 0; k < outputs; ++k)
        buffer.addFrom (k, 0, clickBuffer, juce::jmin (k, clickBuffer.getNumChannels() - 1), 0, n);
}

AudioRouting::RoutedChannels AudioRouting::writeHistories (int n)
{
    if (analysedMix.getNumChannels() >= 1 && n >= 1)
        scopeBuffer.push (analysedMix.getReadPointer (0), analysedMix.getReadPointer (juce::jmin (1, analysedMix.getNumChannels() - 1)), n);

    // The pointers lead into recordTracks and hold only until the next block overwrites it or a
    // prepare resizes it. Routed tracks 1 and 3 give its channels 2, 3, 6 and 7, packed as 0 to 3.
    RoutedChannels routed;
    routed.numChannels = 2 * routedTrackCount;
    for (int k = 0; k < routedTrackCount; ++k)
        for (int side = 0; side < 2; ++side)
            routed.channels[(size_t) (2 * k + side)] = recordTracks.getReadPointer (2 * routedTracks[(size_t) k] + side);

    clipRing.write (routed.channels.data(), routed.numChannels, n);
    return routed;
}

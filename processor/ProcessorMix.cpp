/*
 * Carries the block through a chain of buffers: inputCopy or the output goes into appMix, that is
 * delayed into analysedMix, copied to the routed pairs of recordTracks and written to the
 * histories. Each step reads what the one before it wrote, so their order matters. Audible clicks
 * go straight into the output buffer; added before mixAppAudio, they could enter the mix even with
 * metronome.inCapture off.
 */
#include "processor/Processor.h"

// The audio steps of processBlock after the instrument: pass-through, the app mix and its
// alignment delay, the record tracks, the clicks and the histories. Audio thread.

int AudioPluginAudioProcessor::copyInput (const juce::AudioBuffer<float>& buffer)
{
    const auto inputs = getTotalNumInputChannels();
    // A block longer than inputCopy is cut to it. The returned count tells later steps how many
    // samples are valid, 0 meaning no input.
    const auto inCount = juce::jmin (buffer.getNumSamples(), inputCopy.getNumSamples());
    if (inputs < 1 || inCount < 1)
        return 0;

    for (int channel = 0; channel < juce::jmin (inputs, inputCopy.getNumChannels(), buffer.getNumChannels()); ++channel)
        inputCopy.copyFrom (channel, 0, buffer, channel, 0, inCount);
    return inCount;
}

void AudioPluginAudioProcessor::passInputThrough (juce::AudioBuffer<float>& buffer, int inCount)
{
    const auto inputs = juce::jmin (getTotalNumInputChannels(), inputCopy.getNumChannels());
    const auto outputs = juce::jmin (getTotalNumOutputChannels(), buffer.getNumChannels());
    if (inputs < 1 || inCount < 1 || ! passInputToOutput.load())
        return;

    // The last input repeats on surplus outputs, so a mono input reaches both sides of a stereo
    // output.
    for (int k = 0; k < outputs; ++k)
        buffer.addFrom (k, 0, inputCopy, juce::jmin (k, inputs - 1), 0, inCount);
}

void AudioPluginAudioProcessor::mixAppAudio (const juce::AudioBuffer<float>& buffer, int inCount, int n)
{
    appMix.clear (0, n);
    if (audioBridge.isEnabled (0))
    {
        const auto inputs = juce::jmin (getTotalNumInputChannels(), inputCopy.getNumChannels());
        const auto fromInput = analysisSource.load() == 1 && inputs >= 1;
        const auto& source = fromInput ? inputCopy : buffer;
        const auto sourceChannels = fromInput ? inputs : juce::jmin (getTotalNumOutputChannels(), buffer.getNumChannels());
        // Samples past the count stay silent from the clear above, so a short source never leaves
        // old audio in the mix.
        const auto count = juce::jmin (n, fromInput ? inCount : buffer.getNumSamples());
        const auto gain = audioBridge.getGain (0);

        for (int i = 0; i < 2 && sourceChannels > 0 && count >= 1; ++i)
            appMix.addFrom (i, 0, source, juce::jmin (i, sourceChannels - 1), 0, count, gain);
    }

    // Added outside the source's switch and gain, so the clicks are captured at their own level
    // even when source 0 is disabled.
    if (metronome.inCapture)
        for (int i = 0; i < 2; ++i)
            appMix.addFrom (i, 0, clickBuffer, juce::jmin (i, clickBuffer.getNumChannels() - 1), 0, n);
}

int AudioPluginAudioProcessor::appAudioDelaySamples() const noexcept
{
    if (! audioBridge.anyExternalSourceEnabled())
        return 0;

    const auto rate = currentSampleRate > 0.0 ? currentSampleRate : 48000.0;
    auto latency = 0.0;
    if (inputMeterTap->isOpen)
    {
        const auto tapRate = inputMeterTap->sampleRate.load();
        latency = tapRate > 0.0 ? juce::jmax (0.0, inputMeterTap->inputLatency / tapRate) : 0.0;
    }
    if (desktopCaptureActive)
        latency = juce::jmax (latency, 0.02);

    // Sync offset, one block and the larger input latency are summed in seconds, then turned into
    // samples: 10 ms, 480 samples at 48000 Hz and 20 ms give 1920. A negative sum gives no delay,
    // and the limit keeps the read position more than a block behind the ring's full length.
    const auto wanted = std::nearbyint ((captureSyncMs * 0.001 + currentBlockSize / rate + latency) * rate);
    const auto limit = juce::jmax (0, appDelayMask - currentBlockSize - 4);
    return wanted < 0.0 ? 0 : (int) juce::jmin ((double) limit, wanted);
}

void AudioPluginAudioProcessor::delayAppAudio (int n)
{
    analysedMix.clear (0, n);
    const auto w = appAudioDelaySamples();
    if (w < 1)
    {
        for (int channel = 0; channel < 2; ++channel)
            analysedMix.copyFrom (channel, 0, appMix, channel, 0, n);
        return;
    }

    // Old samples would play at the wrong offset after a change, so the ring is emptied and the
    // output stays silent for the first w samples.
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
            // Adding mask + 1 keeps the index from going negative: with mask 7, write position 2
            // and w 5, the first read is at 5. The wrap needs a ring length that is a power of
            // two.
            out[i] = ring[(appDelayWritePosition + i + mask + 1 - w) & mask];
        }
    }
    appDelayWritePosition = (appDelayWritePosition + n) & mask;
}

void AudioPluginAudioProcessor::routeAppAudioToTracks (int n)
{
    // This wipes all the tracks, so audio from other sources has to be added after this step.
    recordTracks.clear (0, n);
    const auto mask = audioBridge.getTrackMask (0);
    for (int t = 0; t < 4; ++t)
        if ((mask & (1 << t)) != 0)
            for (int side = 0; side < 2; ++side)
                recordTracks.copyFrom (2 * t + side, 0, analysedMix, side, 0, n);
}

void AudioPluginAudioProcessor::addAudibleClicks (juce::AudioBuffer<float>& buffer, int n)
{
    if (! metronome.audible)
        return;

    const auto outputs = juce::jmin (getTotalNumOutputChannels(), buffer.getNumChannels());
    for (int k = 0; k < outputs; ++k)
        buffer.addFrom (k, 0, clickBuffer, juce::jmin (k, clickBuffer.getNumChannels() - 1), 0, n);
}

void AudioPluginAudioProcessor::writeHistories (int n)
{
    if (analysedMix.getNumChannels() >= 1 && n >= 1)
        scopeBuffer.push (analysedMix.getReadPointer (0), analysedMix.getReadPointer (juce::jmin (1, analysedMix.getNumChannels() - 1)), n);

    std::array<const float*, 8> tracks {};
    const auto channels = 2 * routedTrackCount;
    // Routed tracks are packed without gaps: tracks 0 and 2 send channels 0, 1, 4 and 5 as 0 to 3.
    // With nothing routed the count is still one, so track 0 is written. The take and the video
    // ring share this layout, which is why applyRecordTracks waits while a take runs.
    for (int k = 0; k < routedTrackCount; ++k)
        for (int side = 0; side < 2; ++side)
            tracks[(size_t) (2 * k + side)] = recordTracks.getReadPointer (2 * routedTracks[(size_t) k] + side);

    clipRing.write (tracks.data(), channels, n);
    if (recorder->takeRunning)
        recorder->writeBlock (tracks.data(), channels, n);
    if (videoRingActive)
        videoRing.write (tracks.data(), channels, n);
}

/*
 * Holds the beat clock's state and restarts it through a flag: setRunning raises the request, and
 * consumeResetRequest lowers it and zeroes the position.
 */
#include "engine/Metronome.h"

Metronome::Metronome()
{
    random.setSeedRandomly();
}

void Metronome::prepare (double newSampleRate)
{
    sampleRate = newSampleRate;
    lastBpm = bpm;
    lastDenominator = denominator;
    // Samples per note of the denominator: 120 bpm at 48000 Hz gives 24000 with denominator 4 and
    // 12000 with 8.
    samplesPerBeat = 60.0 / bpm * sampleRate * (4.0 / denominator);
    beatPhase = subPhase = 0.0;
    subCount = beatIndex = barCount = clickRemaining = 0;
}

void Metronome::setRunning (bool on)
{
    // The exchange tells a real start from a repeated one, so two calls in a row with true ask for
    // one reset.
    if (on && ! running.exchange (on))
        resetRequested = true;
    else
        running = on;
}

void Metronome::setTimeSignature (int newNumerator, int newDenominator)
{
    numerator = juce::jlimit (1, 16, newNumerator);
    // At least 1, as prepare() divides by it.
    denominator = juce::jlimit (1, 32, newDenominator);
}

bool Metronome::consumeResetRequest()
{
    if (! resetRequested.exchange (false))
        return false;

    beatPhase = subPhase = 0.0;
    subCount = beatIndex = barCount = clickRemaining = 0;
    beat = bar = 0;
    fraction = 0.0f;
    return true;
}

void Metronome::process (juce::AudioBuffer<float>& clickBuffer, juce::AudioPlayHead*, int)
{
    clickBuffer.clear();
}

std::optional<double> Metronome::tapTempo()
{
    return std::nullopt;
}

void Metronome::triggerClick (int, bool, bool)
{
}

void Metronome::renderClicks (juce::AudioBuffer<float>&, int)
{
}

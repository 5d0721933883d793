/*
 * Generates metronome clicks block by block, timed by the host's position or by an own
 * sample-counting clock. process clears the buffer, takes a pending restart and tries followHost;
 * if that declines, runOwnClock takes over. Both set up a click through triggerClick and have
 * renderClicks synthesise it, carrying any remainder into the next block. Settings, the restart
 * request and the shown beat cross threads as atomics, while the phases and click state stay with
 * the audio thread. Tapping works apart from this and reaches the clock only through bpm.
 */
#include "engine/dsp/Metronome.h"

namespace
{
struct ClickSound
{
    double accentHz, normalHz, accentMs, normalMs;
    float level;
};

// One row per `sound` value: Click, Beep, Wood, Tick.
constexpr std::array<ClickSound, 4> clickSounds { {
    // accent Hz, normal Hz, accent ms, normal ms, level
    { 1000.0, 800.0, 30.0, 20.0, 0.40f },
    { 1320.0, 990.0, 36.0, 26.0, 0.34f },
    { 2100.0, 1700.0, 14.0, 11.0, 0.55f },
    { 2400.0, 1900.0, 10.0, 7.0, 0.32f },
} };

// Subdivision clicks are scaled from the normal click: a 20 ms click at level 0.40 becomes 12 ms
// at 0.18.
constexpr float subdivisionLevel = 0.45f;
constexpr double subdivisionLength = 0.6;
constexpr double tapResetMs = 2000.0;
constexpr int tapsAveraged = 4;
} // namespace

Metronome::Metronome()
{
    random.setSeedRandomly();
}

void Metronome::prepare (double newSampleRate)
{
    sampleRate = newSampleRate;
    lastBpm = bpm;
    lastDenominator = juce::jmax (1, denominator.load());
    // The tempo counts quarter notes, so a denominator of 8 halves the beat: at 120 and 48000 Hz,
    // 12000 samples instead of 24000.
    samplesPerBeat = 60.0 / lastBpm * sampleRate * (4.0 / lastDenominator);
    beatPhase = subPhase = 0.0;
    subCount = beatIndex = barCount = clickRemaining = 0;
}

void Metronome::setRunning (bool on)
{
    // exchange returns the former state, so starting a metronome that already runs asks for no
    // restart.
    if (on && ! running.exchange (on))
        resetRequested = true;
    else
        running = on;
}

bool Metronome::toggleRunning()
{
    auto wasRunning = running.load();
    // A failed exchange loads the current value into wasRunning, so the next try toggles what is
    // really there.
    while (! running.compare_exchange_weak (wasRunning, ! wasRunning))
    {
    }
    if (! wasRunning)
        resetRequested = true;
    return ! wasRunning;
}

void Metronome::setTimeSignature (int newNumerator, int newDenominator)
{
    numerator = juce::jlimit (1, 16, newNumerator);
    denominator = juce::jlimit (1, 32, newDenominator);
}

bool Metronome::consumeResetRequest()
{
    // Reading and clearing in one step keeps a request made just afterwards for the next block.
    if (! resetRequested.exchange (false))
        return false;

    beatPhase = subPhase = 0.0;
    subCount = beatIndex = barCount = clickRemaining = 0;
    beat = bar = 0;
    fraction = 0.0f;
    return true;
}

void Metronome::process (juce::AudioBuffer<float>& clickBuffer, juce::AudioPlayHead* playHead, int numSamples)
{
    clickBuffer.clear(); // a no-op when the buffer is still marked clear

    // Taken before the clock is chosen, so a restart made while following the host does not linger
    // and fire later on the own clock.
    const bool restarted = consumeResetRequest();
    const int beatsPerBar = juce::jmax (1, numerator.load());
    const int noteValue = juce::jmax (1, denominator.load());

    if (! followHost (clickBuffer, playHead, numSamples, beatsPerBar, noteValue))
        runOwnClock (clickBuffer, numSamples, beatsPerBar, noteValue, juce::jmax (1, subdivision.load()), restarted);
}

bool Metronome::followHost (juce::AudioBuffer<float>& clickBuffer, juce::AudioPlayHead* playHead, int numSamples,
                            int beatsPerBar, int noteValue)
{
    if (! hostSync || playHead == nullptr)
        return false;

    const auto position = playHead->getPosition();
    if (! position.hasValue() || ! position->getIsPlaying())
        return false;

    const auto tempo = position->getBpm();
    const auto ppqPosition = position->getPpqPosition();
    if (! tempo.hasValue() || ! ppqPosition.hasValue() || *tempo <= 0.0)
        return false;

    // The host's clock counts quarter notes, whatever its time signature.
    const double hostSamplesPerBeat = 60.0 / *tempo * sampleRate;
    shownBpm = *tempo;
    followingHost = true;

    if (const auto signature = position->getTimeSignature())
    {
        beatsPerBar = signature->numerator;
        noteValue = signature->denominator;
    }

    const double ppq = *ppqPosition;
    // Measured in quarter notes: 6/8 gives 3. Below, 1.5 quarters into that bar is beat 8 * 1.5 *
    // 0.25 = 3.
    const double barLength = beatsPerBar * 4.0 / juce::jmax (1, noteValue);
    const double inBar = barLength > 0.0 ? std::fmod (ppq, barLength) : 0.0;
    beat = juce::jlimit (0, juce::jmax (0, beatsPerBar - 1), (int) std::floor (noteValue * inBar * 0.25));
    bar = (int) std::floor (ppq / juce::jmax (barLength, 1.0e-9));
    fraction = (float) (ppq - std::floor (ppq));

    const double nextQuarter = std::floor (ppq) + 1.0;
    // A quarter exactly at the block's end counts here and is clamped to the last sample, because
    // the next block starts on it and looks for the one after.
    if (ppq + numSamples / hostSamplesPerBeat >= nextQuarter)
    {
        // At 120 BPM and 48000 Hz, ppq 3.75 puts quarter 4 at sample 0.25 * 24000 = 6000.
        const int offset = juce::jlimit (0, juce::jmax (0, numSamples - 1), (int) ((nextQuarter - ppq) * hostSamplesPerBeat));
        // Counts even when stopped, so the display can follow the host without clicks.
        ++beatCounter;
        if (running)
            triggerClick (offset, std::fmod (nextQuarter, barLength) < 0.5, false);
    }

    if (running)
        renderClicks (clickBuffer, numSamples);
    return true;
}

void Metronome::runOwnClock (juce::AudioBuffer<float>& clickBuffer, int numSamples, int beatsPerBar, int noteValue,
                             int clicksPerBeat, bool restarted)
{
    const double tempo = bpm;
    followingHost = false;
    shownBpm = tempo;

    if (! running)
    {
        beat = 0;
        fraction = 0.0f;
        return;
    }

    if (std::abs (tempo - lastBpm) > 1.0e-6 || noteValue != lastDenominator)
    {
        // A new tempo keeps the part of the beat already played.
        const double played = samplesPerBeat > 0.0 ? beatPhase / samplesPerBeat : 0.0;
        // Half of a 24000-sample beat played at 120 BPM becomes 24000 of 48000 at 60.
        samplesPerBeat = 60.0 / tempo * sampleRate * (4.0 / noteValue);
        beatPhase = samplesPerBeat * played;
        lastBpm = tempo;
        lastDenominator = noteValue;
    }

    const double subLength = samplesPerBeat / clicksPerBeat;

    if (restarted)
    {
        // The reset left the phases at 0, so the loop below does not fire at sample 0 and this
        // click has to be made here.
        beat = bar = 0;
        ++beatCounter;
        triggerClick (0, true, false);
    }

    // The phases count the samples since the last beat and subdivision at sample i, so that a
    // beat falls exactly samplesPerBeat after the previous one, the restart click included.
    for (int i = 0; i < numSamples; ++i)
    {
        if (beatPhase >= samplesPerBeat)
        {
            // Subtracting instead of zeroing keeps the fraction, so rounding does not add up: a
            // beat of 100.5 samples falls after 101 samples, then after 100.
            beatPhase -= samplesPerBeat;
            subPhase = beatPhase;
            subCount = 0;
            beatIndex = (beatIndex + 1) % beatsPerBar;
            if (beatIndex == 0)
                ++barCount;
            beat = beatIndex;
            bar = barCount;
            ++beatCounter;
            triggerClick (i, beatIndex == 0, false);
        }
        else if (clicksPerBeat >= 2 && subCount < clicksPerBeat - 1 && subPhase >= subLength)
        {
            subPhase -= subLength;
            ++subCount;
            triggerClick (i, false, true);
        }

        beatPhase += 1.0;
        subPhase += 1.0;
    }

    // Reaches 1 when the next beat falls on the first sample of the next block.
    fraction = (float) (beatPhase / samplesPerBeat);
    renderClicks (clickBuffer, numSamples);
}

void Metronome::triggerClick (int sampleOffset, bool accented, bool isSubdivision)
{
    // Copied so that a click under way keeps its waveform when the setting changes.
    clickWaveform = sound;
    const auto& row = clickSounds[(size_t) juce::jlimit (0, (int) clickSounds.size() - 1, clickWaveform)];
    clickStart = sampleOffset;

    const bool useAccent = accent && accented;
    clickFrequency = useAccent ? row.accentHz : row.normalHz;
    double lengthMs = useAccent ? row.accentMs : row.normalMs;
    float level = row.level;

    if (isSubdivision)
    {
        level *= subdivisionLevel;
        lengthMs *= subdivisionLength;
    }

    // A click still sounding is cut off.
    clickLength = juce::jmax (1, (int) (lengthMs * sampleRate * 0.001));
    clickRemaining = clickLength;
    clickPhase = 0.0;
    clickGain = level;
}

double Metronome::clickWaveAt (double phase)
{
    switch (clickWaveform)
    {
        case 1:
            // Folds the sine into a triangle wave between -1 and 1.
            return std::asin (std::sin (phase)) * 2.0 / juce::MathConstants<double>::pi;
        case 2:
            // A sine multiplied by fresh noise in -1..1 for each sample.
            return std::sin (phase) * (2.0 * random.nextDouble() - 1.0);
        default:
            return std::sin (phase);
    }
}

void Metronome::renderClicks (juce::AudioBuffer<float>& clickBuffer, int numSamples)
{
    if (clickRemaining <= 0)
        return;

    // The offset holds only for the block that triggered the click; clearing it makes a remainder
    // continue from sample 0.
    int i = juce::jmax (0, clickStart);
    clickStart = 0;
    const int end = juce::jmin (numSamples, clickBuffer.getNumSamples());

    const double omega = clickFrequency / sampleRate * juce::MathConstants<double>::twoPi;
    const double level = (double) clickGain * volume;

    // A click longer than the rest of the block goes on at the start of the next one.
    for (; i < end && clickRemaining > 0; ++i)
    {
        // Falls in a straight line from 1 to 1 / clickLength, so the click ends without a jump.
        const double envelope = (double) clickRemaining / juce::jmax (1, clickLength);
        const auto value = (float) (clickWaveAt (clickPhase) * level * envelope);
        clickPhase += omega;

        for (int channel = 0; channel < clickBuffer.getNumChannels(); ++channel)
            clickBuffer.addSample (channel, i, value);

        --clickRemaining;
    }
}

std::optional<double> Metronome::tapTempo()
{
    return tapTempo (juce::Time::getMillisecondCounterHiRes());
}

std::optional<double> Metronome::tapTempo (double nowMs)
{
    // A last tap of 0 means none yet. The first tap, or one after a pause of over two seconds,
    // only starts a new measurement.
    if (lastTapMs <= 0.0 || nowMs - lastTapMs > tapResetMs)
    {
        lastTapMs = nowMs;
        tapIntervalSum = 0.0;
        tapCount = 0;
        return std::nullopt;
    }

    ++tapCount;
    tapIntervalSum += nowMs - lastTapMs;
    lastTapMs = nowMs;

    // A running mean over about the last four intervals.
    if (tapCount > tapsAveraged)
    {
        // Removes one mean interval: four of 500 ms and one of 400 sum to 2400, less 480 leaves
        // 1920 over 4, so 480 ms or 125 BPM.
        tapIntervalSum -= tapIntervalSum / tapCount;
        tapCount = tapsAveraged;
    }

    const double meanMs = tapIntervalSum / tapCount;
    // Keeps taps at practically the same instant from dividing by almost zero; the tempo stays as
    // it was.
    if (meanMs < 1.0)
        return std::nullopt;

    const auto tempo = juce::jlimit (20.0, 400.0, 60000.0 / meanMs);
    bpm = tempo;
    return tempo;
}

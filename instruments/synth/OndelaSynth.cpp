/*
 * Mixes the voices into one mono buffer, limits their sum and adds the result to every output
 * channel. A block longer than the mix buffer is worked through in pieces, the limiter running on
 * from one to the next. When a new note finds no free voice, the choice of which to cut favours
 * keeping the outer notes of a held chord.
 */
#include "instruments/synth/OndelaSynth.h"
#include "instruments/synth/OndelaSound.h"
#include "instruments/synth/OndelaVoice.h"

#include <algorithm>
#include <array>

OndelaSynth::OndelaSynth()
{
    for (int i = 0; i < numVoices; ++i)
        addVoice (new OndelaVoice (*this));
    addSound (new OndelaSound());
    // Gives the limiter a usable rate until the real one is set.
    limiter.prepare (44100.0);
}

OndelaSynth::~OndelaSynth() = default;

void OndelaSynth::setCurrentPlaybackSampleRate (double newRate)
{
    Synthesiser::setCurrentPlaybackSampleRate (newRate);
    // The base class passes the rate to the voices but knows nothing of the limiter.
    limiter.prepare (newRate);
}

void OndelaSynth::renderVoices (juce::AudioBuffer<float>& output, int startSample, int numSamples)
{
    // The output is left as it was, and the limiter does not advance.
    if (std::none_of (voices.begin(), voices.end(), [] (const auto* voice) { return voice->isVoiceActive(); }))
        return;

    for (int done = 0; done < numSamples; done += mix.getNumSamples())
    {
        const auto count = juce::jmin (mix.getNumSamples(), numSamples - done);
        // Voices add to what the buffer holds, so the previous piece must go first.
        juce::FloatVectorOperations::clear (mixSamples.data(), count);
        for (auto* voice : voices)
            voice->renderNextBlock (mix, 0, count);

        limiter.process (mixChannel, 1, count);
        for (int c = 0; c < output.getNumChannels(); ++c)
            juce::FloatVectorOperations::add (output.getWritePointer (c, startSample + done), mixSamples.data(), count);
    }
}

juce::SynthesiserVoice* OndelaSynth::findVoiceToSteal (juce::SynthesiserSound* sound, int, int midiNoteNumber) const
{
    // Oldest first. The lowest and the highest note still held (by a key or the pedal) are
    // protected, the highest only when it is not also the lowest.
    std::array<juce::SynthesiserVoice*, numVoices> candidates {};
    size_t count = 0;
    juce::SynthesiserVoice *low = nullptr, *top = nullptr;
    for (auto* voice : voices)
    {
        // The array has room for numVoices candidates; further voices are passed over.
        if (count == candidates.size() || ! voice->canPlaySound (sound))
            continue;
        candidates[count++] = voice;
        if (voice->isPlayingButReleased())
            continue;
        const auto note = voice->getCurrentlyPlayingNote();
        if (low == nullptr || note < low->getCurrentlyPlayingNote())
            low = voice;
        if (top == nullptr || note > top->getCurrentlyPlayingNote())
            top = voice;
    }
    std::sort (candidates.begin(), candidates.begin() + (std::ptrdiff_t) count,
               [] (const auto* a, const auto* b) { return a->wasStartedBefore (*b); });
    // With a single held note both point to the same voice.
    if (top == low)
        top = nullptr;

    // In order: the same note, then released, then without a key down, then any unprotected.
    const auto preferred = [=] (const juce::SynthesiserVoice* v, int rule)
    {
        // Comes before the protection, so repeating the lowest note takes its own voice.
        if (rule == 0)
            return v->getCurrentlyPlayingNote() == midiNoteNumber;
        if (v == low || v == top)
            return false;
        return rule == 1 ? v->isPlayingButReleased() : rule == 2 ? ! v->isKeyDown() : true;
    };
    // Age decides only within a rule: a young released voice goes before an older held one.
    for (int rule = 0; rule < 4; ++rule)
        for (size_t i = 0; i < count; ++i)
            if (preferred (candidates[i], rule))
                return candidates[i];

    // Reached when only protected voices are left, or none at all, which gives null. With 40 and
    // 60 held and 50 arriving, 60 is cut and the bass stays.
    return top != nullptr ? top : low;
}

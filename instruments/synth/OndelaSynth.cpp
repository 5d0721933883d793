#include "instruments/synth/OndelaSynth.h"
#include "instruments/synth/OndelaSound.h"
#include "instruments/synth/OndelaVoice.h"

#include <array>

OndelaSynth::OndelaSynth()
{
    for (int i = 0; i < numVoices; ++i)
        addVoice (new OndelaVoice (*this));
    addSound (new OndelaSound());
}

OndelaSynth::~OndelaSynth() = default;

juce::SynthesiserVoice* OndelaSynth::findVoiceToSteal (juce::SynthesiserSound* sound, int, int midiNoteNumber) const
{
    // Oldest first. The lowest and the highest note still held (by a key or the pedal) are
    // protected, the highest only when it is not also the lowest.
    std::array<juce::SynthesiserVoice*, numVoices> candidates {};
    size_t count = 0;
    juce::SynthesiserVoice *low = nullptr, *top = nullptr;
    for (auto* voice : voices)
    {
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
    if (top == low)
        top = nullptr;

    // In order: the same note, then released, then without a key down, then any unprotected.
    const auto preferred = [=] (const juce::SynthesiserVoice* v, int rule)
    {
        if (rule == 0)
            return v->getCurrentlyPlayingNote() == midiNoteNumber;
        if (v == low || v == top)
            return false;
        return rule == 1 ? v->isPlayingButReleased() : rule == 2 ? ! v->isKeyDown() : true;
    };
    for (int rule = 0; rule < 4; ++rule)
        for (size_t i = 0; i < count; ++i)
            if (preferred (candidates[i], rule))
                return candidates[i];

    return top != nullptr ? top : low;
}

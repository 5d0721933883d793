#include "engine/theory/ChordDetection.h"

#include <benchmark/benchmark.h>

// Chord detection and naming over every non-empty pitch-class set with each of its notes as
// the bass: 24576 note lists, taken in turn, one per iteration.
namespace
{
std::vector<juce::Array<int>> everyVoicing()
{
    std::vector<juce::Array<int>> voicings;

    for (int pitchClasses = 1; pitchClasses < 4096; ++pitchClasses)
        for (int bass = 0; bass < 12; ++bass)
            if ((pitchClasses >> bass) & 1)
            {
                juce::Array<int> notes { 48 + bass };
                for (int pitchClass = 0; pitchClass < 12; ++pitchClass)
                    if ((pitchClasses >> pitchClass) & 1)
                        notes.add (60 + pitchClass);
                voicings.push_back (notes);
            }

    return voicings;
}

void detectChordOnly (benchmark::State& state)
{
    const auto voicings = everyVoicing();
    size_t next = 0;

    for (auto _ : state)
    {
        auto chord = detectChord (voicings[next]);
        benchmark::DoNotOptimize (chord);
        next = (next + 1) % voicings.size();
    }
}

// Arguments: naming scheme and key index.
void detectChordAndFormatName (benchmark::State& state)
{
    const auto voicings = everyVoicing();
    const auto scheme = (int) state.range (0), keyIndex = (int) state.range (1);
    size_t next = 0;

    for (auto _ : state)
    {
        const auto chord = detectChord (voicings[next]);
        auto name = formatChordName (chord.root, chord.type, chord.tag, chord.bass % 12, scheme, keyIndex);
        benchmark::DoNotOptimize (name);
        next = (next + 1) % voicings.size();
    }
}
} // namespace

BENCHMARK (detectChordOnly);
BENCHMARK (detectChordAndFormatName)->Args ({ 0, 0 })->Args ({ 1, 6 })->Args ({ 2, 22 });

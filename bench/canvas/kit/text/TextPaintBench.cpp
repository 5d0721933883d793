#include "canvas/kit/look/EmbeddedFonts.h"
#include "canvas/kit/look/Fonts.h"
#include "canvas/kit/text/TextMeasure.h"

#include <benchmark/benchmark.h>

// A name as the top bar and the menus draw it, in the scripts a user may name things in: one line
// painted into a software image, and its width measured, after the first paint of each text; and a
// line measured as it is first laid out (ordered and shaped, where its script asks for it), each
// time a text not laid out before.
namespace
{
struct Text
{
    const char* label;
    const char* utf8;
};

const Text texts[] = {
    { "latin", "Stage Left 2" },
    { "hebrew", "\xd7\xa9\xd7\x9c\xd7\x95\xd7\x9d \xd7\xa2\xd7\x95\xd7\x9c\xd7\x9d 2" },
    { "arabic", "\xd8\xb3\xd9\x84\xd8\xa7\xd9\x85 2" },
    { "japanese", "\xe5\x90\x8d\xe5\x89\x8d\xe3\x81\xae\xe3\x83\xac\xe3\x82\xa4\xe3\x82\xa2\xe3\x82\xa6\xe3\x83\x88" },
    { "mixed", "Set \xe2\x99\xaa \xd7\xa9\xd7\x9c\xd7\x95\xd7\x9d \xe5\x90\x8d\xe5\x89\x8d.mid" },
    { "hebrew after latin", "Set 1 \xd7\xa9\xd7\x9c\xd7\x95\xd7\x9d \xd7\xa2\xd7\x95\xd7\x9c\xd7\x9d" },
    { "arabic words", "\xd9\x85\xd8\xb1\xd8\xad\xd8\xa8\xd8\xa7 \xd8\xa8\xd8\xa7\xd9\x84\xd8\xb9\xd8\xa7\xd9\x84\xd9\x85 2" },
    { "latin with marks", "Cafe\xcc\x81 Noe\xcc\x88l 2" },
};

juce::String textAt (const benchmark::State& state)
{
    return juce::String::fromUTF8 (texts[state.range (0)].utf8);
}

void label (benchmark::State& state)
{
    state.SetLabel (texts[state.range (0)].label);
}

void BM_PaintALine (benchmark::State& state)
{
    const juce::ScopedJuceInitialiser_GUI juce;
    ensureEmbeddedFontsLoaded();
    const auto text = textAt (state);
    const auto font = getInterfaceFont (14.0f, 500);
    juce::Image image (juce::Image::ARGB, 300, 24, true, juce::SoftwareImageType());
    for (auto _ : state)
    {
        juce::Graphics g (image);
        g.setFont (font);
        g.setColour (juce::Colours::white);
        g.drawText (text, 0, 0, 300, 24, juce::Justification::centredLeft, true);
        benchmark::DoNotOptimize (image.getPixelAt (10, 12));
    }
    label (state);
}

void BM_MeasureALine (benchmark::State& state)
{
    const juce::ScopedJuceInitialiser_GUI juce;
    ensureEmbeddedFontsLoaded();
    const auto text = textAt (state);
    const auto font = getInterfaceFont (14.0f, 500);
    for (auto _ : state)
        benchmark::DoNotOptimize (measureTextWidth (font, text));
    label (state);
}

void BM_MeasureANewLine (benchmark::State& state)
{
    const juce::ScopedJuceInitialiser_GUI juce;
    ensureEmbeddedFontsLoaded();
    const auto text = textAt (state) + " ";
    const auto font = getInterfaceFont (14.0f, 500);
    int number = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize (measureTextWidth (font, text + juce::String (++number)));
    label (state);
}
} // namespace

BENCHMARK (BM_PaintALine)->DenseRange (0, (int) std::size (texts) - 1)->Unit (benchmark::kMicrosecond);
BENCHMARK (BM_MeasureALine)->DenseRange (0, (int) std::size (texts) - 1)->Unit (benchmark::kMicrosecond);
BENCHMARK (BM_MeasureANewLine)->DenseRange (0, (int) std::size (texts) - 1)->Unit (benchmark::kMicrosecond);

#include "widgets/pianoRoll/PianoRollWidget.h"

// The roll's own glow: a few widening translucent layers around each group of bars of one colour,
// kept off the bars' insides, so that together they reach 40 % of the colour next to a bar.

namespace
{
constexpr int fewestLayers = 3, mostLayers = 10;
constexpr float layerStep = 1.5f;          // px of spread per layer, before the limits
constexpr double alphaNextToBar = 0.4;     // what all layers together reach
constexpr float faintestAlpha = 0.08f;     // fainter bars glow not at all
constexpr int mostCutOutBars = 24;         // bar insides taken out of the clip, per group

/** Colours share a group when they have the same RGB and the same fade bucket. */
juce::uint32 groupKey (const PianoRollWidget::RollBar& bar)
{
    return (bar.colour.getARGB() & 0xFFFFFFu) + ((juce::uint32) bar.fadeBucket << 24);
}

/** The whole pixels inside a bar, off its round ends and a pixel in from its edges. */
juce::Rectangle<int> barInside (const PianoRollWidget::RollBar& bar)
{
    const auto inset = 1.0f + bar.radius;
    return juce::Rectangle<int>::leftTopRightBottom ((int) std::ceil (bar.x + 1.0f), (int) std::ceil (bar.y + inset),
                                                     (int) std::floor (bar.x + bar.width - 1.0f),
                                                     (int) std::floor (bar.y + bar.height - inset));
}
} // namespace

void PianoRollWidget::paintGlow (juce::Graphics& g, float spread) const
{
    if (spread <= 0.5f)
        return;

    const auto layers = juce::jlimit (fewestLayers, mostLayers, (int) std::ceil (spread / layerStep));
    const auto layerOpacity = 1.0 - std::pow (1.0 - alphaNextToBar, 1.0 / layers);

    // bar indices by group, each group in history order
    std::vector<std::pair<juce::uint32, size_t>> members;
    members.reserve (bars.size());
    for (size_t i = 0; i < bars.size(); ++i)
        if (bars[i].colour.getFloatAlpha() > faintestAlpha)
            members.emplace_back (groupKey (bars[i]), i);
    std::stable_sort (members.begin(), members.end(), [] (const auto& a, const auto& b) { return a.first < b.first; });

    juce::Path layer;
    for (auto group = members.begin(); group != members.end();)
    {
        const auto groupEnd = std::find_if (group, members.end(), [key = group->first] (const auto& m) { return m.first != key; });
        const juce::Graphics::ScopedSaveState saved (g);

        int cut = 0;
        for (auto m = group; m != groupEnd && cut < mostCutOutBars; ++m)
        {
            const auto& bar = bars[m->second];
            if (bar.height < 4.0f * spread)
                continue;
            ++cut;
            if (const auto inside = barInside (bar); ! inside.isEmpty())
                g.excludeClipRegion (inside);
        }

        const auto& first = bars[group->second].colour;
        g.setColour (first.withAlpha ((juce::uint8) juce::jmin (255, (int) std::lround (first.getAlpha() * layerOpacity))));

        for (int n = layers; n >= 1; --n)
        {
            const auto s = (float) n * spread / (float) layers;
            layer.clear();
            for (auto m = group; m != groupEnd; ++m)
            {
                const auto& bar = bars[m->second];
                layer.addRoundedRectangle (bar.x - s, bar.y - s, juce::jmax (bar.width + 2.0f * s, 0.0f),
                                           juce::jmax (bar.height + 2.0f * s, 0.0f), bar.radius + s);
            }
            if (! g.isClipEmpty() && ! layer.isEmpty())
                g.fillPath (layer);
        }
        group = groupEnd;
    }
}

/*
 * Takes the first widget that draws glow as the reference; one other drawing widget with a
 * different flag or amount is enough to make the whole list mixed.
 */
#include "canvas/layout/LegacyGlow.h"
#include "canvas/VizWidget.h"
#include "engine/support/Log.h"

void applyLegacyGlow (const std::vector<LegacyGlow>& glows)
{
    const auto drawsGlow = [] (const LegacyGlow& glow) { return glow.widget->showsFontAndGlow(); };
    const auto reference = std::find_if (glows.begin(), glows.end(), drawsGlow);
    const auto mixed = reference != glows.end()
                    && std::any_of (std::next (reference), glows.end(), [&] (const LegacyGlow& glow)
                       {
                           return drawsGlow (glow)
                               && (glow.on != reference->on || ! juce::approximatelyEqual (glow.amount, reference->amount));
                       });

    juce::String outcome;
    if (mixed)
    {
        // Once the list is mixed, its widgets that draw no glow get their old values too.
        for (const auto& glow : glows)
            glow.widget->setGlow (glow.on ? 1 : 0, glow.amount);
        outcome = "MIXED -> kept as per-widget overrides";
    }
    else
    {
        // The log shows -1 when no widget in the list draws glow.
        const auto flag = reference != glows.end() ? (reference->on ? 1 : 0) : -1;
        outcome = "uniform (" + juce::String (flag) + ") -> inherit the app setting";
    }
    logLine ("Glow: layout has no glowMode; " + juce::String ((int) glows.size()) + " legacy value(s) " + outcome);
}

#pragma once
#include "options/pages/shared/OptionsPage.h"
#include "options/pages/shared/OptionsPageHost.h"
#include "options/pages/shared/TileStops.h"

// The options panel's Meter gradient page: seven painted tiles, "Per widget" and the six colour
// maps, that choose the colour map every audio widget draws with, each a stop of Tab; no other
// controls. Message thread only.
class MeterGradientPage : public OptionsPage
{
public:
    static constexpr int pageIndex = 5;
    static constexpr int tileCount = 7;

    explicit MeterGradientPage (OptionsPageHost host);

    //==============================================================================
    void layOut (OptionsPageLayout& layout) override;
    void paint (juce::Graphics& g) override;
    /** A press on a tile chooses it, also when it is chosen already. */
    bool contentPressed (const juce::MouseEvent& event) override;
    /** Lays the page out again, when it is shown, if "Per widget" was chosen or left. */
    void showMirrors (const OptionsMirrors& mirrors) override;

    /** The tiles of the last layout, in tile order. */
    const std::vector<juce::Rectangle<int>>& getTiles() const noexcept { return tiles; }

private:
    void chooseTile (int tile);

    OptionsPageHost host;
    std::vector<juce::Rectangle<int>> tiles;
    TileStops tileStops;
    bool laidOutPerWidget;
};

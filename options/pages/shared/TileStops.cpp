/*
 * Keeps a pool of tab stops that grows to the largest tile count so far and does not shrink. Stop
 * i serves tile i for good, so its lambdas capture the index by value, while its name and bounds
 * are set again at each layout.
 */
#include "options/pages/shared/TileStops.h"
#include "options/OptionsPainting.h"

TileStops::TileStops (juce::Component& pageContent)
    : content (pageContent)
{
}

void TileStops::place (OptionsPageLayout& layout, const std::vector<juce::Rectangle<int>>& tiles,
                       const std::function<juce::String (int tile)>& tileName)
{
    while (stops.size() < tiles.size())
    {
        const auto tile = (int) stops.size();
        auto& stop = *stops.emplace_back (std::make_unique<TabStop> (juce::String()));
        stop.onPress = [this, tile]
        {
            // Looked up at the press, so the page may set onPress after the stops are made.
            if (onPress)
                onPress (tile);
        };
        stop.onKey = [this, tile] (const juce::KeyPress& key) { return onKey != nullptr && onKey (tile, key); };
        content.addChildComponent (stop);
    }

    for (size_t tile = 0; tile < tiles.size(); ++tile)
    {
        stops[tile]->setName (tileName ((int) tile));
        layout.placeControl (*stops[tile], tiles[tile].expanded (selectionRingReach));
    }
}

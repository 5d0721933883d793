#pragma once
#include "canvas/kit/controls/TabStop.h"
#include "options/OptionsPageLayout.h"

// The stops of Tab on the tiles an options page paints itself (colour swatches, gradient and
// naming tiles): one over each tile of the page's last layout and its selection ring, named after
// the tile, which Return or Space presses as a click on the tile does. Message thread only.
class TileStops
{
public:
    /** The stops go into the page's content as they are needed. */
    explicit TileStops (juce::Component& content);

    /** A stop over each tile, placed by the layout so that it shows; the stops beyond are left
        unplaced, and hidden. A stop covers the tile's selection ring too, so that the keyboard's
        ring goes round the chosen tile's ring rather than over it. */
    void place (OptionsPageLayout& layout, const std::vector<juce::Rectangle<int>>& tiles,
                const std::function<juce::String (int tile)>& tileName);

    /** Return or Space on a tile's stop. */
    std::function<void (int tile)> onPress;
    /** Any other key on a tile's stop, first; false passes it on. */
    std::function<bool (int tile, const juce::KeyPress& key)> onKey;

private:
    juce::Component& content;
    std::vector<std::unique_ptr<TabStop>> stops;

    JUCE_DECLARE_NON_COPYABLE (TileStops)
};

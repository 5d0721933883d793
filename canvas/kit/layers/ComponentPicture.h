#pragma once
#include "canvas/kit/layers/LookStamp.h"
#include "canvas/kit/layers/PictureTiles.h"

#include <juce_gui_basics/juce_gui_basics.h>

// A component's whole picture, children included, kept at physical pixel size between paints. A
// paint draws the component again only where it repainted since and the Graphics can show it
// (all of it after a new size, display scale or look), then blends the picture over the Graphics.
// A component whose content changes only now and then paints with nothing changed at the cost of
// one blit. Content that changed as a whole is painted straight into the Graphics, and kept only
// when it is painted a second time unchanged. The component owns it (setCachedComponentImage).
// Message thread only.
class ComponentPicture : public juce::CachedComponentImage
{
public:
    explicit ComponentPicture (juce::Component& owner);

    /** Gives the component a picture of its own. */
    static ComponentPicture& attach (juce::Component& component);

    /** The parts of the picture the last paint drew again, in physical pixels. */
    const juce::RectangleList<int>& getLastRedrawn() const noexcept { return lastRedrawn; }

    //==============================================================================
    void paint (juce::Graphics& g) override;
    bool invalidateAll() override;
    bool invalidate (const juce::Rectangle<int>& area) override;
    void releaseResources() override;

private:
    juce::Rectangle<int> toPixels (juce::Rectangle<int> area) const;

    juce::Component& owner;
    juce::Image image;
    PictureTiles tiles;
    float scale = 0.0f;
    LookStamp look;
    juce::RectangleList<int> valid;   // physical pixels that show the component as it is
    bool repaintedSincePaint = true;
    juce::RectangleList<int> lastRedrawn;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ComponentPicture)
};

#pragma once
#include <juce_gui_basics/juce_gui_basics.h>

// The picture the user chose to show behind the widgets, placed on the canvas area. It is decoded
// only when its path changes and rendered only when the area, the placement, the dim or the
// display's pixel scale change; each paint draws the cached render. Message thread only.
class BackdropPicture
{
public:
    enum Fit { fill = 0, fit = 1, stretch = 2, tile = 3 };

    /** Draws the picture of the file at the path over the area: Fill and Fit centred (Fill cropped),
        Stretch over the whole area, Tile from its top-left corner; dim (0..1) darkens what it
        covers. An empty path or area drops the cache; a file that cannot be read draws nothing. */
    void draw (juce::Graphics& g, juce::Rectangle<int> area, const juce::String& path, int fitMode, float dim);

    /** The last render, in physical pixels; invalid when nothing is drawn. */
    const juce::Image& getRendered() const noexcept { return rendered; }

private:
    void render (juce::Rectangle<int> area, int fitMode, float dim, float scale);

    juce::String picturePath;
    juce::Image picture, rendered;
    juce::Rectangle<int> renderedArea;
    int renderedFit = -1;
    float renderedDim = 0.0f, renderedScale = 0.0f;
};

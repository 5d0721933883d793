#pragma once
#include <juce_graphics/juce_graphics.h>

#include <vector>

// The fade of a picture's border towards transparent: a smoothstep over that many pixels from each
// edge, the corners by their nearer edge. Applied to whole pictures or to parts of rows as they are
// made. Any thread.
class EdgeFade
{
public:
    /** For a picture of that size; the fade never passes half of it. */
    EdgeFade (int pictureWidth, int pictureHeight, int fadeWidth);

    bool fadesNothing() const noexcept { return fade < 1; }

    /** Fades pixels first .. end - 1 of the picture's row y, held from row[0] on (premultiplied ARGB). */
    void apply (juce::uint32* row, int y, int first, int end) const;

private:
    int width, height, fade;
    std::vector<juce::uint32> factors;   // x 256, by distance from the edge
};

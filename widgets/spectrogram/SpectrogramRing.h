#pragma once
#include <juce_graphics/juce_graphics.h>

#include <vector>

// The spectrogram's picture: an RGB image as large as the widget into which each tick writes one
// line of pixels across the frequency rows, overwriting the oldest line; drawn unrolled, oldest
// first, so the newest line is at the right edge (the bottom when vertical). Message thread.
class SpectrogramRing
{
public:
    /** A new black image of that size, a side below 5 px made 4 px. The old picture, when there
        is one, is unrolled and stretched into it, so the history survives a resize; the next line
        is written at 0. */
    void rebuild (int width, int height, bool vertical);

    bool isValid() const noexcept { return image.isValid(); }
    bool isVertical() const noexcept { return vertical; }
    const juce::Image& getImage() const noexcept { return image; }

    /** Frequency rows: the image's height, or its width when vertical. */
    int getRows() const noexcept;
    /** Lines of history: the other side. */
    int getColumns() const noexcept;
    /** Where the next line goes: also the oldest line. */
    int getNextColumn() const noexcept { return nextColumn; }

    /** Writes one colour per row (row 0 the highest frequency) as the next line and moves on. */
    void writeColumn (const std::vector<juce::Colour>& colours);

    /** Draws the ring unrolled at 1:1 from the component's origin. */
    void paint (juce::Graphics& g) const;

private:
    juce::Image image;
    bool vertical = false;
    int nextColumn = 0;
};

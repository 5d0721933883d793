#pragma once
#include <juce_graphics/juce_graphics.h>

#include <functional>

// A picture of physical pixels that moves up or down by whole rows, kept as a ring of rows: a
// scroll only moves where the ring starts, and the rows that come in are drawn anew by whoever
// owns it. A widget whose content slides with time (the piano roll) draws only the strips that
// changed per frame. Message thread only.
class ScrollingPicture
{
public:
    /** A transparent picture of that many physical pixels, at that many per component unit. */
    void reset (int width, int height, float scale);

    bool isValid() const noexcept { return rows.isValid(); }
    int getWidth() const noexcept { return rows.getWidth(); }
    int getHeight() const noexcept { return rows.getHeight(); }

    /** Moves the content down by that many rows (up for a negative count); the rows it leaves
        behind hold stale pixels until they are drawn again. */
    void scroll (int count) noexcept;

    /** Clears the picture's rows in that range and lets paint draw them, in component units. */
    void redraw (juce::Range<int> pictureRows, const std::function<void (juce::Graphics&)>& paint);

    /** Blends the picture over g, its top-left at g's origin. */
    void draw (juce::Graphics& g) const;

private:
    /** The ring row that shows the picture's row. */
    int ringRow (int pictureRow) const noexcept;

    juce::Image rows;
    float pixelScale = 1.0f;
    int top = 0;   // the ring row of the picture's first row
};

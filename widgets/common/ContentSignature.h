#pragma once
#include <juce_graphics/juce_graphics.h>

#include <vector>

// A hash of what a widget shows, built in its tick from the values its picture follows, so that
// the tick repaints only when the picture would change (VizWidget::repaintWhenChanged). Positions
// count in 1/64 px and levels in 1/1024 of their range: finer steps than those change no pixel
// visibly. Message thread.
class ContentSignature
{
public:
    /** A position in pixels, counted in 1/64 px. */
    ContentSignature& addPosition (float pixels) noexcept;
    ContentSignature& addPoint (juce::Point<float> point) noexcept;
    ContentSignature& addPoints (const std::vector<juce::Point<float>>& points) noexcept;

    /** A value whose whole range is 0..1, counted in 1/1024. */
    ContentSignature& addLevel (float value) noexcept;

    ContentSignature& addWord (juce::uint64 word) noexcept;
    ContentSignature& addColour (juce::Colour colour) noexcept;
    ContentSignature& addText (const juce::String& text) noexcept;

    juce::uint64 get() const noexcept { return hash; }

private:
    ContentSignature& addSteps (float value, float stepsPerUnit) noexcept;

    juce::uint64 hash = 14695981039346656037ull;   // 64-bit FNV-1a
};

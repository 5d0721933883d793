#include "canvas/kit/glow/EdgeFade.h"
#include "canvas/kit/layers/VectorClones.h"

namespace
{
// All four channels of each pixel times its factor / 256, two at a time; the factors are read
// from first on with that step (1 climbing, 0 holding, -1 falling).
VECTOR_CLONES
void fadeRun (juce::uint32* __restrict pixels, const juce::uint32* factors, int step, int count)
{
    for (int i = 0; i < count; ++i)
    {
        const auto p = pixels[i];
        const auto k = factors[i * step];
        pixels[i] = ((((p & 0x00ff00ffu) * k) >> 8) & 0x00ff00ffu) | ((((p >> 8) & 0x00ff00ffu) * k) & 0xff00ff00u);
    }
}
} // namespace

EdgeFade::EdgeFade (int pictureWidth, int pictureHeight, int fadeWidth)
    : width (pictureWidth), height (pictureHeight), fade (juce::jmin (fadeWidth, pictureWidth / 2, pictureHeight / 2))
{
    for (int d = 0; d < fade; ++d)
    {
        const auto t = (float) d / (float) fade;
        factors.push_back (1 + (juce::uint32) (255.0f * t * t * (3.0f - 2.0f * t)));
    }
}

void EdgeFade::apply (juce::uint32* row, int y, int first, int end) const
{
    if (fade < 1 || first >= end || ! juce::isPositiveAndBelow (y, height))
        return;

    // Along a row the distance climbs from the left edge, holds at the row's own distance to the top
    // or bottom, and falls towards the right edge; at fade or beyond the pixels stay.
    const auto* factor = factors.data();
    const int rowDistance = juce::jmin (y, height - 1 - y);
    const int ramp = juce::jmin (rowDistance, fade);
    const auto leftEnd = juce::jmin (ramp, end);
    if (first < leftEnd)
        fadeRun (row, factor + first, 1, leftEnd - first);
    if (rowDistance < fade)
    {
        const auto from = juce::jmax (ramp, first), to = juce::jmin (width - ramp, end);
        if (from < to)
            fadeRun (row + (from - first), factor + rowDistance, 0, to - from);
    }
    const auto rightStart = juce::jmax (width - ramp, first);
    if (rightStart < end)
        fadeRun (row + (rightStart - first), factor + (width - 1 - rightStart), -1, end - rightStart);
}

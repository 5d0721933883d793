#pragma once
#include "canvas/kit/glow/ShadowMask.h"

#include <memory>
#include <vector>

// Blurred masks of single pieces of glowing shapes (a key, a node, a pad, a line), each rendered
// wherever it can be lit and kept by outline, scale, blur and precision, so that a piece lit again, or another
// of the same shape at the same place within the mask's pixels, is not blurred again. The least
// recently used go beyond a budget of bytes. Message thread (one thread at a time).
class PieceMasks
{
public:
    explicit PieceMasks (size_t budgetInBytes = 32u << 20) : budget (budgetInBytes) {}

    /** The mask of the outline (in units of scale physical pixels, its mask pixels counted from
        the outline's origin) blurred by the radius in physical pixels, as a ShadowMask of those
        values renders it; made on the first call, and found again for an outline whose points
        are all within a thousandth of a unit. The mask stays valid while it is held, even after
        the cache let it go. */
    std::shared_ptr<const ShadowMask> get (const juce::Path& outline, float scale, float radius,
                                           ShadowMask::Precision precision = ShadowMask::Precision::wholeLevels);

    /** Forgets every mask. */
    void clear();

    int getNumMasks() const noexcept { return (int) entries.size(); }
    size_t getNumBytes() const noexcept { return bytes; }

private:
    struct Entry
    {
        juce::Path outline;
        juce::Rectangle<float> bounds;
        float scale, radius;
        ShadowMask::Precision precision;
        std::shared_ptr<const ShadowMask> mask;
        juce::uint64 lastUse;
    };

    void makeRoom();

    std::vector<Entry> entries;
    size_t budget, bytes = 0;
    juce::uint64 uses = 0;
};

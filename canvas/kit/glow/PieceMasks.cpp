#include "canvas/kit/glow/PieceMasks.h"

namespace
{
// Far below what the rasteriser resolves (a 256th of a pixel): a shape moved away and back by
// whole pixels differs from itself by float rounding only, and finds its mask.
constexpr float sameShapeTolerance = 1.0e-3f;

bool near (float a, float b)
{
    return std::abs (a - b) <= sameShapeTolerance;
}

bool nearlyEqual (const juce::Rectangle<float>& a, const juce::Rectangle<float>& b)
{
    return near (a.getX(), b.getX()) && near (a.getY(), b.getY()) && near (a.getRight(), b.getRight()) && near (a.getBottom(), b.getBottom());
}

/** The same elements in the same order, each point within the tolerance. */
bool nearlyEqual (const juce::Path& a, const juce::Path& b)
{
    if (a.isUsingNonZeroWinding() != b.isUsingNonZeroWinding())
        return false;
    juce::Path::Iterator i (a), j (b);
    for (;;)
    {
        const auto more = i.next();
        if (more != j.next())
            return false;
        if (! more)
            return true;
        if (i.elementType != j.elementType || ! near (i.x1, j.x1) || ! near (i.y1, j.y1) || ! near (i.x2, j.x2) || ! near (i.y2, j.y2)
            || ! near (i.x3, j.x3) || ! near (i.y3, j.y3))
            return false;
    }
}
} // namespace

std::shared_ptr<const ShadowMask> PieceMasks::get (const juce::Path& outline, float scale, float radius, ShadowMask::Precision precision)
{
    const auto bounds = outline.getBounds();
    for (auto& entry : entries)
    {
        if (entry.radius == radius && entry.scale == scale && entry.precision == precision && nearlyEqual (entry.bounds, bounds)
            && nearlyEqual (entry.outline, outline))
        {
            entry.lastUse = ++uses;
            return entry.mask;
        }
    }

    auto mask = std::make_shared<ShadowMask> (outline, scale, radius, 0.0f, precision);
    mask->render (mask->getReach());
    mask->findEqualRows();
    bytes += mask->getNumBytes();
    entries.push_back ({ outline, bounds, scale, radius, precision, mask, ++uses });
    makeRoom();
    return mask;
}

void PieceMasks::makeRoom()
{
    // the newest stays, however large it is
    while (bytes > budget && entries.size() > 1)
    {
        const auto oldest = std::min_element (entries.begin(), entries.end(), [] (const Entry& a, const Entry& b) { return a.lastUse < b.lastUse; });
        bytes -= oldest->mask->getNumBytes();
        entries.erase (oldest);
    }
}

void PieceMasks::clear()
{
    entries.clear();
    bytes = 0;
}

#include "widgets/common/WidgetBackdrop.h"
#include "canvas/kit/look/Theme.h"

namespace
{
constexpr float corner = 4.0f;
constexpr int cornerRows = 4;
} // namespace

void fillWidgetBackdrop (juce::Graphics& g, juce::Rectangle<float> area, bool ontoClearPicture)
{
    g.setColour (theme().controlBackground.withAlpha ((juce::uint8) 89));

    // On whole pixels, the rows between the rounded ends are a plain rectangle, which fills
    // without an edge table: only the ends go through the rounded outline.
    const auto whole = area.toNearestInt();
    if (whole.toFloat() != area || whole.getHeight() <= 2 * cornerRows)
    {
        g.fillRoundedRectangle (area, corner);
        return;
    }

    g.getInternalContext().fillRect (whole.withTrimmedTop (cornerRows).withTrimmedBottom (cornerRows), ontoClearPicture);
    for (const auto& end : { whole.withHeight (cornerRows), whole.withTrimmedTop (whole.getHeight() - cornerRows) })
    {
        const juce::Graphics::ScopedSaveState state (g);
        g.reduceClipRegion (end);
        g.fillRoundedRectangle (area, corner);
    }
}

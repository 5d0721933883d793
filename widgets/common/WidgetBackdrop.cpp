#include "widgets/common/WidgetBackdrop.h"
#include "canvas/kit/look/Theme.h"

namespace
{
constexpr float backdropCorner = 4.0f;
constexpr int cornerRows = 4;

juce::Colour backdropColour()
{
    return theme().controlBackground.withAlpha ((juce::uint8) 89);
}
} // namespace

std::optional<StaticLayer::Plain> widgetBackdropPlain (juce::Rectangle<float> area)
{
    const auto whole = area.toNearestInt();
    if (whole.toFloat() != area || whole.getHeight() <= 2 * cornerRows)
        return {};
    return StaticLayer::Plain { whole.withTrimmedTop (cornerRows).withTrimmedBottom (cornerRows).toFloat(), backdropColour() };
}

void fillWidgetBackdrop (juce::Graphics& g, juce::Rectangle<float> area, bool ontoClearPicture)
{
    // On whole pixels, the rows between the rounded ends are a plain rectangle, which fills
    // without an edge table: only the ends go through the rounded outline.
    if (const auto plain = widgetBackdropPlain (area))
    {
        g.setColour (plain->colour);
        if (ontoClearPicture)
            g.getInternalContext().fillRect (plain->area.toNearestInt(), true);
        else
            g.fillRect (plain->area);   // as a kept layer fills it, and off whole pixels as the ends land
    }
    fillWidgetBackdropEnds (g, area);
}

void fillWidgetBackdropEnds (juce::Graphics& g, juce::Rectangle<float> area)
{
    g.setColour (backdropColour());
    if (! widgetBackdropPlain (area))
    {
        g.fillRoundedRectangle (area, backdropCorner);
        return;
    }
    const auto whole = area.toNearestInt();
    for (const auto& end : { whole.withHeight (cornerRows), whole.withTrimmedTop (whole.getHeight() - cornerRows) })
    {
        const juce::Graphics::ScopedSaveState state (g);
        g.reduceClipRegion (end);
        g.fillRoundedRectangle (area, backdropCorner);
    }
}

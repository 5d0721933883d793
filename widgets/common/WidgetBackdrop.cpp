#include "widgets/common/WidgetBackdrop.h"
#include "canvas/kit/look/Theme.h"

void fillWidgetBackdrop (juce::Graphics& g, juce::Rectangle<float> area)
{
    g.setColour (theme().controlBackground.withAlpha ((juce::uint8) 89));
    g.fillRoundedRectangle (area, 4.0f);
}

/*
 * Builds a section with a switch and an amount slider that has a row only while the switch is on.
 * Both controls write their value to the host's mirrors before they report it, and showMirrors
 * sets them from the mirrors.
 */
#include "options/pages/interface/InterfaceGlowCard.h"
#include "options/OptionsStyle.h"
#include "options/pages/shared/RowLabels.h"

namespace
{
const char* const glowHint = "Bloom on notes, meters and everything else that lights up. Reads well on camera, costs a little GPU.";
} // namespace

InterfaceGlowCard::InterfaceGlowCard (OptionsPageHost pageHost)
    : host (pageHost)
{
    auto& content = host.content();
    glowSwitch.onChange = [this] (bool on)
    {
        // Has to come before relayout, because layOut reads glowOn to decide whether the amount
        // row is taken.
        host.mirrors.glowOn = on;
        host.relayout();
        callIfSet (host.callbacks().onGlowToggle, on);
    };
    content.addChildComponent (glowSwitch);

    addRowLabel (content, amountLabel);
    amountSlider.setRange (0.2, 1.0, 0.05);
    amountSlider.onValueChange = [this]
    {
        // The amount changes no row, so unlike the switch it asks for no layout while the slider
        // is dragged.
        host.mirrors.glowAmount = (float) amountSlider.getValue();
        callIfSet (host.callbacks().onGlowAmountChange, host.mirrors.glowAmount);
    };
    content.addChildComponent (amountSlider);
}

void InterfaceGlowCard::layOut (OptionsPageLayout& layout)
{
    auto& cursor = layout.cursor;
    cursor.beginSection ("Glow");
    const auto rowWidth = cursor.getArea().getWidth() - 32;
    layout.addToggleRow (cursor.takeRow (OptionsPageLayout::toggleRowHeight (glowHint, rowWidth)), "Glow", glowHint, glowSwitch);
    if (host.mirrors.glowOn)
        layout.placeLabelAndControl (cursor.takeRow (46), amountLabel, 96, amountSlider, 220);
    cursor.endSection();
}

void InterfaceGlowCard::showMirrors (const OptionsMirrors& mirrors)
{
    glowSwitch.setOn (mirrors.glowOn, false);
    // Without dontSendNotification, showing the mirrors would report the amount as a change by the
    // user.
    amountSlider.setValue (mirrors.glowAmount, juce::dontSendNotification);
}

void InterfaceGlowCard::applyColours()
{
    colourLabels ({ &amountLabel }, optionsStyle::secondaryText());
}

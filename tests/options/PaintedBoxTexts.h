#pragma once
#include "canvas/kit/look/OndelaLookAndFeel.h"

#include <map>

namespace optionstest
{
/** A window's look that notes the text each combo box was last painted with, on the screen or in
    a picture, and counts the lists (popup menus) it made. */
struct PaintedBoxTexts : public OndelaLookAndFeel
{
    void drawLabel (juce::Graphics& g, juce::Label& label) override
    {
        if (auto* box = dynamic_cast<juce::ComboBox*> (label.getParentComponent()))
            texts[box] = label.getText();
        OndelaLookAndFeel::drawLabel (g, label);
    }

    void preparePopupMenuWindow (juce::Component& menuWindow) override
    {
        OndelaLookAndFeel::preparePopupMenuWindow (menuWindow);
        ++listsOpened;
    }

    std::map<const juce::Component*, juce::String> texts;
    int listsOpened = 0;
};
} // namespace optionstest

/*
 * Runs the owner's hook before the base class shows the items.
 */
#include "canvas/inspector/RefreshingComboBox.h"

void RefreshingComboBox::showPopup()
{
    if (onBeforePopup)
        onBeforePopup();
    juce::ComboBox::showPopup();
}

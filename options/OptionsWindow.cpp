#include "options/OptionsWindow.h"
#include "options/OptionsPanel.h"
#include "options/OptionsStyle.h"

OptionsWindow::OptionsWindow (OptionsPanel& panel, juce::LookAndFeel& windowLookAndFeel)
    : juce::DocumentWindow ("Options", optionsStyle::windowBackground(), juce::DocumentWindow::closeButton, true)
{
    setUsingNativeTitleBar (true);
    setLookAndFeel (&windowLookAndFeel);
    setContentNonOwned (&panel, false);
    setResizable (true, false);
    setResizeLimits (660, 620, 1100, 1000);
    centreWithSize (820, 640);
    setVisible (true);
}

OptionsWindow::~OptionsWindow()
{
    // The panel, still inside, hears of the change and takes its colours from what it falls back to.
    setLookAndFeel (nullptr);
}

void OptionsWindow::closeButtonPressed()
{
    if (onClose)
        onClose();
}

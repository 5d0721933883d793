#include "options/OptionsWindow.h"
#include "canvas/window/WindowStacking.h"
#include "options/OptionsPanel.h"
#include "options/OptionsStyle.h"

OptionsWindow::OptionsWindow (OptionsPanel& panel, juce::LookAndFeel& windowLookAndFeel, juce::Component* ownerWindow)
    : juce::DocumentWindow ("Options", optionsStyle::windowBackground(), juce::DocumentWindow::closeButton, false),
      owner (ownerWindow)
{
    // Off the desktop until it is whole: on the desktop, each of these would show a new native
    // window where it was made, which a window manager may place before the move reaches it.
    setUsingNativeTitleBar (true);
    setResizable (true, false);
    setResizeLimits (660, 620, 1100, 1000);
    // Sized before the panel goes in, so that a panel already at this size keeps its scroll.
    centreWithSize (820, 640);
    setContentNonOwned (&panel, false);
    // With the panel inside, which takes its colours from it as the look changes: the look may have
    // changed since the panel last heard (the first layout's theme opens before the panel shows).
    setLookAndFeel (&windowLookAndFeel);
    addToDesktop();
    if (owner != nullptr)
    {
        makeTransientFor (*this, *owner);
        owner->addComponentListener (this);
    }
    setVisible (true);
}

OptionsWindow::~OptionsWindow()
{
    if (owner != nullptr)
        owner->removeComponentListener (this);
    // The panel, still inside, hears of the change and takes its colours from what it falls back to.
    setLookAndFeel (nullptr);
}

// The owner's native window is made anew as its opacity changes.
void OptionsWindow::componentParentHierarchyChanged (juce::Component& component)
{
    makeTransientFor (*this, component);
}

void OptionsWindow::closeButtonPressed()
{
    if (onClose)
        onClose();
}

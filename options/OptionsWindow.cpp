#include "options/OptionsWindow.h"
#include "canvas/window/WindowStacking.h"
#include "canvas/window/WorkArea.h"
#include "options/OptionsPanel.h"
#include "options/OptionsStyle.h"

namespace
{
constexpr int openingWidth = 820, openingHeight = 640;
constexpr int smallestWidth = 660, smallestHeight = 620, largestWidth = 1100, largestHeight = 1000;
// Around the window, for the window manager's frame, which is not known before the window shows:
// its title bar above, its borders on the other sides.
const juce::BorderSize<int> frameRoom (40, 8, 8, 8);
} // namespace

OptionsWindow::OptionsWindow (OptionsPanel& panel, juce::LookAndFeel& windowLookAndFeel, juce::Component* ownerWindow)
    : juce::DocumentWindow ("Options", optionsStyle::windowBackground(), juce::DocumentWindow::closeButton, false),
      owner (ownerWindow), desktopFollower (*this, "Options")
{
    // Off the desktop until it is whole: on the desktop, each of these would show a new native
    // window where it was made, which a window manager may place before the move reaches it.
    setUsingNativeTitleBar (true);
    setResizable (true, false);
    setWantsKeyboardFocus (false);
    // Within a small screen's work area, with room for the frame around it; its smallest size no
    // larger than it can be there.
    desktopFollower.opening = [] (juce::Rectangle<int>) { return WindowGeometry::Opening { { openingWidth, openingHeight }, 0.0, {}, {}, {} }; };
    desktopFollower.place = [this] (juce::Rectangle<int> bounds)
    {
        setResizeLimits (juce::jmin (smallestWidth, bounds.getWidth()), juce::jmin (smallestHeight, bounds.getHeight()),
                         largestWidth, largestHeight);
        setBounds (bounds);
    };
    // Sized before the panel goes in, so that a panel already at this size keeps its scroll.
    desktopFollower.openCentred (findWorkArea (owner).value_or (frameRoom.addedTo ({ openingWidth, openingHeight })), frameRoom);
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

bool OptionsWindow::keyPressed (const juce::KeyPress& key)
{
    if (key != juce::KeyPress::escapeKey)
        return false;
    closeButtonPressed();
    return true;
}

std::unique_ptr<juce::ComponentTraverser> OptionsWindow::createKeyboardFocusTraverser()
{
    if (auto* panel = getContentComponent())
        return panel->createKeyboardFocusTraverser();
    return juce::DocumentWindow::createKeyboardFocusTraverser();
}

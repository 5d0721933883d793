/*
 * Puts a topmost panel on the desktop and paints it synchronously. A static safe pointer remembers
 * the panel without owning it and turns null once the panel is deleted, so a later call could make
 * a new one.
 */
#include "editor/window/ShutdownScreen.h"

namespace
{
juce::Component::SafePointer<ShutdownScreen::Panel>& shownPanel()
{
    static juce::Component::SafePointer<ShutdownScreen::Panel> panel;
    return panel;
}
} // namespace

ShutdownScreen::Panel::Panel()
{
    // Holds because paint fills the whole bounds.
    setOpaque (true);
    setAlwaysOnTop (true);
}

void ShutdownScreen::Panel::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xFF1A1A1E));
    g.setColour (juce::Colour (0xFF8A8A93));
    g.setFont (juce::Font (15.0f));
    g.drawText ("Shutting down...", getLocalBounds(), juce::Justification::centred, false);
}

void showShutdownPanel (juce::Rectangle<int> screenArea)
{
    JUCE_ASSERT_MESSAGE_THREAD
    if (screenArea.isEmpty() || ! juce::Process::isForegroundProcess() || shownPanel() != nullptr)
        return;

    // No owner is needed here: DeletedAtShutdown deletes the panel as JUCE shuts down.
    auto* panel = new ShutdownScreen::Panel();
    shownPanel() = panel;
    panel->addToDesktop (juce::ComponentPeer::windowIsTemporary | juce::ComponentPeer::windowIgnoresMouseClicks
                         | juce::ComponentPeer::windowIgnoresKeyPresses);
    panel->setBounds (screenArea);
    panel->setVisible (true);
    // Passing false raises the panel without making it take the keyboard focus.
    panel->toFront (false);

    // The teardown that follows blocks the message loop: paint now.
    if (auto* peer = panel->getPeer())
        peer->performAnyPendingRepaintsNow();
}

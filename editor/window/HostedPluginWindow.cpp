#include "editor/window/HostedPluginWindow.h"
#include "canvas/kit/look/Fonts.h"
#include "canvas/kit/look/Theme.h"

HostedPluginWindow::HostedPluginWindow (const juce::String& pluginName)
    : DocumentWindow (pluginName, juce::Colour (0xff1e1e1e), juce::DocumentWindow::closeButton, false)
{
    // On top from the start: on Linux, JUCE makes a window on the desktop stay on top by giving
    // it a new native window, which would leave an embedded plug-in view behind.
    setAlwaysOnTop (true);
    addToDesktop();
}

void HostedPluginWindow::closeButtonPressed()
{
    if (onClose)
        onClose();
}

void HostedPluginWindow::paint (juce::Graphics& g)
{
    DocumentWindow::paint (g);

    // The shared look leaves title bars plain; this one names the plug-in it shows.
    const auto bar = getTitleBarArea();
    g.setColour (theme().textSecondary);
    g.setFont (getInterfaceFont (13.0f, 500));
    g.drawText (getName(), bar.withTrimmedLeft (12).withTrimmedRight (bar.getHeight() + 8), juce::Justification::centredLeft, true);
}

#pragma once
#include "tests/canvas/window/OwnDisplay.h"

// A plain window of the program, like the editor's, for the windows that follow one. It counts its
// paints: JUCE sets a new window's bounds once more at its first paint, so a test that moves the
// window from outside awaits that paint first.
struct TargetWindow : public juce::Component
{
    explicit TargetWindow (juce::Rectangle<int> screenBounds)
    {
        setName ("Sonolume target");
        setOpaque (true);
        setBounds (screenBounds);
        addToDesktop (juce::ComponentPeer::windowAppearsOnTaskbar);
        setVisible (true);
    }

    void paint (juce::Graphics& g) override
    {
        ++paints;
        g.fillAll (juce::Colour (0xFF30506A));
    }

    /** On a display with a window manager: managed by it and painted once, so that from now on
        only the test moves the window. */
    bool awaitSettled()
    {
        return owndisplay::awaitManaged (*this) && owndisplay::await ([this] { return paints > 0; });
    }

    int paints = 0;
};

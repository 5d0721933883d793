#pragma once
#include <juce_gui_basics/juce_gui_basics.h>

// A plain window of the program, like the editor's, for the windows that follow one.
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

    void paint (juce::Graphics& g) override { g.fillAll (juce::Colour (0xFF30506A)); }
};

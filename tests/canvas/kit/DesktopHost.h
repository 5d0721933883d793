#pragma once
#include "tests/TestSupport.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace canvastest
{
/** A plain window on the screen, so that its children are showing (fades and focus need it). */
struct DesktopHost : public juce::Component
{
    explicit DesktopHost (int width = 600, int height = 300)
    {
        testsupport::prepareDisplayForWindows();
        setBounds (100, 100, width, height);
        addToDesktop (juce::ComponentPeer::windowHasTitleBar);
        setVisible (true);
    }

    ~DesktopHost() override
    {
        removeFromDesktop();
    }
};
} // namespace canvastest

#pragma once
#include "tests/AwaitMessages.h"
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

/** Brings the window to the front until the display gives it the keyboard focus, for at most that
    long: a window just put on the screen can take the focus only once the server shows it.
    Whether it has it. */
inline bool bringToFront (juce::Component& window, int timeoutMs = 10000)
{
    return testsupport::await ([&window]
                               {
                                   auto* peer = window.getPeer();
                                   if (peer != nullptr && peer->isFocused() && juce::Process::isForegroundProcess())
                                       return true;
                                   window.toFront (true);
                                   return false;
                               },
                               timeoutMs, 20);
}
} // namespace canvastest

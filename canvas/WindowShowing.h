#pragma once
#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

// Whether a component shows: it and its parents are visible and its window is on the desktop and
// not minimised. Whether a window is minimised is a round trip to the X server, and JUCE tells no
// one when it changes, so the answer for each window is kept for a quarter of a second: a tick
// that asks again in that time costs nothing, and a minimised window's widgets stop ticking
// within a quarter of a second. Message thread.
class WindowShowing
{
public:
    static constexpr juce::uint32 keptFor = 250;   // milliseconds

    /** The system's clock and the window system's answer by default; tests give their own. */
    std::function<juce::uint32()> now = [] { return juce::Time::getMillisecondCounter(); };
    std::function<bool (const juce::ComponentPeer&)> isMinimised = [] (const juce::ComponentPeer& peer) { return peer.isMinimised(); };

    /** True when the component and its parents are visible, and its window is on the desktop and
        was not minimised when last asked. */
    bool shows (const juce::Component& component);

private:
    struct Answer
    {
        juce::Component::SafePointer<juce::Component> window;
        const juce::ComponentPeer* peer;
        bool minimised;
        juce::uint32 askedAt;
    };
    std::vector<Answer> answers;
};

#pragma once
#include "editor/topbar/TopBarRow.h"

class AudioPluginAudioProcessor;

// The top bar's right end: the window buttons (the options, focus mode and, in the standalone
// program, full screen) and, while the bar is narrow, the More button that opens the main menu. In focus mode
// one of them stays as the way out. Message thread only.
class WindowButtonGroup
{
public:
    /** The buttons join the bar; More stays hidden until the bar is narrow. */
    WindowButtonGroup (AudioPluginAudioProcessor& processor, juce::Component& bar);

    /** Each places its buttons right-aligned at the edge and returns the edge left of them. */
    int layOutMoreButton();
    int layOutWindowButtons (int rightEdge);
    /** The one control left leaves focus mode: at the top right, unless a window of its own
        floats there. */
    void layOutFocusMode (bool exitControlFloats);

    /** The options button's dot: the accent while an update waits, none otherwise. */
    void showUpdateDot (bool shown);

    IconTextButton moreButton { juce::String() }, optionsButton { juce::String() };
    IconTextButton focusButton { juce::String() }, fullScreenButton { juce::String() };

private:
    AudioPluginAudioProcessor& audioProcessor;
    juce::Component& bar;

    JUCE_DECLARE_NON_COPYABLE (WindowButtonGroup)
};

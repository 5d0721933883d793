#pragma once
#include <juce_gui_basics/juce_gui_basics.h>

class AudioPluginAudioProcessor;

// The editor's size as the window around it sees it: the borders the window adds, the content
// size given to the standalone window and kept on screen, the limits of a size, the size a layout
// asks for, and whether a resize is one the layout keeps (only once the window has settled, and
// not while the program itself moves the window). Message thread only.
class ContentSizing
{
public:
    ContentSizing (AudioPluginAudioProcessor& processor, juce::Component& editor);

    static constexpr int minimumWidth = 460, minimumHeight = 300;

    //==============================================================================
    /** The window around the editor in the standalone program; null in the plug-in. */
    juce::DocumentWindow* findStandaloneWindow() const;
    /** What the window around the editor adds above it and at its sides; 0 without a window. */
    int getTitleBarHeight() const;
    int getSideBorder() const;

    /** Sizes the content: the standalone window with its borders, kept on screen, or the editor. */
    void setContentSize (int width, int height, bool keepCentre);
    /** Pulls the standalone window back onto the user area of its display. */
    void keepWindowOnScreen();

    struct SizeLimits
    {
        int minWidth, minHeight, maxWidth, maxHeight;
    };
    /** 460 x 300 up to the user area of the editor's display, but at least 1920 x 1080. */
    SizeLimits getSizeLimits() const;

    /** A layout's window size, except a size on the minimum-size floor, which was a clamp and not
        a choice: it opens at a size of the ratio (0 free) instead and returns true, so that the
        corrected size is written back. applyNow sizes the content at once. */
    bool restoreLayoutWindowSize (int width, int height, double ratio, bool applyNow);
    /** The size the editor opens at, or was last given by a layout. */
    juce::Point<int> getRestoredSize() const noexcept { return wantedContentSize; }

    //==============================================================================
    /** Records the editor's size; true for a change of size that the layout keeps, and a log line
        for one it does not. The first size is only recorded. */
    bool takeResize();
    /** The editor's size now counts as recorded. */
    void recordSize();
    /** From now on user resizes count; the size now is recorded. Once only. */
    void armResizeTracking();
    bool isSettled() const noexcept { return windowSettled; }
    /** While it lives, resizes are the program's and not the user's. */
    [[nodiscard]] juce::ScopedValueSetter<bool> suspendResizeTracking() { return { resizeSuppressed, true }; }

private:
    AudioPluginAudioProcessor& audioProcessor;
    juce::Component& editor;
    juce::Point<int> wantedContentSize { 1100, 740 };
    juce::Point<int> lastPersistedSize;
    bool windowSettled, resizeSuppressed = false;

    JUCE_DECLARE_NON_COPYABLE (ContentSizing)
};

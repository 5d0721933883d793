#pragma once
#include "canvas/window/WindowGeometry.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>
#include <utility>

class AudioPluginAudioProcessor;

// The editor's size as the window around it sees it: the borders the window adds, the content
// size given to the standalone window and kept on screen, the window fitted to its screen, the
// limits of a size, the size a layout asks for and the size it keeps, and whether a resize is one
// the layout keeps (only once the window has settled, and not while the program itself moves the
// window). Message thread only.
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
    /** Pulls the standalone window back onto the work area of its display. */
    void keepWindowOnScreen();
    /** Gives the standalone window the layout's size where the window, within the window
        manager's frame, fits the work area of its display, else the largest size that fits (of
        the ratio when one is locked), and pulls it onto the area. Not the user's resize: the
        layout keeps its own size. True when the window shows the layout smaller than its size. */
    bool fitToScreen (double ratio);
    /** What the standalone window opens at to show the size (of the ratio when one is locked),
        without the frame. */
    WindowGeometry::Opening openingFor (juce::Point<int> size, double ratio) const;
    /** Puts the standalone window at bounds fitted to show the layout's size, which it keeps;
        not the user's resize. While the layout's size is held (full screen), only the bounds
        change. True when the window shows the layout smaller than its size. */
    bool placeFitted (juce::Rectangle<int> bounds, juce::Point<int> layoutSize);
    /** Whether the window shows the layout smaller than its size, to fit a screen. */
    bool isShownSmaller() const noexcept { return sizeKeptFromScreen.has_value(); }

    struct SizeLimits
    {
        int minWidth, minHeight, maxWidth, maxHeight;
    };
    /** 460 x 300 up to the work area of the editor's display (of the main display before the
        editor shows; 1920 x 1080 without a display), but at least up to 1920 x 1080. */
    SizeLimits getSizeLimits() const;

    /** A layout's window size, except a size on the minimum-size floor, which was a clamp and not
        a choice: it opens at a size of the ratio (0 free) instead and returns true, so that the
        corrected size is written back. applyNow sizes the content at once. */
    bool restoreLayoutWindowSize (int width, int height, double ratio, bool applyNow);
    /** A size for the layout, as one typed: the standalone window shows it, or the largest size
        that fits its screen, which the layout then keeps as its own; the plug-in's editor takes it. */
    void setLayoutSize (juce::Point<int> size, double ratio);
    /** The size the editor opens at, or was last given by a layout. */
    juce::Point<int> getRestoredSize() const noexcept { return wantedContentSize; }
    /** The size the layout keeps: its own while the window shows it smaller to fit a screen, until
        the user resizes the window; the size it had while the window's size is held as not the
        layout's (full screen); the editor's otherwise. */
    juce::Point<int> getLayoutSize() const;
    /** While held, the window's size is not the layout's, which keeps the size it has now. */
    void holdLayoutSize (bool hold);

    //==============================================================================
    /** Records the editor's size; true for a change of size that the layout keeps, and a log line
        for one it does not. The first size is only recorded. */
    bool takeResize();
    /** The editor's size now counts as recorded. */
    void recordSize();
    /** From now on user resizes count; the size now is recorded. Once only. */
    void armResizeTracking();
    bool isSettled() const noexcept { return windowSettled; }
    /** While it lives, resizes are the program's and not the user's. Where it changed the size,
        the window manager's late answers to that change are not the user's either: a window
        manager that acts on a request after reading the window's geometry again gives the size
        before, then the size asked for. */
    class ProgramResize
    {
    public:
        explicit ProgramResize (ContentSizing& sizingToSuspend);
        ~ProgramResize();

    private:
        ContentSizing& sizing;
        const bool wasSuppressed;
        const juce::Point<int> sizeBefore;

        JUCE_DECLARE_NON_COPYABLE (ProgramResize)
    };
    [[nodiscard]] ProgramResize suspendResizeTracking() { return ProgramResize (*this); }

private:
    /** Whether the size is the window manager's late answer to the program's last resize. */
    bool isManagersAnswer (juce::Point<int> size);

    AudioPluginAudioProcessor& audioProcessor;
    juce::Component& editor;
    juce::Point<int> wantedContentSize { 1100, 740 };
    juce::Point<int> lastPersistedSize;
    std::optional<juce::Point<int>> sizeKeptFromScreen, heldLayoutSize;
    /** The size before the program's last resize and the size it asked for, while the window
        manager may still answer with them. */
    std::optional<std::pair<juce::Point<int>, juce::Point<int>>> managerAnswers;
    bool windowSettled, resizeSuppressed = false;

    JUCE_DECLARE_NON_COPYABLE (ContentSizing)
};

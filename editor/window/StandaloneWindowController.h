#pragma once
#include "canvas/window/CanvasBackdrop.h"
#include "canvas/window/DesktopFollowing.h"
#include "canvas/window/DesktopFullScreen.h"
#include "canvas/window/FloatingControls.h"
#include "editor/window/ContentAspectConstrainer.h"
#include "editor/window/ContentSizing.h"
#include "editor/window/WindowOpening.h"

#include <juce_audio_processors/juce_audio_processors.h>

class AudioPluginAudioProcessor;
class RecordOverlay;

// The window around the editor: the standalone window's set-up once the editor is in it, its
// size, aspect lock, transparency with the canvas backdrop behind it, and full screen; focus mode,
// which leaves only the canvas and a way out, in a floating window of its own in the standalone
// program; the start of a video take of the window. In the plug-in the host owns the window: only
// the editor's own size, focus mode and the video take apply. Message thread only.
class StandaloneWindowController
{
public:
    StandaloneWindowController (AudioPluginAudioProcessor& processor, juce::AudioProcessorEditor& editor, RecordOverlay& overlay);

    //==============================================================================
    /** Locks the content's ratio, width over height (0 frees it); in the standalone window it
        installs the window's constrainer, and applyNow gives the window the ratio's height. */
    void setAspectLock (double ratio, bool applyNow);
    double getAspectRatio() const noexcept { return aspectRatio; }
    /** The constrainer takes the borders the window has now; every layout pass. */
    void measureBorders();

    /** Once per editor, when it is first in the standalone window: keeps a window that does not
        show yet off the desktop until it shows, fitted to its screen, sizes a window without a
        size, gives every window the program's look and configures the window, now and once more
        when the wrapper is done. True that first time. */
    bool attachToWindow();
    bool isAttached() const noexcept { return attached; }
    /** Once per editor, with a sized standalone window: the aspect lock and the wanted content
        size, logged as "Window configure: ". */
    void configureWindow();

    /** Switches the standalone window between opaque and see-through, with the canvas backdrop
        behind it; false in the plug-in, without a window or while a video take runs. */
    bool setTransparentBackground (bool on);
    bool isTransparencyApplied() const noexcept { return transparencyApplied; }
    /** The colour under the canvas: the layout's backdrop colour, or the theme's. */
    juce::Colour backdropColour() const;

    /** The window covers its whole display, panels included, without its title bar, or goes back
        where it was; the layout keeps its size meanwhile. Logged as "Full screen ". */
    void toggleFullScreen();
    bool isFullScreen() const;

    /** Focus mode hides all chrome and leaves the canvas; onFocusModeEntering runs first. */
    void setFocusMode (bool on);
    bool isFocusMode() const noexcept { return focusMode; }
    /** Follows focus mode and full screen: onChromeChanged on a change. */
    void updateChromeVisibility();
    bool isChromeHidden() const noexcept { return chromeHidden; }
    /** Whether the way out of focus mode floats in a window of its own. */
    bool hasFloatingControls() const noexcept { return floatingControls != nullptr; }
    /** The floating controls over the editor while the chrome is hidden, hidden otherwise. */
    void placeFloatingControls();
    /** Keyboard focus for the shortcuts, once the editor is on screen. */
    void takeKeyboardFocus();

    /** Starts a video take of the window; warns when an alpha take will record an opaque canvas. */
    bool startVideoTake();

    //==============================================================================
    // Heartbeat steps, in their order within a tick.
    void configureWindowWhenDue();
    /** Fits the standalone window to its screen once more when a window manager frames it. */
    void fitWindowWhenFramed();
    /** True when the setting and the window differed: the window now shows what it could. */
    bool followTransparencySetting();
    void colourCanvasBackdrop();
    void hideWrapperOptionsButton();
    /** Last: has JUCE handle the window events that the tick's calls left waiting in Xlib. */
    void handOverQueuedWindowEvents();

    /** As the editor goes: the floating controls close, and the window gets its constrainer back. */
    void closeFloatingControls();
    void restoreWrapperConstrainer();

    //==============================================================================
    std::function<bool()> isEditing;
    std::function<void()> onFocusModeEntering;
    std::function<void (bool chromeHidden)> onChromeChanged;

    ContentSizing sizing;

private:
    void followDesktop (juce::DocumentWindow& window);
    void makeFloatingControls();
    void warnOfOpaqueAlphaTake();

    AudioPluginAudioProcessor& audioProcessor;
    juce::AudioProcessorEditor& editor;
    RecordOverlay& recordOverlay;

    double aspectRatio = 0.0;
    ContentAspectConstrainer aspectConstrainer;
    WindowOpening opening;
    /** The standalone window's, once it is in the window: fitted as the layout's size opens. */
    std::unique_ptr<DesktopFollowing::Follower> desktopFollower;
    juce::ComponentBoundsConstrainer* previousConstrainer = nullptr;
    bool constrainerInstalled = false;
    bool attached = false, windowConfigured = false, optionsButtonHidden = false;
    int configureTicks = 0;
    bool transparencyApplied = false;
    std::unique_ptr<CanvasBackdrop> canvasBackdrop;
    DesktopFullScreen fullScreen;
    bool chromeHidden = false, focusMode = false, kioskSeen = false;
    /** Standalone only, made when focus mode is first entered: a window of its own on the desktop. */
    std::unique_ptr<FloatingControls> floatingControls;

    JUCE_DECLARE_NON_COPYABLE (StandaloneWindowController)
};

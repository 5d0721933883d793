/*
 * Fits the editor into its window and keeps both consistent while the size, native window or mode
 * changes. Once a standalone window is found, parentHierarchyChanged starts the set-up,
 * configureWindow applies the aspect lock and the wanted size, and armResizeTracking then lets
 * size changes count as the user's. Later changes go through setContentSize, setAspectLock and the
 * transparency and full screen switches, which suppress resize tracking where the program itself
 * causes the resize. Focus mode is a flag that updateChromeVisibility turns into hidden controls
 * and a new layout. In a plug-in most window steps return early, as the host owns the window.
 */
#include "canvas/kit/look/Theme.h"
#include "editor/Editor.h"
#include "editor/window/OptionsButtonHook.h"
#include "editor/window/SharedWindowLookAndFeel.h"
#include "editor/TopBarMetrics.h"
#include "editor/window/WindowGeometry.h"
#include "processor/Processor.h"
#include "engine/support/Log.h"

// The window around the editor: the standalone window's set-up, size, aspect lock, transparency
// and full screen, focus mode with its way out, and the start of a video take of the window.
// Message thread.

namespace
{
using TopBarMetrics::controlHeight;
constexpr int fieldStyle = 3, fullScreenIcon = 10, focusIcon = 11;
constexpr int windowButtonStep = 34, rightMargin = 12, groupGap = 7;
constexpr int exitControlInset = 40, exitControlTop = 8;
constexpr int focusModeOverlayTopInset = 36;   // keeps the toast clear of the exit control
// Counted in calls of configureWindowWhenDue, not in milliseconds.
constexpr int configureFallbackTicks = 30;
constexpr int alphaWarningMs = 6000;
constexpr int minimumOnTop = 28, minimumOnOtherEdges = 60;

// A window can exist before it has a size; border measures and ratios mean nothing until both
// sides are above zero.
bool hasSize (const juce::Component& component)
{
    return component.getWidth() > 0 && component.getHeight() > 0;
}

juce::String sizeText (const juce::Component& component)
{
    return juce::String (component.getWidth()) + "x" + juce::String (component.getHeight());
}
} // namespace

//==============================================================================
void AudioPluginAudioProcessorEditor::setUpWindowButtons()
{
    focusButton.setStyle (fieldStyle);
    focusButton.setIcon (focusIcon);
    focusButton.onClick = [this] { setFocusMode (! focusMode); };
    addAndMakeVisible (focusButton);

    // The host owns the plug-in's window: no full screen there.
    fullScreenButton.setStyle (fieldStyle);
    fullScreenButton.setIcon (fullScreenIcon);
    if (audioProcessor.isStandalone())
    {
        fullScreenButton.onClick = [this] { toggleFullScreen(); };
        addAndMakeVisible (fullScreenButton);
    }
}

// Places the buttons from right to left and returns the right edge left over for the next
// controls. With rightEdge 1000 and both buttons visible, they end at 1000 and 966 and the result
// is 1000 - 68 - 7 = 925.
int AudioPluginAudioProcessorEditor::layOutWindowButtons (int rightEdge)
{
    // Visibility must be settled before the loop: a hidden button is skipped and takes no step, so
    // in a narrow window the focus button moves to the right edge.
    fullScreenButton.setVisible (audioProcessor.isStandalone() && getWidth() >= TopBarMetrics::narrowWidth);
    focusButton.setVisible (true);

    const auto y = (topBarArea.getHeight() - controlHeight) / 2;
    auto edge = rightEdge;
    for (auto* button : { &fullScreenButton, &focusButton })
    {
        if (! button->isVisible())
            continue;
        button->setBounds (edge - controlHeight, y, controlHeight, controlHeight);
        edge -= windowButtonStep;
    }
    return edge - groupGap;
}

// The canvas takes the whole editor; the one control left leaves focus mode.
void AudioPluginAudioProcessorEditor::layOutFocusMode()
{
    topBarArea = {};
    statusBar.setVisible (false);
    placeCanvas (getLocalBounds());

    // updateChromeVisibility hides the full screen button when focus mode comes on, which leaves
    // the focus button, whose click toggles the mode, as the way out.
    auto& exitControl = fullScreenButton.isVisible() ? fullScreenButton : focusButton;
    // With floating controls present the way out lives there, so the editor's own button is
    // hidden. Without them, as in the plug-in, the button is put over the canvas and brought to
    // the front, or the canvas could cover it.
    if (floatingControls != nullptr)
    {
        exitControl.setVisible (false);
        floatingControls->showFor (this, getLocalBounds());
    }
    else
    {
        exitControl.setBounds (getWidth() - exitControlInset, exitControlTop, controlHeight, controlHeight);
        exitControl.toFront (false);
    }
    layOutOverlays (getLocalBounds(), focusModeOverlayTopInset);
}

//==============================================================================
juce::DocumentWindow* AudioPluginAudioProcessorEditor::findStandaloneWindow() const
{
    return audioProcessor.isStandalone() ? findParentComponentOfClass<juce::DocumentWindow>() : nullptr;
}

// Measured as the difference between window and editor heights, so it covers all vertical borders:
// a window of 830 around an editor of 800 gives 30. It is 0 without a window, and also while the
// window is still smaller than the editor.
int AudioPluginAudioProcessorEditor::getTitleBarHeight() const
{
    const auto* window = findParentComponentOfClass<juce::DocumentWindow>();
    return window != nullptr ? juce::jmax (window->getHeight() - getHeight(), 0) : 0;
}

int AudioPluginAudioProcessorEditor::getSideBorder() const
{
    const auto* window = findParentComponentOfClass<juce::DocumentWindow>();
    return window != nullptr ? juce::jmax (window->getWidth() - getWidth(), 0) : 0;
}

// Takes the size of the content, not of the window. In the standalone program the borders are
// added first: 1200 by 700 with a side border of 2 and a title bar of 30 asks for a window of 1202
// by 730. The request passes through the window's constrainer, so the result can differ from what
// was asked.
void AudioPluginAudioProcessorEditor::setContentSize (int width, int height, bool keepCentre)
{
    auto* window = findStandaloneWindow();
    if (window == nullptr)
    {
        setSize (width, height);
        return;
    }

    // Read before the resize, which keeps the top left corner and therefore moves the centre.
    const auto centre = window->getBounds().getCentre();
    window->setBoundsConstrained ({ window->getX(), window->getY(), juce::jmax (width + getSideBorder(), 0),
                                    juce::jmax (height + getTitleBarHeight(), 0) });
    if (keepCentre)
        window->setCentrePosition (centre);
    keepWindowOnScreen();
}

void AudioPluginAudioProcessorEditor::keepWindowOnScreen()
{
    if (! audioProcessor.isStandalone())
        return;

    auto* window = getTopLevelComponent();
    if (window == nullptr || ! window->isOnDesktop())
        return;

    const auto& displays = juce::Desktop::getInstance().getDisplays();
    // A window that lies on no display, for instance after a monitor was unplugged, falls back to
    // the primary one. With no display at all the window stays where it is.
    const auto* display = displays.getDisplayForRect (window->getScreenBounds());
    if (display == nullptr)
        display = displays.getPrimaryDisplay();
    if (display == nullptr)
        return;

    // The user area leaves out task bars and docks, so the window is not placed under them.
    const auto position = WindowGeometry::positionOnScreen (window->getBounds(), display->userArea);
    if (position != window->getPosition())
        window->setTopLeftPosition (position);
}

// A ratio above zero installs the editor's constrainer on the window; zero or less takes it off
// again. The ratio is stored before any early return, so a lock asked for too soon is picked up
// later by configureWindow.
void AudioPluginAudioProcessorEditor::setAspectLock (double ratio, bool applyNow)
{
    aspectRatio = ratio;
    auto* window = findStandaloneWindow();
    if (window == nullptr)
        return;

    // Only installing has to wait for a size, because the borders are measured from it; removing a
    // lock works at any time.
    if (ratio > 0.0 && ! hasSize (*window))
    {
        logLine ("Aspect lock " + juce::String (ratio, 4) + " deferred: window is " + window->getBounds().toString() + ".");
        return;
    }

    if (ratio <= 0.0)
    {
        // The window's earlier constrainer goes back only if it was replaced, since
        // previousConstrainer holds nothing useful before that.
        if (constrainerInstalled)
        {
            window->setConstrainer (previousConstrainer);
            constrainerInstalled = false;
        }
        return;
    }

    // Saved on the first installation only. A second call, say from one ratio to another, would
    // otherwise save aspectConstrainer as the previous one, and the lock could not be removed any
    // more.
    if (! constrainerInstalled)
    {
        previousConstrainer = window->getConstrainer();
        constrainerInstalled = true;
    }

    // The limits are the editor's own, applied to the content.
    const auto previousRatio = aspectConstrainer.getFixedAspectRatio();
    const auto* editorLimits = getConstrainer();
    // Measured again on every call, because the lock concerns the content while the window is
    // resized with its borders.
    aspectConstrainer.titleBarHeight = getTitleBarHeight();
    aspectConstrainer.sideBorder = getSideBorder();
    aspectConstrainer.setSizeLimits (editorLimits->getMinimumWidth(), editorLimits->getMinimumHeight(),
                                     editorLimits->getMaximumWidth(), editorLimits->getMaximumHeight());
    aspectConstrainer.setMinimumOnscreenAmounts (minimumOnTop, minimumOnOtherEdges, minimumOnOtherEdges, minimumOnOtherEdges);
    aspectConstrainer.setFixedAspectRatio (ratio);
    window->setConstrainer (&aspectConstrainer);

    if (! juce::approximatelyEqual (ratio, previousRatio))
        logLine ("Aspect lock " + juce::String (ratio, 4) + " installed: window " + window->getBounds().toString()
                 + ", editor " + sizeText (*this) + ", topBorder " + juce::String (aspectConstrainer.titleBarHeight)
                 + ", sideBorder " + juce::String (aspectConstrainer.sideBorder) + ".");

    // The width stays and the height is worked out from it, so the window takes the new shape at
    // once instead of at the next resize. The screen check follows because the new height may
    // reach past the edge.
    if (applyNow)
    {
        const auto height = WindowGeometry::lockedWindowHeight (window->getWidth(), aspectConstrainer.titleBarHeight,
                                                                aspectConstrainer.sideBorder, ratio);
        window->setBoundsConstrained (window->getBounds().withHeight (height));
        keepWindowOnScreen();
    }
}

//==============================================================================
void AudioPluginAudioProcessorEditor::parentHierarchyChanged()
{
    // JUCE calls this on each change among the parents. The flag is set only after a window has
    // been found, so earlier calls leave the work to a later one, and once done it is not
    // repeated.
    if (attached)
        return;
    auto* window = findStandaloneWindow();
    if (window == nullptr)
        return;

    attached = true;
    // Here the borders come from the window itself: with no size yet, the difference between
    // window and editor tells nothing.
    if (! hasSize (*window))
    {
        const auto border = window->getContentComponentBorder();
        window->setSize (wantedContentSize.x + border.getLeftAndRight(), wantedContentSize.y + border.getTopAndBottom());
    }
    updateWindowTitle();

    // Every desktop window, the wrapper's and the pop-ups', takes the program's look.
    auto& look = sharedWindowLookAndFeel();
    window->setLookAndFeel (&look);
    juce::LookAndFeel::setDefaultLookAndFeel (&look);
    auto& desktop = juce::Desktop::getInstance();
    // Runs backwards so that the index stays valid if a component leaves the desktop during its
    // own callback.
    for (int i = desktop.getNumComponents(); --i >= 0;)
        desktop.getComponent (i)->sendLookAndFeelChange();

    // Runs from the message queue after the current hierarchy change. Either component may be gone
    // by then, hence the safe pointers and the test of both.
    if (hideOptionsButtonHook != nullptr)
        juce::MessageManager::callAsync ([window = SafePointer<juce::Component> (window), editor = SafePointer (this)]
        {
            if (window != nullptr && editor != nullptr)
            {
                editor->optionsButtonHidden = hideOptionsButtonHook (window.getComponent());
                editor->takeKeyboardFocus();
            }
        });

    // The wrapper may still size the window after adding the editor: once more when it is done.
    configureWindow();
    // The tracking is armed here and not after the direct call above, so that sizes set by the
    // wrapper in between are not taken for the user's.
    juce::MessageManager::callAsync ([editor = SafePointer (this)]
    {
        if (editor != nullptr)
        {
            editor->configureWindow();
            editor->armResizeTracking();
        }
    });
}

// Called directly, from the message queue and from the heartbeat fallback, but windowConfigured
// lets it take effect once. A window without a size leaves the flag unset, so the next caller can
// try again.
void AudioPluginAudioProcessorEditor::configureWindow()
{
    auto* window = findStandaloneWindow();
    if (windowConfigured || window == nullptr || ! hasSize (*window))
        return;

    const auto boundsBefore = window->getBounds();
    const auto titleBarBefore = getTitleBarHeight();
    // The lock goes in before the size, so that the size set below already passes through the
    // right constrainer. With applyNow false it does not resize the window itself.
    setAspectLock (aspectRatio, false);
    if (getWidth() != wantedContentSize.x || getHeight() != wantedContentSize.y)
    {
        // A window still smaller than the editor hides its borders from the measure: once the
        // window has laid the editor out, the size is set again with the borders it really has.
        const auto measuredBorders = juce::Point<int> (getSideBorder(), getTitleBarHeight());
        setContentSize (wantedContentSize.x, wantedContentSize.y, false);
        if (juce::Point<int> (getSideBorder(), getTitleBarHeight()) != measuredBorders)
            setContentSize (wantedContentSize.x, wantedContentSize.y, false);
    }
    // The size the program has just set is the starting point, so that it does not look like a
    // change by the user.
    lastPersistedSize = { getWidth(), getHeight() };
    windowConfigured = true;

    logLine ("Window configure: window " + boundsBefore.toString() + " -> " + window->getBounds().toString() + ", editor "
             + sizeText (*this) + ", titleBar " + juce::String (titleBarBefore) + " -> " + juce::String (getTitleBarHeight())
             + ", sideBorder " + juce::String (getSideBorder()) + ", ratio " + juce::String (aspectRatio, 4) + ", desired "
             + juce::String (wantedContentSize.x) + "x" + juce::String (wantedContentSize.y) + ".");
}

// Reads the size again, as the wrapper may have changed it since configureWindow, and only then
// opens the tracking. Further calls do nothing.
void AudioPluginAudioProcessorEditor::armResizeTracking()
{
    if (windowSettled)
        return;
    lastPersistedSize = { getWidth(), getHeight() };
    windowSettled = true;
}

// A window that gets no size in time stays unconfigured, but user resizes count from now on.
void AudioPluginAudioProcessorEditor::configureWindowWhenDue()
{
    // The order matters: ticks count only while the editor is attached and not settled, and the
    // 30th such call goes through. Arming then sets windowSettled, which ends the counting.
    if (! attached || windowSettled || ++configureTicks != configureFallbackTicks)
        return;
    configureWindow();
    armResizeTracking();
}

//==============================================================================
bool AudioPluginAudioProcessorEditor::setTransparentBackground (bool on)
{
    // Returns true when the window is in the wanted state, also if it already was. On false
    // nothing has been changed, and transparencyApplied still describes the window.
    JUCE_ASSERT_MESSAGE_THREAD
    if (! audioProcessor.isStandalone())
        return false;
    if (on == transparencyApplied)
        return true;

    auto* window = findStandaloneWindow();
    if (window == nullptr)
        return false;
    // Creating the native window again would leave the running take bound to a handle that no
    // longer exists.
    if (audioProcessor.videoRingActive)
    {
        logLine ("Transparent background change refused: a video take is running and is bound to the current window handle.");
        return false;
    }

    transparencyApplied = on;
    // The window may be resized while it is created again, and that must not be stored as the
    // user's size. The old value comes back when the function returns.
    const juce::ScopedValueSetter<bool> noResizePersistence (resizeSuppressed, true);
    // Asked before the change, because the new native window does not inherit the focus; the true
    // also counts a focused child.
    const auto hadFocus = hasKeyboardFocus (true);
    const auto boundsBefore = window->getBounds();

    // A change of the window's opacity makes JUCE create its native window again.
    setOpaque (! on);
    // Opacity, shadow and background colour change together: an opaque colour behind a see-through
    // editor would hide what lies behind the window.
    window->setDropShadowEnabled (! on);
    window->setBackgroundColour (on ? juce::Colours::transparentBlack : theme().appBackground);
    // Only logged. The switch still goes ahead and returns true, so the setting is kept.
    if (on && ! juce::Desktop::canUseSemiTransparentWindows())
        logLine ("Transparent background: no compositing window manager, the window stays opaque.");

    if (const auto boundsAfter = window->getBounds(); boundsAfter != boundsBefore)
    {
        logLine ("Window bounds changed across the transparency peer recreate (" + boundsAfter.toString() + " vs "
                 + boundsBefore.toString() + ") -- restoring.");
        window->setBounds (boundsBefore);
    }

    if (on)
    {
        // The backdrop is made when transparency comes on and dropped when it goes off, so a null
        // canvasBackdrop also means there is nothing to colour.
        if (canvasBackdrop == nullptr)
            canvasBackdrop = std::make_unique<CanvasBackdrop>();
        canvasBackdrop->setColour (backdropColour().getARGB());
        canvasBackdrop->setTarget (window);
    }
    else
    {
        canvasBackdrop.reset();
    }

    // The record overlay is the editor's child and keeps its place; a window of its own goes on top.
    if (hadFocus)
        takeKeyboardFocus();
    if (floatingControls != nullptr && floatingControls->isVisible())
        floatingControls->toFront (false);

    // Bound to the old native window: the heartbeat starts it again on the new one.
    if (audioProcessor.isLiveOutputRunning())
    {
        audioProcessor.stopLiveOutput();
        logLine (getLiveOutputName() + ": restarting after a transparency change (peer recreated).");
    }

    repaint();
    logLine (juce::String ("Transparent background ") + (on ? "ON" : "OFF"));
    return true;
}

// A colour value of exactly 0 means that none was chosen and the theme decides, by edit mode.
// Opaque black is 0xff000000, not 0, and so counts as a choice.
juce::Colour AudioPluginAudioProcessorEditor::backdropColour() const
{
    if (audioProcessor.canvasBgColour.getARGB() != 0)
        return audioProcessor.canvasBgColour;
    return canvas != nullptr && canvas->isInEditMode() ? theme().canvasBackground : theme().appBackground;
}

// A take binds the window's native handle: the switch waits for the take to end.
void AudioPluginAudioProcessorEditor::followTransparencySetting()
{
    // Before the window has settled, the switch would mix with the first sizing.
    if (! attached || ! windowSettled || audioProcessor.videoRingActive)
        return;
    // When the switch is refused, the setting goes back to what the window shows. Otherwise the
    // two would stay different and each later call would try again.
    if (audioProcessor.canvasTransparent != transparencyApplied && ! setTransparentBackground (audioProcessor.canvasTransparent))
        audioProcessor.canvasTransparent = transparencyApplied;
}

void AudioPluginAudioProcessorEditor::colourCanvasBackdrop()
{
    if (canvasBackdrop != nullptr)
        canvasBackdrop->setColour (backdropColour().getARGB());
}

//==============================================================================
bool AudioPluginAudioProcessorEditor::isFullScreen() const
{
    // Compares with this editor's own top-level window, so another window in kiosk mode does not
    // count.
    return juce::Desktop::getInstance().getKioskModeComponent() == getTopLevelComponent();
}

// On X11 JUCE gives the window the display's whole area, and its old bounds back at the end.
// Neither is a size the user chose for the layout.
void AudioPluginAudioProcessorEditor::toggleFullScreen()
{
    // Needs no null test: a component without a parent is its own top level, and the desktop test
    // below turns that case away.
    auto* window = getTopLevelComponent();
    if (! window->isOnDesktop())
        return;

    const juce::ScopedValueSetter<bool> noResizePersistence (resizeSuppressed, true);
    // JUCE's kiosk mode holds one component, and null ends it. The false asks for menus and bars
    // to stay hidden.
    juce::Desktop::getInstance().setKioskModeComponent (isFullScreen() ? nullptr : window, false);
    takeKeyboardFocus();
}

//==============================================================================
void AudioPluginAudioProcessorEditor::setFocusMode (bool on)
{
    // Edit mode has to end first, since its edit bar and palette are hidden in focus mode. Saving
    // at once keeps the edits without waiting for the delayed save.
    if (on && canvas != nullptr && canvas->isInEditMode())
    {
        canvas->setEditMode (false);
        saveWorkingLayoutNow();
    }
    if (on && audioProcessor.isStandalone() && floatingControls == nullptr)
        makeFloatingControls();

    // Set before updateChromeVisibility, which compares this flag with what is on screen and would
    // otherwise see no change.
    focusMode = on;
    updateChromeVisibility();
    takeKeyboardFocus();
}

void AudioPluginAudioProcessorEditor::takeKeyboardFocus()
{
    if (isShowing())
        grabKeyboardFocus();
}

// Made on first use: a desktop window in every standalone editor would be one more window for
// the window manager while most sessions never enter focus mode.
void AudioPluginAudioProcessorEditor::makeFloatingControls()
{
    floatingControls = std::make_unique<FloatingControls>();
    // Leaving does not destroy the controls; the next entry into focus mode finds them and uses
    // them again.
    floatingControls->onLeave = [this] { setFocusMode (false); };
}

// Cheap to call repeatedly: it works only when focus mode or full screen differs from the last
// state seen, so a full screen change made elsewhere is noticed as well.
void AudioPluginAudioProcessorEditor::updateChromeVisibility()
{
    const auto kiosk = isFullScreen();
    if (focusMode == chromeHidden && kiosk == kioskSeen)
        return;

    // Remembered before the layout is redone, so that a call arriving during it finds nothing left
    // to do.
    chromeHidden = focusMode;
    kioskSeen = kiosk;
    fullScreenButton.setVisible (audioProcessor.isStandalone() && ! focusMode);
    focusButton.setVisible (true);
    setChromeVisible (! focusMode);
    resized();
}

void AudioPluginAudioProcessorEditor::setChromeVisible (bool visible)
{
    sourceModeSelector.setVisible (visible);
    layoutButton.setVisible (visible);
    editButton.setVisible (visible);
    // Coming back does not mean showing everything: the save button needs unsaved changes and the
    // edit bar needs edit mode.
    saveButton.setVisible (visible && layoutModified);
    editBar.setVisible (visible && canvas != nullptr && canvas->isInEditMode());
    if (visible)
    {
        resized();
        return;
    }

    inspector.setVisible (false);
    showPalette (false);

    // These are only ever hidden here. On the way back they are not shown again by this function,
    // which calls resized and returns before reaching them.
    for (auto* control : std::initializer_list<juce::Component*> { &pluginModeSelector, &pluginButton, &instrumentButton, &synthVolumeSlider,
                                                                   &openPluginButton, &scanButton, &midiInButton, &audioButton,
                                                                   &midiFileButton, &ejectButton, &moreButton })
        control->setVisible (false);
}

//==============================================================================
bool AudioPluginAudioProcessorEditor::startVideoTake()
{
    // There is no peer while the window is not on the desktop; the processor then gets a null
    // handle. The title bar height goes along because the handle belongs to the whole window, not
    // just the content.
    auto* peer = getTopLevelComponent()->getPeer();
    if (! audioProcessor.startVideoTake (peer != nullptr ? peer->getNativeHandle() : nullptr, getTitleBarHeight()))
        return false;
    // Checked only after a successful start, so a take that failed brings no warning.
    if (audioProcessor.isAlphaVideoActive())
        warnOfOpaqueAlphaTake();
    return true;
}

// Only a see-through window outside edit mode gives the take's alpha plane anything to carry.
void AudioPluginAudioProcessorEditor::warnOfOpaqueAlphaTake()
{
    const auto editing = canvas != nullptr && canvas->isInEditMode();
    if (transparencyApplied && ! editing)
        return;

    // Past the return above, a transparent window can only mean that edit mode is on. With both
    // causes present the setting is named first, as leaving edit mode alone would not help.
    const auto reason = transparencyApplied ? juce::String ("edit mode forces an opaque canvas")
                                            : juce::String::fromUTF8 ("turn on Theme \xe2\x86\x92 Backdrop \xe2\x86\x92 Transparent background");
    // Built with fromUTF8 because juce::String takes a plain char literal as ASCII.
    const auto dash = juce::String::fromUTF8 (" \xe2\x80\x94 ");
    recordOverlay.showToast ("Alpha take, but the canvas is opaque" + dash + reason, alphaWarningMs);
    logLine ("Video: alpha take started over an OPAQUE canvas (" + reason + ")" + dash + "its alpha plane will be entirely opaque.");
}

#include "editor/window/StandaloneWindowController.h"
#include "canvas/kit/look/Theme.h"
#include "canvas/window/QueuedWindowEvents.h"
#include "canvas/window/WindowGeometry.h"
#include "editor/bars/RecordOverlay.h"
#include "editor/window/OptionsButtonHook.h"
#include "editor/window/SharedWindowLookAndFeel.h"
#include "engine/support/Log.h"
#include "processor/Processor.h"

namespace
{
constexpr int configureFallbackTicks = 30;
constexpr int alphaWarningMs = 6000;
constexpr int minimumOnTop = 28, minimumOnOtherEdges = 60;

bool hasSize (const juce::Component& component)
{
    return component.getWidth() > 0 && component.getHeight() > 0;
}

juce::String sizeText (const juce::Component& component)
{
    return juce::String (component.getWidth()) + "x" + juce::String (component.getHeight());
}
} // namespace

StandaloneWindowController::StandaloneWindowController (AudioPluginAudioProcessor& processor, juce::AudioProcessorEditor& editorInWindow,
                                                        RecordOverlay& overlay)
    : sizing (processor, editorInWindow), audioProcessor (processor), editor (editorInWindow), recordOverlay (overlay)
{
    opening.fit = [this] { sizing.fitToScreen (aspectRatio); };
}

//==============================================================================
void StandaloneWindowController::setAspectLock (double ratio, bool applyNow)
{
    aspectRatio = ratio;
    auto* window = sizing.findStandaloneWindow();
    if (window == nullptr)
        return;

    if (ratio > 0.0 && ! hasSize (*window))
    {
        logLine ("Aspect lock " + juce::String (ratio, 4) + " deferred: window is " + window->getBounds().toString() + ".");
        return;
    }

    if (ratio <= 0.0)
    {
        if (constrainerInstalled)
        {
            window->setConstrainer (previousConstrainer);
            constrainerInstalled = false;
        }
        return;
    }

    if (! constrainerInstalled)
    {
        previousConstrainer = window->getConstrainer();
        constrainerInstalled = true;
    }

    // The limits are the editor's own, applied to the content.
    const auto previousRatio = aspectConstrainer.getFixedAspectRatio();
    const auto* editorLimits = editor.getConstrainer();
    measureBorders();
    aspectConstrainer.setSizeLimits (editorLimits->getMinimumWidth(), editorLimits->getMinimumHeight(),
                                     editorLimits->getMaximumWidth(), editorLimits->getMaximumHeight());
    aspectConstrainer.setMinimumOnscreenAmounts (minimumOnTop, minimumOnOtherEdges, minimumOnOtherEdges, minimumOnOtherEdges);
    aspectConstrainer.setFixedAspectRatio (ratio);
    window->setConstrainer (&aspectConstrainer);

    if (! juce::approximatelyEqual (ratio, previousRatio))
        logLine ("Aspect lock " + juce::String (ratio, 4) + " installed: window " + window->getBounds().toString()
                 + ", editor " + sizeText (editor) + ", topBorder " + juce::String (aspectConstrainer.titleBarHeight)
                 + ", sideBorder " + juce::String (aspectConstrainer.sideBorder) + ".");

    if (applyNow)
    {
        const auto height = WindowGeometry::lockedWindowHeight (window->getWidth(), aspectConstrainer.titleBarHeight,
                                                                aspectConstrainer.sideBorder, ratio);
        window->setBoundsConstrained (window->getBounds().withHeight (height));
        sizing.keepWindowOnScreen();
    }
}

void StandaloneWindowController::measureBorders()
{
    aspectConstrainer.titleBarHeight = sizing.getTitleBarHeight();
    aspectConstrainer.sideBorder = sizing.getSideBorder();
}

//==============================================================================
bool StandaloneWindowController::attachToWindow()
{
    if (attached)
        return false;
    auto* window = sizing.findStandaloneWindow();
    if (window == nullptr)
        return false;

    attached = true;
    opening.holdOffDesktop (*window);
    followDesktop (*window);
    if (! hasSize (*window))
    {
        const auto border = window->getContentComponentBorder();
        const auto wanted = sizing.getRestoredSize();
        window->setSize (wanted.x + border.getLeftAndRight(), wanted.y + border.getTopAndBottom());
    }

    // Every desktop window, the wrapper's and the pop-ups', takes the program's look.
    auto& look = sharedWindowLookAndFeel();
    window->setLookAndFeel (&look);
    juce::LookAndFeel::setDefaultLookAndFeel (&look);
    auto& desktop = juce::Desktop::getInstance();
    for (int i = desktop.getNumComponents(); --i >= 0;)
        desktop.getComponent (i)->sendLookAndFeelChange();

    // The editor's parts live as long as the editor.
    using SafeComponent = juce::Component::SafePointer<juce::Component>;
    if (hideOptionsButtonHook != nullptr)
        juce::MessageManager::callAsync ([this, window = SafeComponent (window), alive = SafeComponent (&editor)]
        {
            if (window != nullptr && alive != nullptr)
            {
                optionsButtonHidden = hideOptionsButtonHook (window.getComponent());
                takeKeyboardFocus();
            }
        });

    // The wrapper may still size the window after adding the editor: once more when it is done.
    configureWindow();
    juce::MessageManager::callAsync ([this, alive = SafeComponent (&editor)]
    {
        if (alive != nullptr)
        {
            configureWindow();
            sizing.armResizeTracking();
        }
    });
    return true;
}

void StandaloneWindowController::configureWindow()
{
    auto* window = sizing.findStandaloneWindow();
    if (windowConfigured || window == nullptr || ! hasSize (*window))
        return;

    const auto boundsBefore = window->getBounds();
    const auto titleBarBefore = sizing.getTitleBarHeight();
    const auto wanted = sizing.getRestoredSize();
    setAspectLock (aspectRatio, false);
    if (editor.getWidth() != wanted.x || editor.getHeight() != wanted.y)
    {
        // A window still smaller than the editor hides its borders from the measure: once the
        // window has laid the editor out, the size is set again with the borders it really has.
        const auto measuredBorders = juce::Point<int> (sizing.getSideBorder(), sizing.getTitleBarHeight());
        sizing.setContentSize (wanted.x, wanted.y, false);
        if (juce::Point<int> (sizing.getSideBorder(), sizing.getTitleBarHeight()) != measuredBorders)
            sizing.setContentSize (wanted.x, wanted.y, false);
    }
    sizing.recordSize();
    windowConfigured = true;

    logLine ("Window configure: window " + boundsBefore.toString() + " -> " + window->getBounds().toString() + ", editor "
             + sizeText (editor) + ", titleBar " + juce::String (titleBarBefore) + " -> " + juce::String (sizing.getTitleBarHeight())
             + ", sideBorder " + juce::String (sizing.getSideBorder()) + ", ratio " + juce::String (aspectRatio, 4) + ", desired "
             + juce::String (wanted.x) + "x" + juce::String (wanted.y) + ".");
}

// A window that gets no size in time stays unconfigured, but user resizes count from now on.
void StandaloneWindowController::configureWindowWhenDue()
{
    if (! attached || sizing.isSettled() || ++configureTicks != configureFallbackTicks)
        return;
    configureWindow();
    sizing.armResizeTracking();
}

void StandaloneWindowController::fitWindowWhenFramed()
{
    opening.fitWhenFramed();
}

// Fitted again at the layout's size, also where the window shows it smaller to fit a screen.
void StandaloneWindowController::followDesktop (juce::DocumentWindow& window)
{
    desktopFollower = std::make_unique<DesktopFollowing::Follower> (window, "window");
    desktopFollower->opening = [this] (juce::Rectangle<int>) { return sizing.openingFor (sizing.getLayoutSize(), aspectRatio); };
    desktopFollower->place = [this] (juce::Rectangle<int> bounds) { sizing.placeFitted (bounds, sizing.getLayoutSize()); };
    desktopFollower->wantsFitting = [this] { return sizing.isShownSmaller(); };
}

//==============================================================================
bool StandaloneWindowController::setTransparentBackground (bool on)
{
    JUCE_ASSERT_MESSAGE_THREAD
    if (! audioProcessor.isStandalone())
        return false;
    if (on == transparencyApplied)
        return true;

    auto* window = sizing.findStandaloneWindow();
    if (window == nullptr)
        return false;
    if (audioProcessor.takes.videoRingActive)
    {
        logLine ("Transparent background change refused: a video take is running and is bound to the current window handle.");
        return false;
    }

    transparencyApplied = on;
    const auto notTheUsers = sizing.suspendResizeTracking();
    const auto hadFocus = editor.hasKeyboardFocus (true);
    const auto boundsBefore = window->getBounds();

    // A change of the window's opacity makes JUCE create its native window again.
    editor.setOpaque (! on);
    window->setDropShadowEnabled (! on);
    window->setBackgroundColour (on ? juce::Colours::transparentBlack : theme().appBackground);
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
    if (audioProcessor.takes.isLiveOutputRunning())
    {
        audioProcessor.takes.stopLiveOutput();
        logLine (getLiveOutputName() + ": restarting after a transparency change (peer recreated).");
    }

    editor.repaint();
    logLine (juce::String ("Transparent background ") + (on ? "ON" : "OFF"));
    return true;
}

juce::Colour StandaloneWindowController::backdropColour() const
{
    if (audioProcessor.settings.canvasBgColour.getARGB() != 0)
        return audioProcessor.settings.canvasBgColour;
    return isEditing && isEditing() ? theme().canvasBackground : theme().appBackground;
}

// A take binds the window's native handle: the switch waits for the take to end.
bool StandaloneWindowController::followTransparencySetting()
{
    if (! attached || ! sizing.isSettled() || audioProcessor.takes.videoRingActive
        || audioProcessor.settings.canvasTransparent == transparencyApplied)
        return false;
    if (! setTransparentBackground (audioProcessor.settings.canvasTransparent))
        audioProcessor.settings.canvasTransparent = transparencyApplied;
    return true;
}

void StandaloneWindowController::colourCanvasBackdrop()
{
    if (canvasBackdrop != nullptr)
        canvasBackdrop->setColour (backdropColour().getARGB());
}

//==============================================================================
bool StandaloneWindowController::isFullScreen() const
{
    return DesktopFullScreen::isOn (*editor.getTopLevelComponent());
}

// Neither the display's area nor the bounds the window gets back are a size the user chose for the
// layout. The bounds JUCE gives back are for the screen as it was: where it has changed meanwhile,
// the window is fitted at the next read of the desktop, once the window manager has placed it
// there. Fitted now, the window manager's answer to the first request came after the second, as a
// resize of the user's.
void StandaloneWindowController::toggleFullScreen()
{
    auto* window = editor.getTopLevelComponent();
    if (! window->isOnDesktop())
        return;

    const auto notTheUsers = sizing.suspendResizeTracking();
    const auto leaving = isFullScreen();
    if (! leaving)
        sizing.holdLayoutSize (true);
    fullScreen.set (*window, ! leaving);
    if (leaving)
        sizing.holdLayoutSize (false);

    logLine (juce::String ("Full screen ") + (leaving ? "OFF" : "ON") + ": window " + window->getBounds().toString() + ", editor "
             + sizeText (editor) + ".");
    takeKeyboardFocus();
}

//==============================================================================
void StandaloneWindowController::setFocusMode (bool on)
{
    if (on && onFocusModeEntering)
        onFocusModeEntering();
    if (on && audioProcessor.isStandalone() && floatingControls == nullptr)
        makeFloatingControls();

    focusMode = on;
    updateChromeVisibility();
    takeKeyboardFocus();
}

void StandaloneWindowController::takeKeyboardFocus()
{
    if (editor.isShowing())
        editor.grabKeyboardFocus();
}

// Made on first use: a desktop window in every standalone editor would be one more window for
// the window manager while most sessions never enter focus mode.
void StandaloneWindowController::makeFloatingControls()
{
    floatingControls = std::make_unique<FloatingControls>();
    floatingControls->onLeave = [this] { setFocusMode (false); };
}

void StandaloneWindowController::updateChromeVisibility()
{
    const auto kiosk = isFullScreen();
    if (focusMode == chromeHidden && kiosk == kioskSeen)
        return;

    chromeHidden = focusMode;
    kioskSeen = kiosk;
    if (onChromeChanged)
        onChromeChanged (chromeHidden);
}

void StandaloneWindowController::placeFloatingControls()
{
    if (floatingControls == nullptr)
        return;
    if (chromeHidden)
        floatingControls->showFor (&editor, editor.getLocalBounds());
    else
        floatingControls->hide();
}

//==============================================================================
bool StandaloneWindowController::startVideoTake()
{
    auto* peer = editor.getTopLevelComponent()->getPeer();
    if (! audioProcessor.takes.startVideoTake (peer != nullptr ? peer->getNativeHandle() : nullptr, sizing.getTitleBarHeight()))
        return false;
    if (audioProcessor.takes.isAlphaVideoActive())
        warnOfOpaqueAlphaTake();
    return true;
}

// Only a see-through window outside edit mode gives the take's alpha plane anything to carry.
void StandaloneWindowController::warnOfOpaqueAlphaTake()
{
    const auto editing = isEditing && isEditing();
    if (transparencyApplied && ! editing)
        return;

    const auto reason = transparencyApplied ? juce::String ("edit mode forces an opaque canvas")
                                            : juce::String::fromUTF8 ("turn on Theme \xe2\x86\x92 Backdrop \xe2\x86\x92 Transparent background");
    const auto dash = juce::String::fromUTF8 (" \xe2\x80\x94 ");
    recordOverlay.showToast ("Alpha take, but the canvas is opaque" + dash + reason, alphaWarningMs);
    logLine ("Video: alpha take started over an OPAQUE canvas (" + reason + ")" + dash + "its alpha plane will be entirely opaque.");
}

void StandaloneWindowController::hideWrapperOptionsButton()
{
    // The wrapper may add its button late: retried every tick until it is found.
    if (! optionsButtonHidden && hideOptionsButtonHook != nullptr)
        optionsButtonHidden = hideOptionsButtonHook (editor.getTopLevelComponent());
}

void StandaloneWindowController::handOverQueuedWindowEvents()
{
    wakeForQueuedWindowEvents (*editor.getTopLevelComponent());
}

void StandaloneWindowController::closeFloatingControls()
{
    floatingControls.reset();
}

// The window outlives the editor, and with it the editor's constrainer.
void StandaloneWindowController::restoreWrapperConstrainer()
{
    if (auto* window = editor.findParentComponentOfClass<juce::DocumentWindow>(); window != nullptr && constrainerInstalled)
        window->setConstrainer (previousConstrainer);
}

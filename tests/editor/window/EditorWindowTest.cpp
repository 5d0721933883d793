/*
 * Checks how the editor sizes, constrains, makes see-through and enlarges the desktop window that
 * holds it, and that a plug-in host's window is left alone. Attaching the editor configures the
 * window once; resizes count as the user's only after a posted message or the thirtieth heartbeat,
 * so tests that need tracking settle the window first. Results are read from window bounds, the
 * saved layout and log lines, which a LogWatcher counts from its own construction on. The
 * arithmetic throughout is window = content plus 2 px in width and 32 px in height.
 */
#include "canvas/window/WindowGeometry.h"
#include "tests/canvas/editing/EditBarTestSupport.h"
#include "tests/editor/WindowedEditor.h"
#include "tests/processor/TakesTestSupport.h"

#include <gtest/gtest.h>

namespace
{
using testsupport::plugin;
constexpr double sixteenByNine = 16.0 / 9.0;

// The whole display including task bars and docks, which full screen covers; the tests about
// fitting on the screen use userArea, which leaves those out. The result of the lookup is
// dereferenced, so a display has to be present.
juce::Rectangle<int> displayArea (const juce::Component& window)
{
    return juce::Desktop::getInstance().getDisplays().getDisplayForRect (window.getScreenBounds())->totalArea;
}

// Holds the editor as JUCE's standalone wrapper does: it lays the editor out through the editor's
// own size limits, and takes the editor's size whenever the editor resizes.
struct WrapperContent : juce::Component,
                        private juce::ComponentListener
{
    explicit WrapperContent (juce::AudioProcessorEditor& e) : editor (e)
    {
        editor.addComponentListener (this);
        setSize (editor.getWidth(), editor.getHeight());
        addAndMakeVisible (editor);
    }

    ~WrapperContent() override { editor.removeComponentListener (this); }

    void resized() override
    {
        // Without this check an editor resize would come straight back to the editor: its new size
        // resizes this component, which would then lay the editor out again.
        if (! followingEditor)
            editor.setBoundsConstrained (getLocalBounds());
    }

    void componentMovedOrResized (juce::Component&, bool, bool) override
    {
        // Set for the length of this call, so the nested resized() leaves the editor alone. If the
        // editor's limits refuse the small size handed to it, this component grows to the editor's
        // size instead, which is how a 128 x 128 window meets a larger minimum.
        const juce::ScopedValueSetter<bool> following (followingEditor, true);
        setSize (editor.getWidth(), editor.getHeight());
    }

    juce::AudioProcessorEditor& editor;
    bool followingEditor = false;
};

// Matched against the log as text, so it has to stay the same as the line the editor writes.
const char* const refusal = "Transparent background change refused: a video take is running and is bound to the current window handle.";
} // namespace

//==============================================================================
TEST (EditorWindow, ConfiguresTheStandaloneWindowOnceAndPersistsResizesOnlyOnceSettled)
{
    const LogWatcher log;
    WindowedEditor w;
    w.attach();

    // Sized by the editor, with the window's borders: 1 px each side, the 30 px title bar above.
    EXPECT_EQ (w.window.getBounds(), juce::Rectangle<int> (100, 80, 1102, 772));
    // Both are totals, not single edges: 772 - 740 = 32 is the title bar with the top and bottom
    // borders, 1102 - 1100 = 2 is both sides together.
    EXPECT_EQ (w.editor().window.sizing.getTitleBarHeight(), 32);
    EXPECT_EQ (w.editor().window.sizing.getSideBorder(), 2);
    EXPECT_EQ (log.count ("Window configure: "), 1);
    EXPECT_EQ (log.count ("Window configure: window 100 80 128 128 -> 100 80 1102 772, editor 1100x740, titleBar 32 -> 32, "
                          "sideBorder 2, ratio 0.0000, desired 1100x740."), 1) << log.newText();
    // The addresses are compared: configuring must not give the window a look of its own.
    EXPECT_EQ (&w.window.getLookAndFeel(), &juce::LookAndFeel::getDefaultLookAndFeel());

    // Before the posted message arrives a resize is not the user's.
    const LogWatcher resizes;
    w.editor().setSize (1000, 700);
    EXPECT_EQ (resizes.count ("Resize NOT persisted (1000x700): settled=0 suppressed=0."), 1) << resizes.newText();
    EXPECT_FALSE (w.editor().layouts.isLayoutModified());

    // Running the message loop delivers the posted message, from which point a resize is taken as
    // the user's.
    testsupport::runMessageLoop (100);
    w.editor().setSize (900, 600);
    EXPECT_TRUE (w.editor().layouts.isLayoutModified());
    EXPECT_TRUE (w.editor().layouts.isLayoutSavePending());
    // Still the one refusal from before: the second resize was accepted.
    EXPECT_EQ (resizes.count ("Resize NOT persisted"), 1);

    // Forty ticks pass the thirtieth heartbeat, the other moment at which tracking is armed, and
    // even so the window must not be configured again.
    w.harness.tick (40);
    EXPECT_EQ (log.count ("Window configure: "), 1);
}

// The wrapper's window is still 128 x 128 when the editor arrives, and the editor, at its minimum
// size, does not fit in it: the borders can only be measured once the window has been sized.
TEST (EditorWindow, TheWrappersSmallWindowGetsTheWantedContentSizeWithItsBorders)
{
    const LogWatcher log;
    WindowedEditor w;
    WrapperContent content (w.editor());
    // With true the window follows the content's size, as the content follows the editor's.
    w.window.setContentNonOwned (&content, true);

    // The position is dropped because the editor sits inside the content; the size is what counts.
    EXPECT_EQ (w.editor().getBounds().withZeroOrigin(), juce::Rectangle<int> (1100, 740)) << w.editor().getBounds().toString();
    EXPECT_EQ (w.window.getBounds(), juce::Rectangle<int> (100, 80, 1102, 772)) << w.window.getBounds().toString();
    // Here the title bar goes from 0 to 32: nothing could be measured at first, and the right
    // value was found after the window had been sized.
    EXPECT_EQ (log.count ("Window configure: window 100 80 128 128 -> 100 80 1102 772, editor 1100x740, titleBar 0 -> 32, "
                          "sideBorder 2, ratio 0.0000, desired 1100x740."), 1) << log.newText();
    w.closeEditor();
}

TEST (EditorWindow, AWindowWithoutASizeIsSizedForTheWantedContentFirst)
{
    const LogWatcher log;
    WindowedEditor w (juce::AudioProcessor::wrapperType_Standalone, false);
    w.window.setSize (0, 0);
    w.attach();

    EXPECT_EQ (w.window.getBounds(), juce::Rectangle<int> (100, 80, 1102, 772));
    // The bounds logged as the starting ones are already 1102 x 772, not 0 x 0, so the window was
    // given its size before the configuring step read it.
    EXPECT_EQ (log.count ("Window configure: window 100 80 1102 772 -> 100 80 1102 772, editor 1100x740, titleBar 32 -> 32, "
                          "sideBorder 2, ratio 0.0000, desired 1100x740."), 1) << log.newText();
}

TEST (EditorWindow, TheHeartbeatArmsResizeTrackingOnThe30thTickWhenNoMessageArrives)
{
    const LogWatcher log;
    WindowedEditor w;
    w.attach();

    // One tick short of the limit. The message loop is not run in this test, so the posted message
    // cannot arm tracking first.
    w.harness.tick (29);
    const LogWatcher resizes;
    w.editor().setSize (1000, 700);
    EXPECT_FALSE (w.editor().layouts.isLayoutModified());
    EXPECT_EQ (resizes.count ("Resize NOT persisted (1000x700)"), 1);

    // The thirtieth tick, after which the same kind of resize is accepted.
    w.harness.tick();
    w.editor().setSize (900, 700);
    EXPECT_TRUE (w.editor().layouts.isLayoutModified());
    EXPECT_EQ (resizes.count ("Resize NOT persisted"), 1);
    // The heartbeat arms the tracking without configuring the window a second time.
    EXPECT_EQ (log.count ("Window configure: "), 1);
}

//==============================================================================
TEST (EditorWindow, AnAspectLockConstrainsTheWindowUntilFreedOrTheEditorGoes)
{
    WindowedEditor w;
    w.attachAndSettle();
    // Kept to compare identity later: the lock replaces this object for a while and has to put the
    // same one back.
    auto* wrapperConstrainer = w.window.getConstrainer();
    const LogWatcher log;

    w.editor().setAspectLock (sixteenByNine, true);
    auto* locked = w.window.getConstrainer();
    EXPECT_NE (locked, wrapperConstrainer);
    // An editor 1100 px wide at 16:9 needs a height of about 619, and the frame's 32 px make the
    // window about 651 high.
    EXPECT_EQ (w.window.getHeight(), WindowGeometry::lockedWindowHeight (w.window.getWidth(), 32, 2, sixteenByNine));
    // At this size one pixel of height changes the ratio by roughly 0.0029, so the tolerance
    // allows for rounding to whole pixels.
    EXPECT_NEAR (w.editor().getWidth() / (double) w.editor().getHeight(), sixteenByNine, 0.003);
    // The line still gives the height of 772, so it is written before the window is fitted to the
    // ratio.
    EXPECT_EQ (log.count ("Aspect lock 1.7778 installed: window 100 80 1102 772, editor 1100x740, topBorder 32, sideBorder 2."), 1)
        << log.newText();

    // The same ratio again is no news; a window resize keeps it.
    w.editor().setAspectLock (sixteenByNine, true);
    EXPECT_EQ (log.count ("Aspect lock "), 1);
    // setBoundsConstrained() goes through the window's constrainer, which plain setBounds() would
    // bypass. The height of 900 asked for has to give way to the ratio.
    w.window.setBoundsConstrained ({ 100, 80, 1102, 900 });
    EXPECT_NEAR (w.editor().getWidth() / (double) w.editor().getHeight(), sixteenByNine, 0.003);

    // A ratio of 0 means that the window is free.
    w.editor().setAspectLock (0.0, false);
    EXPECT_EQ (w.window.getConstrainer(), wrapperConstrainer);
    EXPECT_EQ (w.editor().window.getAspectRatio(), 0.0);

    w.editor().setAspectLock (1.5, false);
    // Locking again installs the same constrainer object as the first time.
    EXPECT_EQ (w.window.getConstrainer(), locked);
    w.closeEditor();
    // The window outlives the editor and holds only a pointer to its constrainer, so the wrapper's
    // own has to be back when the editor goes.
    EXPECT_EQ (w.window.getConstrainer(), wrapperConstrainer);
}

TEST (EditorWindow, AStoredRatioIsLockedWhenTheWindowIsConfiguredAndDeferredWhileItHasNoSize)
{
    const LogWatcher log;
    WindowedEditor w (juce::AudioProcessor::wrapperType_Standalone, false);
    w.editor().setAspectLock (sixteenByNine, false);    // from a layout, before there is a window
    // With no window there is nothing to constrain, so the ratio is only remembered.
    EXPECT_EQ (log.count ("Aspect lock "), 0);
    w.attach();

    const auto text = log.newText();
    // The lock is installed while the window is still small: 128 - 2 = 126 and 128 - 32 = 96 for
    // the editor.
    EXPECT_GE (text.indexOf ("Aspect lock 1.7778 installed: window 100 80 128 128, editor 126x96, topBorder 32, sideBorder 2."), 0) << text;
    // indexOf() gives -1 for text that is not found, so the check above has to hold for this
    // comparison to prove the order: first the lock, then the sizing.
    EXPECT_GT (text.indexOf ("Window configure: "), text.indexOf ("Aspect lock 1.7778 installed")) << text;
    EXPECT_GE (text.indexOf (", ratio 1.7778, desired 1100x740."), 0) << text;

    w.window.setContentNonOwned (&w.editor(), false);   // a window that does not follow the editor's size
    w.window.setSize (0, 0);
    w.editor().setAspectLock (1.5, true);
    // A window of no width or height has no ratio to fit, so the lock waits and, as the next check
    // shows, the window is not given a height.
    EXPECT_EQ (log.count ("Aspect lock 1.5000 deferred: window is 100 80 0 0."), 1) << log.newText();
    EXPECT_EQ (w.window.getHeight(), 0);
}

// Both directions are tried: a window that would pass the right edge is moved left, and one beyond
// the top left is moved to the corner of the usable area.
TEST (EditorWindow, SettingTheContentSizeKeepsTheWindowOnTheScreen)
{
    WindowedEditor w;
    w.attachAndSettle();
    const auto area = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay()->userArea;

    w.window.setTopLeftPosition (area.getRight() - 300, 80);
    w.editor().window.sizing.setContentSize (800, 500, false);
    // With its left edge 300 px from the right, a window 802 px wide would stick out by 502. It
    // moves left until it just fits, and keeps its y of 80.
    EXPECT_EQ (w.window.getBounds(), juce::Rectangle<int> (area.getRight() - 802, 80, 802, 532));

    w.window.setTopLeftPosition (-200, -50);
    w.editor().window.sizing.setContentSize (700, 500, false);
    EXPECT_EQ (w.window.getPosition(), area.getPosition());
    EXPECT_EQ (w.editor().getBounds().getWidth(), 700);
}

//==============================================================================
TEST (EditorWindow, TransparencyOnAndOffKeepsTheWindowWhereItWas)
{
    WindowedEditor w;
    w.attachAndSettle();
    w.window.setBounds (150, 120, 1000, 700);
    // The setBounds() above counts as the user's resize. Cleared here so that the flag at the end
    // tells of transparency alone.
    w.editor().layouts.setLayoutModified (false);
    const auto bounds = w.window.getBounds();
    const LogWatcher log;

    EXPECT_TRUE (w.editor().window.setTransparentBackground (true));
    EXPECT_TRUE (w.editor().window.isTransparencyApplied());
    EXPECT_FALSE (w.editor().isOpaque());
    EXPECT_EQ (w.window.getBounds(), bounds);
    const auto backdrops = desktopWindowsOf<CanvasBackdrop>();
    ASSERT_EQ (backdrops.size(), 1u);
    // The backdrop is a desktop window of its own and covers the whole window, frame included.
    EXPECT_EQ (backdrops[0]->getBounds(), w.window.getScreenBounds());
    EXPECT_TRUE (w.editor().window.setTransparentBackground (true)); // already so: nothing more happens
    // The bounds are checked at once and again after queued messages have run, in case one of them
    // moves or resizes the window.
    testsupport::runMessageLoop (100);
    EXPECT_EQ (w.window.getBounds(), bounds);

    EXPECT_TRUE (w.editor().window.setTransparentBackground (false));
    EXPECT_FALSE (w.editor().window.isTransparencyApplied());
    EXPECT_TRUE (w.editor().isOpaque());
    EXPECT_TRUE (desktopWindowsOf<CanvasBackdrop>().empty());
    testsupport::runMessageLoop (100);
    EXPECT_EQ (w.window.getBounds(), bounds);

    EXPECT_EQ (log.count ("Transparent background ON"), 1) << log.newText();
    EXPECT_EQ (log.count ("Transparent background OFF"), 1);
    // The setting counts as applied even without a compositing window manager; the log then says
    // that the window stays opaque. The expected count therefore depends on the machine running
    // the test.
    EXPECT_EQ (log.count ("Transparent background: no compositing window manager, the window stays opaque."),
               juce::Desktop::canUseSemiTransparentWindows() ? 0 : 1);
    // Neither refused nor accepted: together with the unmodified layout this shows that switching
    // caused no resize that reached the tracking.
    EXPECT_EQ (log.count ("Resize NOT persisted"), 0);
    EXPECT_FALSE (w.editor().layouts.isLayoutModified());
}

TEST (EditorWindow, ASeeThroughEditorPaintsNoBackgroundOutsideEditMode)
{
    WindowedEditor w;
    w.attachAndSettle();
    struct Case { bool transparent; bool editMode; bool filled; };
    // Edit mode wins over transparency: in the last case the window is see-through and the
    // background is filled all the same.
    const Case cases[] = { { false, false, true }, { true, false, false }, { true, true, true } };
    for (const auto& c : cases)
    {
        w.editor().window.setTransparentBackground (c.transparent);
        w.editor().getCanvas()->setEditMode (c.editMode);
        auto image = canvastest::blankImage (w.editor().getWidth(), w.editor().getHeight());
        {
            // Calling paint() directly draws the editor without its children, so the pixel shows
            // the background alone. The inner scope ends the Graphics before the image is read.
            juce::Graphics g (image);
            w.editor().paint (g);
        }
        // in edit mode the canvas has a colour of its own
        const auto backdrop = c.editMode ? theme().canvasBackground : theme().appBackground;
        EXPECT_EQ (image.getPixelAt (300, 300) == backdrop, c.filled) << c.transparent << c.editMode;
        // Checked separately because a pixel that differs from the backdrop could also be some
        // other opaque colour.
        EXPECT_EQ (image.getPixelAt (300, 300).isTransparent(), ! c.filled) << c.transparent << c.editMode;
    }
}

TEST (EditorWindow, TransparencyWaitsForARunningVideoTake)
{
    // Declared before the editor, so it is in place when the processor is made and is destroyed
    // after it.
    FakeBackEnds fakes;
    WindowedEditor w;
    w.attachAndSettle();
    w.processor().prepareToPlay (48000.0, 256);
    const LogWatcher log;

    ASSERT_TRUE (w.editor().window.startVideoTake());
    ASSERT_EQ (fakes.video->windows.size(), 1u);
    // The take is bound to the native window handle, which is why a change of transparency has to
    // wait until it ends.
    EXPECT_EQ (fakes.video->windows[0], w.window.getPeer()->getNativeHandle());
    // The title bar's 32 px are cut from the top of the recorded picture.
    EXPECT_EQ (fakes.video->starts[0].topCrop, 32);

    EXPECT_FALSE (w.editor().window.setTransparentBackground (true));
    EXPECT_EQ (log.count (refusal), 1);
    EXPECT_FALSE (w.editor().window.isTransparencyApplied());

    // The setting waits in the processor while the take runs.
    w.processor().settings.canvasTransparent = true;
    // The heartbeats see the changed setting but hold it back without asking again: the count of
    // refusals below stays at one.
    w.harness.tick (5);
    EXPECT_FALSE (w.editor().window.isTransparencyApplied());
    EXPECT_TRUE (w.processor().settings.canvasTransparent);
    EXPECT_EQ (log.count (refusal), 1);

    w.processor().takes.stopVideoTake();
    // One heartbeat after the take has ended is enough to apply the waiting setting.
    w.harness.tick();
    EXPECT_TRUE (w.editor().window.isTransparencyApplied());
    EXPECT_EQ (log.count ("Transparent background ON"), 1);

    w.processor().settings.canvasTransparent = false;
    w.harness.tick();
    EXPECT_FALSE (w.editor().window.isTransparencyApplied());
    EXPECT_EQ (log.count ("Transparent background OFF"), 1);
}

TEST (EditorWindow, AnAlphaTakeOverAnOpaqueCanvasWarnsWhy)
{
    FakeBackEnds fakes;
    fakes.encodeAlphaCodecs ({ 2 });
    WindowedEditor w;
    w.attachAndSettle();
    w.processor().prepareToPlay (48000.0, 256);
    w.processor().settings.videoAlpha = true;
    const auto dash = juce::String::fromUTF8 (" \xe2\x80\x94 ");
    auto& toast = w.editor().overlays.recordOverlay.getToast();

    // A null reason means that no warning is expected.
    struct Case { bool transparent; bool editMode; const char* reason; };
    const Case cases[] = {
        { true, false, nullptr },
        { false, false, "turn on Theme \xe2\x86\x92 Backdrop \xe2\x86\x92 Transparent background" },
        { true, true, "edit mode forces an opaque canvas" },
    };
    for (const auto& c : cases)
    {
        ASSERT_TRUE (w.editor().window.setTransparentBackground (c.transparent));
        w.editor().getCanvas()->setEditMode (c.editMode);
        // Made anew in each pass so that lines from the case before are not counted.
        const LogWatcher log;
        ASSERT_TRUE (w.editor().window.startVideoTake());
        // Stopped before the checks, because a running take would make the next case's change of
        // transparency fail.
        w.processor().takes.stopVideoTake();

        if (c.reason == nullptr)
        {
            EXPECT_EQ (log.count ("Video: alpha take started over an OPAQUE canvas"), 0) << log.newText();
            // Holds because this case comes first, before a warning has been shown.
            EXPECT_FALSE (toast.isVisible());
            continue;
        }
        // The arrows are multi-byte UTF-8, so the text has to be decoded explicitly.
        const auto reason = juce::String::fromUTF8 (c.reason);
        EXPECT_EQ (log.count ("Video: alpha take started over an OPAQUE canvas (" + reason + ")" + dash
                              + "its alpha plane will be entirely opaque."), 1) << log.newText();
        EXPECT_TRUE (toast.isVisible()) << reason;
        EXPECT_EQ (toast.getText(), "Alpha take, but the canvas is opaque" + dash + reason);
        // In milliseconds: the warning stays for six seconds.
        EXPECT_EQ (toast.getTimerInterval(), 6000) << reason;
    }

    // A take without alpha has nothing to warn of.
    w.processor().settings.videoAlpha = false;
    // The canvas is still opaque here, since edit mode is on from the last case, so the missing
    // warning is due to the alpha setting alone.
    const LogWatcher log;
    ASSERT_TRUE (w.editor().window.startVideoTake());
    w.processor().takes.stopVideoTake();
    EXPECT_EQ (log.count ("OPAQUE"), 0);
}

//==============================================================================
// Also a window that already has the display's whole area: nothing resizes it, and JUCE's window
// hid its title bar only as it was resized.
TEST (EditorWindow, FullScreenTakesTheDisplayWithoutTheTitleBarAndGivesTheBoundsBackWhateverTheirSize)
{
    WindowedEditor w;
    w.attachAndSettle();
    for (const auto& bounds : { juce::Rectangle<int> (150, 120, 1000, 700), displayArea (w.window) })
    {
        SCOPED_TRACE (bounds.toString());
        w.window.setBounds (bounds);
        // The window's bounds alone would not show whether the title bar came back, but the
        // editor's size does, being smaller by the frame.
        const juce::Point<int> windowed (w.editor().getWidth(), w.editor().getHeight());

        w.editor().window.toggleFullScreen();
        EXPECT_TRUE (w.editor().window.isFullScreen());
        EXPECT_EQ (w.window.getBounds(), displayArea (w.window));
        EXPECT_EQ (w.editor().getScreenBounds().toString(), displayArea (w.window).toString()) << "the editor covers the display, the title bar hidden";

        w.editor().window.toggleFullScreen();
        EXPECT_FALSE (w.editor().window.isFullScreen());
        EXPECT_EQ (w.window.getBounds(), bounds);
        EXPECT_EQ (juce::Point<int> (w.editor().getWidth(), w.editor().getHeight()), windowed) << "the title bar back";
    }
}

// Follows the layout through full screen: the display's size must not reach the saved file,
// neither by itself nor along with another change saved in the meantime.
TEST (EditorWindow, FullScreenTakesTheDisplayAndGivesTheBoundsBack)
{
    WindowedEditor w;
    w.attachAndSettle();
    w.window.setBounds (150, 120, 1000, 700);
    w.editor().layouts.setLayoutModified (false);
    w.harness.tick (40);    // the resize's autosave
    const auto bounds = w.window.getBounds();
    const auto savedLayout = widgetLayoutPath().loadFileAsString();
    // 1000 - 2 = 998. Checked first so that the comparisons below start from a file that was
    // really written.
    ASSERT_TRUE (savedLayout.contains ("width=\"998\"")) << savedLayout;   // the window less its borders

    ASSERT_TRUE (w.editor().topBar.windowButtons.fullScreenButton.onClick != nullptr);
    w.editor().topBar.windowButtons.fullScreenButton.onClick();
    EXPECT_TRUE (w.editor().window.isFullScreen());
    EXPECT_EQ (w.window.getBounds(), displayArea (w.window));
    EXPECT_TRUE (displayArea (w.window).contains (w.editor().getScreenBounds()));
    // Up to 2 px may be missing in width, the size of the two side borders.
    EXPECT_GE (w.editor().getWidth(), displayArea (w.window).getWidth() - 2);

    // The display's size is not the layout's: nothing to save, and the saved size stays, also
    // through a change saved meanwhile.
    w.harness.tick (40);
    EXPECT_FALSE (w.editor().layouts.isLayoutModified());
    EXPECT_EQ (widgetLayoutPath().loadFileAsString(), savedLayout);
    // A change unrelated to size forces a save while the window fills the display; the width
    // written then has to be the one from before.
    w.editor().layouts.markLayoutModified();
    w.harness.tick (40);
    // Without this, the file left from the earlier save would satisfy the next check.
    ASSERT_FALSE (w.editor().layouts.isLayoutSavePending());
    EXPECT_TRUE (widgetLayoutPath().loadFileAsString().contains ("width=\"998\"")) << widgetLayoutPath().loadFileAsString();
    w.editor().layouts.setLayoutModified (false);

    w.editor().window.toggleFullScreen();
    EXPECT_FALSE (w.editor().window.isFullScreen());
    EXPECT_EQ (w.window.getBounds(), bounds);
    EXPECT_EQ (juce::Desktop::getInstance().getKioskModeComponent(), nullptr);
    // Returning to the old bounds is also a resize by the program, so it leaves nothing to save.
    EXPECT_FALSE (w.editor().layouts.isLayoutModified());
    EXPECT_FALSE (w.editor().layouts.isLayoutSavePending());
}

//==============================================================================
TEST (EditorWindow, ThePluginLeavesTheHostWindowAlone)
{
    WindowedEditor w (plugin);
    w.attachAndSettle();
    const auto bounds = w.window.getBounds();
    auto* hostConstrainer = w.window.getConstrainer();
    const LogWatcher log;

    EXPECT_FALSE (w.editor().window.setTransparentBackground (true));
    EXPECT_FALSE (w.editor().window.isTransparencyApplied());
    EXPECT_TRUE (w.editor().isOpaque());
    EXPECT_TRUE (desktopWindowsOf<CanvasBackdrop>().empty());

    w.editor().setAspectLock (sixteenByNine, true);
    // The ratio is remembered for the layout, but the host's constrainer and the window's bounds
    // stay as they were.
    EXPECT_EQ (w.editor().window.getAspectRatio(), sixteenByNine);
    EXPECT_EQ (w.window.getConstrainer(), hostConstrainer);
    EXPECT_EQ (w.window.getBounds(), bounds);

    // In a host the editor itself takes the content size.
    w.editor().window.sizing.setContentSize (800, 500, true);
    EXPECT_EQ (w.editor().getBounds().getWidth(), 800);
    EXPECT_EQ (w.editor().getBounds().getHeight(), 500);

    // Enough ticks to pass the thirtieth, so work done by the heartbeat would have shown up in the
    // log.
    w.harness.tick (40);
    EXPECT_EQ (log.count ("Aspect lock "), 0);
    EXPECT_EQ (log.count ("Window configure: "), 0);
    EXPECT_EQ (log.count ("Transparent background"), 0);
    EXPECT_EQ (w.editor().topBar.windowButtons.fullScreenButton.getParentComponent(), nullptr);
}

// A layout larger than the screen opens within it, and keeps its own size, so that a layout made on
// a large screen opens at its size there again. Once the user resizes the window the size is the
// user's, also a window larger than the screen, which stays where the user put it.
TEST (EditorWindow, ALayoutLargerThanTheScreenOpensWithinItAndKeepsItsSizeUntilTheUserResizes)
{
    WindowedEditor w;
    const auto area = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay()->userArea;
    const juce::Point<int> layoutSize (area.getWidth() + 500, area.getHeight() + 300);
    // Restored before the editor has a window, so the size waits until the window is configured.
    w.editor().window.sizing.restoreLayoutWindowSize (layoutSize.x, layoutSize.y, 0.0, false);
    w.attachAndSettle();

    EXPECT_TRUE (area.contains (w.window.getScreenBounds())) << w.window.getScreenBounds().toString();
    // The canvas writes the layout's own size here, although the window on the screen is smaller.
    const auto written = w.editor().getCanvas()->toXml (false);
    EXPECT_EQ (juce::Point<int> (written->getIntAttribute ("width"), written->getIntAttribute ("height")).toString(), layoutSize.toString());
    EXPECT_FALSE (w.editor().layouts.isLayoutModified());

    // Off the left edge and larger than the screen on purpose: neither the forty ticks nor the
    // queued messages may pull it back.
    const juce::Rectangle<int> usersBounds (-40, 10, area.getWidth() + 200, area.getHeight() + 100);
    w.window.setBounds (usersBounds);
    w.harness.tick (40);
    testsupport::runMessageLoop (100);
    EXPECT_EQ (w.window.getBounds(), usersBounds);
    // From here on the written size is the editor's, because the user's resize has replaced the
    // one from the layout.
    const auto usersSize = w.editor().getCanvas()->toXml (false);
    EXPECT_EQ (juce::Point<int> (usersSize->getIntAttribute ("width"), usersSize->getIntAttribute ("height")).toString(),
               juce::Point<int> (w.editor().getWidth(), w.editor().getHeight()).toString());
    EXPECT_TRUE (w.editor().layouts.isLayoutModified());
}

// A size typed into the edit bar larger than the screen (up to the fields' limits, at least
// 1920 x 1080) is the layout's, which the window shows at the largest size that fits the screen:
// the window grew past the screen's edges with the size, its bars out of reach.
TEST (EditorWindow, ASizeTypedLargerThanTheScreenIsShownWithinItAndTheLayoutKeepsIt)
{
    WindowedEditor w;
    w.attachAndSettle();
    w.harness.tick (40);
    w.editor().topBar.editButton.onClick();
    w.editor().layouts.setLayoutModified (false);
    const auto area = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay()->userArea;
    const auto limits = w.editor().window.sizing.getSizeLimits();
    // On a smaller display the limits would be 1920 x 1080 and not the screen's size, and the
    // numbers expected below would not hold, so the test stops here.
    ASSERT_EQ (juce::Point<int> (limits.maxWidth, limits.maxHeight), juce::Point<int> (area.getWidth(), area.getHeight()))
        << "a display of 1920 x 1080 or larger";

    const auto fields = editbartest::partsOf (w.editor().editing.editBar);
    ASSERT_NE (fields.height, nullptr);
    // With false the text is set without a change notification; calling the return key's callback
    // is what applies it. 50000 is then cut to the limit, the screen's width.
    fields.width->setText ("50000", false);
    fields.width->onReturnKey();
    fields.height->setText ("40000", false);
    fields.height->onReturnKey();

    EXPECT_TRUE (area.contains (w.window.getScreenBounds())) << w.window.getScreenBounds().toString();
    // The window has to fit with its title bar, so the editor ends up lower than the layout's
    // height.
    EXPECT_LT (w.editor().getHeight(), area.getHeight()) << "the title bar on the screen";
    // The fields show the layout's size, cut to the limits, and not the smaller size at which the
    // window displays it.
    EXPECT_EQ (fields.width->getText(), juce::String (area.getWidth()));
    EXPECT_EQ (fields.height->getText(), juce::String (area.getHeight()));
    EXPECT_TRUE (w.editor().layouts.isLayoutModified());
    w.harness.tick (40);
    const auto saved = juce::parseXML (widgetLayoutPath());
    ASSERT_NE (saved, nullptr);
    EXPECT_EQ (juce::Point<int> (saved->getIntAttribute ("width"), saved->getIntAttribute ("height")).toString(),
               juce::Point<int> (area.getWidth(), area.getHeight()).toString());

    // A size that fits is shown as typed, where the window is.
    w.window.setTopLeftPosition (150, 120);
    fields.width->setText ("900", false);
    fields.height->setText ("600", false);
    // One return applies both fields: the window becomes 900 + 2 by 600 + 32 and stays at 150,
    // 120.
    fields.width->onReturnKey();
    EXPECT_EQ (w.window.getBounds(), juce::Rectangle<int> (150, 120, 902, 632));
    EXPECT_EQ (fields.width->getText(), "900");
}

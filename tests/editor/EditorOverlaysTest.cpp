/*
 * Drives the overlays through complete editors and reads the result from component bounds, child
 * order, log lines and painted pixels. Most tests call the overlays directly; the stuck-note and
 * heartbeat tests go the longer way, through an audio block or a tick, as the program does. A
 * notice posted to the processor waits there until a tick finds the card free. The theme is
 * program-wide, so the picture tests reset the look when they are done.
 */
#include "canvas/kit/look/Theme.h"
#include "tests/AwaitMessages.h"
#include "tests/canvas/kit/CanvasTestSupport.h"
#include "tests/canvas/kit/DesktopHost.h"
#include "tests/SavePicture.h"
#include "tests/editor/EditorHarness.h"

#include <gtest/gtest.h>

// The editor's prompt card and record overlay: where they sit, the stuck-note toast, the
// permission notices the heartbeat shows, and pictures of both.

namespace
{
using testsupport::standalone;
using testsupport::plugin;
using Notice = ExternalSources::PermissionNoticeKind;

/** The area between the top bar and the status bar. */
juce::Rectangle<int> canvasArea (AudioPluginAudioProcessorEditor& editor)
{
    // The 46 is the height of the top bar. At 1100 x 740 without a status bar the area runs from y
    // = 46 to 740, so it is 694 high; a visible status bar moves only its bottom edge up.
    auto area = editor.getLocalBounds().withTrimmedTop (46);
    if (editor.getStatusBar().isVisible())
        area.setBottom (editor.getStatusBar().getY());
    return area;
}

} // namespace

TEST (EditorOverlays, BothDeliverablesOwnTheCardAndTheOverlayAsHiddenChildren)
{
    // Both wrappers are checked, because the standalone program could just as well put the overlay
    // in a window of its own.
    for (const auto wrapper : { standalone, plugin })
    {
        EditorHarness harness (wrapper);
        auto& editor = *harness.editor;
        EXPECT_EQ (editor.overlays.promptDialog.getParentComponent(), &editor);
        EXPECT_EQ (editor.overlays.recordOverlay.getParentComponent(), &editor) << "a child in the standalone program too";
        EXPECT_FALSE (editor.overlays.promptDialog.isVisible());
        EXPECT_FALSE (editor.overlays.recordOverlay.isVisible());
        EXPECT_FALSE (editor.overlays.recordOverlay.isOnDesktop());
    }
}

TEST (EditorOverlays, EveryLayoutPassPlacesTheOverlayOverTheCanvasAndTheCardOverAll)
{
    // The first two cases share a size and differ only in the status bar; the third is a very
    // small editor.
    struct Case { int width, height; bool statusBar; };
    const Case cases[] = {
        { 1100, 740, true }, { 1100, 740, false }, { 460, 300, true }, { 1600, 1000, true },
    };
    EditorHarness harness (plugin);
    auto& editor = *harness.editor;
    for (const auto& c : cases)
    {
        harness.processor->settings.statusBarVisible = c.statusBar;
        editor.setSize (c.width, c.height);
        // Called explicitly because setSize() lays nothing out when the size stays the same, as
        // between the first two cases, where only the status bar setting changes.
        editor.resized();
        EXPECT_EQ (editor.overlays.recordOverlay.getBounds(), canvasArea (editor)) << c.width << " x " << c.height << " " << c.statusBar;
        EXPECT_EQ (editor.overlays.promptDialog.getBounds(), editor.getLocalBounds()) << c.width << " x " << c.height;

        editor.overlays.recordOverlay.showToast ("Saved", 3000);
        // These bounds are relative to the overlay, not the editor. In an overlay 1100 wide, the
        // toast must end at 1100 - 12 = 1088.
        const auto toast = editor.overlays.recordOverlay.getToast().getBounds();
        EXPECT_EQ (toast.getRight(), editor.overlays.recordOverlay.getWidth() - 12);
        EXPECT_EQ (toast.getY(), 12);
    }
}

// The toast and the resize come after the prompt, so either could have covered or moved it.
TEST (EditorOverlays, AShownPromptStaysInFrontOfAToastAndKeepsTheWholeEditor)
{
    EditorHarness harness (plugin);
    auto& editor = *harness.editor;
    editor.overlays.promptDialog.showTextPrompt ("Save Layout As", "Name this layout", "", "Save");
    editor.overlays.recordOverlay.showToast ("Saved", 3000);
    editor.setSize (900, 600);

    EXPECT_EQ (editor.overlays.promptDialog.getBounds(), juce::Rectangle<int> (0, 0, 900, 600));
    // The last child is drawn in front of its siblings and gets the mouse first.
    EXPECT_EQ (editor.getIndexOfChildComponent (&editor.overlays.promptDialog), editor.getNumChildComponents() - 1);
}

TEST (EditorOverlays, TheStuckNoteReportIsAToast)
{
    // The three counts cover the separate wording for none and the singular and plural forms.
    struct Case { int held; const char* toast; };
    const Case cases[] = {
        { 0, "No stuck notes" },
        { 1, "Released 1 stuck note" },
        { 3, "Released 3 stuck notes" },
    };
    for (const auto& c : cases)
    {
        EditorHarness harness (plugin);
        auto& processor = *harness.processor;
        auto& editor = *harness.editor;
        processor.prepareToPlay (48000.0, 512);
        runBlock (processor);               // takes the panic every preparation raises
        // Leaves as many notes sounding as the case asks for, with nothing to release them before
        // the reset.
        runBlock (processor, c.held);

        editor.devices.resetStuckNotes();
        // The reset is only a request until the processor runs a block; that block releases the
        // notes and gives the count to report.
        runBlock (processor);
        auto& toast = editor.overlays.recordOverlay.getToast();
        // The report reaches the editor through the message loop, so the toast can't be expected
        // at once. The 3000 here is the longest wait, while the timer interval below is how long
        // the toast stays.
        ASSERT_TRUE (testsupport::await ([&] { return toast.isVisible(); }, 3000)) << c.held;
        EXPECT_EQ (toast.getText(), c.toast);
        EXPECT_EQ (toast.getTimerInterval(), 3000);
        EXPECT_TRUE (editor.overlays.recordOverlay.isVisible());
    }
}

TEST (EditorOverlays, ClicksOnTheToastReachWhatLiesBeneath)
{
    for (const auto wrapper : { standalone, plugin })
    {
        useNoLayouts(); // the editor opens at the host's 1100 x 740
        EditorHarness harness (wrapper);
        auto& editor = *harness.editor;
        // Gives the editor a real window, so the click below goes through the peer and JUCE's own
        // search for the component under the mouse.
        canvastest::DesktopHost host (1100, 740);
        host.addAndMakeVisible (editor);

        // Stands for the canvas, which lies under the overlay.
        struct Beneath : juce::Component
        {
            void mouseDown (const juce::MouseEvent&) override { ++presses; }
            int presses = 0;
        } beneath;
        editor.addAndMakeVisible (beneath);
        beneath.setBounds (canvasArea (editor));
        editor.overlays.recordOverlay.showToast ("Released 3 stuck notes", 3000);

        // The toast's bounds are relative to the overlay, while getComponentAt() wants a point in
        // the editor, so they are converted first.
        const auto centre = editor.getLocalArea (&editor.overlays.recordOverlay, editor.overlays.recordOverlay.getToast().getBounds()).getCentre();
        EXPECT_EQ (editor.getComponentAt (centre), &beneath);

        auto* peer = host.getPeer();
        ASSERT_NE (peer, nullptr);
        const auto now = juce::Time::currentTimeMillis();
        // A press followed by a release at the same point. The release matters beyond this click:
        // the mouse source is shared by the program, and a button left down would carry over to
        // the next wrapper.
        peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, centre.toFloat(),
                                juce::ModifierKeys::leftButtonModifier, juce::MouseInputSource::defaultPressure, 0.0f, now);
        peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, centre.toFloat(), juce::ModifierKeys(),
                                juce::MouseInputSource::defaultPressure, 0.0f, now + 10);
        EXPECT_EQ (beneath.presses, 1);
        // Neither parent owns its child, so both are detached before the local objects go.
        editor.removeChildComponent (&beneath);
        host.removeChildComponent (&editor);
    }
}

//==============================================================================
TEST (EditorOverlays, PermissionNoticesInTheCard)
{
    // Listed in the order of the notice kinds, because the loop below looks a text up with kind -
    // 1.
    struct Texts { int kind; const char* title; const char* message; };
    const Texts texts[] = {
        { Notice::microphoneNotice, "Sonolume can't use the microphone",
          "Sonolume needs microphone access to meter and record from an audio input. Your system hasn't granted it, so "
          "the input source stayed off. Enable it, then restart Sonolume." },
        { Notice::desktopAudioNotice, "Sonolume can't capture desktop audio",
          "Capturing what other apps are playing needs system audio-recording permission. Your system hasn't granted it, "
          "so the Desktop source stayed off. Enable it, then restart Sonolume." },
        { Notice::screenRecordingNotice, "Sonolume can't record video",
          "Recording the Sonolume window needs screen-recording permission. Your system hasn't granted it, so the take "
          "didn't start. Enable it, then restart Sonolume." },
    };

    // This system has no settings pages: "Open Settings" logs that and opens nothing. Where a
    // system has them (a fake here), the page the notice names opens.
    struct Case { int kind; bool settingsPages; const char* primary; const char* secondary; };
    // Each kind runs with and without settings pages. The screen recording notice has no button
    // for the settings, so its outcome must be the same both ways.
    const Case cases[] = {
        { Notice::microphoneNotice, true, "Open Settings", "Not now" },
        { Notice::desktopAudioNotice, true, "Open Settings", "Not now" },
        { Notice::screenRecordingNotice, true, "OK", "Dismiss" },
        { Notice::microphoneNotice, false, "Open Settings", "Not now" },
        { Notice::desktopAudioNotice, false, "Open Settings", "Not now" },
        { Notice::screenRecordingNotice, false, "OK", "Dismiss" },
    };
    // Both notices that offer the settings are expected to name this one page.
    const juce::String page ("ms-settings:privacy-microphone");
    const auto noPageLine = "Open Settings: no settings page for " + page + " on this system.";
    for (const auto& c : cases)
    {
        EditorHarness harness (standalone);
        auto& editor = *harness.editor;
        const LogWatcher log;
        juce::StringArray opened;
        // Replaced only for the cases with pages; the others keep the editor's own handler, which
        // is the one that logs the line.
        if (c.settingsPages)
            editor.overlays.openSettingsPage = [&opened] (const juce::String& address) { opened.add (address); };

        editor.overlays.showPermissionNotice (c.kind);
        auto& dialog = editor.overlays.promptDialog;
        // Kinds start at 1, so kind 1 reads texts[0].
        const auto& text = texts[c.kind - 1];
        const auto label = juce::String (c.kind) + (c.settingsPages ? " with pages" : " without");
        ASSERT_TRUE (dialog.isVisible()) << label;
        EXPECT_TRUE (dialog.isNoticeShown()) << label;
        EXPECT_EQ (dialog.getBounds(), editor.getLocalBounds()) << label;
        EXPECT_EQ (dialog.titleLabel.getText(), text.title) << label;
        EXPECT_EQ (dialog.messageLabel.getText(), text.message) << label;
        EXPECT_EQ (dialog.confirmButton.getButtonText(), c.primary) << label;
        EXPECT_EQ (dialog.cancelButton.getButtonText(), c.secondary) << label;
        EXPECT_EQ (log.count ("Permission notice: " + juce::String (text.title)), 1) << label;

        // Return stands for the primary button. It must close the card for every kind, but lead to
        // the settings only where that button says "Open Settings".
        dialog.keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
        EXPECT_FALSE (dialog.isVisible()) << label;
        const auto offered = juce::String (c.primary) == "Open Settings";
        const auto expected = offered && c.settingsPages ? juce::StringArray (page) : juce::StringArray();
        EXPECT_EQ (opened, expected) << label;
        EXPECT_EQ (log.count (noPageLine), offered && ! c.settingsPages ? 1 : 0) << label;

        // The secondary button opens nothing.
        editor.overlays.showPermissionNotice (c.kind);
        dialog.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey));
        EXPECT_EQ (opened, expected) << label;
        // The log and the list of opened pages still hold the first round, so the expected totals
        // are unchanged: a 1 comes from Return, and Escape must add nothing.
        EXPECT_EQ (log.count ("Open Settings: "), offered && ! c.settingsPages ? 1 : 0) << label;
    }
}

TEST (EditorOverlays, OtherNoticeKindsShowNothing)
{
    EditorHarness harness (plugin);
    // 0 and 4 lie just outside the valid kinds 1 to 3; -1 and 99 lie further off.
    for (const auto kind : { -1, 0, 4, 99 })
    {
        harness.editor->overlays.showPermissionNotice (kind);
        EXPECT_FALSE (harness.editor->overlays.promptDialog.isVisible()) << kind;
    }
}

TEST (EditorOverlays, TheHeartbeatShowsOneWaitingNoticeOnceTheCardIsFree)
{
    EditorHarness harness (plugin);
    auto& processor = *harness.processor;
    auto& dialog = harness.editor->overlays.promptDialog;

    harness.tick();
    EXPECT_FALSE (dialog.isVisible()) << "no notice waits";

    // A layout prompt holds the card: the notice waits in the processor.
    dialog.showTextPrompt ("Save Layout As", "Name this layout", "", "Save");
    // Posted to the processor and not shown directly, so that only a tick can bring it to the
    // card.
    processor.externalSources.postPermissionNotice (Notice::desktopAudioNotice);
    harness.tick (3);
    EXPECT_FALSE (dialog.isNoticeShown());
    // Closing the prompt frees the card; the waiting notice must then appear at the very next
    // tick.
    dialog.cancel();

    harness.tick();
    ASSERT_TRUE (dialog.isVisible());
    EXPECT_EQ (dialog.titleLabel.getText(), "Sonolume can't capture desktop audio");

    // While it shows, a later refusal stays in the processor, the only one waiting.
    processor.externalSources.postPermissionNotice (Notice::microphoneNotice);
    // One notice already waits, so this later one is dropped and does not replace it. The
    // microphone notice therefore shows next, and after it nothing is left for the last three
    // ticks.
    processor.externalSources.postPermissionNotice (Notice::screenRecordingNotice);
    harness.tick (3);
    EXPECT_EQ (dialog.titleLabel.getText(), "Sonolume can't capture desktop audio");

    dialog.cancel();
    harness.tick();
    EXPECT_EQ (dialog.titleLabel.getText(), "Sonolume can't use the microphone");
    dialog.confirm();
    harness.tick (3);
    EXPECT_FALSE (dialog.isVisible()) << "each notice shows once";
}

//==============================================================================
TEST (EditorOverlays, PicturesOfThePromptInTextAndNoticeMode)
{
    for (const auto mode : { 0, 1 })
    {
        ThemedEditor themed (mode);
        auto& editor = themed.editor;
        // The fixed points sampled below hold only at this size.
        ASSERT_EQ (editor.getBounds(), juce::Rectangle<int> (0, 0, 1100, 740));
        auto& dialog = editor.overlays.promptDialog;

        dialog.showTextPrompt ("Save Layout As", "Name this layout", "Stage", "Save");
        const auto text = canvastest::paintComponent (editor);
        EXPECT_TRUE (testsupport::savePicture (text, "prompt-text-" + themeName (mode) + ".png"));

        // Taken while the text prompt shows; the notice below is searched within the same bounds.
        const auto card = dialog.getCardBounds();
        // The scrim is black at alpha 0xC8, 200 of 255, so about a fifth of the background still
        // shows through.
        const auto scrimOverWindow = theme().appBackground.overlaidWith (juce::Colour (0xC8000000));
        // This point lies beside the card. Blending may round differently, hence the tolerance of
        // 2; the flat fills of card and field below must match exactly.
        EXPECT_TRUE (canvastest::coloursNear (text.getPixelAt (100, 400), scrimOverWindow, 2)) << themeName (mode);
        EXPECT_TRUE (canvastest::coloursNear (text.getPixelAt (card.getX() + 12, card.getY() + 100), theme().popupBackground, 0));
        // 200 pixels into the field lies well past the short text "Stage", so the field's plain
        // fill is what gets sampled.
        EXPECT_TRUE (canvastest::coloursNear (text.getPixelAt (dialog.textField.getX() + 200, dialog.textField.getY() + 19),
                                              theme().fieldBackground, 0));

        // A direct call doesn't wait for a free card as the heartbeat does: the notice takes over
        // the card from the text prompt that is still open.
        editor.overlays.showPermissionNotice (Notice::microphoneNotice);
        const auto notice = canvastest::paintComponent (editor);
        EXPECT_TRUE (testsupport::savePicture (notice, "prompt-notice-" + themeName (mode) + ".png"));
        // Counts pixels near the message's colour in a band 54 rows high, 24 pixels in from either
        // side of the card. The wide tolerance of 40 lets the softened edges of the letters count
        // too.
        int messagePixels = 0;
        for (int y = card.getY() + 74; y < card.getY() + 128; ++y)
            for (int x = card.getX() + 24; x < card.getRight() - 24; ++x)
                messagePixels += canvastest::coloursNear (notice.getPixelAt (x, y), theme().textSecondary, 40) ? 1 : 0;
        EXPECT_GT (messagePixels, 100) << "the message runs on below the one line of a text prompt";
    }
    // Puts back the program-wide look, so the light theme of the last pass doesn't reach later
    // tests.
    canvastest::resetLook();
}

TEST (EditorOverlays, PictureOfAStandaloneEditorWithAToastOverItsCanvas)
{
    for (const auto mode : { 0, 1 })
    {
        ThemedEditor themed (mode);
        auto& editor = themed.editor;
        editor.overlays.recordOverlay.showToast ("Released 3 stuck notes", 3000);
        const auto image = canvastest::paintComponent (editor);
        EXPECT_TRUE (testsupport::savePicture (image, "editor-toast-" + themeName (mode) + ".png"));

        // Converted to the editor's coordinates, so the overlay's offset counts as well: the toast
        // starts 12 below the top bar's 46, at y = 58, and ends at x = 1088.
        const auto toast = editor.getLocalArea (&editor.overlays.recordOverlay, editor.overlays.recordOverlay.getToast().getBounds());
        EXPECT_EQ (toast.getRight(), 1100 - 12);
        EXPECT_EQ (toast.getY(), 46 + 12);
        // Sampled near the top right corner, clear of the text, to find the toast's own fill and
        // not the canvas.
        EXPECT_TRUE (canvastest::coloursNear (image.getPixelAt (toast.getRight() - 12, toast.getY() + 5), theme().cardBackground, 2));
    }
    canvastest::resetLook();
}

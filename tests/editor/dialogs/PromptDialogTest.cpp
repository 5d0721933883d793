/*
 * Exercises the prompt card through calls, keys, clicks and buttons in both of its modes: a text
 * prompt that ends in onSubmit or onCancel, and a notice that ends in one of two actions handed to
 * showNotice. In either mode the card hides first and runs the callback second, which lets a
 * callback open the next card. Geometry and results are checked without a window, with the Prompt
 * struct recording what the callbacks received; tests of real keyboard focus put the dialog in a
 * DesktopHost brought to the front. Button clicks and the text field's own keys arrive as
 * messages, so the message loop has to run before their effect is checked.
 */
#include "editor/dialogs/PromptDialog.h"
#include "canvas/kit/look/OndelaLookAndFeel.h"
#include "canvas/kit/look/Theme.h"
#include "tests/SavePicture.h"
#include "tests/AwaitMessages.h"
#include "tests/canvas/kit/DesktopHost.h"
#include "tests/canvas/kit/RingContrast.h"
#include "tests/canvas/kit/controls/ControlTestSupport.h"

#include <gtest/gtest.h>

// The prompt card: its geometry, what it hands back and when, its keys and clicks, and its
// notice mode.

namespace
{
/** A dialog with the size of an 1100 x 740 editor, and what its callbacks received. */
struct Prompt
{
    // The callbacks capture this, so a Prompt has to stay where it was built; the tests keep each
    // one as a local and pass it by reference.
    Prompt()
    {
        dialog.setSize (1100, 740);
        dialog.onSubmit = [this] (const juce::String& text) { submitted.add (text); };
        dialog.onCancel = [this] { ++cancels; };
    }

    // The two actions count separately from onSubmit and onCancel, so a test can tell a notice's
    // way out from a text prompt's.
    void showNotice()
    {
        dialog.showNotice ("Title", "Message", "Open Settings", [this] { ++primaries; }, "Not now", [this] { ++secondaries; });
    }

    // Has no parent here, so isVisible() reports just the dialog's own flag; tests that need focus
    // add it to a host themselves.
    PromptDialog dialog;
    juce::StringArray submitted;
    // A text prompt moves submitted and cancels, a notice moves primaries and secondaries; the
    // other pair has to stay untouched.
    int cancels = 0, primaries = 0, secondaries = 0;
};

// Calls mouseDown directly with a point in the component's own coordinates, so no hit test picks a
// child first. The dialog has to act on the press itself, because no mouseUp follows.
void click (juce::Component& component, juce::Point<int> at)
{
    component.mouseDown (controltest::mouseEvent (component, at, at));
}

/** A button's click, delivered through the message loop as a real one is. */
void press (juce::Button& button)
{
    button.triggerClick();
    // triggerClick only posts the click; without a turn of the message loop the caller would check
    // before the button had acted.
    testsupport::runMessageLoop (20);
}

const juce::KeyPress returnKey (juce::KeyPress::returnKey), escapeKey (juce::KeyPress::escapeKey);
} // namespace

// The children carry their own visible flag although the dialog is hidden, so showing the dialog
// is enough to show them all.
TEST (PromptDialog, StartsHiddenWithAllItsChildren)
{
    PromptDialog dialog;
    EXPECT_FALSE (dialog.isVisible());
    EXPECT_TRUE (dialog.getWantsKeyboardFocus());
    // The element type is spelt out because labels, field and buttons are different classes, from
    // which the list could not deduce a common pointer type.
    for (auto* child : std::initializer_list<juce::Component*> { &dialog.titleLabel, &dialog.messageLabel, &dialog.textField,
                                                                 &dialog.cancelButton, &dialog.confirmButton })
    {
        EXPECT_EQ (child->getParentComponent(), &dialog);
        EXPECT_TRUE (child->isVisible());
    }
    EXPECT_EQ (dialog.cancelButton.getButtonText(), "Cancel");
    EXPECT_EQ (dialog.confirmButton.getButtonText(), "Save");
}

// The card is 200 high and as wide as the dialog less 64, held between 240 and 420, then centred.
// Width 460 gives 396 at x = (460 - 396) / 2 = 32; width 200 would give 136, is raised to 240 and
// starts at -20; 484 is the smallest width with the full 420. The height is not limited, so a
// dialog 150 high puts the card at y = (150 - 200) / 2 = -25.
TEST (PromptDialog, TheCardIsCentredWithinItsWidthLimits)
{
    struct Case { int width, height; juce::Rectangle<int> card; };
    const Case cases[] = {
        { 1100, 740, { 340, 270, 420, 200 } },
        { 460, 300, { 32, 50, 396, 200 } },
        { 200, 300, { -20, 50, 240, 200 } },        // overflows a small dialog on both sides
        { 484, 150, { 32, -25, 420, 200 } },
    };
    for (const auto& c : cases)
    {
        PromptDialog dialog;
        dialog.setSize (c.width, c.height);
        EXPECT_EQ (dialog.getCardBounds(), c.card) << c.width << " x " << c.height;
    }
}

// The expected bounds follow from the card at (340, 270, 420, 200) with 24 px margins at the
// sides: the inner part runs from x = 364 to 736, 372 wide. A change of the card's size or margin
// moves all of these numbers together.
TEST (PromptDialog, LaysOutItsChildrenInTheCard)
{
    controltest::useTheme (0);
    Prompt prompt;
    auto& dialog = prompt.dialog;
    dialog.showTextPrompt ("Save Layout As", "Name this layout", "", "Save");

    EXPECT_EQ (dialog.titleLabel.getBounds(), juce::Rectangle<int> (364, 292, 372, 26));
    EXPECT_EQ (dialog.messageLabel.getBounds(), juce::Rectangle<int> (364, 324, 372, 20));
    EXPECT_EQ (dialog.textField.getBounds(), juce::Rectangle<int> (364, 360, 372, 38));
    // The buttons are laid out from the right: Save ends at the inner edge, 640 + 96 = 736, and
    // Cancel ends 10 px before it, 534 + 96 = 630.
    EXPECT_EQ (dialog.confirmButton.getBounds(), juce::Rectangle<int> (640, 412, 96, 34));
    EXPECT_EQ (dialog.cancelButton.getBounds(), juce::Rectangle<int> (534, 412, 96, 34));

    // A narrow card keeps both buttons inside its inner width.
    dialog.setSize (200, 300);
    // The card is now (-20, 50, 240, 200), so its inner part runs from 4 to 196. Save keeps its 96
    // px, and Cancel gets what is left after the gap: 192 - 96 - 10 = 86.
    EXPECT_EQ (dialog.confirmButton.getBounds(), juce::Rectangle<int> (100, 192, 96, 34));
    EXPECT_EQ (dialog.cancelButton.getBounds(), juce::Rectangle<int> (4, 192, 86, 34));
    canvastest::resetLook();
}

// The field may hold blanks around the name, and confirm() strips them at both ends while keeping
// those inside. Text that trims to nothing is still submitted as an empty string, so a caller has
// to deal with one.
TEST (PromptDialog, SubmitsTheTextTrimmedAfterHiding)
{
    struct Case { const char* typed; const char* submitted; };
    const Case cases[] = {
        { "Stage", "Stage" },
        { "  Stage left \t", "Stage left" },
        { "   ", "" },                 // judging an empty name is the caller's business
        { "", "" },
    };
    for (const auto& c : cases)
    {
        Prompt prompt;
        bool hiddenWhenCalled = false;
        prompt.dialog.onSubmit = [&] (const juce::String& text)
        {
            // Read inside the callback, since after confirm() returns the card would be hidden
            // whichever came first.
            hiddenWhenCalled = ! prompt.dialog.isVisible();
            prompt.submitted.add (text);
        };
        prompt.dialog.showTextPrompt ("Save Layout As", "Name this layout", c.typed, "Save");
        EXPECT_TRUE (prompt.dialog.isVisible());
        prompt.dialog.confirm();
        // The expected array has one element even when the text is empty, so this tells a
        // submitted empty name from no submission at all.
        EXPECT_EQ (prompt.submitted, juce::StringArray (c.submitted)) << "'" << c.typed << "'";
        EXPECT_TRUE (hiddenWhenCalled) << c.typed;
        EXPECT_EQ (prompt.cancels, 0);
    }
}

// The shown card reports keys as consumed even when it does nothing with them, so they do not
// travel on to shortcuts behind it. Tab, with or without Shift, is the exception: it has to come
// back unconsumed so that focus traversal can move between the field and the buttons.
TEST (PromptDialog, ReturnConfirmsAndEscapeCancelsOnlyWithoutModifiersAndOnlyTabPassesOn)
{
    struct Case { juce::KeyPress key; bool consumed; int submits; int cancels; };
    const Case cases[] = {
        { returnKey, true, 1, 0 },
        { escapeKey, true, 0, 1 },
        { juce::KeyPress (juce::KeyPress::returnKey, juce::ModifierKeys::shiftModifier, 0), true, 0, 0 },
        { juce::KeyPress (juce::KeyPress::returnKey, juce::ModifierKeys::ctrlModifier, 0), true, 0, 0 },
        { juce::KeyPress (juce::KeyPress::returnKey, juce::ModifierKeys::altModifier, 0), true, 0, 0 },
        { juce::KeyPress (juce::KeyPress::escapeKey, juce::ModifierKeys::shiftModifier, 0), true, 0, 0 },
        { juce::KeyPress (juce::KeyPress::escapeKey, juce::ModifierKeys::ctrlModifier, 0), true, 0, 0 },
        { juce::KeyPress (juce::KeyPress::escapeKey, juce::ModifierKeys::altModifier, 0), true, 0, 0 },
        { juce::KeyPress (juce::KeyPress::spaceKey), true, 0, 0 },
        { juce::KeyPress ('a'), true, 0, 0 },
        { juce::KeyPress ('r', juce::ModifierKeys::ctrlModifier, 0), true, 0, 0 },
        { juce::KeyPress (juce::KeyPress::tabKey), false, 0, 0 },        // moves between the card's parts
        { juce::KeyPress (juce::KeyPress::tabKey, juce::ModifierKeys::shiftModifier, 0), false, 0, 0 },
    };
    for (const auto& c : cases)
    {
        Prompt prompt;
        prompt.dialog.showTextPrompt ("Rename Layout", "New name for this layout", "Stage", "Rename");
        EXPECT_EQ (prompt.dialog.keyPressed (c.key), c.consumed) << c.key.getTextDescription();
        EXPECT_EQ (prompt.submitted.size(), c.submits) << c.key.getTextDescription();
        EXPECT_EQ (prompt.cancels, c.cancels) << c.key.getTextDescription();
        // The card goes away exactly when the key submitted or cancelled; Shift+Return, for one,
        // is swallowed and leaves it open.
        EXPECT_EQ (prompt.dialog.isVisible(), c.submits + c.cancels == 0) << c.key.getTextDescription();
    }
}

// Here the keys go to the field rather than the dialog, as they do when the user is typing, and
// have to end in the same confirm and cancel.
TEST (PromptDialog, TheTextFieldsReturnAndEscapeConfirmAndCancel)
{
    Prompt prompt;
    prompt.dialog.showTextPrompt ("Save Layout As", "Name this layout", " Stage ", "Save");
    prompt.dialog.textField.keyPressed (returnKey);
    testsupport::runMessageLoop (20);       // the field reports its keys through the message loop
    EXPECT_EQ (prompt.submitted, juce::StringArray ("Stage"));

    prompt.dialog.showTextPrompt ("Save Layout As", "Name this layout", "Stage", "Save");
    prompt.dialog.textField.keyPressed (escapeKey);
    testsupport::runMessageLoop (20);
    EXPECT_EQ (prompt.cancels, 1);
    EXPECT_FALSE (prompt.dialog.isVisible());
}

// The card covers x from 340 to 759 and y from 270 to 469, so (759, 469) is its last pixel and
// (339, 300) lies one pixel to its left. The point (345, 275) is in the margin, away from the
// children, and still counts as the card.
TEST (PromptDialog, AClickBesideTheCardCancelsAndOneOnTheCardDoesNot)
{
    Prompt prompt;
    auto& dialog = prompt.dialog;
    dialog.showTextPrompt ("Save Layout As", "Name this layout", "Stage", "Save");

    for (const auto onCard : { juce::Point<int> (345, 275), juce::Point<int> (550, 350), juce::Point<int> (759, 469) })
    {
        click (dialog, onCard);
        EXPECT_TRUE (dialog.isVisible()) << onCard.toString();
    }
    EXPECT_EQ (prompt.cancels, 0);

    // The cancelling click comes last because it hides the card the earlier points need.
    click (dialog, { 339, 300 });
    EXPECT_FALSE (dialog.isVisible());
    EXPECT_EQ (prompt.cancels, 1);
    EXPECT_TRUE (prompt.submitted.isEmpty());
}

TEST (PromptDialog, ItsButtonsConfirmAndCancel)
{
    Prompt prompt;
    prompt.dialog.showTextPrompt ("Save Layout As", "Name this layout", "Stage", "Save");
    press (prompt.dialog.confirmButton);
    EXPECT_EQ (prompt.submitted, juce::StringArray ("Stage"));

    prompt.dialog.showTextPrompt ("Save Layout As", "Name this layout", "Stage", "Save");
    press (prompt.dialog.cancelButton);
    EXPECT_EQ (prompt.cancels, 1);
    // Still the one submission from the first prompt: Cancel handed back nothing.
    EXPECT_EQ (prompt.submitted.size(), 1);
}

// Calling an empty std::function throws, so both ways out have to test for a callback before
// running it.
TEST (PromptDialog, ACancelWithoutCallbackOnlyHides)
{
    Prompt prompt;
    prompt.dialog.onCancel = nullptr;
    prompt.dialog.onSubmit = nullptr;
    prompt.dialog.showTextPrompt ("Save Layout As", "Name this layout", "Stage", "Save");
    prompt.dialog.cancel();
    EXPECT_FALSE (prompt.dialog.isVisible());
    prompt.dialog.showTextPrompt ("Save Layout As", "Name this layout", "Stage", "Save");
    prompt.dialog.confirm();
    EXPECT_FALSE (prompt.dialog.isVisible());
}

// A second call without closing the first takes over the whole card: title, message, button and
// text all come from the latest call, with nothing carried over.
TEST (PromptDialog, ShowingAgainReplacesTheTextsAndSelectsTheNewText)
{
    Prompt prompt;
    auto& dialog = prompt.dialog;
    dialog.showTextPrompt ("Save Layout As", "Name this layout", "First", "Save");
    dialog.showTextPrompt ("Rename Layout", "New name for this layout", "Second", "Rename");

    EXPECT_TRUE (dialog.isVisible());
    EXPECT_EQ (dialog.titleLabel.getText(), "Rename Layout");
    EXPECT_EQ (dialog.messageLabel.getText(), "New name for this layout");
    EXPECT_EQ (dialog.confirmButton.getButtonText(), "Rename");
    EXPECT_EQ (dialog.textField.getText(), "Second");
    // The new text is selected so that the first typed key replaces it.
    EXPECT_EQ (dialog.textField.getHighlightedText(), "Second");
    EXPECT_EQ (dialog.messageLabel.getJustificationType(), juce::Justification::centred);
}

// onCheck returns the reason for a refusal, or an empty string to let the text through. A refused
// confirm() keeps the card open, submits nothing and shows the reason in the message label in the
// alert colour, until the text changes or another prompt is shown.
TEST (PromptDialog, ATextTheCheckRefusesKeepsTheCardWithTheReasonUntilTheTextChanges)
{
    controltest::useTheme (0);
    Prompt prompt;
    auto& dialog = prompt.dialog;
    juce::StringArray checked;
    dialog.onCheck = [&] (const juce::String& text)
    {
        checked.add (text);
        // An empty result means the text is accepted, so a check cannot refuse without giving a
        // reason to show.
        return text.startsWith ("Taken") ? "Would replace \"" + text + "\"" : juce::String();
    };
    dialog.showTextPrompt ("Save Layout As", "Name this layout", "  Taken ", "Save");
    // Taken before the first refusal, as the one-line size that the label has to return to.
    const auto messageBounds = dialog.messageLabel.getBounds();

    // Return, the confirm button or a call: each is refused alike.
    for (const auto& confirm : std::vector<std::function<void()>> { [&] { dialog.keyPressed (returnKey); },
                                                                    [&] { press (dialog.confirmButton); },
                                                                    [&] { dialog.confirm(); } })
    {
        // The refusals follow each other on the same open card, so each also shows that the one
        // before left it able to be confirmed again.
        confirm();
        EXPECT_TRUE (dialog.isVisible());
        EXPECT_TRUE (prompt.submitted.isEmpty());
        EXPECT_EQ (dialog.messageLabel.getText(), "Would replace \"Taken\"");
        EXPECT_EQ (dialog.messageLabel.findColour (juce::Label::textColourId), theme().alert);
        // The label grows downwards from 20 to 34 px: from y = 324 it then ends at 358, just above
        // the field at 360, so nothing else has to move.
        EXPECT_EQ (dialog.messageLabel.getBounds(), messageBounds.withHeight (34)) << "room for two lines";
        EXPECT_EQ (dialog.textField.getText(), "  Taken ") << "the text stays to be mended";
    }
    // One entry for each confirm and none for showing the prompt: the check runs when the user
    // tries to submit, and it sees "Taken" although the field still holds the blanks.
    EXPECT_EQ (checked, juce::StringArray ({ "Taken", "Taken", "Taken" })) << "trimmed";

    // A change of the text brings the message back; a text the check takes is submitted.
    dialog.textField.insertTextAtCaret ("2");
    testsupport::runMessageLoop (20);     // the field tells of a change through a message
    EXPECT_EQ (dialog.messageLabel.getText(), "Name this layout");
    EXPECT_EQ (dialog.messageLabel.findColour (juce::Label::textColourId), theme().textSecondary);
    EXPECT_EQ (dialog.messageLabel.getBounds(), messageBounds);
    // Passing true makes setText send the field's change notification, as typing would.
    dialog.textField.setText ("Stage", true);
    dialog.confirm();
    EXPECT_EQ (prompt.submitted, juce::StringArray ("Stage"));
    EXPECT_FALSE (dialog.isVisible());

    // The next prompt opens with its own message, whatever the last one was refused for.
    dialog.textField.setText ("Taken", false);
    dialog.showTextPrompt ("Save Layout As", "Name this layout", "Taken", "Save");
    dialog.confirm();
    // Opened over the refused card without a cancel between, so the reason and the alert colour
    // have to be cleared by the showing itself.
    dialog.showTextPrompt ("Rename Layout", "New name for this layout", "Taken", "Rename");
    EXPECT_EQ (dialog.messageLabel.getText(), "New name for this layout");
    EXPECT_EQ (dialog.messageLabel.findColour (juce::Label::textColourId), theme().textSecondary);
    // Without a check the same "Taken" goes through. The list below has it just once, which also
    // shows that the confirm before the rename prompt was refused.
    dialog.onCheck = nullptr;
    dialog.confirm();
    EXPECT_EQ (prompt.submitted, juce::StringArray ({ "Stage", "Taken" }));
    canvastest::resetLook();
}

// Works only if confirm() hides the card before it calls onSubmit; hiding afterwards would close
// the prompt that the callback had just opened.
TEST (PromptDialog, ASubmitCallbackMayShowTheNextPrompt)
{
    PromptDialog dialog;
    dialog.setSize (1100, 740);
    juce::StringArray received;

    // A name that is taken asks again with its own callbacks; the second answer is final.
    dialog.onSubmit = [&] (const juce::String& first)
    {
        received.add (first);
        // This replaces onSubmit while that same function is running, and the next line still uses
        // what it captured, so the dialog has to keep the running function alive until it returns.
        dialog.onSubmit = [&] (const juce::String& second) { received.add ("then " + second); };
        dialog.showTextPrompt ("Rename Layout", "\"" + first + "\" is taken", first + " 2", "Rename");
    };
    dialog.showTextPrompt ("Save Layout As", "Name this layout", "Stage", "Save");
    dialog.confirm();

    EXPECT_TRUE (dialog.isVisible()) << "the next prompt shows";
    EXPECT_EQ (dialog.titleLabel.getText(), "Rename Layout");
    EXPECT_EQ (dialog.textField.getText(), "Stage 2");
    // Goes to the replaced callback, hence the "then" before "Stage 2"; the first callback does
    // not run again.
    dialog.confirm();
    EXPECT_EQ (received, juce::StringArray ({ "Stage", "then Stage 2" }));
    EXPECT_FALSE (dialog.isVisible());
}

TEST (PromptDialog, TheFieldHasTheFocusWithItsTextSelected)
{
    canvastest::DesktopHost host (1100, 740);
    Prompt prompt;
    // addChildComponent leaves the dialog hidden, so that showTextPrompt is what shows it and
    // moves the focus.
    host.addChildComponent (prompt.dialog);
    ASSERT_TRUE (canvastest::bringToFront (host)) << "the window did not get the focus";

    prompt.dialog.showTextPrompt ("Save Layout As", "Name this layout", "Stage", "Save");
    EXPECT_TRUE (testsupport::await ([&] { return prompt.dialog.textField.hasKeyboardFocus (false); }));
    testsupport::runMessageLoop (50);       // the posted second focus call
    // Checked again after the posted call has run, because that call must neither lose the focus
    // nor drop the selection.
    EXPECT_TRUE (prompt.dialog.textField.hasKeyboardFocus (false));
    EXPECT_EQ (prompt.dialog.textField.getHighlightedText(), "Stage");
}

// Covers the ways a key can miss the field while the card is open: the focus is on a component
// behind it, on the card itself, or is moved by Tab.
TEST (PromptDialog, KeysFromBehindTheCardAndItsOwnFocusGoToTheField)
{
    canvastest::DesktopHost host (1100, 740);
    juce::TextButton behind ("behind");
    host.addAndMakeVisible (behind);
    Prompt prompt;
    host.addChildComponent (prompt.dialog);
    ASSERT_TRUE (canvastest::bringToFront (host)) << "the window did not get the focus";
    auto& field = prompt.dialog.textField;

    // Hidden, the card takes nothing.
    EXPECT_FALSE (prompt.dialog.keyPressed (juce::KeyPress ('a')));

    prompt.dialog.showTextPrompt ("Save Layout As", "Name this layout", "Stage", "Save");
    // Puts the keyboard behind the open card, the state takeKeyFromBehind is for.
    behind.grabKeyboardFocus();
    // Returning true means the key has been dealt with: the field took the focus and the key was
    // typed into it. "Stage" was still selected, so the x replaces it instead of being added.
    EXPECT_TRUE (prompt.dialog.takeKeyFromBehind (juce::KeyPress ('x', {}, 'x')));
    EXPECT_TRUE (field.hasKeyboardFocus (false));
    EXPECT_EQ (field.getText(), "x") << "the text was selected";
    // The field has the focus by now, so the dialog declines the key and leaves it to its normal
    // path; taking it here as well could type it twice.
    EXPECT_FALSE (prompt.dialog.takeKeyFromBehind (juce::KeyPress ('y', {}, 'y'))) << "a key from the card itself";

    // Its own focus, as a click on the card gives it, goes on to the field.
    behind.grabKeyboardFocus();
    prompt.dialog.grabKeyboardFocus();
    EXPECT_TRUE (field.hasKeyboardFocus (false));

    // Tab goes round the card's parts, never to the window behind it.
    juce::Array<juce::Component*> visited;
    for (int i = 0; i < 3; ++i)
    {
        // Sent through the window's peer so that JUCE's own focus traversal runs, which depends on
        // the dialog leaving Tab unconsumed.
        host.getPeer()->handleKeyPress (juce::KeyPress (juce::KeyPress::tabKey));
        visited.add (juce::Component::getCurrentlyFocusedComponent());
    }
    // Three presses starting from the field make one full round, so ending on the field again
    // shows that the cycle is closed.
    EXPECT_EQ (visited, (juce::Array<juce::Component*> { &prompt.dialog.cancelButton, &prompt.dialog.confirmButton, &field }));
}

// Tab goes from the field to Cancel and on to Save, and each shows that it has the keyboard: the
// field its outline in the ring's colour, each button the ring's outer band 2 px out, each standing
// out by 3 : 1 (canvastest::measureRing); Space presses the button that shows the ring (before,
// neither button showed anything, and Space pressed neither). Pictures of the card at each stop,
// one under another, in both themes.
TEST (PromptDialog, EachStopOfTheCardShowsItsRingAndSpacePressesTheButtonThatShowsIt)
{
    // The loop below visits field, Cancel and Save in Tab order with one prompt open, so each stop
    // depends on the one before.
    const juce::KeyPress tab (juce::KeyPress::tabKey), space (juce::KeyPress::spaceKey, {}, ' ');
    for (const auto mode : { 0, 1 })
    {
        SCOPED_TRACE (controltest::themeName (mode));
        controltest::useTheme (mode);
        // Declared before the host so that it outlives the components drawn with it.
        OndelaLookAndFeel look;
        canvastest::DesktopHost host (1100, 740);
        host.setLookAndFeel (&look);
        Prompt prompt;
        auto& dialog = prompt.dialog;
        host.addChildComponent (dialog);
        ASSERT_TRUE (canvastest::bringToFront (host)) << "the window did not get the focus";
        // Within this test it hides the press() that takes a button; this one sends a key through
        // the window to whatever has the focus.
        const auto press = [&host] (const juce::KeyPress& key)
        {
            host.getPeer()->handleKeyPress (key);
            testsupport::runMessageLoop (50);
        };

        dialog.showTextPrompt ("Save Layout As", "Name this layout", "Stage", "Save");
        ASSERT_TRUE (testsupport::await ([&] { return dialog.textField.hasKeyboardFocus (false); }));
        testsupport::runMessageLoop (50); // the posted second focus call
        const auto card = dialog.getCardBounds();
        // Three cards stacked in one column: for a card of 420 x 200 the sheet is 420 x 600, and
        // stop i is drawn at y = i * 200.
        auto sheet = canvastest::blankImage (card.getWidth(), 3 * card.getHeight());
        juce::Graphics g (sheet);

        // Where each stop shows it: on the field's edge, 2 px outside a button's.
        struct Stop
        {
            juce::Component* stop;
            int outside;
        };
        const Stop stops[] { { &dialog.textField, 0 }, { &dialog.cancelButton, 2 }, { &dialog.confirmButton, 2 } };
        juce::Image pictures[3];
        for (int i = 0; i < 3; ++i)
        {
            auto& stop = *stops[i].stop;
            SCOPED_TRACE (i);
            // The field has the focus from the showing, so the first stop needs no Tab.
            if (i > 0)
                press (tab);
            ASSERT_TRUE (stop.hasKeyboardFocus (false)) << "Tab went elsewhere";
            // Grown by 2 px for a button, where the ring lies outside its bounds, and by nothing
            // for the field, whose own outline is the ring. The pixels halfway along the left and
            // the top edge are then sampled.
            const auto edge = stop.getBounds().expanded (stops[i].outside);
            juce::Image image;
            EXPECT_TRUE (testsupport::await ([&]
                                             {
                                                 image = canvastest::paintComponent (host);
                                                 return canvastest::coloursNear (image.getPixelAt (edge.getX(), edge.getCentreY()), theme().focusRing, 8)
                                                     && canvastest::coloursNear (image.getPixelAt (edge.getCentreX(), edge.getY()), theme().focusRing, 8);
                                             },
                                             5000, 20))
                << image.getPixelAt (edge.getX(), edge.getCentreY()).toDisplayString (true);
            g.drawImage (image.getClippedImage (card), 0, i * card.getHeight(), card.getWidth(), card.getHeight(), 0, 0,
                         card.getWidth(), card.getHeight());
            // Kept whole, not clipped to the card, because measureRing is given the stop's bounds
            // in the dialog's coordinates, which match the host's.
            pictures[i] = image;
        }
        // Each stands out by 3 : 1, against the card at another stop.
        for (int i = 0; i < 3; ++i)
        {
            // The first picture serves as the unfocused view of this stop: the field is compared
            // with the picture taken at Cancel, both buttons with the one taken at the field.
            // Comparing a picture with itself would show no change.
            const auto ring = canvastest::measureRing (pictures[i == 0 ? 1 : 0], pictures[i], stops[i].stop->getBounds());
            EXPECT_EQ (ring.sides, 4) << i;
            EXPECT_GE (ring.lowest(), 3.0) << i << ": " << ring.outside << " / " << ring.inside << " / " << ring.unfocused;
        }
        EXPECT_TRUE (testsupport::savePicture (sheet, juce::String ("prompt-tab-stops-") + controltest::themeName (mode) + ".png"));

        // The loop ended on Save, so Space has to submit here; a different order of the stops
        // would break this step.
        press (space);
        EXPECT_EQ (prompt.submitted, juce::StringArray ("Stage")) << "Space on Save";
        EXPECT_FALSE (dialog.isVisible());

        dialog.showTextPrompt ("Save Layout As", "Name this layout", "Stage", "Save");
        ASSERT_TRUE (testsupport::await ([&] { return dialog.textField.hasKeyboardFocus (false); }));
        testsupport::runMessageLoop (50);
        // A fresh prompt starts at the field again, so one Tab reaches Cancel.
        press (tab);
        press (space);
        EXPECT_EQ (prompt.cancels, 1) << "Space on Cancel";
        EXPECT_EQ (prompt.submitted.size(), 1);
        host.setLookAndFeel (nullptr);
    }
    canvastest::resetLook();
}

// Showing a prompt posts a second focus call that can run after the dialog is destroyed, so it has
// to check that the dialog still exists.
TEST (PromptDialog, ADialogGoneBeforeItsPostedFocusCallIsLeftAlone)
{
    {
        Prompt prompt;
        prompt.dialog.showTextPrompt ("Save Layout As", "Name this layout", "Stage", "Save");
    }
    // Runs the posted call after the block above has destroyed its target.
    testsupport::runMessageLoop (50);
    // There is no state left to check; the test passes by getting here without a crash.
    SUCCEED();
}

//==============================================================================
TEST (PromptDialog, ANoticeHasTwoButtonsAndNoTextField)
{
    Prompt prompt;
    auto& dialog = prompt.dialog;
    dialog.showTextPrompt ("Save Layout As", "Name this layout", "Stage", "Save");
    prompt.showNotice();

    EXPECT_TRUE (dialog.isVisible());
    EXPECT_TRUE (dialog.isNoticeShown());
    EXPECT_FALSE (dialog.textField.isVisible());
    EXPECT_EQ (dialog.titleLabel.getText(), "Title");
    EXPECT_EQ (dialog.messageLabel.getText(), "Message");
    EXPECT_EQ (dialog.confirmButton.getButtonText(), "Open Settings");
    EXPECT_EQ (dialog.cancelButton.getButtonText(), "Not now");

    // The primary button stands where the confirm button does, the secondary where Cancel does,
    // each wide enough for its text; the message takes the field's room too.
    const auto right = dialog.getCardBounds().getRight() - 24;
    EXPECT_EQ (dialog.confirmButton.getRight(), right);
    // At least 96 px as in a text prompt, and wider if the label needs it, because a notice's
    // button texts are chosen by the caller.
    EXPECT_EQ (dialog.confirmButton.getWidth(), juce::jmax (96, dialog.confirmButton.getIdealWidth()));
    EXPECT_EQ (dialog.cancelButton.getRight(), dialog.confirmButton.getX() - 10);
    EXPECT_EQ (dialog.confirmButton.getY(), dialog.getCardBounds().getY() + 142);
    // 128 px below the card's top is where the text field would end (360 + 38 - 270), so the
    // message fills the space of both.
    EXPECT_EQ (dialog.messageLabel.getBottom(), dialog.getCardBounds().getY() + 128);

    // A text prompt afterwards has its field and its Cancel again.
    dialog.showTextPrompt ("Save Layout As", "Name this layout", "Stage", "Save");
    EXPECT_FALSE (dialog.isNoticeShown());
    EXPECT_TRUE (dialog.textField.isVisible());
    EXPECT_EQ (dialog.cancelButton.getButtonText(), "Cancel");
    EXPECT_EQ (dialog.confirmButton.getButtonText(), "Save");
    // Back to one line; the height the notice gave the label must not stay, or it would run over
    // the field.
    EXPECT_EQ (dialog.messageLabel.getHeight(), 20);
}

// Return and the primary button run the first action; Escape, a click beside the card and the
// secondary button run the second. Exactly one action runs for each way out.
TEST (PromptDialog, ANoticesWaysOutRunItsActionsAfterHiding)
{
    enum Way { returnKeyWay, escapeKeyWay, clickBeside, primaryButton, secondaryButton };
    struct Case { Way way; const char* name; int primaries; int secondaries; };
    const Case cases[] = {
        { returnKeyWay, "Return", 1, 0 },
        { escapeKeyWay, "Escape", 0, 1 },
        { clickBeside, "a click beside the card", 0, 1 },
        { primaryButton, "the primary button", 1, 0 },
        { secondaryButton, "the secondary button", 0, 1 },
    };
    for (const auto& c : cases)
    {
        Prompt prompt;
        auto& dialog = prompt.dialog;
        // Set only inside the actions, so finding it true shows both that an action ran and that
        // the card was hidden by then.
        bool hiddenWhenCalled = false;
        dialog.showNotice ("Title", "Message",
                           "OK", [&] { ++prompt.primaries; hiddenWhenCalled = ! dialog.isVisible(); },
                           "Dismiss", [&] { ++prompt.secondaries; hiddenWhenCalled = ! dialog.isVisible(); });
        switch (c.way)
        {
            case returnKeyWay:    EXPECT_TRUE (dialog.keyPressed (returnKey)); break;
            case escapeKeyWay:    EXPECT_TRUE (dialog.keyPressed (escapeKey)); break;
            case clickBeside:     click (dialog, { 10, 10 }); break;
            case primaryButton:   press (dialog.confirmButton); break;
            case secondaryButton: press (dialog.cancelButton); break;
        }
        EXPECT_FALSE (dialog.isVisible()) << c.name;
        EXPECT_TRUE (hiddenWhenCalled) << c.name;
        EXPECT_EQ (prompt.primaries, c.primaries) << c.name;
        EXPECT_EQ (prompt.secondaries, c.secondaries) << c.name;
        // The dialog's onSubmit and onCancel are still set while the notice shows, so these two
        // checks would catch a notice that fell through to them.
        EXPECT_TRUE (prompt.submitted.isEmpty()) << c.name << ": a notice submits no text";
        EXPECT_EQ (prompt.cancels, 0) << c.name << ": nor does it cancel a prompt";
    }
}

// Empty actions have to be skipped, not called, and must not fall back to onSubmit or onCancel.
TEST (PromptDialog, ANoticeWithoutActionsOnlyHides)
{
    for (const auto confirming : { true, false })
    {
        Prompt prompt;
        prompt.dialog.showNotice ("Title", "Message", "OK", {}, "Dismiss", {});
        confirming ? prompt.dialog.confirm() : prompt.dialog.cancel();
        EXPECT_FALSE (prompt.dialog.isVisible());
        EXPECT_TRUE (prompt.submitted.isEmpty());
        EXPECT_EQ (prompt.cancels, 0);
    }
}

// The counterpart for notices of a submit callback that opens the next prompt: the action runs
// after hiding, and the actions it sets for the second notice replace the ones in use while it is
// still running.
TEST (PromptDialog, AnActionMayShowTheNextNotice)
{
    Prompt prompt;
    auto& dialog = prompt.dialog;
    dialog.showNotice ("First", "Message", "Next", [&] { dialog.showNotice ("Second", "Message", "OK", {}, "Dismiss", {}); },
                       "Dismiss", {});
    dialog.keyPressed (returnKey);
    EXPECT_TRUE (dialog.isVisible());
    EXPECT_EQ (dialog.titleLabel.getText(), "Second");
}

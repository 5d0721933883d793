/*
 * Shows a card that asks for a text or gives a notice, and hands the outcome to callbacks.
 * showTextPrompt and showNotice set noticeMode, the texts and the actions, then meet in showCard;
 * confirm and cancel read noticeMode to choose the callback, and hide the card before calling it.
 * A refusal that is not empty takes the message's place and decides the label's text, colour and
 * height, so showMessage refreshes the three together. Hiding the card leads to visibilityChanged,
 * which ties back the windows that showCard untied.
 */
#include "editor/dialogs/PromptDialog.h"
#include "canvas/kit/look/Fonts.h"
#include "canvas/kit/look/Theme.h"
#include "canvas/window/WindowStacking.h"

namespace
{
// Alpha 0xC8 is 200 of 255, so about a fifth of what lies behind shows through.
constexpr juce::uint32 scrimColour = 0xC8000000;      // the same in both themes
constexpr int cardHeight = 200, cardMinimumWidth = 240, cardMaximumWidth = 420, cardSideRoom = 64;
constexpr float cardRadius = 10.0f;
constexpr int innerMargin = 24;
constexpr int buttonWidth = 96, buttonGap = 10;

// Rows of the card, from its top: y and height.
constexpr int titleY = 22, titleHeight = 26;
constexpr int messageY = 54, messageHeight = 20;
constexpr int fieldY = 90, fieldHeight = 38;
constexpr int buttonsY = 142, buttonsHeight = 34;
// 90 + 38 - 54 = 74: from the message's top to the field's bottom, as a notice shows no field.
constexpr int noticeMessageHeight = fieldY + fieldHeight - messageY;
// 90 - 2 - 54 = 34: the field stays while a reason shows, so the label must end above it.
constexpr int reasonHeight = fieldY - 2 - messageY;

bool hasNoModifiers (const juce::KeyPress& key)
{
    const auto mods = key.getModifiers();
    return ! (mods.isShiftDown() || mods.isCtrlDown() || mods.isAltDown());
}

void setButtonText (IconTextButton& button, const juce::String& text)
{
    if (button.getButtonText() != text)
        button.setButtonText (text);
}
} // namespace

PromptDialog::PromptDialog()
{
    setWantsKeyboardFocus (true);
    // Tab goes round the card's parts and never to the editor behind it.
    setFocusContainerType (FocusContainerType::keyboardFocusContainer);
    setVisible (false);

    for (auto* label : { &titleLabel, &messageLabel })
    {
        // A component does not own its look: labelLook is declared before the labels so that it is
        // destroyed after them. Keep that order.
        label->setLookAndFeel (&labelLook);
        label->setJustificationType (juce::Justification::centred);
    }
    textField.setJustification (juce::Justification::centredLeft);
    textField.setIndents (10, 8);
    // The focused field takes Return and Escape itself, so they would not get to the card's
    // keyPressed; these two lead them to the same methods.
    textField.onReturnKey = [this] { confirm(); };
    textField.onEscapeKey = [this] { cancel(); };
    textField.onTextChange = [this]
    {
        if (refusal.isNotEmpty())
        {
            refusal.clear();
            showMessage();
        }
    };

    cancelButton.setStyle (3);
    confirmButton.setStyle (0);
    cancelButton.onClick = [this] { cancel(); };
    confirmButton.onClick = [this] { confirm(); };
    // Tab's stops after the field, which shows its own outline: the ring, and Space presses.
    for (auto* button : { &cancelButton, &confirmButton })
        button->setHasFocusOutline (true);

    for (auto* child : std::initializer_list<juce::Component*> { &titleLabel, &messageLabel, &textField, &cancelButton, &confirmButton })
        addAndMakeVisible (child);
    applyLook();
}

//==============================================================================
void PromptDialog::showTextPrompt (const juce::String& title, const juce::String& newMessage,
                                   const juce::String& initialText, const juce::String& confirmText)
{
    JUCE_ASSERT_MESSAGE_THREAD
    noticeMode = false;
    // Lets go of a former notice's actions and whatever they captured.
    primaryAction = nullptr;
    secondaryAction = nullptr;
    titleLabel.setText (title, juce::dontSendNotification);
    message = newMessage;
    refusal.clear();
    setButtonText (confirmButton, confirmText);
    setButtonText (cancelButton, "Cancel");
    // Set without a change message, so onTextChange does not run for a text the user did not type.
    textField.setText (initialText, false);
    textField.setVisible (true);
    showCard();

    focusTextField();

    // The window may take the focus back once this returns.
    juce::MessageManager::callAsync ([dialog = SafePointer (this)]
    {
        // By now the dialog may be gone, hidden, or showing a notice without a field.
        if (dialog != nullptr && dialog->isShowing() && dialog->textField.isVisible())
            dialog->focusTextField();
    });
}

void PromptDialog::focusTextField()
{
    // Only a component on the screen can take the focus.
    if (textField.isShowing())
        textField.grabKeyboardFocus();
    textField.selectAll();
}

void PromptDialog::showNotice (const juce::String& title, const juce::String& newMessage,
                               const juce::String& primaryText, std::function<void()> newPrimaryAction,
                               const juce::String& secondaryText, std::function<void()> newSecondaryAction)
{
    JUCE_ASSERT_MESSAGE_THREAD
    noticeMode = true;
    // onSubmit, onCancel and onCheck stay set through a notice; noticeMode keeps confirm and
    // cancel from using them.
    primaryAction = std::move (newPrimaryAction);
    secondaryAction = std::move (newSecondaryAction);
    titleLabel.setText (title, juce::dontSendNotification);
    message = newMessage;
    refusal.clear();
    setButtonText (confirmButton, primaryText);
    setButtonText (cancelButton, secondaryText);
    textField.setVisible (false);
    showCard();
}

void PromptDialog::showCard()
{
    showMessage();
    setVisible (true);
    // Another window of the program's (Options) may lie over the card, one that the window manager
    // keeps above this window as long as it is transient for it.
    auto* window = getTopLevelComponent();
    // Without a parent the card is its own top-level component; then, or off the desktop, there is
    // no window to untie or raise.
    const auto inDesktopWindow = window != this && window->isOnDesktop();
    // A card shown again while still open keeps its first list: those windows are untied already,
    // so a new list could miss them and they would not be tied back.
    if (inDesktopWindow && untiedWindows.isEmpty())
        untiedWindows = untieTransientsOf (*window);
    // This asks for the keyboard focus too, which focusGained passes on to the field of a text
    // prompt.
    toFront (true);
    if (inDesktopWindow)
        bringAboveOwnWindows (*window);
}

void PromptDialog::visibilityChanged()
{
    if (isVisible() || untiedWindows.isEmpty())
        return;
    // A window may have been closed while the card was open, which leaves its SafePointer null.
    if (auto* window = getTopLevelComponent(); window != this)
        for (auto& untied : untiedWindows)
            if (untied != nullptr)
                makeTransientFor (*untied, *window);
    untiedWindows.clear();
}

void PromptDialog::showMessage()
{
    messageLabel.setText (refusal.isEmpty() ? message : refusal, juce::dontSendNotification);
    // Both depend on refusal: applyLook picks the colour by it, resized the label's height.
    applyLook();
    resized();
}

void PromptDialog::confirm()
{
    if (noticeMode)
    {
        const auto action = primaryAction;
        // Hidden before the call: an action that opens the next card would otherwise have it
        // hidden on return.
        setVisible (false);
        if (action)
            action();
        return;
    }

    const auto text = textField.getText().trim();
    if (onCheck)
    {
        // An accepted text gives an empty result, which also clears an earlier reason.
        refusal = onCheck (text);
        if (refusal.isNotEmpty())
        {
            showMessage();
            // A click on the confirm button may have taken the keyboard; the field gets it back so
            // that the text can be corrected at once.
            if (textField.isShowing())
                textField.grabKeyboardFocus();
            return;
        }
    }

    const auto submit = onSubmit;
    setVisible (false);
    if (submit)
        submit (text);
}

void PromptDialog::cancel()
{
    const auto action = noticeMode ? secondaryAction : onCancel;
    setVisible (false);
    if (action)
        action();
}

//==============================================================================
juce::Rectangle<int> PromptDialog::getCardBounds() const
{
    // A dialog 400 wide gives a card of 336 at x = 32; one 200 wide gives the minimum of 240 at x
    // = -20, past both sides.
    const auto width = juce::jlimit (cardMinimumWidth, cardMaximumWidth, getWidth() - cardSideRoom);
    return { (getWidth() - width) / 2, (getHeight() - cardHeight) / 2, width, cardHeight };
}

void PromptDialog::mouseDown (const juce::MouseEvent& e)
{
    // Clicks on the labels, the field and the buttons go to those children, so this sees the
    // dimmed area and the card's bare background.
    if (! getCardBounds().contains (e.getPosition()))
        cancel();
}

void PromptDialog::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (scrimColour));

    const auto card = getCardBounds().toFloat();
    g.setColour (theme().popupBackground);
    g.fillRoundedRectangle (card, cardRadius);
    g.setColour (theme().panelBorder);
    // Half a pixel inwards, the 1 px stroke falls on whole pixels within the card's edge.
    g.drawRoundedRectangle (card.reduced (0.5f), cardRadius, 1.0f);
}

// JUCE offers a key to the focused component and then to its parents, so a key gets here once the
// field or a button has let it pass. True keeps it from the editor behind; false for Tab lets JUCE
// move the focus.
bool PromptDialog::keyPressed (const juce::KeyPress& key)
{
    if (! isVisible())
        return false;

    if (hasNoModifiers (key) && key.isKeyCode (juce::KeyPress::escapeKey))
        cancel();
    else if (hasNoModifiers (key) && key.isKeyCode (juce::KeyPress::returnKey))
        confirm();
    return ! key.isKeyCode (juce::KeyPress::tabKey);
}

bool PromptDialog::takeKeyFromBehind (const juce::KeyPress& key)
{
    // With the focus inside the card, the key has already been through the card's own keyPressed.
    if (hasKeyboardFocus (true))
        return false;

    // Without a peer to focus (a host that forwards its keys) the key still reaches the field.
    grabKeyboardFocus();
    // This key was delivered elsewhere, so it is handed to the field directly; the focus grabbed
    // above serves the keys that follow.
    if (textField.isVisible() && textField.keyPressed (key))
        return true;
    keyPressed (key);      // Return and Escape; the rest stops here all the same
    return true;
}

void PromptDialog::focusGained (FocusChangeType)
{
    // A notice has no field, so there the card itself keeps the focus.
    if (isVisible() && textField.isVisible())
        textField.grabKeyboardFocus();
}

void PromptDialog::resized()
{
    const auto card = getCardBounds();
    const auto x = card.getX() + innerMargin;
    const auto width = juce::jmax (0, card.getWidth() - 2 * innerMargin);

    titleLabel.setBounds (x, card.getY() + titleY, width, titleHeight);
    // a notice's text, and a reason, may take the field's room or two lines above it
    const auto height = noticeMode ? noticeMessageHeight : refusal.isEmpty() ? messageHeight : reasonHeight;
    messageLabel.setBounds (x, card.getY() + messageY, width, height);
    textField.setBounds (x, card.getY() + fieldY, width, fieldHeight);

    // Both buttons 96 px wide, or wider for a longer text, within the card's inner width.
    const auto confirmWidth = juce::jmin (width, juce::jmax (buttonWidth, confirmButton.getIdealWidth()));
    const auto confirmX = x + width - confirmWidth;
    confirmButton.setBounds (confirmX, card.getY() + buttonsY, confirmWidth, buttonsHeight);

    // Confirm is sized first, from the right, and Cancel gets what is left. An inner width of 192
    // gives 96 for Confirm, a gap of 10 and 86 for Cancel; a confirm text needing 190 leaves a gap
    // of 2 and no width for Cancel.
    const auto gap = juce::jmin (buttonGap, width - confirmWidth);
    const auto room = width - confirmWidth - gap;
    const auto cancelWidth = juce::jmin (room, juce::jmax (buttonWidth, cancelButton.getIdealWidth()));
    cancelButton.setBounds (confirmX - gap - cancelWidth, card.getY() + buttonsY, cancelWidth, buttonsHeight);
}

void PromptDialog::LabelLook::drawLabel (juce::Graphics& g, juce::Label& label)
{
    juce::AttributedString text;
    // Font and colour are read from the label, so what applyLook sets there is what gets drawn.
    text.append (label.getText(), label.getFont(), label.findColour (juce::Label::textColourId));
    text.setJustification (label.getJustificationType());
    text.setWordWrap (juce::AttributedString::byWord);

    const auto area = label.getLocalBounds().toFloat();
    juce::TextLayout layout;
    layout.createLayout (text, area.getWidth());
    layout.draw (g, area);
}

void PromptDialog::lookAndFeelChanged()
{
    applyLook();
}

void PromptDialog::applyLook()
{
    const auto& palette = theme();
    titleLabel.setColour (juce::Label::textColourId, palette.textPrimary);
    messageLabel.setColour (juce::Label::textColourId, refusal.isEmpty() ? palette.textSecondary : palette.alert);

    textField.setColour (juce::TextEditor::backgroundColourId, palette.fieldBackground);
    textField.setColour (juce::TextEditor::outlineColourId, palette.fieldBorder);
    textField.setColour (juce::TextEditor::focusedOutlineColourId, palette.focusRing);
    // Not through setColour: the field draws its text itself, and JUCE's own text colours have to
    // stay transparent.
    textField.setTextColours (palette.textPrimary, palette.textPrimary, withAlpha (palette.accent.getARGB(), 0x55));
    textField.setColour (juce::CaretComponent::caretColourId, palette.textPrimary);

    // setFont only reaches text typed later; the family may have changed with the look.
    const auto fieldFont = getInterfaceFont (14.0f, 400);
    textField.setFont (fieldFont);
    textField.applyFontToAllText (fieldFont);
    titleLabel.setFont (getInterfaceFont (17.0f, 600));
    messageLabel.setFont (getInterfaceFont (13.0f, 400));
}

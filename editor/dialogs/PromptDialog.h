#pragma once
#include "canvas/kit/controls/IconTextButton.h"
#include "editor/dialogs/BidiTextField.h"

// The editor's own card over a dimmed window: it asks for a text (a layout's name) or, in notice
// mode, shows a notice with two buttons; as it shows, its window comes above the program's other
// windows. Return confirms, Escape or a click beside the card cancels. While it shows it has every
// key: its field edits with them, and none passes to what lies behind it. Tab goes from the field
// to each button, which shows the ring while it has the keyboard and which Return or Space then
// presses. Message thread only.
class PromptDialog : public juce::Component
{
public:
    PromptDialog();

    //==============================================================================
    /** Asks for a text: the field holds initialText, all of it selected, and the confirm button
        reads confirmText. The caller sets onSubmit (and onCancel and onCheck) first. */
    void showTextPrompt (const juce::String& title, const juce::String& message,
                         const juce::String& initialText, const juce::String& confirmText);

    /** A notice without a text field: the primary button stands where the confirm button does,
        the secondary where Cancel does. Either hides the card, then runs its action when set;
        Return acts as the primary, Escape and a click beside the card as the secondary. */
    void showNotice (const juce::String& title, const juce::String& message,
                     const juce::String& primaryText, std::function<void()> primaryAction,
                     const juce::String& secondaryText, std::function<void()> secondaryAction);

    /** Hides the card, then hands the trimmed text to onSubmit (or runs the notice's primary
        action); a text that onCheck refuses keeps the card as it is, with the reason. The
        callback is copied first, so it may show the next prompt. */
    void confirm();

    /** Hides the card, then calls onCancel (or runs the notice's secondary action). */
    void cancel();

    /** A key that reached the editor behind the open card, from whatever held the keyboard: the
        card takes the keyboard (its field, in a text prompt) and the key. False for a key that
        came from the card itself, which lets Tab move between its parts. */
    bool takeKeyFromBehind (const juce::KeyPress& key);

    /** The card: W - 64 wide within 240..420, 200 high, centred (it may overflow a small dialog). */
    juce::Rectangle<int> getCardBounds() const;

    bool isNoticeShown() const noexcept { return noticeMode; }

    /** Called with the trimmed text, which may be empty: judging it is the caller's business. */
    std::function<void (const juce::String& text)> onSubmit;
    std::function<void()> onCancel;
    /** Why the trimmed text may not be submitted, or empty when it may. The reason shows in the
        message's place, in the alert colour, until the text changes. */
    std::function<juce::String (const juce::String& text)> onCheck;

    //==============================================================================
    void mouseDown (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;
    /** Return and Escape without modifiers confirm and cancel; every other key but Tab stops here. */
    bool keyPressed (const juce::KeyPress& key) override;
    /** The card's own focus (brought to the front, a click on it) goes on to its field. */
    void focusGained (FocusChangeType cause) override;
    void resized() override;
    void lookAndFeelChanged() override;
    /** As the card goes, the windows untied to let it come above them are tied again. */
    void visibilityChanged() override;

private:
    /** Draws the card's labels in their own fonts (the window's look gives every label one
        weight), a notice's message wrapped at the full width with each line centred. */
    struct LabelLook : public juce::LookAndFeel_V4
    {
        void drawLabel (juce::Graphics& g, juce::Label& label) override;
    };
    LabelLook labelLook;

public:
    //==============================================================================
    // The children, for the owner's focus handling and the tests.
    juce::Label titleLabel, messageLabel;
    BidiTextField textField;
    IconTextButton cancelButton { "Cancel" }, confirmButton { "Save" };

private:
    /** The program's windows that were transient for this one until the card showed. */
    juce::Array<juce::Component::SafePointer<juce::Component>> untiedWindows;

    void showCard();
    /** The message, or the reason the text was refused. */
    void showMessage();
    void focusTextField();
    /** Colours and fonts from the theme and the interface family in force. */
    void applyLook();

    bool noticeMode = false;
    juce::String message, refusal;
    std::function<void()> primaryAction, secondaryAction;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PromptDialog)
};

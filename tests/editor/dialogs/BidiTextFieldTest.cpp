#include "editor/dialogs/PromptDialog.h"
#include "tests/SavePicture.h"
#include "tests/canvas/kit/controls/ControlTestSupport.h"

#include <gtest/gtest.h>

// The name prompt's field with a right-to-left name: where its caret stands against the letters as
// they are drawn, where a click or a drag puts it, and which way the arrow keys move it.

namespace
{
const auto shalom = canvastest::textOf ({ 0x5e9, 0x5dc, 0x5d5, 0x5dd });    // shin lamed vav final-mem

/** The prompt asking for a name, its field holding the text with the caret at its start. */
struct FieldPrompt
{
    explicit FieldPrompt (const juce::String& text, int mode = 0)
    {
        controltest::useTheme (mode);
        dialog.setSize (1100, 740);
        dialog.showTextPrompt ("Save Layout As", "Name this layout", text, "Save");
        field.setCaretPosition (0);
    }

    /** The columns, in the field, where the text leaves ink: the first and the one after the last. */
    juce::Range<int> inkColumns()
    {
        const auto picture = canvastest::paintComponent (field);
        const auto background = picture.getPixelAt (2, field.getHeight() / 2);
        juce::Range<int> ink;
        for (int x = 4; x < field.getWidth() - 4; ++x)
            for (int y = 4; y < field.getHeight() - 4; ++y)
                if (std::abs (picture.getPixelAt (x, y).getBrightness() - background.getBrightness()) > 0.3f)
                {
                    ink = ink.isEmpty() ? juce::Range<int> (x, x + 1) : ink.getUnionWith (x);
                    ink = ink.getUnionWith (x + 1);
                    break;
                }
        return ink;
    }

    int caretX() { return field.getCaretRectangle().getX(); }

    void press (int keyCode, juce::ModifierKeys mods = {}) { field.keyPressed (juce::KeyPress (keyCode, mods, 0)); }

    juce::Point<int> at (int x) { return { x, field.getHeight() / 2 }; }

    PromptDialog dialog;
    BidiTextField& field = dialog.textField;
};
} // namespace

TEST (BidiTextField, TheCaretInAHebrewNameStandsWhereItsLettersAreDrawn)
{
    FieldPrompt prompt (shalom);
    const auto ink = prompt.inkColumns();
    ASSERT_GT (ink.getLength(), 20);

    // The name begins on the right: its start is the ink's right edge, its end the left.
    prompt.field.setCaretPosition (0);
    EXPECT_NEAR (prompt.caretX(), ink.getEnd(), 2) << "the caret before the first letter";
    prompt.field.setCaretPosition (4);
    EXPECT_NEAR (prompt.caretX(), ink.getStart(), 2) << "the caret after the last letter";

    // Each letter on moves the caret left.
    for (int index = 1; index <= 4; ++index)
    {
        prompt.field.setCaretPosition (index - 1);
        const auto before = prompt.caretX();
        prompt.field.setCaretPosition (index);
        EXPECT_LT (prompt.caretX(), before) << index;
    }
}

TEST (BidiTextField, LeftAndRightMoveTheCaretThatWayAcrossAHebrewName)
{
    FieldPrompt prompt (shalom);
    const int leftward[] = { 1, 2, 3, 4, 4 };
    for (const auto expected : leftward)
    {
        const auto before = prompt.caretX();
        prompt.press (juce::KeyPress::leftKey);
        EXPECT_EQ (prompt.field.getCaretPosition(), expected);
        if (expected < 4)
        {
            EXPECT_LT (prompt.caretX(), before) << expected;
        }
    }
    prompt.press (juce::KeyPress::rightKey);
    EXPECT_EQ (prompt.field.getCaretPosition(), 3);

    // Shift selects: the first two letters from the name's start, on the right.
    prompt.field.setCaretPosition (0);
    prompt.press (juce::KeyPress::leftKey, juce::ModifierKeys::shiftModifier);
    prompt.press (juce::KeyPress::leftKey, juce::ModifierKeys::shiftModifier);
    EXPECT_EQ (prompt.field.getHighlightedRegion(), juce::Range<int> (0, 2));
    EXPECT_EQ (prompt.field.getCaretPosition(), 2);
    prompt.press (juce::KeyPress::rightKey, juce::ModifierKeys::shiftModifier);
    EXPECT_EQ (prompt.field.getHighlightedRegion(), juce::Range<int> (0, 1));
}

TEST (BidiTextField, AClickOrADragInAHebrewNameLandsWhereItPoints)
{
    FieldPrompt prompt (shalom);
    const auto ink = prompt.inkColumns();
    const auto line = prompt.field.getLine();
    ASSERT_EQ (line.getClusters().size(), 4u);

    // A click near the ink's edges, and on either half of each letter.
    controltest::click (prompt.field, prompt.at (ink.getEnd() - 1));
    EXPECT_EQ (prompt.field.getCaretPosition(), 0) << "a click at the name's right edge";
    controltest::click (prompt.field, prompt.at (ink.getStart() + 1));
    EXPECT_EQ (prompt.field.getCaretPosition(), 4) << "a click at the name's left edge";
    const auto origin = prompt.field.getTextOrigin().x;
    for (const auto& letter : line.getClusters())
    {
        const auto quarter = (letter.right - letter.left) / 4;
        controltest::click (prompt.field, prompt.at (origin + juce::roundToInt (letter.right - quarter)));
        EXPECT_EQ (prompt.field.getCaretPosition(), letter.first) << "the right of letter " << letter.first;
        controltest::click (prompt.field, prompt.at (origin + juce::roundToInt (letter.left + quarter)));
        EXPECT_EQ (prompt.field.getCaretPosition(), letter.first + 1) << "the left of letter " << letter.first;
    }

    // A drag from the right edge to the middle selects the name's first two letters.
    const auto middle = origin + juce::roundToInt (line.xOf (line.caretOf (2)));
    controltest::drag (prompt.field, prompt.at (ink.getEnd() - 1), middle - (ink.getEnd() - 1), 0);
    EXPECT_EQ (prompt.field.getHighlightedText(), shalom.substring (0, 2));
    EXPECT_EQ (prompt.field.getCaretPosition(), 2);

    // A double click selects the word.
    prompt.field.mouseDoubleClick (controltest::mouseEvent (prompt.field, prompt.at (middle), prompt.at (middle), {}, 2));
    EXPECT_EQ (prompt.field.getHighlightedText(), shalom);
}

TEST (BidiTextField, TheSelectionIsDrawnOverTheLettersItHolds)
{
    for (const auto mode : { 0, 1 })
    {
        FieldPrompt prompt (shalom, mode);
        const auto ink = prompt.inkColumns();
        prompt.field.setHighlightedRegion ({ 0, 2 });
        const auto picture = canvastest::paintComponent (prompt.field, theme().popupBackground);

        // The selection's colour behind the name's first two letters, on the right, and not behind the others.
        const auto selection = prompt.field.getLine().spansOf ({ 0, 2 });
        ASSERT_EQ (selection.size(), 1);
        const auto origin = prompt.field.getTextOrigin().x;
        EXPECT_NEAR (origin + selection[0].getEnd(), ink.getEnd(), 2);
        const auto top = prompt.field.getCaretRectangle().getY() + 1;
        const auto background = picture.getPixelAt (ink.getStart() - 3, top);
        EXPECT_NE (picture.getPixelAt (ink.getEnd() - 1, top), background) << "behind the first letter";
        EXPECT_EQ (picture.getPixelAt (ink.getStart() + 1, top), background) << "behind the last letter";

        // The picture, three times as large, with the caret as a line where it stands, after the second letter.
        const auto area = juce::Rectangle<int> (0, 0, ink.getEnd() + 24, prompt.field.getHeight());
        auto sheet = canvastest::blankImage (area.getWidth() * 3, area.getHeight() * 3);
        juce::Graphics g (sheet);
        g.drawImageTransformed (picture.getClippedImage (area), juce::AffineTransform::scale (3.0f));
        g.setColour (theme().accent);
        g.fillRect (prompt.field.getCaretRectangle().toFloat().transformedBy (juce::AffineTransform::scale (3.0f)).withWidth (2.0f));
        EXPECT_TRUE (testsupport::savePicture (sheet, juce::String ("prompt-caret-in-a-hebrew-name-") + controltest::themeName (mode) + ".png"));
    }
}

TEST (BidiTextField, ALatinNameIsDrawnAsJucesOwnFieldDrawsIt)
{
    for (const auto* name : { "My Layout", "Stage Left 2" })
    {
        FieldPrompt prompt (name);
        auto& field = prompt.field;
        juce::TextEditor plain;
        plain.setBounds (field.getBounds());
        plain.setJustification (field.getJustificationType());
        plain.setIndents (field.getLeftIndent(), field.getTopIndent());
        plain.setFont (field.getFont());
        for (const auto id : { juce::TextEditor::backgroundColourId, juce::TextEditor::outlineColourId, juce::TextEditor::focusedOutlineColourId })
            plain.setColour (id, field.findColour (id));
        plain.setColour (juce::TextEditor::textColourId, theme().textPrimary);
        plain.setText (name, false);
        EXPECT_TRUE (canvastest::samePicture (canvastest::paintComponent (field), canvastest::paintComponent (plain))) << name;
    }
}

/*
 * Paints a one-line editor's text and selection itself, over a JUCE editor whose own text is
 * transparent, and moves the caret by the line as drawn. A mouse position or an arrow key becomes
 * a TextLine::Caret, which placeCaret turns into JUCE's caret index and highlighted region. JUCE
 * keeps the text, the index and the selection. The extra state is placed, the spot in the line
 * that the last move chose for its index; caretIn ignores it once the index has moved on.
 */
#include "editor/dialogs/BidiTextField.h"

BidiTextField::BidiTextField()
{
    setMultiLine (false);
    // a click places the caret: JUCE's first click of a field that selects all would not
    setSelectAllWhenFocused (false);
    setTextColours (juce::Colours::black, juce::Colours::black, juce::Colours::lightblue);
}

void BidiTextField::setTextColours (juce::Colour text, juce::Colour selectedText, juce::Colour behindSelectedText)
{
    textColour = text;
    selectedTextColour = selectedText;
    selectionColour = behindSelectedText;
    // JUCE still lays out and draws the text, so its text and highlight colours go transparent
    // here; otherwise its drawing would show under the field's own.
    for (const auto id : { textColourId, highlightColourId, highlightedTextColourId })
        setColour (id, juce::Colours::transparentBlack);
    // setColour does not reach text already in the field.
    applyColourToAllText (juce::Colours::transparentBlack);
    repaint();
}

TextLine BidiTextField::getLine() const
{
    return TextLine::of (getFont(), getText());
}

// Calls the base class's version by name: the override below asks for this origin, so a virtual
// call would recurse without end.
juce::Point<int> BidiTextField::getTextOrigin() const
{
    // JUCE lays the first character out at the line's start, whatever its order
    return TextEditor::getCaretRectangleForCharIndex (0).getPosition();
}

TextLine::Caret BidiTextField::caretNearest (juce::Point<float> position) const
{
    return getLine().caretNearest (position.x - (float) getTextOrigin().x);
}

TextLine::Caret BidiTextField::caretIn (const TextLine& line) const
{
    // Typing or a move by JUCE leaves placed behind with an old index; the index's default place
    // serves then.
    const auto index = getCaretPosition();
    return placed.index == index && line.holds (placed) ? placed : line.caretOf (index);
}

juce::Rectangle<int> BidiTextField::getCaretRectangleForCharIndex (int index) const
{
    const auto line = getLine();
    // The caret's own index keeps the place it was given, other indices take their default one; y
    // and height stay JUCE's.
    const auto shown = index == getCaretPosition() ? caretIn (line) : line.caretOf (index);
    return TextEditor::getCaretRectangleForCharIndex (index).withX (getTextOrigin().x + (int) std::floor (line.xOf (shown)));
}

void BidiTextField::placeCaret (TextLine::Caret target, bool selecting)
{
    // Set before JUCE moves the caret, since JUCE may then ask for the caret's rectangle, which
    // reads it.
    placed = target;
    const auto selected = getHighlightedRegion();
    const auto current = getCaretPosition();
    // The anchor is the selection's end away from the caret: with 2..5 selected and the caret at 5
    // it is 2, so a target of 7 selects 2..7 and a target of 2 leaves nothing selected.
    const auto anchor = ! selecting || selected.isEmpty() ? current : current == selected.getStart() ? selected.getEnd() : selected.getStart();
    if (! selecting || target.index == anchor)
    {
        setCaretPosition (target.index);
        return;
    }
    // Collapses the selection on the anchor first, so that JUCE extends from there and the caret
    // ends at the target, also when that lies before the anchor.
    if (current != anchor || ! selected.isEmpty())
        setCaretPosition (anchor);
    setHighlightedRegion (juce::Range<int>::between (anchor, target.index));    // leaves the caret at its index
}

bool BidiTextField::keyPressed (const juce::KeyPress& key)
{
    const auto left = key.isKeyCode (juce::KeyPress::leftKey), right = key.isKeyCode (juce::KeyPress::rightKey);
    const auto mods = key.getModifiers();
    if (! (left || right) || mods.isAltDown())
        return TextEditor::keyPressed (key);

    const auto line = getLine();
    // Left in a left-to-right line and Right in a right-to-left one go back in the text, the other
    // two forward.
    if (mods.isCtrlDown())
    {
        // a word on: back or forth in the text as the line reads
        if (left != line.isRightToLeft())
            return moveCaretLeft (true, mods.isShiftDown());
        return moveCaretRight (true, mods.isShiftDown());
    }
    placeCaret (line.caretMoved (caretIn (line), right), mods.isShiftDown());
    return true;
}

void BidiTextField::mouseDown (const juce::MouseEvent& e)
{
    TextEditor::mouseDown (e);
    if (! e.mods.isPopupMenu())
        placeCaret (caretNearest (e.position), e.mods.isShiftDown());
}

void BidiTextField::mouseDrag (const juce::MouseEvent& e)
{
    TextEditor::mouseDrag (e);
    if (! e.mods.isPopupMenu())
        placeCaret (caretNearest (e.position), true);
}

void BidiTextField::mouseUp (const juce::MouseEvent& e)
{
    // JUCE moves the caret on a click's release to its own idea of where the click fell
    const auto caretIndex = getCaretPosition();
    const auto selected = getHighlightedRegion();
    TextEditor::mouseUp (e);
    if (getCaretPosition() == caretIndex)
        return;
    // With 2..5 selected and the caret at 2 the anchor is 5, so selecting again puts the caret
    // back at 2, where placed fits it again.
    const auto anchor = selected.isEmpty() || caretIndex == selected.getStart() ? selected.getEnd() : selected.getStart();
    setCaretPosition (anchor);
    if (! selected.isEmpty())
        setHighlightedRegion (selected);    // from the anchor, the caret at its other end
}

void BidiTextField::mouseDoubleClick (const juce::MouseEvent& e)
{
    if (e.getNumberOfClicks() > 2)
    {
        selectAll();
        return;
    }
    // the word around the caret where the click fell
    const auto text = getText();
    const auto inWord = [&] (int i)
    {
        // Characters above 128 count as part of a word unless they are white space, so a mark that
        // is no letter does not cut the word.
        const auto c = text[i];
        return juce::CharacterFunctions::isLetterOrDigit (c) || (c > 128 && ! juce::CharacterFunctions::isWhitespace (c));
    };
    // In "one two" a click at 5 grows to 4..7; the caret goes to 7 and the selection then reaches
    // back to 4.
    auto start = caretNearest (e.position).index, end = start;
    while (end < text.length() && inWord (end))
        ++end;
    while (start > 0 && inWord (start - 1))
        --start;
    setCaretPosition (end);
    placeCaret (getLine().caretOf (start), true);
}

void BidiTextField::paintOverChildren (juce::Graphics& g)
{
    TextEditor::paintOverChildren (g);
    const auto text = getText();
    if (text.isEmpty())
        return;

    const auto font = getFont();
    const auto origin = getTextOrigin().toFloat();
    const auto baseline = origin.y + (float) juce::roundToInt (font.getAscent());
    juce::GlyphArrangement glyphs;
    glyphs.addLineOfText (font, text, origin.x, baseline);

    g.reduceClipRegion (getBorder().subtractedFrom (getLocalBounds()));
    const auto caretBox = getCaretRectangle();
    std::vector<juce::Rectangle<int>> selected;
    // In a line of mixed direction one range of indices can cover separate stretches, hence a list
    // of boxes.
    for (const auto& span : getLine().spansOf (getHighlightedRegion()))
        selected.push_back (juce::Rectangle<float> (origin.x + span.getStart(), (float) caretBox.getY(), span.getLength(), (float) caretBox.getHeight())
                                .getSmallestIntegerContainer());

    g.setColour (selectionColour.withMultipliedAlpha (hasKeyboardFocus (true) ? 1.0f : 0.5f));
    for (const auto& area : selected)
        g.fillRect (area);
    {
        // The whole line is drawn twice under different clips; splitting the text at the
        // selection's edges could change the shaping of joined letters there.
        const juce::Graphics::ScopedSaveState state (g);
        for (const auto& area : selected)
            g.excludeClipRegion (area);
        g.setColour (textColour);
        glyphs.draw (g);
    }
    for (const auto& area : selected)
    {
        const juce::Graphics::ScopedSaveState state (g);
        g.reduceClipRegion (area);
        g.setColour (selectedTextColour);
        glyphs.draw (g);
    }
}

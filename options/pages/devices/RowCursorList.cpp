/*
 * Gives the stock list box a keyboard cursor: taking the focus selects a row if there is none,
 * press keys reach the base class as Return, and the selected row is tinted while the list has the
 * focus.
 */
#include "options/pages/devices/RowCursorList.h"
#include "canvas/kit/controls/TabStop.h"
#include "options/OptionsStyle.h"

namespace
{
constexpr float cursorAlpha = 0.16f;
} // namespace

bool RowCursorList::keyPressed (const juce::KeyPress& key)
{
    if (isPressKey (key))
        return juce::ListBox::keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
    return juce::ListBox::keyPressed (key);
}

void RowCursorList::focusGained (FocusChangeType)
{
    if (getSelectedRow() < 0 && getModel() != nullptr && getModel()->getNumRows() > 0)
        selectRow (0);
    repaint();
}

void RowCursorList::focusLost (FocusChangeType)
{
    repaint();
}

void RowCursorList::paintOverChildren (juce::Graphics& g)
{
    juce::ListBox::paintOverChildren (g);
    // The false leaves out a focused child, so the tint shows only while the list itself has the
    // keyboard.
    if (! hasKeyboardFocus (false) || getSelectedRow() < 0)
        return;
    g.setColour (optionsStyle::accent().withAlpha (cursorAlpha));
    // A row may be partly scrolled out, so the tint is cut to the area inside the outline.
    g.fillRect (getRowPosition (getSelectedRow(), true).getIntersection (getLocalBounds().reduced (getOutlineThickness())));
}

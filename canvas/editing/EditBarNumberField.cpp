/*
 * Takes Up and Down before the text editor can move its caret with them; without an onNudge they
 * fall through to it.
 */
#include "canvas/editing/EditBar.h"

bool EditBar::NumberField::keyPressed (const juce::KeyPress& key)
{
    const auto code = key.getKeyCode();
    if ((code == juce::KeyPress::upKey || code == juce::KeyPress::downKey) && onNudge)
    {
        const auto step = key.getModifiers().isShiftDown() ? 10 : 1;
        onNudge (code == juce::KeyPress::upKey ? step : -step);
        return true;
    }
    return juce::TextEditor::keyPressed (key);
}

#pragma once
#include <juce_gui_basics/juce_gui_basics.h>

// The way Tab and Shift+Tab go through a window's controls: JUCE's order of its parts, top down,
// but the controls of each bar in reading order, left to right, whatever their heights (a taller
// control, placed a few pixels higher, came first in JUCE's order), and round from the last stop
// to the first. The window's owner is no stop of its own, nor is anything within the parts left
// out. No control gets the keyboard but by Tab or Shift+Tab: one that goes while it has it hands
// it up to the window's owner. Made for each move, from the layout of that moment. Message thread
// only.
class TabOrder : public juce::ComponentTraverser
{
public:
    /** rows: the bars read left to right; leftOut: the parts whose controls Tab passes by. */
    TabOrder (juce::Component& root, std::vector<const juce::Component*> rows, std::vector<const juce::Component*> leftOut);

    /** The stops within the root in order; a component outside them goes to the first or last. */
    juce::Component* getNextComponent (juce::Component* current) override;
    juce::Component* getPreviousComponent (juce::Component* current) override;
    /** None: JUCE asks for it as a component with the keyboard goes, and would give the keyboard
        to the first control beside it, which the next Return or Space would then press, though
        the user never went there. */
    juce::Component* getDefaultComponent (juce::Component* parent) override;
    /** The stops within parent, in order. */
    std::vector<juce::Component*> getAllComponents (juce::Component* parent) override;

private:
    std::vector<juce::Component*> stops() const;
    juce::Component* step (juce::Component* current, bool forwards) const;

    juce::Component& root;
    const std::vector<const juce::Component*> rows, leftOut;
};

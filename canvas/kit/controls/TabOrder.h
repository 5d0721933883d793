#pragma once
#include <juce_gui_basics/juce_gui_basics.h>

// The way Tab and Shift+Tab go through a window's controls: JUCE's order of its parts, top down,
// but the controls of each part given in reading order, line by line from the top and each line
// left to right, whatever their heights (a taller control of a bar, placed a few pixels higher,
// came first in JUCE's order; a bar is one line), and round from the last stop to the first. The
// window's owner is no stop of its own, nor is anything within the parts left out. Made for each
// move, from the layout of that moment. Message thread only.
class TabOrder : public juce::ComponentTraverser
{
public:
    /** What gets the keyboard where JUCE asks for a part's default control: as the window comes to
        the front, or as a control with the keyboard goes. */
    enum class Default
    {
        /** None: no control gets the keyboard but by Tab or Shift+Tab, and one that goes while it
            has it hands it up to the window's owner. JUCE would give the keyboard to the first
            control beside it, which the next Return or Space would then press, though the user
            never went there. */
        none,
        /** The part's first stop: a window with no shortcuts of its own, whose keys are for its
            controls. */
        firstStop
    };

    /** readParts: the parts read line by line; leftOut: the parts whose controls Tab passes by. */
    TabOrder (juce::Component& root, std::vector<const juce::Component*> readParts, std::vector<const juce::Component*> leftOut,
              Default defaultStop = Default::none);

    /** The stops within the root in order; a component outside them goes to the first or last. */
    juce::Component* getNextComponent (juce::Component* current) override;
    juce::Component* getPreviousComponent (juce::Component* current) override;
    /** See Default. */
    juce::Component* getDefaultComponent (juce::Component* parent) override;
    /** The stops within parent, in order. */
    std::vector<juce::Component*> getAllComponents (juce::Component* parent) override;

private:
    std::vector<juce::Component*> stops() const;
    juce::Component* step (juce::Component* current, bool forwards) const;

    juce::Component& root;
    const std::vector<const juce::Component*> readParts, leftOut;
    const Default defaultStop;
};

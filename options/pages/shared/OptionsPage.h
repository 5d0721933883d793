#pragma once
#include "options/OptionsMirrors.h"
#include "options/OptionsPageLayout.h"

// One page of the options panel, as the panel sees it: it lays its rows out with the panel's
// vocabulary, paints what is not a component, takes the presses on its painted tiles, and shows
// the mirrors in its controls. Its controls are children of the panel's content. Every operation
// is optional. Message thread only.
class OptionsPage
{
public:
    virtual ~OptionsPage() = default;

    /** Places the page's rows and controls; a control it does not place is hidden. */
    virtual void layOut (OptionsPageLayout&) {}

    /** After the cards and painted texts of the layout. */
    virtual void paint (juce::Graphics&) {}

    /** A press on the content that no toggle area took; true when the page used it. */
    virtual bool contentPressed (const juce::MouseEvent&) { return false; }

    /** After every setter: puts the mirrors into the controls without notification. Called
        often, so it only touches what changed. */
    virtual void showMirrors (const OptionsMirrors&) {}

    /** The colours of the page's labels and lists, from the theme. */
    virtual void applyColours() {}
};

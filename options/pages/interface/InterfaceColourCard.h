#pragma once
#include "options/pages/interface/AccentCallOut.h"
#include "options/pages/interface/BackdropPictureRows.h"
#include "options/pages/interface/InterfaceSwatches.h"

// The Interface page's "Colour" card: the Mode row, the accent presets with the "+" cell that
// opens the colour call-out, the saved accents with their "Remove from saved" menu, the hint, the
// backdrop presets and the backdrop picture. Message thread only.
class InterfaceColourCard
{
public:
    explicit InterfaceColourCard (OptionsPageHost host);

    void layOut (OptionsPageLayout& layout);
    void paint (juce::Graphics& g) const;
    /** A press on a swatch; false when it hits none. */
    bool pressed (const juce::MouseEvent& event);
    void showMirrors (const OptionsMirrors& mirrors);
    void applyColours();

    const InterfaceSwatches& getSwatches() const noexcept { return swatches; }

    //==============================================================================
    juce::Label modeLabel { {}, "Mode" }, accentLabel { {}, "Accent" }, savedLabel { {}, "Saved" },
                hintLabel, backdropLabel { {}, "Backdrop" };
    SegmentedControl modeControl;
    BackdropPictureRows picture;
    AccentCallOut callOut;

private:
    void chooseAccent (juce::uint32 argb);
    void offerToRemoveSaved (int index, juce::Rectangle<int> cell);
    void removeSaved (int index);
    /** The saved-accent rule for the current accent, reported when the list changes. */
    void saveCurrentAccent();

    OptionsPageHost host;
    InterfaceSwatches swatches;

    JUCE_DECLARE_WEAK_REFERENCEABLE (InterfaceColourCard)
    JUCE_DECLARE_NON_COPYABLE (InterfaceColourCard)
};

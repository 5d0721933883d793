#pragma once
#include "options/pages/interface/AccentCallOut.h"
#include "options/pages/interface/BackdropPictureRows.h"
#include "options/pages/interface/InterfaceSwatches.h"
#include "options/pages/shared/TileStops.h"

// The Interface page's "Colour" card: the Mode row, the accent presets with the "+" cell that
// opens the colour call-out, the saved accents with their "Remove from saved" menu, the hint, the
// backdrop presets and the backdrop picture. Each swatch is a stop of Tab, which Return or Space
// presses as a click does; Delete on a saved accent offers its menu, as a right-click does.
// Message thread only.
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
    /** What a press on the swatch does; with forMenu, a saved accent's menu. False for no swatch. */
    bool press (InterfaceSwatches::Hit hit, bool forMenu);
    /** The swatch of stop i. */
    InterfaceSwatches::Hit swatchOf (int stop) const;
    void chooseAccent (juce::uint32 argb);
    void offerToRemoveSaved (int index, juce::Rectangle<int> cell);
    void removeSaved (int index);
    /** The saved-accent rule for the current accent, reported when the list changes. */
    void saveCurrentAccent();

    OptionsPageHost host;
    InterfaceSwatches swatches;
    TileStops swatchStops;

    JUCE_DECLARE_WEAK_REFERENCEABLE (InterfaceColourCard)
    JUCE_DECLARE_NON_COPYABLE (InterfaceColourCard)
};

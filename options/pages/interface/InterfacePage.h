#pragma once
#include "options/pages/interface/InterfaceCaptureCard.h"
#include "options/pages/interface/InterfaceColourCard.h"
#include "options/pages/interface/InterfaceGlowCard.h"
#include "options/pages/shared/OptionsPage.h"

#include <tuple>

// The options panel's Interface page: the look of the whole program in three cards, colour, glow
// and, in the standalone program, capture. Message thread only.
class InterfacePage : public OptionsPage
{
public:
    static constexpr int pageIndex = 4;

    explicit InterfacePage (OptionsPageHost host);

    //==============================================================================
    void layOut (OptionsPageLayout& layout) override;
    void paint (juce::Graphics& g) override;
    bool contentPressed (const juce::MouseEvent& event) override;
    /** Also lays the page out again, when it is shown, if the mirrors change which rows it has. */
    void showMirrors (const OptionsMirrors& mirrors) override;
    void applyColours() override;

    //==============================================================================
    InterfaceColourCard colour;
    InterfaceGlowCard glow;
    InterfaceCaptureCard capture;

private:
    /** What decides the page's rows: saved colours, picture, glow, capture offered, transparency. */
    using Rows = std::tuple<size_t, bool, bool, bool, bool>;
    static Rows rowsFor (const OptionsMirrors& mirrors);

    OptionsPageHost host;
    Rows laidOutRows;
};

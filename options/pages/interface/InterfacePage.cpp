/*
 * Passes layout, painting, presses and mirrored settings on to the page's cards and remembers
 * which set of rows the last layout produced. layOut stores a key built from the host's mirrors,
 * and showMirrors builds a fresh key to see whether the rows on screen still fit.
 */
#include "options/pages/interface/InterfacePage.h"

InterfacePage::InterfacePage (OptionsPageHost pageHost)
    : colour (pageHost), glow (pageHost), capture (pageHost), host (pageHost), laidOutRows (rowsFor (pageHost.mirrors))
{
}

void InterfacePage::layOut (OptionsPageLayout& layout)
{
    laidOutRows = rowsFor (host.mirrors);
    colour.layOut (layout);
    glow.layOut (layout);
    capture.layOut (layout);
}

void InterfacePage::paint (juce::Graphics& g)
{
    colour.paint (g);
}

bool InterfacePage::contentPressed (const juce::MouseEvent& event)
{
    return colour.pressed (event);
}

void InterfacePage::showMirrors (const OptionsMirrors& mirrors)
{
    colour.showMirrors (mirrors);
    glow.showMirrors (mirrors);
    capture.showMirrors (mirrors);

    // Some setters only refresh the controls, but a glow or transparency turned off drops a row.
    if (rowsFor (mirrors) != laidOutRows && host.isShown (pageIndex))
        host.relayout();
}

void InterfacePage::applyColours()
{
    colour.applyColours();
    glow.applyColours();
}

InterfacePage::Rows InterfacePage::rowsFor (const OptionsMirrors& mirrors)
{
    // Saved accents count by number and the picture only by presence, so swapping one colour or
    // picture for another does not force a new layout.
    return { mirrors.savedAccents.size(), mirrors.backdropImage.isNotEmpty(), mirrors.glowOn, mirrors.transparencySupported,
             mirrors.transparentBackground };
}

/*
 * Passes a page's requests on to the panel. The panel is itself the callbacks object, so a handler
 * set on it later is seen through callbacks() too.
 */
#include "options/pages/shared/OptionsPageHost.h"
#include "options/OptionsPanel.h"

juce::Component& OptionsPageHost::content() const
{
    return panel.getContent();
}

const OptionsCallbacks& OptionsPageHost::callbacks() const
{
    return panel;
}

void OptionsPageHost::relayout() const
{
    panel.relayoutKeepingScroll();
}

void OptionsPageHost::repaint() const
{
    panel.getContent().repaint();
}

bool OptionsPageHost::isShown (int pageIndex) const
{
    return panel.getCurrentPage() == pageIndex;
}

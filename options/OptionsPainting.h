#pragma once
#include "options/OptionsPageLayout.h"
#include "options/SidebarRows.h"

// The painting of the options panel's frame: the page heading, the cards and painted texts of a
// page, the sidebar with its search magnifier, the footer band, and the selection ring of the
// swatches and tiles. Colours by role at paint time. Message thread only.

/** The page title (17 px) and the subtitle under it, at (28, 24) across the content. */
void paintPageHeading (juce::Graphics& g, const juce::String& title, const juce::String& subtitle, juce::Rectangle<int> content);

/** The cards with their upper-cased titles and the dividers between their rows. */
void paintSections (juce::Graphics& g, const std::vector<OptionsSection>& sections);

/** Toggle-row titles and hints, text rows and note boxes. */
void paintRowItems (juce::Graphics& g, const std::vector<OptionsRowItem>& items);

/** How far the selection ring reaches out of the rectangle it goes round. */
inline constexpr int selectionRingReach = 4;

/** A 2 px ring of the recessed surface 1.5 px outside the rectangle, then one in the colour 3 px
    outside it, reaching selectionRingReach out, with the corners rounded one and two pixels more
    than the rectangle's. */
void paintSelectionRing (juce::Graphics& g, juce::Rectangle<int> bounds, float cornerRadius, juce::Colour colour);

/** The sidebar's surface, its rows below the search box, or "Nothing matches that." when there
    are none. */
void paintSidebar (juce::Graphics& g, juce::Rectangle<int> sidebar, const std::vector<SidebarRow>& rows, int currentPage);

/** The magnifier drawn inside the search box at the sidebar's top left. */
void paintSearchMagnifier (juce::Graphics& g, juce::Rectangle<int> sidebar);

/** The footer's surface, its top hairline and the version at its left. */
void paintFooterBand (juce::Graphics& g, juce::Rectangle<int> band);

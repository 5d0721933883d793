/*
 * Paints a tile from back to front: ground, border, sample line, name, and last the selection
 * ring. The scheme number indexes the table unchecked, so callers must pass 0 to namingSchemeCount
 * - 1. The page also names its tab stops from this table, through namingName.
 */
#include "options/pages/textNotes/NamingTile.h"
#include "options/OptionsPainting.h"
#include "options/OptionsStyle.h"

#include <array>

namespace
{
struct NamingScheme
{
    const char* sample; // UTF-8
    const char* name;   // UTF-8
};

// The position here is the scheme number that the mirrors hold and the panel's callback receives.
// The literal is split before "ais" to end the hex escape, which would otherwise take the "a" as
// another digit.
constexpr std::array<NamingScheme, namingSchemeCount> namingSchemes { {
    { "C  D  E", "English" },
    { "Do  R\xc3\xa9  Mi", "Solf\xc3\xa8ge fran\xc3\xa7" "ais" },
    { "Do  Re  Mi", "Solf\xc3\xa8ge English" },
} };

constexpr float cornerRadius = 8.0f;
} // namespace

juce::String namingSample (int scheme)
{
    return juce::String::fromUTF8 (namingSchemes[(size_t) scheme].sample);
}

juce::String namingName (int scheme)
{
    return juce::String::fromUTF8 (namingSchemes[(size_t) scheme].name);
}

void paintNamingTile (juce::Graphics& g, juce::Rectangle<int> bounds, int scheme, bool selected)
{
    const auto area = bounds.toFloat();
    g.setColour (optionsStyle::inputBackground());
    g.fillRoundedRectangle (area, cornerRadius);
    g.setColour (optionsStyle::cardBorder());
    g.drawRoundedRectangle (area.getX() + 0.5f, area.getY() + 0.5f, juce::jmax (0.0f, area.getWidth() - 1.0f),
                            juce::jmax (0.0f, area.getHeight() - 1.0f), cornerRadius, 1.0f);

    // A 60 px tile has 40 px inside its margins: 20 for the sample, 4 between, 16 for the name. In
    // a lower tile the name loses height first.
    auto text = juce::Rectangle<int> (bounds.getX() + 12, bounds.getY() + 10, juce::jmax (bounds.getWidth() - 24, 0),
                                      juce::jmax (bounds.getHeight() - 20, 0));
    const auto sampleLine = text.removeFromTop (juce::jmin (20, text.getHeight()));
    g.setFont (getNoteFont (15.0f, 500));
    g.setColour (optionsStyle::primaryText());
    g.drawText (namingSample (scheme), sampleLine, juce::Justification::centredLeft, true);

    text.removeFromTop (juce::jmin (4, text.getHeight()));
    g.setFont (getInterfaceFont (11.5f, 400));
    g.setColour (selected ? optionsStyle::secondaryText() : optionsStyle::hintText());
    g.drawText (namingName (scheme), text, juce::Justification::topLeft, true);

    if (selected)
        paintSelectionRing (g, bounds, cornerRadius, optionsStyle::accent());
}

/*
 * Holds a key index and a note naming scheme, and derives the key's name from both whenever it is
 * measured or drawn, so no cached text can go stale. The setters only report a change; the owner
 * has to repaint and lay out again.
 */
#include "editor/bars/KeyReadout.h"
#include "canvas/kit/text/TextMeasure.h"
#include "canvas/kit/look/Theme.h"
#include "canvas/musicControls/KeyMenu.h"
#include "editor/bars/StatusBarFonts.h"
#include "engine/theory/NoteNaming.h"

namespace
{
const juce::String keyLabel { "Key" };
constexpr int labelGap = 6, nameRoom = 14;
} // namespace

bool KeyReadout::setKeyIndex (int index)
{
    // std::exchange stores the new index and hands back the old one for the comparison.
    return std::exchange (keyIndex, index) != index;
}

bool KeyReadout::setNoteNaming (int scheme)
{
    return std::exchange (noteNaming, scheme) != scheme;
}

juce::String KeyReadout::getKeyName() const
{
    return keyDisplayName (keyIndex, noteNaming);
}

int KeyReadout::getIdealWidth() const
{
    // The 14 px cover the 6 px gap that paint() puts before the name and leave 8 px after it.
    return measureTextWidth (StatusBarFonts::keyName(), getKeyName()) + measureTextWidth (StatusBarFonts::label(), keyLabel) + nameRoom;
}

void KeyReadout::paint (juce::Graphics& g, juce::Rectangle<int> area) const
{
    if (area.isEmpty())
        return;

    const auto labelWidth = measureTextWidth (StatusBarFonts::label(), keyLabel);
    g.setColour (theme().textSecondary);
    g.setFont (StatusBarFonts::label());
    g.drawText (keyLabel, area.withWidth (labelWidth + 4), juce::Justification::centredLeft, false);

    g.setColour (theme().textPrimary);
    g.setFont (StatusBarFonts::keyName());
    // In an area narrower than label and gap, the inset stops at the area's width.
    g.drawText (getKeyName(), area.withTrimmedLeft (juce::jmin (labelWidth + labelGap, area.getWidth())),
                juce::Justification::centredLeft, false);
}

juce::PopupMenu KeyReadout::makeMenu() const
{
    return makeKeyMenu (keyIndex, noteNaming);
}

/*
 * Connects two font boxes, a size control and the painted naming tiles to the mirrors and the
 * panel's callbacks. A choice is written to its mirror first and reported last. The tiles are not
 * components: layOut stores their rectangles, paint draws them, and a mouse press and a tab stop
 * both end in chooseNaming. The family list is read at construction, and positions in it tie the
 * boxes' ids to family names.
 */
#include "options/pages/textNotes/TextNotesPage.h"
#include "canvas/kit/look/EmbeddedFonts.h"
#include "options/OptionsGrids.h"
#include "options/OptionsStyle.h"
#include "options/pages/textNotes/NamingTile.h"
#include "options/pages/shared/RowLabels.h"

namespace
{
constexpr int textLabelWidth = 140, fontBoxWidth = 300, sizeControlWidth = 150;
constexpr int namingTileHeight = 60, namingGridTop = 6;

juce::StringArray readFamilies()
{
    // The embedded families lead the list under the names they report once loaded.
    ensureEmbeddedFontsLoaded();
    return fontFamilyChoices();
}
} // namespace

TextNotesPage::TextNotesPage (OptionsPageHost pageHost)
    : host (pageHost), families (readFamilies()), namingStops (pageHost.content())
{
    namingStops.onPress = [this] (int scheme) { chooseNaming (scheme); };
    auto& content = host.content();
    for (auto* label : { &interfaceFontLabel, &noteFontLabel, &uiSizeLabel })
        addRowLabel (content, *label);

    for (auto* box : { &interfaceFontBox, &noteFontBox })
    {
        // Ids start at 1 because a ComboBox uses 0 for no selection. Position i in families has id
        // i + 1, which familyPicked and showFamily rely on.
        box->addItemList (families, 1);
        content.addChildComponent (box);
    }
    interfaceFontBox.onChange = [this]
    { familyPicked (interfaceFontBox, host.mirrors.interfaceFont, host.callbacks().onInterfaceFontChange); };
    noteFontBox.onChange = [this] { familyPicked (noteFontBox, host.mirrors.noteFont, host.callbacks().onNoteFontChange); };

    for (const auto* size : { "S", "M", "L" })
        uiSizeControl.addSegment (size);
    // Stands at M until showMirrors puts in the mirrored size.
    uiSizeControl.setSelectedIndex (1, false);
    uiSizeControl.onChange = [this] (int size)
    {
        host.mirrors.uiSize = size;
        callIfSet (host.callbacks().onUiSizeChange, size);
    };
    content.addChildComponent (uiSizeControl);
}

void TextNotesPage::layOut (OptionsPageLayout& layout)
{
    auto& cursor = layout.cursor;
    cursor.beginSection ("Fonts");
    layout.placeLabelAndControl (cursor.takeRow (OptionsPageLayout::rowHeight), interfaceFontLabel, textLabelWidth, interfaceFontBox, fontBoxWidth);
    layout.placeLabelAndControl (cursor.takeRow (OptionsPageLayout::rowHeight), noteFontLabel, textLabelWidth, noteFontBox, fontBoxWidth);
    layout.placeLabelAndControl (cursor.takeRow (OptionsPageLayout::rowHeight), uiSizeLabel, textLabelWidth, uiSizeControl, sizeControlWidth);
    cursor.endSection();

    cursor.beginSection ("Note names");
    const auto inner = cursor.getArea().reduced (16, 0);
    // The tiles are laid out before their row is taken, because the row's height comes from them:
    // with the three tiles side by side it is 6 + 60 = 66.
    namingTiles = tileGrid (namingSchemeCount, inner.withTrimmedTop (namingGridTop), namingTileHeight);
    namingStops.place (layout, namingTiles, namingName);
    cursor.takePlainRow (namingTiles.back().getBottom() - inner.getY());
    cursor.endSection();
}

void TextNotesPage::paint (juce::Graphics& g)
{
    // The chosen tile is read from the mirror as it is painted, so a new choice needs a repaint
    // but no new layout.
    for (int scheme = 0; scheme < (int) namingTiles.size(); ++scheme)
        paintNamingTile (g, namingTiles[(size_t) scheme], scheme, scheme == host.mirrors.noteNames);
}

bool TextNotesPage::contentPressed (const juce::MouseEvent& event)
{
    for (int scheme = 0; scheme < (int) namingTiles.size(); ++scheme)
    {
        // The tiles and the press are both in the content's coordinates. A press between tiles
        // matches none and is left to others.
        if (namingTiles[(size_t) scheme].contains (event.getPosition()))
        {
            chooseNaming (scheme);
            return true;
        }
    }
    return false;
}

void TextNotesPage::showMirrors (const OptionsMirrors& mirrors)
{
    showFamily (interfaceFontBox, mirrors.interfaceFont);
    showFamily (noteFontBox, mirrors.noteFont);
    uiSizeControl.setSelectedIndex (mirrors.uiSize, false);
}

void TextNotesPage::applyColours()
{
    colourLabels ({ &interfaceFontLabel, &noteFontLabel, &uiSizeLabel }, optionsStyle::secondaryText());
}

//==============================================================================
void TextNotesPage::familyPicked (juce::ComboBox& box, juce::String& mirror, const std::function<void (const juce::String&)>& report)
{
    // With nothing selected the id is 0 and the position -1, which the check refuses, so the
    // mirror stays as it is.
    const auto position = box.getSelectedId() - 1;
    if (! juce::isPositiveAndBelow (position, families.size()))
        return;
    mirror = families[position];
    callIfSet (report, mirror);
}

void TextNotesPage::chooseNaming (int scheme)
{
    // Choosing the current scheme again still reports it.
    host.mirrors.noteNames = scheme;
    host.repaint();
    callIfSet (host.callbacks().onNoteNamesChange, scheme);
}

// A family at position 4 selects id 5; an unknown one gives -1, raised to 0, and so id 1. A
// notification here would run familyPicked, which would write the first family over the stored
// name.
void TextNotesPage::showFamily (juce::ComboBox& box, const juce::String& family)
{
    // A family that is not installed shows as the first one; the setting keeps it.
    box.setSelectedId (juce::jmax (0, families.indexOf (family)) + 1, juce::dontSendNotification);
}

/*
 * Turns presses on colour swatches into changes of the accent, the saved accents and the backdrop
 * colour. layOut stores the cell rectangles in swatches, and painting, mouse presses and key stops
 * all read them, so the layout has to be renewed whenever the saved list changes length. A click
 * and a key on a stop are both resolved to a Hit, which press carries out. A colour from the
 * call-out becomes the accent at once but is offered to the saved list only when the call-out
 * closes.
 */
#include "options/pages/interface/InterfaceColourCard.h"
#include "options/ColourPresets.h"
#include "options/OptionsStyle.h"
#include "options/pages/shared/RowLabels.h"

namespace
{
constexpr int colourHintHeight = 18;
// Not 0, because the menu reports 0 when it is dismissed without a choice.
constexpr int removeFromSaved = 1;
} // namespace

InterfaceColourCard::InterfaceColourCard (OptionsPageHost pageHost)
    : picture (pageHost), host (pageHost), swatchStops (pageHost.content())
{
    // The stop's number is resolved at the moment of the press, so it follows the cells of the
    // latest layout.
    swatchStops.onPress = [this] (int stop) { press (swatchOf (stop), false); };
    swatchStops.onKey = [this] (int stop, const juce::KeyPress& key)
    {
        const auto hit = swatchOf (stop);
        // True tells that the key was used. On a swatch that is not a saved accent the test stops
        // before press, so Delete does not choose a colour there.
        return (key == juce::KeyPress::deleteKey || key == juce::KeyPress::backspaceKey)
            && hit.kind == InterfaceSwatches::Kind::savedAccent && press (hit, true);
    };
    auto& content = host.content();
    for (auto* label : { &modeLabel, &accentLabel, &savedLabel, &hintLabel, &backdropLabel })
        addRowLabel (content, *label);
    // The two escaped bytes are a middle dot in UTF-8; fromUTF8 is needed because a plain literal
    // is taken as ASCII.
    hintLabel.setText (juce::String::fromUTF8 ("+ picks a custom colour and saves it \xc2\xb7 right-click a saved colour to remove it"),
                       juce::dontSendNotification);

    modeControl.addSegment ("Dark");
    modeControl.addSegment ("Light");
    modeControl.onChange = [this] (int mode)
    {
        host.mirrors.themeMode = mode;
        callIfSet (host.callbacks().onThemeModeChange, mode);
    };
    content.addChildComponent (modeControl);

    callOut.onColourChange = [this] (juce::Colour colour) { chooseAccent (colour.getARGB()); };
    // This runs even if no colour was picked; saveAccent then decides whether the current accent
    // changes the list.
    callOut.onClosed = [this] { saveCurrentAccent(); };
}

void InterfaceColourCard::layOut (OptionsPageLayout& layout)
{
    auto& cursor = layout.cursor;
    const auto& mirrors = host.mirrors;
    cursor.beginSection ("Colour");
    layout.placeLabelAndControl (cursor.takeRow (OptionsPageLayout::rowHeight), modeLabel, OptionsPageLayout::rowLabelWidth, modeControl, 150);

    // One cell more than there are presets, for the plus cell.
    swatches.accentCells = layout.addSwatchRow (accentLabel, (int) accentPresets.size() + 1);
    // Cleared first, so that an empty list leaves no cells of the last layout to be painted or
    // hit.
    swatches.savedCells.clear();
    if (! mirrors.savedAccents.empty())
        swatches.savedCells = layout.addSwatchRow (savedLabel, (int) mirrors.savedAccents.size());
    layout.placeControl (hintLabel, cursor.takePlainRow (colourHintHeight));

    swatches.backdropCells = layout.addSwatchRow (backdropLabel, (int) backdropPresets.size());
    // Has to follow the three cell assignments above, since a stop's number is an index into
    // cells().
    swatchStops.place (layout, swatches.cells(), [this] (int stop) { return InterfaceSwatches::nameOf (swatchOf (stop)); });
    picture.layOut (layout);
    cursor.endSection();
}

void InterfaceColourCard::paint (juce::Graphics& g) const
{
    swatches.paint (g, host.mirrors.accent, host.mirrors.savedAccents, host.mirrors.backdropIndex);
}

bool InterfaceColourCard::pressed (const juce::MouseEvent& event)
{
    // Only a saved accent treats the right button differently; on other swatches it acts like the
    // left.
    return press (swatches.hitTest (event.getPosition(), host.mirrors.savedAccents.size()), event.mods.isRightButtonDown());
}

InterfaceSwatches::Hit InterfaceColourCard::swatchOf (int stop) const
{
    const auto cells = swatches.cells();
    // Tests the centre of the stop's cell, so keys and mouse share one mapping from place to
    // swatch. A number outside the cells gives a default Hit.
    return juce::isPositiveAndBelow (stop, (int) cells.size()) ? swatches.hitTest (cells[(size_t) stop].getCentre(), host.mirrors.savedAccents.size())
                                                               : InterfaceSwatches::Hit {};
}

bool InterfaceColourCard::press (InterfaceSwatches::Hit hit, bool forMenu)
{
    auto& mirrors = host.mirrors;
    // For a kind that uses it, the index must lie within that kind's own list; both callers pass
    // on hits made from the current cells and saved accents.
    const auto index = (size_t) hit.index;
    switch (hit.kind)
    {
        case InterfaceSwatches::Kind::accentPreset:
            chooseAccent (accentPresets[index]);
            return true;

        case InterfaceSwatches::Kind::plusCell:
            // The cell is in the content's coordinates, while the call-out is a window of its own
            // and needs a screen area.
            callOut.open (host.content().localAreaToGlobal (swatches.plusCell()), juce::Colour (mirrors.accent));
            return true;

        case InterfaceSwatches::Kind::savedAccent:
            if (forMenu)
                offerToRemoveSaved (hit.index, swatches.savedCells[index]);
            else
                chooseAccent (mirrors.savedAccents[index]);
            return true;

        case InterfaceSwatches::Kind::backdropPreset:
            // The mirror keeps the index, which paint uses, while the callback gets the colour
            // itself.
            mirrors.backdropIndex = hit.index;
            host.repaint();
            callIfSet (host.callbacks().onBackdropColourChange, backdropPresets[index]);
            return true;

        case InterfaceSwatches::Kind::none:
            break;
    }
    return false;
}

void InterfaceColourCard::showMirrors (const OptionsMirrors& mirrors)
{
    modeControl.setSelectedIndex (mirrors.themeMode, false);
    picture.showMirrors (mirrors);
}

void InterfaceColourCard::applyColours()
{
    colourLabels ({ &modeLabel, &accentLabel, &savedLabel, &backdropLabel }, optionsStyle::secondaryText());
    colourLabels ({ &hintLabel }, optionsStyle::hintText());
    hintLabel.setFont (getInterfaceFont (11.0f, 400));
    picture.applyColours();
}

//==============================================================================
void InterfaceColourCard::chooseAccent (juce::uint32 argb)
{
    // Runs for each change the open picker sends, so it only repaints: a new accent adds no row
    // and needs no layout.
    host.mirrors.accent = argb;
    host.repaint();
    callIfSet (host.callbacks().onAccentColourChange, argb);
}

void InterfaceColourCard::offerToRemoveSaved (int index, juce::Rectangle<int> cell)
{
    juce::PopupMenu menu;
    menu.addItem (removeFromSaved, "Remove from saved");
    const auto options = juce::PopupMenu::Options().withTargetScreenArea (host.content().localAreaToGlobal (cell));
    // The menu answers after this method has returned, and the card may be gone by then; the weak
    // reference is null in that case and the choice is dropped.
    menu.showMenuAsync (options, [card = juce::WeakReference<InterfaceColourCard> (this), index] (int chosen)
                        {
                            if (chosen == removeFromSaved && card != nullptr)
                                card->removeSaved (index);
                        });
}

void InterfaceColourCard::removeSaved (int index)
{
    JUCE_ASSERT_MESSAGE_THREAD
    auto& saved = host.mirrors.savedAccents;
    // The index dates from the opening of the menu, and the list may have shrunk since: index 2 of
    // three is out of range once only two are left.
    if (! juce::isPositiveAndBelow (index, (int) saved.size()))
        return;
    saved.erase (saved.begin() + index);
    callIfSet (host.callbacks().onSavedAccentsChange, saved);
    // One cell fewer changes the row, and removing the last saved accent takes the whole Saved row
    // away.
    host.relayout();
    host.repaint();
}

void InterfaceColourCard::saveCurrentAccent()
{
    auto& mirrors = host.mirrors;
    // False means that the list is unchanged, so there is nothing to report or lay out.
    if (! saveAccent (mirrors.savedAccents, mirrors.accent))
        return;
    callIfSet (host.callbacks().onSavedAccentsChange, mirrors.savedAccents);
    host.relayout();
    host.repaint();
}

/*
 * Builds the controls for a backdrop picture, lays them out and reports what the user does with
 * them. A user's change is written to host.mirrors first and then sent to the callback;
 * showMirrors goes the other way, from the mirrors to the controls. An empty backdropImage means
 * that no picture is set, and layOut then places only the label and the choose button. That is why
 * setPicture asks for a new layout each time.
 */
#include "options/pages/interface/BackdropPictureRows.h"
#include "options/OptionsStyle.h"
#include "options/pages/shared/RowLabels.h"

namespace
{
constexpr int chooseWidth = 110, removeWidth = 104, removeOffset = 116, backdropButtonHeight = 20, buttonsRoom = 220;
} // namespace

BackdropPictureRows::BackdropPictureRows (OptionsPageHost pageHost)
    : host (pageHost)
{
    auto& content = host.content();
    for (auto* label : { &pictureLabel, &fitLabel, &dimLabel })
        addRowLabel (content, *label);

    for (auto* button : { &chooseButton, &removeButton })
    {
        button->setStyle (3);
        content.addChildComponent (button);
    }
    chooseButton.onClick = [this] { choosePicture(); };
    // Removing is setting an empty path, so it is stored, reported and laid out in the same way as
    // a chosen file.
    removeButton.onClick = [this] { setPicture ({}); };

    for (const auto* fit : { "Fill", "Fit", "Stretch", "Tile" })
        fitControl.addSegment (fit);
    fitControl.onChange = [this] (int fit)
    {
        host.mirrors.backdropFit = fit;
        callIfSet (host.callbacks().onBackdropFitChange, fit);
    };
    content.addChildComponent (fitControl);

    dimSlider.setRange (0.0, 0.8, 0.05);
    dimSlider.onValueChange = [this]
    {
        host.mirrors.backdropDim = (float) dimSlider.getValue();
        callIfSet (host.callbacks().onBackdropDimChange, host.mirrors.backdropDim);
    };
    content.addChildComponent (dimSlider);
}

void BackdropPictureRows::layOut (OptionsPageLayout& layout)
{
    auto& cursor = layout.cursor;
    const auto row = cursor.takeRow (OptionsPageLayout::rowHeight);
    const auto top = row.getY() + (row.getHeight() - backdropButtonHeight) / 2;
    layout.placeControl (pictureLabel, { row.getX(), top, OptionsPageLayout::rowLabelWidth, backdropButtonHeight });

    // In a narrow card the buttons move left into the label's room.
    const auto shortfall = juce::jmax (0, buttonsRoom - (row.getWidth() - OptionsPageLayout::rowLabelWidth));
    // The 220 of buttonsRoom is what both buttons take, 116 + 104. If only 180 is left beside the
    // label, the shortfall is 40 and the buttons start 20 further left.
    const auto chooseX = row.getX() + OptionsPageLayout::rowLabelWidth - shortfall / 2;
    layout.placeControl (chooseButton, { chooseX, top, chooseWidth, backdropButtonHeight });

    // Without a picture no further rows are taken from the cursor, so the card ends after the
    // Picture row.
    if (host.mirrors.backdropImage.isEmpty())
        return;

    layout.placeControl (removeButton, { chooseX + removeOffset, top, removeWidth, backdropButtonHeight });
    layout.placeLabelAndControl (cursor.takeRow (OptionsPageLayout::rowHeight), fitLabel, OptionsPageLayout::rowLabelWidth, fitControl, 240);
    layout.placeLabelAndControl (cursor.takeRow (OptionsPageLayout::rowHeight), dimLabel, OptionsPageLayout::rowLabelWidth, dimSlider, 220);
}

void BackdropPictureRows::showMirrors (const OptionsMirrors& mirrors)
{
    fitControl.setSelectedIndex (mirrors.backdropFit, false);
    // A notification would run onValueChange and report the host's own value back to it as a
    // change.
    dimSlider.setValue (mirrors.backdropDim, juce::dontSendNotification);
}

void BackdropPictureRows::applyColours()
{
    colourLabels ({ &pictureLabel, &fitLabel, &dimLabel }, optionsStyle::secondaryText());
}

void BackdropPictureRows::pictureChosen (const juce::File& chosen)
{
    JUCE_ASSERT_MESSAGE_THREAD
    if (chosen.getFullPathName().isNotEmpty() && chosen.existsAsFile())
        setPicture (chosen.getFullPathName());
}

//==============================================================================
void BackdropPictureRows::choosePicture()
{
    // The chooser is a member because launchAsync returns at once, and a local one would be
    // destroyed before the user has answered. Opening another replaces the one before it.
    chooser = std::make_unique<juce::FileChooser> ("Choose a backdrop picture", juce::File(), "*.png;*.jpg;*.jpeg;*.gif;*.bmp", true);
    chooser->launchAsync (juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles,
                          [this] (const juce::FileChooser& finished) { pictureChosen (finished.getResult()); });
}

void BackdropPictureRows::setPicture (const juce::String& path)
{
    // The mirror must hold the new path before relayout, since layOut reads it to decide whether
    // the Remove button and the Fit and Dim rows have a place.
    host.mirrors.backdropImage = path;
    callIfSet (host.callbacks().onBackdropImageChange, path);
    host.relayout();
    host.repaint();
}

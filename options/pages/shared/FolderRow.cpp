/*
 * Builds and places a row with a caption, the folder's text and two buttons at the right edge. The
 * row does not pick or open a folder itself: the buttons run the two functions given to the
 * constructor, and the owner passes in the text to show through setFolderText.
 */
#include "options/pages/shared/FolderRow.h"
#include "options/OptionsStyle.h"
#include "options/pages/shared/RowLabels.h"

namespace
{
constexpr int folderButtonWidth = 90, folderButtonHeight = 30;
constexpr int buttonGap = 8, folderGap = 12;
} // namespace

FolderRow::FolderRow (juce::Component& content, std::function<void()> onChange, std::function<void()> onReveal)
    : changeButton (juce::String::fromUTF8 ("Change\xe2\x80\xa6"))
{
    addRowLabel (content, saveToLabel);
    addRowLabel (content, folderLabel);
    folderLabel.setFont (getNoteFont (11.0f, 400));

    for (auto* button : { &changeButton, &revealButton })
    {
        button->setStyle (1);
        content.addChildComponent (button);
    }
    changeButton.onClick = std::move (onChange);
    revealButton.onClick = std::move (onReveal);
}

void FolderRow::layOut (OptionsPageLayout& layout)
{
    const auto row = layout.cursor.takeRow (OptionsPageLayout::rowHeight);
    const auto buttonY = row.getY() + (row.getHeight() - folderButtonHeight) / 2;
    const auto labelY = row.getY() + (row.getHeight() - OptionsPageLayout::rowLabelHeight) / 2;
    // The row is worked out from its right edge. If that is at 500, the change button starts at
    // 410, the reveal button at 312, and the folder text ends at 300.
    const juce::Rectangle<int> change (row.getRight() - folderButtonWidth, buttonY, folderButtonWidth, folderButtonHeight);
    const auto reveal = change.translated (-(folderButtonWidth + buttonGap), 0);
    const auto folderX = row.getX() + OptionsPageLayout::rowLabelWidth;

    layout.placeControl (saveToLabel, { row.getX(), labelY, OptionsPageLayout::rowLabelWidth, OptionsPageLayout::rowLabelHeight });
    // The folder text gets whatever width remains, down to zero in a narrow row, so it gives way
    // before the buttons do.
    layout.placeControl (folderLabel, { folderX, labelY, juce::jmax (0, reveal.getX() - folderGap - folderX), OptionsPageLayout::rowLabelHeight });
    layout.placeControl (revealButton, reveal);
    layout.placeControl (changeButton, change);
}

void FolderRow::setFolderText (const juce::String& text)
{
    folderLabel.setText (text, juce::dontSendNotification);
}

void FolderRow::applyColours()
{
    colourLabels ({ &folderLabel }, optionsStyle::secondaryText());
}

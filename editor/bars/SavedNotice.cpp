/*
 * Keeps the full notice and the path behind it, and fits them into whatever room the bar offers.
 * show() and showText() only store; layOut() must run afterwards, since it makes the shortened
 * text, the text area and the button's place that paint() and the user see.
 */
#include "editor/bars/SavedNotice.h"
#include "canvas/kit/look/Fonts.h"
#include "canvas/kit/text/TextMeasure.h"
#include "canvas/kit/look/Theme.h"
#include "engine/support/DefaultApplication.h"

namespace
{
constexpr float noticeTextSize = 12.5f;
constexpr int leastTextWidth = 100, noticeButtonGap = 8;

juce::Font noticeFont() { return getInterfaceFont (noticeTextSize, 500); }
} // namespace

SavedNotice::SavedNotice()
{
    revealButton.setStyle (3);
    revealButton.setTooltip ("Reveal the saved file in Finder");
    revealButton.onClick = [this]
    {
        // The path is read at the click and the file checked again, as it may have been moved or
        // deleted since the notice appeared.
        if (const juce::File file (savedFile); savedFile.isNotEmpty() && file.existsAsFile())
            revealWithDefaultApplication (file);
    };
}

bool SavedNotice::show (const juce::File& file, int extraFiles, const juce::String& remark)
{
    if (file.getFullPathName().isEmpty())
        return false;

    auto text = "Saved to " + file.getFullPathName();
    // With three extra files the text ends in " +3 stems", before the remark.
    if (extraFiles > 0)
        text << " +" << extraFiles << " stems";
    return showText (text + remark, file);
}

bool SavedNotice::showText (const juce::String& text, const juce::File& file)
{
    if (text.isEmpty())
        return false;

    // A file without a path leaves this empty, which is how layOut() knows to show no button.
    savedFile = file.getFullPathName();
    savedNotice = text;
    return true;
}

void SavedNotice::clear()
{
    savedNotice.clear();
    savedFile.clear();
}

bool SavedNotice::layOut (juce::Rectangle<int> area, int buttonHeight)
{
    // Cleared first, so that both early returns leave neither an old text nor a button on the bar.
    shownNotice.clear();
    revealButton.setVisible (false);
    textArea = area;
    if (savedNotice.isEmpty())
        return true;

    const auto reveals = savedFile.isNotEmpty();
    const auto revealWidth = reveals ? revealButton.getIdealWidth() + noticeButtonGap : 0;
    // With a button 30 px wide the notice needs 30 + 8 + 100 = 138 px; without a button, 100.
    if (area.getWidth() < revealWidth + leastTextWidth)
        return false;

    const auto maximum = juce::jmax (20, area.getWidth() - revealWidth);
    // Cutting from the start keeps the end of the path, where the file's name is.
    shownNotice = elideFromStart (savedNotice, noticeFont(), maximum);
    const auto textWidth = juce::jmin (maximum, measureTextWidth (noticeFont(), shownNotice));
    textArea = area.withWidth (juce::jmax (0, textWidth));
    // revealWidth includes the gap, which is taken off again for the button's own width.
    revealButton.setBounds (area.getX() + textWidth + noticeButtonGap, area.getY() + (area.getHeight() - buttonHeight) / 2,
                            revealWidth - noticeButtonGap, buttonHeight);
    revealButton.setVisible (reveals);
    return true;
}

void SavedNotice::paint (juce::Graphics& g) const
{
    if (shownNotice.isEmpty() || textArea.isEmpty())
        return;

    g.setColour (theme().textMuted);
    g.setFont (noticeFont());
    g.drawText (shownNotice, textArea, juce::Justification::centredLeft, false);
}

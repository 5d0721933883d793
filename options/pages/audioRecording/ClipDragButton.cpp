/*
 * Tells a click from a file drag by how far the pointer has gone since the press. mouseDown clears
 * two flags, mouseDrag sets them as the distance grows and mouseUp reads them. Both gestures get
 * their files from onGrab, but a click or key press hands them to onSaved, a drag to
 * performFileDrag.
 */
#include "options/pages/audioRecording/ClipDragButton.h"
#include "canvas/kit/controls/TabStop.h"
#include "options/OptionsStyle.h"

namespace
{
// Rounded to whole pixels: 0.4 px of jitter still counts as no movement, and 7.4 px does not start
// a drag.
int pixelsFromPress (const juce::MouseEvent& event)
{
    return juce::roundToInt (event.position.getDistanceFrom (event.mouseDownPosition));
}
} // namespace

// The false tells the drop target not to move the files, so the clip stays where it was written.
ClipDragButton::ClipDragButton()
    : performFileDrag ([] (const juce::StringArray& paths) { juce::DragAndDropContainer::performExternalDragDropOfFiles (paths, false); })
{
    setWantsKeyboardFocus (true);
}

void ClipDragButton::setText (const juce::String& newText)
{
    if (newText == text)
        return;
    text = newText;
    repaint();
}

//==============================================================================
void ClipDragButton::mouseEnter (const juce::MouseEvent&)
{
    hovered = true;
    repaint();
}

void ClipDragButton::mouseExit (const juce::MouseEvent&)
{
    hovered = false;
    repaint();
}

void ClipDragButton::mouseDown (const juce::MouseEvent&)
{
    dragStarted = false;
    moved = false;
}

void ClipDragButton::mouseDrag (const juce::MouseEvent& event)
{
    const auto distance = pixelsFromPress (event);
    // Stays set for the rest of the press, so returning to the starting point before the release
    // does not make a click.
    moved = moved || distance > 0;
    if (dragStarted || distance <= dragSlack || onGrab == nullptr)
        return;

    // Set before onGrab runs, so further moves in the same press write no second clip, even when
    // this one yields no files to drag.
    dragStarted = true;
    juce::StringArray paths;
    for (const auto& file : onGrab())
        if (file.existsAsFile())
            paths.add (file.getFullPathName());

    if (! paths.isEmpty() && performFileDrag != nullptr)
        performFileDrag (paths);
}

void ClipDragButton::mouseUp (const juce::MouseEvent& event)
{
    const auto clicked = ! dragStarted && ! moved && pixelsFromPress (event) == 0;
    dragStarted = false;
    if (clicked)
        grab();
}

bool ClipDragButton::keyPressed (const juce::KeyPress& key)
{
    if (! isPressKey (key) || ! isUncovered (*this))
        return false;
    grab();
    return true;
}

void ClipDragButton::grab()
{
    if (onGrab == nullptr)
        return;
    const auto files = onGrab();
    if (onSaved != nullptr)
        onSaved (files);
}

void ClipDragButton::paint (juce::Graphics& g)
{
    const auto bounds = getLocalBounds().toFloat();
    g.setColour (optionsStyle::noteBox().withMultipliedAlpha (hovered ? 1.0f : 0.85f));
    g.fillRoundedRectangle (bounds, 1.0f);
    g.setColour (optionsStyle::accent().withMultipliedAlpha (hovered ? 0.9f : 0.6f));
    g.drawRoundedRectangle (bounds.reduced (0.7f), 1.0f, 1.2f);

    g.setColour (optionsStyle::primaryText());
    g.setFont (getInterfaceFont (13.0f, 600));
    g.drawText (text, getLocalBounds(), juce::Justification::centred, true);
}

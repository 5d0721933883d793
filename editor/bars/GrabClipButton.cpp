/*
 * Tells a click on the button from a drag of files out of it. A press clears dragStarted, the
 * first drag past the threshold sets it, and the release reads it to decide whether the base class
 * gets its mouse-up.
 */
#include "editor/bars/GrabClipButton.h"

GrabClipButton::GrabClipButton (const juce::String& buttonText)
    : IconTextButton (buttonText),
      performFileDrag ([] (const juce::StringArray& paths)
                       { juce::DragAndDropContainer::performExternalDragDropOfFiles (paths, false); })
{
}

void GrabClipButton::mouseDown (const juce::MouseEvent& event)
{
    dragStarted = false;
    IconTextButton::mouseDown (event);
}

void GrabClipButton::mouseDrag (const juce::MouseEvent& event)
{
    if (dragStarted || juce::roundToInt (event.position.getDistanceFrom (event.mouseDownPosition)) < dragThreshold
        || getFiles == nullptr)
        return;

    // Set before the files are fetched, so further drag events of this press return early and
    // getFiles runs once per press.
    dragStarted = true;
    juce::StringArray paths;
    for (const auto& file : getFiles())
        if (file.existsAsFile())
            paths.add (file.getFullPathName());

    if (! paths.isEmpty() && performFileDrag != nullptr)
        performFileDrag (paths);
    setState (juce::Button::buttonNormal);
}

void GrabClipButton::mouseUp (const juce::MouseEvent& event)
{
    if (dragStarted)
    {
        // The base class isn't told of this release, so onClick doesn't save another clip.
        dragStarted = false;
        // The press ends without a click.
        setState (juce::Button::buttonNormal);
        return;
    }
    IconTextButton::mouseUp (event);
}

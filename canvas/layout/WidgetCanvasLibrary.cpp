/*
 * Moves the canvas between its document and files. Loading reads and checks the document before it
 * touches a frame, so an unreadable file leaves the canvas as it was. A preset's look goes another
 * way, through the owner's settings hook, and leaves the frames alone.
 */
#include "canvas/WidgetCanvas.h"
#include "canvas/layout/LayoutLibrary.h"
#include "canvas/layout/LayoutRootKeys.h"
#include "canvas/layout/LayoutText.h"

// The canvas and its files: the working layout, which every edit rewrites, and the library.

void WidgetCanvas::saveWorkingLayout()
{
    // loadFromXml sets this flag while it rebuilds the frames; a save in between would overwrite
    // the file with a half-built layout.
    if (readingLayout)
        return;
    const auto written = writeTextFile (widgetLayoutPath(), layoutText (*toXml (true)));
    if (onWorkingLayoutWritten)
        onWorkingLayoutWritten (written);
}

bool WidgetCanvas::loadWorkingLayout()
{
    const auto file = widgetLayoutPath();
    if (! file.existsAsFile())
        return false;

    const auto root = readLayoutFile (file);
    if (root == nullptr)
    {
        keepUnreadableWorkingLayout();
        return false;
    }

    loadFromXml (*root, true);
    return ! frames.isEmpty();
}

bool WidgetCanvas::loadPreset (const juce::String& name)
{
    const auto root = readLayoutFile (presetFile (name));
    if (root == nullptr)
        return false;

    if (! selection.isEmpty())
    {
        selection.clear();
        selectionChanged();
    }
    loadFromXml (*root, true);
    // Saves are ignored while loadFromXml runs, so the finished layout is written here.
    saveWorkingLayout();
    return true;
}

juce::Result WidgetCanvas::savePreset (const juce::String& name)
{
    const auto file = presetFile (name);
    if (file == juce::File())
        return juce::Result::fail ("the name leaves no file name");

    auto root = toXml (true);
    root->setAttribute (layoutNameKey, layoutName (name));
    return writeTextFile (file, layoutText (*root));
}

void WidgetCanvas::applyPresetLook (const juce::String& name)
{
    if (name.isEmpty() || ! onApplyLayoutSettings)
        return;

    const auto preset = readLayoutFile (presetFile (name));
    if (preset == nullptr)
        return;

    // Starting from the current document means that a look key the preset lacks keeps its present
    // value.
    auto current = toXml (false);
    for (const auto* key : presetLookKeys)
        if (preset->hasAttribute (key))
            current->setAttribute (key, preset->getStringAttribute (key));

    // the sources and the hosted instrument stay as they are
    removeAudioElements (*current);
    onApplyLayoutSettings (*current);
}

#include "canvas/WidgetCanvas.h"
#include "canvas/layout/LayoutLibrary.h"
#include "canvas/layout/LayoutRootKeys.h"
#include "canvas/layout/LayoutText.h"

// The canvas and its files: the working layout, which every edit rewrites, and the library.

void WidgetCanvas::saveWorkingLayout()
{
    if (readingLayout)
        return;
    writeTextFile (widgetLayoutPath(), layoutText (*toXml (true)));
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
    saveWorkingLayout();
    return true;
}

bool WidgetCanvas::savePreset (const juce::String& name)
{
    const auto fileName = trimmedPresetFileName (name);
    return fileName.isNotEmpty()
        && writeTextFile (presetsFolder().getChildFile (fileName + ".xml"), layoutText (*toXml (true)));
}

void WidgetCanvas::applyPresetLook (const juce::String& name)
{
    if (name.isEmpty() || ! onApplyLayoutSettings)
        return;

    const auto preset = readLayoutFile (presetFile (name));
    if (preset == nullptr)
        return;

    auto current = toXml (false);
    for (const auto* key : presetLookKeys)
        if (preset->hasAttribute (key))
            current->setAttribute (key, preset->getStringAttribute (key));

    // the sources and the hosted instrument stay as they are
    removeAudioElements (*current);
    onApplyLayoutSettings (*current);
}

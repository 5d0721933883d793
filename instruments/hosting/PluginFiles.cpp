/*
 * Locates the shared files and handles the loading marker, whose mere existence is the signal and
 * whose text is the plug-in's name.
 */
#include "instruments/hosting/PluginFiles.h"
#include "engine/support/Log.h"

namespace
{
juce::File dataFile (const char* name)
{
    const auto folder = getDataFolder();
    folder.createDirectory();
    return folder.getChildFile (name);
}
} // namespace

juce::File pluginListFile()     { return dataFile ("pluginList.xml"); }
juce::File deadMansPedalFile()  { return dataFile ("deadMansPedal.txt"); }
juce::File loadingMarkerFile()  { return dataFile ("loadingPlugin.txt"); }

void writeLoadingMarker (const juce::String& pluginName)
{
    loadingMarkerFile().replaceWithText (pluginName);
}

bool readLoadingMarker (juce::String& pluginName)
{
    const auto marker = loadingMarkerFile();
    // pluginName is left untouched here, whereas an empty marker still returns true, with an empty
    // name.
    if (! marker.existsAsFile())
        return false;

    pluginName = marker.loadFileAsString().trim();
    return true;
}

void deleteLoadingMarker()
{
    loadingMarkerFile().deleteFile();
}

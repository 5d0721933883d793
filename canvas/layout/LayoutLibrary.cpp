#include "canvas/layout/LayoutLibrary.h"
#include "canvas/layout/FactoryLayouts.h"
#include "canvas/layout/LayoutRootKeys.h"
#include "canvas/layout/LayoutText.h"
#include "engine/support/Log.h"

#include <climits>
#include <unistd.h>

namespace
{
juce::File dataFile (const char* name)
{
    const auto folder = getDataFolder();
    folder.createDirectory();
    return folder.getChildFile (name);
}

void writeName (const juce::File& file, const juce::String& name)
{
    if (name.trim().isEmpty())
        file.deleteFile();
    else
        writeTextFile (file, name.trim());
}
} // namespace

juce::File widgetLayoutPath() { return dataFile ("layout.xml"); }
juce::File activePresetPath() { return dataFile ("active-preset.txt"); }
juce::File defaultPresetPath() { return dataFile ("default-preset.txt"); }
juce::File factorySeedMarkerPath() { return dataFile (".factory-seeded-v2"); }

juce::File presetsFolder()
{
    const auto folder = dataFile ("presets");
    folder.createDirectory();
    return folder;
}

juce::String presetFileName (const juce::String& name)
{
    // what juce::File::createLegalFileName removes
    return name.removeCharacters ("\"#@,;:<>*^|?\\/");
}

juce::File presetFile (const juce::String& name)
{
    return presetsFolder().getChildFile (presetFileName (name) + ".xml");
}

juce::String trimmedPresetFileName (const juce::String& name)
{
    return presetFileName (name).trim();
}

int longestFileNameBytes()
{
    // the library's folder, or the nearest folder above it that is there yet
    auto folder = getDataFolder().getChildFile ("presets");
    while (! folder.isDirectory() && folder.getParentDirectory() != folder)
        folder = folder.getParentDirectory();
    const auto longest = ::pathconf (folder.getFullPathName().toRawUTF8(), _PC_NAME_MAX);
    return longest > 0 ? (int) longest : NAME_MAX;
}

juce::String presetNameInFile (const juce::File& file)
{
    if (const auto root = readLayoutFile (file))
        if (const auto saved = root->getStringAttribute (layoutNameKey); saved.isNotEmpty() && presetFile (saved) == file)
            return saved;
    return file.getFileNameWithoutExtension();
}

juce::String readActivePresetName() { return readTrimmedTextFile (activePresetPath()); }
juce::String readDefaultPresetName() { return readTrimmedTextFile (defaultPresetPath()); }
void writeActivePresetName (const juce::String& name) { writeName (activePresetPath(), name); }
void writeDefaultPresetName (const juce::String& name) { writeName (defaultPresetPath(), name); }

bool presetExists (const juce::String& name)
{
    const auto fileName = trimmedPresetFileName (name);
    return fileName.isNotEmpty() && presetsFolder().getChildFile (fileName + ".xml").existsAsFile();
}

juce::StringArray listPresetNames()
{
    juce::StringArray names;
    for (const auto& file : presetsFolder().findChildFiles (juce::File::findFiles, false, "*.xml"))
        names.add (file.getFileNameWithoutExtension());
    names.sort (true);
    return names;
}

void deletePreset (const juce::String& name)
{
    presetFile (name).deleteFile();
    if (readDefaultPresetName() == name.trim())
        defaultPresetPath().deleteFile();
    if (readActivePresetName() == name.trim())
        activePresetPath().deleteFile();
}

void seedFactoryPresets()
{
    if (factorySeedMarkerPath().existsAsFile())
        return;

    for (const auto& layout : factoryLayouts)
    {
        if (presetExists (layout.name))
            continue;

        if (auto root = parseLayoutText (factoryLayoutText (layout)))
        {
            for (const auto* key : perUserLayoutKeys)
                root->removeAttribute (key);
            removeAudioElements (*root);
            writeTextFile (presetFile (layout.name), layoutText (*root));
        }
    }

    if (readDefaultPresetName().isEmpty())
        writeDefaultPresetName ("Wide Layout");
    writeTextFile (factorySeedMarkerPath(), "1");
}

void keepUnreadableWorkingLayout()
{
    const auto working = widgetLayoutPath();
    const auto kept = working.getParentDirectory().getNonexistentChildFile ("layout.unreadable", ".xml");
    if (! working.moveFileTo (kept))
        working.copyFileTo (kept);
    logLine ("Layout: layout.xml could not be read -- kept as " + kept.getFileName() + "; opening the default layout");
}

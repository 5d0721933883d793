#include "canvas/layout/LayoutLibrary.h"
#include "canvas/layout/FactoryLayouts.h"
#include "canvas/layout/LayoutRootKeys.h"
#include "canvas/layout/LayoutText.h"
#include "canvas/kit/text/CharacterData.h"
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

/** The name less the characters that JUCE's legal file names drop (as juce::File::createLegalFileName
    removes them), trimmed: the whole file name of a name before names were composed. */
juce::String withoutDroppedCharacters (const juce::String& name)
{
    return name.removeCharacters ("\"#@,;:<>*^|?\\/").trim();
}

void writeName (const juce::File& file, const juce::String& name)
{
    if (const auto kept = layoutName (name); kept.isEmpty())
        file.deleteFile();
    else
        writeTextFile (file, kept);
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

juce::String layoutName (const juce::String& name)
{
    return composedForm (name).trim();
}

juce::String presetFileName (const juce::String& name)
{
    // Composed again: a character dropped may have stood between a letter and its mark.
    return layoutName (withoutDroppedCharacters (layoutName (name)));
}

juce::File presetFile (const juce::String& name)
{
    const auto fileName = presetFileName (name);
    if (fileName.isEmpty())
        return {};
    // Joined as a path: getChildFile reads a name that begins with '~' as a path of its own.
    const juce::File file (presetsFolder().getFullPathName() + juce::File::getSeparatorString() + fileName + ".xml");
    if (file.existsAsFile())
        return file;

    // A file that an earlier build named with the name as typed, its letters and marks apart.
    for (const auto& held : presetsFolder().findChildFiles (juce::File::findFiles, false, "*.xml"))
        if (const auto typed = held.getFileName().dropLastCharacters (4); withoutDroppedCharacters (typed) == typed && presetFileName (typed) == fileName)
            return held;
    return file;
}

juce::File findPresetFile (const juce::String& name)
{
    const auto file = presetFile (name);
    if (! file.existsAsFile())
        return {};

    // A folder that ignores case finds the file under a spelling that it does not hold; the file
    // it holds is the one the folder tells to be the same, where it numbers its files so, or else
    // the one spelled alike but for case.
    const auto held = presetsFolder().findChildFiles (juce::File::findFiles, false);
    const auto fileName = file.getFileName();
    for (const auto& entry : held)
        if (entry.getFileName() == fileName)
            return file;
    if (const auto identifier = file.getFileIdentifier(); identifier != 0)
        for (const auto& entry : held)
            if (entry.getFileIdentifier() == identifier)
                return entry;
    for (const auto& entry : held)
        if (entry.getFileName().equalsIgnoreCase (fileName))
            return entry;
    return file;
}

bool isSamePreset (const juce::String& name, const juce::String& otherName)
{
    const auto file = presetFile (name);
    if (file == juce::File())
        return false;
    if (file == presetFile (otherName))
        return true;
    // A folder that ignores case holds one file for names alike but for case.
    const auto held = findPresetFile (name);
    return held != juce::File() && held == findPresetFile (otherName);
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
            return layoutName (saved);
    return layoutName (file.getFileNameWithoutExtension());
}

juce::String readActivePresetName() { return layoutName (readTrimmedTextFile (activePresetPath())); }
juce::String readDefaultPresetName() { return layoutName (readTrimmedTextFile (defaultPresetPath())); }
void writeActivePresetName (const juce::String& name) { writeName (activePresetPath(), name); }
void writeDefaultPresetName (const juce::String& name) { writeName (defaultPresetPath(), name); }

bool presetExists (const juce::String& name)
{
    return presetFile (name).existsAsFile();
}

juce::StringArray listPresetNames()
{
    juce::StringArray names;
    for (const auto& file : presetsFolder().findChildFiles (juce::File::findFiles, false, "*.xml"))
        if (presetFile (file.getFileNameWithoutExtension()) == file)
            names.add (presetNameInFile (file));
    names.sort (true);
    return names;
}

void deletePreset (const juce::String& name)
{
    // The marks are matched while the file is there to be found under either spelling.
    const auto wasDefault = isSamePreset (readDefaultPresetName(), name);
    const auto wasActive = isSamePreset (readActivePresetName(), name);
    presetFile (name).deleteFile();
    if (wasDefault)
        defaultPresetPath().deleteFile();
    if (wasActive)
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

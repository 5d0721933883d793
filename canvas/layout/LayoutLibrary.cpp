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

/** The library file of that very file name, whether the folder holds it or not. */
juce::File ownPresetFile (const juce::String& fileName)
{
    // Joined as a path: getChildFile reads a name that begins with '~' as a path of its own.
    return juce::File (presetsFolder().getFullPathName() + juce::File::getSeparatorString() + fileName + ".xml");
}

/** The name of the layout in a library file, as kept: the name it was saved under, as long as
    fileOf still leads it to this file, else its file name less ".xml". */
template <typename FileOf>
juce::String nameInFile (const juce::File& file, const FileOf& fileOf)
{
    if (const auto root = readLayoutFile (file))
        if (const auto saved = root->getStringAttribute (layoutNameKey); saved.isNotEmpty() && fileOf (saved) == file)
            return layoutName (saved);
    return layoutName (file.getFileNameWithoutExtension());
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
    // Taken out first: a joiner between a letter and its mark would keep them apart.
    return composedForm (withoutDefaultIgnorables (name)).trim();
}

juce::String presetFileName (const juce::String& name)
{
    // Composed again: a character dropped may have stood between a letter and its mark.
    return layoutName (withoutDroppedCharacters (layoutName (name)));
}

juce::File presetFile (const juce::String& name)
{
    // The name's own file is found without reading the folder, as the listing would find it.
    if (const auto fileName = presetFileName (name); fileName.isNotEmpty())
        if (const auto file = ownPresetFile (fileName); file.existsAsFile())
            return file;
    return PresetListing().fileOf (name);
}

PresetListing::PresetListing()
{
    for (const auto& held : presetsFolder().findChildFiles (juce::File::findFiles, false, "*.xml"))
    {
        // A file whose name no name leads to is no layout's.
        const auto typed = held.getFileName().dropLastCharacters (4);
        const auto fileName = presetFileName (typed);
        if (withoutDroppedCharacters (typed) != typed || fileName.isEmpty())
            continue;

        // The name's own file, else the first by name of those an earlier build named as typed.
        const auto [entry, added] = filesByName.emplace (fileName, held);
        const auto own = [&fileName] (const juce::File& file) { return file.getFileName() == fileName + ".xml"; };
        if (! added && ! own (entry->second) && (own (held) || held.getFileName() < entry->second.getFileName()))
            entry->second = held;
    }
}

juce::File PresetListing::fileOf (const juce::String& name) const
{
    const auto fileName = presetFileName (name);
    if (fileName.isEmpty())
        return {};
    if (const auto held = filesByName.find (fileName); held != filesByName.end())
        return held->second;
    return ownPresetFile (fileName);
}

juce::Array<juce::File> PresetListing::layoutFiles() const
{
    juce::Array<juce::File> files;
    for (const auto& [fileName, file] : filesByName)
        files.add (file);
    return files;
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
    return nameInFile (file, presetFile);
}

juce::String presetNameInFile (const juce::File& file, const PresetListing& listing)
{
    return nameInFile (file, [&listing] (const juce::String& name) { return listing.fileOf (name); });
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
    const PresetListing listing;
    juce::StringArray names;
    for (const auto& file : listing.layoutFiles())
        names.add (presetNameInFile (file, listing));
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

#pragma once
#include <juce_core/juce_core.h>

#include <map>

// The files of the layouts in the data folder that the program and every plug-in instance share:
// the working layout "layout.xml", the library of named layouts under "presets", the names of the
// active and the default layout, and the marker of the factory layouts' seeding. Each path is
// created on demand; nothing here reports a failure, and the last writer wins. Message thread.

juce::File widgetLayoutPath();
juce::File activePresetPath();
juce::File defaultPresetPath();
juce::File factorySeedMarkerPath();
juce::File presetsFolder();

/** A name as the library keeps and compares it: without the characters that are never seen
    (Unicode's default-ignorable ones: zero-width spaces and joiners, the soft hyphen, direction
    marks, variation selectors), in Unicode's composed form (normalization form C), so that a name
    is one name however its letters and marks were typed, and trimmed. Every name the library
    stores or gives goes by it. */
juce::String layoutName (const juce::String& name);

/** The file name of a name, without ".xml": the name as kept (layoutName) less the characters that
    JUCE's legal file names drop, then trimmed and composed, and whole however long, where JUCE's
    keep only the first 128 characters of a longer name. Empty for a name that no file name can
    hold. */
juce::String presetFileName (const juce::String& name);

/** The library file of a name: its file name plus ".xml" in "presets", whatever character it
    begins with; where there is no such file, one that an earlier build named with the name as
    typed (its letters and marks apart, or characters that are never seen in it), when there is
    one. An empty File for a name that no file name can hold. Every save, load, delete, mark and
    name check of the library goes by it, and the listing by PresetListing::fileOf, its rule over
    one reading of the folder. */
juce::File presetFile (const juce::String& name);

/** The library's files as one reading of "presets" found them, so that many names are matched
    to their files with the folder read once: the file of each file name that names lead to
    (presetFileName), that very file where the folder holds it, else the first by name of those an
    earlier build named with a name as typed. */
class PresetListing
{
public:
    /** Reads the folder. */
    PresetListing();

    /** presetFile's answer, as the folder was when it was read. */
    juce::File fileOf (const juce::String& name) const;
    /** The files that their names lead to: one for each layout of the library. */
    juce::Array<juce::File> layoutFiles() const;

private:
    std::map<juce::String, juce::File> filesByName;
};

/** The file of the library that the name's file is, as the folder spells it: the name's own
    file, or, in a folder that ignores case, the one it holds under another spelling; an empty
    File when there is none. */
juce::File findPresetFile (const juce::String& name);

/** Whether both names lead to one library file, as the folder finds it where it ignores case
    (never for a name that no file name can hold). */
bool isSamePreset (const juce::String& name, const juce::String& otherName);

/** The most bytes a file name may hold in the library's file system (255 on Linux's). */
int longestFileNameBytes();

/** The name of the layout in a library file, as kept (layoutName): the name it was saved under,
    as long as that still leads to this file, else (an older file, or one renamed by hand) its
    file name less ".xml". */
juce::String presetNameInFile (const juce::File& file);
/** The same, with the saved name's file found in the listing. */
juce::String presetNameInFile (const juce::File& file, const PresetListing& listing);

/** As kept (layoutName), however an earlier build wrote them. */
juce::String readActivePresetName();
juce::String readDefaultPresetName();

/** As kept (layoutName); an empty name deletes the file. */
void writeActivePresetName (const juce::String& name);
void writeDefaultPresetName (const juce::String& name);

/** Whether the name's library file exists; false for a name that no file name can hold. */
bool presetExists (const juce::String& name);

/** The layouts of the library by their own names (presetNameInFile), sorted ignoring case: those
    of the ".xml" files directly in "presets" that their file names lead to, the folder read once.
    A file named with a character that the library's file names drop, or with a space at either
    end, is no layout of the library, nor is one named with a name as an earlier build typed it
    (its letters and marks apart, characters never seen in it) beside the file of its name as
    kept. */
juce::StringArray listPresetNames();

/** Deletes the layout's file, and the default and active names when they lead to it (isSamePreset). */
void deletePreset (const juce::String& name);

/** Once per data folder: writes every factory layout whose name the library lacks, without its
    per-user keys and sources, and makes "Wide Layout" the default when none is set. */
void seedFactoryPresets();

/** Renames an unreadable working layout to "layout.unreadable.xml" (numbered when that is taken),
    so that nothing overwrites it, and logs what it did. */
void keepUnreadableWorkingLayout();

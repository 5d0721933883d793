#pragma once
#include <juce_core/juce_core.h>

// The files of the layouts in the data folder that the program and every plug-in instance share:
// the working layout "layout.xml", the library of named layouts under "presets", the names of the
// active and the default layout, and the marker of the factory layouts' seeding. Each path is
// created on demand; nothing here reports a failure, and the last writer wins. Message thread.

juce::File widgetLayoutPath();
juce::File activePresetPath();
juce::File defaultPresetPath();
juce::File factorySeedMarkerPath();
juce::File presetsFolder();

/** A name as the library keeps and compares it: in Unicode's composed form (normalization form
    C), so that a name is one name however its letters and marks were typed, and trimmed. Every
    name the library stores or gives goes by it. */
juce::String layoutName (const juce::String& name);

/** The file name of a name, without ".xml": the name as kept (layoutName) less the characters that
    JUCE's legal file names drop, then trimmed and composed, and whole however long, where JUCE's
    keep only the first 128 characters of a longer name. Empty for a name that no file name can
    hold. */
juce::String presetFileName (const juce::String& name);

/** The library file of a name: its file name plus ".xml" in "presets", whatever character it
    begins with; where there is no such file, one that an earlier build named with the name's
    letters and marks apart, as typed, when there is one. An empty File for a name that no file
    name can hold. Every save, load, list, delete, mark and name check of the library goes by it. */
juce::File presetFile (const juce::String& name);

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

/** As kept (layoutName), however an earlier build wrote them. */
juce::String readActivePresetName();
juce::String readDefaultPresetName();

/** As kept (layoutName); an empty name deletes the file. */
void writeActivePresetName (const juce::String& name);
void writeDefaultPresetName (const juce::String& name);

/** Whether the name's library file exists; false for a name that no file name can hold. */
bool presetExists (const juce::String& name);

/** The layouts of the library by their own names (presetNameInFile), sorted ignoring case: those
    of the ".xml" files directly in "presets" that their file names lead to. A file named with a
    character that the library's file names drop, or with a space at either end, is no layout of
    the library, nor is one named with a name's letters and marks apart beside the file of its
    composed name. */
juce::StringArray listPresetNames();

/** Deletes the layout's file, and the default and active names when they lead to it (isSamePreset). */
void deletePreset (const juce::String& name);

/** Once per data folder: writes every factory layout whose name the library lacks, without its
    per-user keys and sources, and makes "Wide Layout" the default when none is set. */
void seedFactoryPresets();

/** Renames an unreadable working layout to "layout.unreadable.xml" (numbered when that is taken),
    so that nothing overwrites it, and logs what it did. */
void keepUnreadableWorkingLayout();

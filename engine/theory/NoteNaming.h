#pragma once
#include <juce_core/juce_core.h>

// Note, key and chord-root names in the three naming schemes: 0 English letters, 1 French
// solfège, 2 English solfège. Message thread only, like the process-wide current scheme.
// Every function clamps its scheme into 0..2.

/** The process-wide scheme that widgets follow when their own setting is -1; 0 at start. */
int getNoteNamingScheme();
void setNoteNamingScheme (int scheme);

/** The table names of a pitch class, or "?" outside 0..11. */
juce::String sharpNoteName (int pitchClass, int scheme);
juce::String flatNoteName (int pitchClass, int scheme);

/** The name of a spelled letter (0..6) and accidental (-1..1), or "?" outside those ranges. */
juce::String noteNameFromSpelling (int letter, int accidental, int scheme);

/** A pitch class spelled in a row of the key table, or "?" outside 0..11. */
juce::String pitchClassNameInKey (int pitchClass, int scheme, int keyIndex);

/** The octave of MIDI 60 in scientific pitch notation (C4), as the keyboard and the pads name it. */
constexpr int standardMiddleCOctave = 4;

/** Name plus written octave, MIDI 60 being in middleCOctave; empty for a negative note. */
juce::String noteNameWithOctave (int midiNote, int middleCOctave, int scheme, int keyIndex);

/** The longest of the twelve pitch-class names in a scheme and key, for sizing text. */
juce::String longestNoteName (int scheme, int keyIndex);

/** Rewrites an English note or key name ("Bbm") into the scheme ("Sibm"). */
juce::String localiseNoteName (const juce::String& englishName, int scheme);

/** The key's short name, localised ("Do#m"). */
juce::String keyName (int keyIndex, int scheme);

/** The key in words ("Ré# minor"). */
juce::String keyDisplayName (int keyIndex, int scheme);

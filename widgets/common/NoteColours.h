#pragma once
#include <juce_graphics/juce_graphics.h>

// How the widgets that draw single notes colour them, by a note colour mode that each widget
// keeps: -1 Auto (the widget decides), 0 a hue from the note's place on the circle of fifths above
// a reference pitch class, 1 the theme accent, 2..7 the six colour maps. Pure functions of the
// theme in force; message thread only.

constexpr int autoNoteColours = -1;
constexpr int rainbowNoteColours = 0;
constexpr int accentNoteColours = 1;
constexpr int lastNoteColourMode = 7;

/** The reference pitch class is blue and every fifth above it turns the hue by 30 degrees. Both
    pitch classes may be any integers. */
juce::Colour fifthsRainbowColour (int pitchClass, int referencePitchClass, float saturation, float brightness, float alpha);

/** Where the colour-map modes sample their map: the pitch classes in fifths order from C spread
    over 0.45 (C) to 1.0 (F). */
float fifthsMapPosition (int pitchClass);

/** The colour of a pitch class in modes 0..7; the reference counts in mode 0 only. Any other mode
    gives the rainbow. */
juce::Colour noteColourForMode (int mode, int pitchClass, int referencePitchClass);

/** The nine items of a "Note colours" row: item i stands for mode i - 1. The list holds "Accent"
    twice: the plain accent (mode 1), then the Accent map (mode 2). */
juce::StringArray noteColourChoices();

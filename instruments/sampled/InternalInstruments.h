#pragma once
#include <juce_core/juce_core.h>

// The catalogue of internal instruments: the built-in synth, then each sampled electric piano
// whose SFZ file is found under a search root. Read from disk at every call; message thread.

/** One row of the catalogue. */
struct InternalInstrumentEntry
{
    /** The stable key kept in the internalInstrument setting. */
    juce::String id;
    juce::String displayName;
    /** The instrument's .sfz file; an empty File for the built-in synth. */
    juce::File sfzFile;
};

/** The synth first, then, in their fixed order, the sampled instruments found under a root (the
    first root that holds one wins). */
juce::Array<InternalInstrumentEntry> listInternalInstruments (const juce::Array<juce::File>& searchRoots);

/** Where the program looks: "Instruments" beside its own module (the program file, or the plug-in's
    library inside its bundle), then "Instruments" in the data folder. */
juce::Array<juce::File> internalInstrumentRoots();

#pragma once
#include "instruments/sfz/SfzRegion.h"

#include <vector>

// Reads the text of an SFZ file into the regions that can sound: headers <control>, <global>,
// <group> and <region>, each region starting from its group and global opcodes. What it cannot
// use it leaves out and reports in warnings, one line per name. Any thread; no state.
class SfzParser
{
public:
    struct Result
    {
        /** Regions with a sample path and an attack trigger; their samples are not loaded yet. */
        std::vector<SfzRegion> regions;
        /** Log lines for what was ignored or dropped. */
        juce::StringArray warnings;
    };

    /** fileName is the SFZ file's name, as the warnings show it. */
    static Result parse (const juce::String& text, const juce::String& fileName);

    /** A note as a number or a name ("c4" is 60, "c#4" and "db4" are 61); -1 when it is neither. */
    static int parseNote (const juce::String& text);
};

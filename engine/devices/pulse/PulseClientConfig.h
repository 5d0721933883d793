#pragma once
#include <juce_core/juce_core.h>

#include <vector>

// The sound server's client library's configuration, read as the library reads it: the servers it
// tries where PULSE_SERVER names none. Any thread.
namespace PulseClientConfig
{
/** What the configuration tells of the library's server list. */
struct Reading
{
    /** False where the configuration is larger, or its includes deeper, than any configuration
        (an endless file, an include loop): what the library makes of it is then unknown. */
    bool isKnown = true;

    /** The last default-server of the configuration; empty where none names one. */
    juce::String defaultServer;

    /** The files read, in the order the library reads them. */
    std::vector<juce::String> filesRead;
};

/** The configuration the library reads: the file PULSE_CLIENTCONFIG names, else the user's, else
    the system's, then the files of its ".d" folder, with their includes. Read again only once a
    file read or looked for has changed, or the variables name others. */
Reading read();
} // namespace PulseClientConfig

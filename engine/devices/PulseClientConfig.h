#pragma once
#include <juce_core/juce_core.h>

#include <optional>

// The sound server's client library's configuration, read as the library reads it: the servers it
// tries where PULSE_SERVER names none. Any thread.
namespace PulseClientConfig
{
/** The default-server of the configuration the library reads (the file PULSE_CLIENTCONFIG names,
    else the user's, else the system's) and then of the files in its ".d" folder, in the order the
    library reads them, with their includes; none where none names one or no configuration can be
    read. */
std::optional<juce::String> defaultServer();
} // namespace PulseClientConfig

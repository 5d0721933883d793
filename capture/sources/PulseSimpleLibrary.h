#pragma once
#include <pulse/error.h>
#include <pulse/simple.h>

#include <optional>

// The few functions of the sound server's simple client library that desktop capture calls,
// found at run time so that the program starts, without desktop audio, where the library is
// missing. Loaded on the message thread; the functions are then called on the capture thread.
struct PulseSimpleLibrary
{
    /** The library's file, as the system's loader finds it. */
    static constexpr const char* systemLibraryFile = "libpulse-simple.so.0";

    /** The library in that file with all four functions, or nothing. Once loaded it stays loaded
        for the life of the process, as the client library keeps process-wide state. */
    static std::optional<PulseSimpleLibrary> load (const char* file);

    decltype (&pa_simple_new) newStream = nullptr;
    decltype (&pa_simple_read) read = nullptr;
    decltype (&pa_simple_free) freeStream = nullptr;
    decltype (&pa_strerror) errorText = nullptr;
};

/*
 * Fills a table of function pointers from the JACK client library found at run time. get loads it
 * on the first call and hands out the same table, or null, from then on. A library that lacks one
 * of the required functions counts as not installed, so callers can use each pointer without a
 * check. The version text then decides which implementation's rules the link follows.
 */
#include "engine/devices/jack/JackLibrary.h"

#include <cstring>
#include <dlfcn.h>
#include <optional>

namespace
{
// The pointer type is deduced from the member passed in, so the cast follows the table's
// declaration. dlsym knows no types: a wrong signature there would show only when called.
template <typename Function>
bool findFunction (void* library, const char* name, Function& function)
{
    function = reinterpret_cast<Function> (dlsym (library, name));
    return function != nullptr;
}

std::optional<JackLibrary> loadJackLibrary()
{
    // The versioned name comes first, as a plain "libjack.so" is often present only with
    // development packages.
    auto* library = dlopen ("libjack.so.0", RTLD_LAZY);
    if (library == nullptr)
        library = dlopen ("libjack.so", RTLD_LAZY);
    if (library == nullptr)
        return std::nullopt;

    JackLibrary f {};
    // The chain stops at the first name not found, leaving the later pointers null; such a table
    // is dropped below.
    const auto found = findFunction (library, "jack_client_open", f.clientOpen) && findFunction (library, "jack_client_close", f.clientClose)
                       && findFunction (library, "jack_activate", f.activate)
                       && findFunction (library, "jack_get_client_name", f.clientName)
                       && findFunction (library, "jack_get_sample_rate", f.sampleRate)
                       && findFunction (library, "jack_get_buffer_size", f.bufferSize)
                       && findFunction (library, "jack_set_process_callback", f.setProcessCallback)
                       && findFunction (library, "jack_set_xrun_callback", f.setXRunCallback)
                       && findFunction (library, "jack_set_buffer_size_callback", f.setBufferSizeCallback)
                       && findFunction (library, "jack_on_info_shutdown", f.onInfoShutdown)
                       && findFunction (library, "jack_port_register", f.portRegister)
                       && findFunction (library, "jack_port_disconnect", f.portDisconnect)
                       && findFunction (library, "jack_port_get_buffer", f.portBuffer)
                       && findFunction (library, "jack_port_name", f.portName)
                       && findFunction (library, "jack_port_by_name", f.portByName)
                       && findFunction (library, "jack_port_get_latency_range", f.portLatencyRange)
                       && findFunction (library, "jack_connect", f.connect) && findFunction (library, "jack_get_ports", f.ports)
                       && findFunction (library, "jack_free", f.free)
                       && findFunction (library, "jack_set_error_function", f.setErrorFunction)
                       && findFunction (library, "jack_set_info_function", f.setInfoFunction);
    if (! found)
        return std::nullopt;

    // "3.0.0.0 (using PipeWire 0.3.65)"; jack2's is its number alone ("1.9.21").
    const char* (*versionString)() = nullptr;
    // Looked up outside the chain, so a library without this function still loads, with both flags
    // false.
    const auto* version = findFunction (library, "jack_get_version_string", versionString) ? versionString() : nullptr;
    f.isPipeWires = version != nullptr && std::strstr (version, "PipeWire") != nullptr;
    f.isJack2s = version != nullptr && ! f.isPipeWires;

    // The library writes what it finds wrong to the standard error, also on its audio thread.
    f.setErrorFunction ([] (const char*) {});
    f.setInfoFunction ([] (const char*) {});
    return f;
}
} // namespace

const JackLibrary* JackLibrary::get()
{
    // Initialised once, even when several threads arrive together. A failed load is kept too: a
    // library installed later is found only by a new process.
    static const auto library = loadJackLibrary();
    return library.has_value() ? &*library : nullptr;
}

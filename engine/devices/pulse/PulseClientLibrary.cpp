/*
 * Resolves the sound server's client functions at run time into a table of typed pointers, which
 * callers get whole or not at all. Loading opens the file, looks up each name in turn and hands
 * back the filled table by value.
 */
#include "engine/devices/pulse/PulseClientLibrary.h"

#include <dlfcn.h>

namespace
{
// Function is deduced from the field passed in, so the cast gives the pointer the type that the
// library's header declares. The compiler cannot check that the name string belongs to that field.
template <typename Function>
bool find (void* library, const char* name, Function& function)
{
    function = reinterpret_cast<Function> (dlsym (library, name));
    return function != nullptr;
}
} // namespace

std::optional<PulseClientLibrary> PulseClientLibrary::load (const char* file)
{
    // RTLD_NOW makes unresolved symbols fail here instead of at a later call; RTLD_LOCAL keeps the
    // library's symbols from resolving those of objects loaded afterwards.
    auto* library = dlopen (file, RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr)
        return std::nullopt;

    PulseClientLibrary f;
    // The chain stops at the first missing name, so a partly filled table is never returned. A new
    // field needs its own lookup here, or it stays null.
    if (find (library, "pa_threaded_mainloop_new", f.newMainLoop)
        && find (library, "pa_threaded_mainloop_start", f.startMainLoop)
        && find (library, "pa_threaded_mainloop_stop", f.stopMainLoop)
        && find (library, "pa_threaded_mainloop_free", f.freeMainLoop)
        && find (library, "pa_threaded_mainloop_lock", f.lock)
        && find (library, "pa_threaded_mainloop_unlock", f.unlock)
        && find (library, "pa_threaded_mainloop_get_api", f.mainLoopApi)
        && find (library, "pa_mainloop_new", f.newPlainMainLoop)
        && find (library, "pa_mainloop_get_api", f.plainMainLoopApi)
        && find (library, "pa_mainloop_iterate", f.iteratePlainMainLoop)
        && find (library, "pa_mainloop_free", f.freePlainMainLoop)
        && find (library, "pa_context_new", f.newContext)
        && find (library, "pa_context_set_state_callback", f.setContextStateCallback)
        && find (library, "pa_context_connect", f.connect)
        && find (library, "pa_context_get_state", f.contextState)
        && find (library, "pa_context_errno", f.contextError)
        && find (library, "pa_context_disconnect", f.disconnect)
        && find (library, "pa_context_unref", f.releaseContext)
        && find (library, "pa_stream_new", f.newStream)
        && find (library, "pa_stream_set_state_callback", f.setStreamStateCallback)
        && find (library, "pa_stream_set_read_callback", f.setReadCallback)
        && find (library, "pa_stream_connect_record", f.connectRecord)
        && find (library, "pa_stream_get_state", f.streamState)
        && find (library, "pa_stream_peek", f.peek)
        && find (library, "pa_stream_drop", f.drop)
        && find (library, "pa_stream_disconnect", f.disconnectStream)
        && find (library, "pa_stream_unref", f.releaseStream)
        && find (library, "pa_strerror", f.errorText))
        return f;

    // Only a failed lookup gives the handle back; on success it is dropped unclosed, which keeps
    // the pointers valid.
    dlclose (library);
    return std::nullopt;
}

#pragma once
#include <pulse/context.h>
#include <pulse/error.h>
#include <pulse/mainloop.h>
#include <pulse/stream.h>
#include <pulse/thread-mainloop.h>

#include <optional>

// The functions of the sound server's client library that desktop capture and the question
// whether the server answers call, found at run time so that the program starts, without desktop
// audio, where the library is missing. Desktop capture uses its asynchronous interface on a main
// loop thread of its own, where no call waits for the server; the question runs a plain main loop
// on its own asking thread, which a stalled server may hold. Loaded on any thread; the functions
// are then called on the capture thread or the asking thread.
struct PulseClientLibrary
{
    /** The library's file, as the system's loader finds it. */
    static constexpr const char* systemLibraryFile = "libpulse.so.0";

    /** The library in that file with all of its functions, or nothing. Once loaded it stays
        loaded for the life of the process, as the library keeps process-wide state. */
    static std::optional<PulseClientLibrary> load (const char* file);

    decltype (&pa_threaded_mainloop_new) newMainLoop = nullptr;
    decltype (&pa_threaded_mainloop_start) startMainLoop = nullptr;
    decltype (&pa_threaded_mainloop_stop) stopMainLoop = nullptr;
    decltype (&pa_threaded_mainloop_free) freeMainLoop = nullptr;
    decltype (&pa_threaded_mainloop_lock) lock = nullptr;
    decltype (&pa_threaded_mainloop_unlock) unlock = nullptr;
    decltype (&pa_threaded_mainloop_get_api) mainLoopApi = nullptr;

    decltype (&pa_mainloop_new) newPlainMainLoop = nullptr;
    decltype (&pa_mainloop_get_api) plainMainLoopApi = nullptr;
    decltype (&pa_mainloop_iterate) iteratePlainMainLoop = nullptr;
    decltype (&pa_mainloop_free) freePlainMainLoop = nullptr;

    decltype (&pa_context_new) newContext = nullptr;
    decltype (&pa_context_set_state_callback) setContextStateCallback = nullptr;
    decltype (&pa_context_connect) connect = nullptr;
    decltype (&pa_context_get_state) contextState = nullptr;
    decltype (&pa_context_errno) contextError = nullptr;
    decltype (&pa_context_disconnect) disconnect = nullptr;
    decltype (&pa_context_unref) releaseContext = nullptr;

    decltype (&pa_stream_new) newStream = nullptr;
    decltype (&pa_stream_set_state_callback) setStreamStateCallback = nullptr;
    decltype (&pa_stream_set_read_callback) setReadCallback = nullptr;
    decltype (&pa_stream_connect_record) connectRecord = nullptr;
    decltype (&pa_stream_get_state) streamState = nullptr;
    decltype (&pa_stream_peek) peek = nullptr;
    decltype (&pa_stream_drop) drop = nullptr;
    decltype (&pa_stream_disconnect) disconnectStream = nullptr;
    decltype (&pa_stream_unref) releaseStream = nullptr;

    decltype (&pa_strerror) errorText = nullptr;
};

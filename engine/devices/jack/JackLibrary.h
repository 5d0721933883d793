#pragma once
#include <jack/jack.h>

// JACK's client library, loaded at run time so that the program runs where it is not installed:
// the functions the program calls, from its public C interface. Loaded once and never unloaded;
// the client library's own threads may run until the process ends. Any thread.
struct JackLibrary
{
    /** The library, or null where it is not installed. */
    static const JackLibrary* get();

    jack_client_t* (*clientOpen) (const char*, jack_options_t, jack_status_t*, ...);
    int (*clientClose) (jack_client_t*);
    int (*activate) (jack_client_t*);
    char* (*clientName) (jack_client_t*);
    jack_nframes_t (*sampleRate) (jack_client_t*);
    jack_nframes_t (*bufferSize) (jack_client_t*);
    int (*setProcessCallback) (jack_client_t*, JackProcessCallback, void*);
    int (*setXRunCallback) (jack_client_t*, JackXRunCallback, void*);
    int (*setBufferSizeCallback) (jack_client_t*, JackBufferSizeCallback, void*);
    void (*onInfoShutdown) (jack_client_t*, JackInfoShutdownCallback, void*);
    jack_port_t* (*portRegister) (jack_client_t*, const char*, const char*, unsigned long, unsigned long);
    int (*portDisconnect) (jack_client_t*, jack_port_t*);
    void* (*portBuffer) (jack_port_t*, jack_nframes_t);
    const char* (*portName) (const jack_port_t*);
    jack_port_t* (*portByName) (jack_client_t*, const char*);
    void (*portLatencyRange) (jack_port_t*, jack_latency_callback_mode_t, jack_latency_range_t*);
    int (*connect) (jack_client_t*, const char*, const char*);
    const char** (*ports) (jack_client_t*, const char*, const char*, unsigned long);
    void (*free) (void*);
    void (*setErrorFunction) (void (*) (const char*));
    void (*setInfoFunction) (void (*) (const char*));

    /** The library is PipeWire's, as its version says. It keeps a client whose server went, with
        the client's threads and sockets, until the client is closed, and such a close returns at
        once; jack2's may still call such a client back, and cleans it up itself. */
    bool isPipeWires;
    /** The library is jack2's: it tells a version that is not PipeWire's (jack1's tells none). It
        reaches a server only through jack2's socket; each open first opens the metadata store that
        every jack2 server and client of the user shares, and waits there for seconds while a
        server that starts makes it. */
    bool isJack2s;
};

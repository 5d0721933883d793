#pragma once
#include <X11/Xlib.h>

/** Makes the protocol errors of this one connection harmless: they are dropped before Xlib's
    process-wide error handler sees them, whose default ends the process. A selection owner meets
    them whenever a requestor's window vanishes mid-answer. The thread that uses the connection. */
void silenceProtocolErrors (Display* display);

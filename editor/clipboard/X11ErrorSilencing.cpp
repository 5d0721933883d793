#include "editor/clipboard/X11ErrorSilencing.h"

// Alone in this file: Xlib's extension interface brings macros that clash with C++ libraries.
#include <X11/Xlibint.h>

namespace
{
Bool dropError (Display*, XErrorEvent*, xError*)
{
    return False;
}
} // namespace

void silenceProtocolErrors (Display* display)
{
    // A per-connection hook that Xlib consults before the global handler; returning False drops
    // the error. The core protocol's error codes are these; the owner uses no extension.
    for (int code = BadRequest; code <= BadImplementation; ++code)
        XESetWireToError (display, code, dropError);
}

#pragma once
#include <dlfcn.h>

/** Makes Xlib's protocol errors harmless for the whole process; false without Xlib. Without a
    window manager some of the atoms JUCE uses do not exist, and outside an application JUCE
    leaves Xlib's error handler in place, which ends the process on the first error. The
    standalone program ignores such errors; so do the tests and the benchmarks that open windows. */
inline bool ignoreXlibErrors()
{
    static const bool ignored = []
    {
        using ErrorHandler = int (*) (void*, void*);
        using SetErrorHandler = ErrorHandler (*) (ErrorHandler);
        auto* x11 = dlopen ("libX11.so.6", RTLD_NOW);
        auto* setErrorHandler = x11 != nullptr ? reinterpret_cast<SetErrorHandler> (dlsym (x11, "XSetErrorHandler")) : nullptr;
        if (setErrorHandler == nullptr)
            return false;
        setErrorHandler ([] (void*, void*) { return 0; });
        return true;
    }();
    return ignored;
}

/*
 * Resolves four client functions from a shared library opened at run time and gives them out as
 * one table of pointers, or nothing when any is missing.
 */
#include "capture/sources/PulseSimpleLibrary.h"

#include <dlfcn.h>

namespace
{
template <typename Function>
bool find (void* library, const char* name, Function& function)
{
    function = reinterpret_cast<Function> (dlsym (library, name));
    return function != nullptr;
}
} // namespace

std::optional<PulseSimpleLibrary> PulseSimpleLibrary::load (const char* file)
{
    auto* library = dlopen (file, RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr)
        return std::nullopt;

    // The error texts live in the main client library, which this one depends on.
    PulseSimpleLibrary functions;
    if (find (library, "pa_simple_new", functions.newStream)
        && find (library, "pa_simple_read", functions.read)
        && find (library, "pa_simple_free", functions.freeStream)
        && find (library, "pa_strerror", functions.errorText))
        return functions;

    // Reached only when a symbol is missing. The success path leaves the handle open, as the
    // pointers handed out are valid only while the library stays loaded.
    dlclose (library);
    return std::nullopt;
}

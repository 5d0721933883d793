#include "engine/support/ModulePinning.h"

#include <dlfcn.h>

void pinModuleInMemory()
{
    Dl_info info {};
    if (dladdr (reinterpret_cast<void*> (&pinModuleInMemory), &info) == 0 || info.dli_fname == nullptr)
        return;

    // Takes a reference to the already loaded module that is never given back.
    dlopen (info.dli_fname, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
}

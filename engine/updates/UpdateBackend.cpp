/*
 * Picks the update back end: a set factory decides alone, and the library is opened only without
 * one.
 */
#include "engine/updates/UpdateBackend.h"
#include "engine/support/BackEndFactory.h"
#include "engine/updates/UpdateLibrary.h"

std::unique_ptr<UpdateBackend> createUpdateBackend()
{
    if (BackEndFactory<UpdateBackend>::isSet())
        return BackEndFactory<UpdateBackend>::make();
    return UpdateLibrary::open (UpdateLibrary::systemLibraryFile);
}

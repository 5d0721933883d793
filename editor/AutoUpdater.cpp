/*
 * Clears the flag behind isInitialised(), whether or not it was set.
 */
#include "editor/AutoUpdater.h"

void AutoUpdater::shutdown()
{
    initialised = false;
}

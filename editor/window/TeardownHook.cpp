/*
 * Defines the hook as null, so a caller must test it first.
 */
#include "editor/window/TeardownHook.h"

void (*standaloneTeardownHook)() = nullptr;

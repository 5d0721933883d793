#pragma once

/** Keeps the module holding this code (the plug-in's shared library) loaded until the process
    ends, so that a background thread of it can outlive its last plug-in instance. Any thread. */
void pinModuleInMemory();

#pragma once
#include "engine/devices/pulse/PulseClientLibrary.h"

/** Makes desktop capture read the sound server's monitor of the default output when the server's
    client library loads: sets the maker of DesktopAudioCapture and gives true. Without the
    library no maker is set, and desktop audio stays unavailable. Message thread, at start-up. */
bool installPulseDesktopCapture (const char* libraryFile = PulseClientLibrary::systemLibraryFile);

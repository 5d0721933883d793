#pragma once
#include "engine/devices/FileStamps.h"
#include "engine/devices/SoundServerCheck.h"

// Whether a new scan of the audio device types may list other devices than the last: a sound card
// came or went (the kernel's folder of sound devices changed), or a sound server started or
// returned. JUCE's ALSA type lists what its first scan found for good, and its scan opens every
// device it lists, so a caller that looks for a device again scans afresh only then. Message
// thread.
class DeviceListWatch
{
public:
    DeviceListWatch();

    /** True once for each change since the last call, or since the watch was made. */
    bool hasChanged();

private:
    void noteNow();

    FileStamps soundCards;
    SoundServerCheck::ReturnWatch serverReturns;
};

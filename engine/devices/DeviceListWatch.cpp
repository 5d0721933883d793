/*
 * Reports a change when the sound device folder's stamp differs from the one noted, or a sound
 * server returned.
 */
#include "engine/devices/DeviceListWatch.h"

namespace
{
constexpr const char* soundCardsFolder = "/dev/snd";
} // namespace

DeviceListWatch::DeviceListWatch()
{
    noteNow();
    // The answer is dropped, so that a return before the watch was made is not reported.
    serverReturns.aServerReturned();
}

bool DeviceListWatch::hasChanged()
{
    // both asked: each change is told once
    const auto cardsChanged = ! soundCards.areCurrent();
    const auto serverReturned = serverReturns.aServerReturned();
    if (cardsChanged)
        noteNow();
    return cardsChanged || serverReturned;
}

void DeviceListWatch::noteNow()
{
    // Emptied first because note() keeps a path's first stamp; the old one would report the same
    // change at every call.
    soundCards = {};
    soundCards.note (soundCardsFolder);
}

/*
 * Gets desktop audio captures from the maker that BackEndFactory holds.
 */
#include "capture/DesktopAudioCapture.h"
#include "engine/support/BackEndFactory.h"

std::unique_ptr<DesktopAudioCapture> createDesktopAudioCapture()
{
    return BackEndFactory<DesktopAudioCapture>::make();
}

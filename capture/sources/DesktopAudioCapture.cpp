/*
 * Reaches the platform's desktop capture through BackEndFactory, so callers need not name a back
 * end.
 */
#include "capture/sources/DesktopAudioCapture.h"
#include "engine/support/BackEndFactory.h"

std::unique_ptr<DesktopAudioCapture> createDesktopAudioCapture()
{
    return BackEndFactory<DesktopAudioCapture>::make();
}

bool isDesktopAudioCaptureAvailable()
{
    return BackEndFactory<DesktopAudioCapture>::isSet();
}

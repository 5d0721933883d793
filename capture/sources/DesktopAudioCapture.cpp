#include "capture/sources/DesktopAudioCapture.h"
#include "capture/BackEndFactory.h"

std::unique_ptr<DesktopAudioCapture> createDesktopAudioCapture()
{
    return BackEndFactory<DesktopAudioCapture>::make();
}

bool isDesktopAudioCaptureAvailable()
{
    return BackEndFactory<DesktopAudioCapture>::isSet();
}

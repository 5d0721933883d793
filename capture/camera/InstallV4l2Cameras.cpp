/*
 * Registers two lambdas, one making captures and one listing camera names; each holds its own
 * share of calls, which keeps the object alive.
 */
#include "capture/camera/InstallV4l2Cameras.h"
#include "engine/support/BackEndFactory.h"
#include "capture/camera/CameraDeviceList.h"
#include "capture/camera/V4l2CameraCapture.h"

void installV4l2Cameras (std::shared_ptr<VideoDeviceCalls> calls)
{
    BackEndFactory<CameraCapture>::set ([calls]() -> std::unique_ptr<CameraCapture> { return std::make_unique<V4l2CameraCapture> (calls); });
    setCameraNameLister ([calls] { return CameraDeviceList::scan (*calls).displayNames(); });
}

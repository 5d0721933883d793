#pragma once
#include "capture/camera/VideoDeviceCalls.h"

/** Makes the V4L2 back end the maker of camera captures and the lister of cameras, both reaching
    the devices through these calls: the system's in the deliverables, fakes in tests. Message
    thread, or before the application starts. */
void installV4l2Cameras (std::shared_ptr<VideoDeviceCalls> calls);

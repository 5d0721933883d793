// Compiled into each deliverable, the standalone program and the VST3 plug-in, and never into the
// shared code that the tests link: installs the Linux back ends before the program or the host
// starts, so that test programs start without any and install fakes of their own.
#include "capture/camera/InstallV4l2Cameras.h"

namespace
{
bool installPlatformBackEnds()
{
    installV4l2Cameras (systemVideoDeviceCalls());
    return true;
}

[[maybe_unused]] const bool platformBackEndsInstalled = installPlatformBackEnds();
} // namespace

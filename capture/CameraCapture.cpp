/*
 * Builds captures through the maker that BackEndFactory holds, lists camera names through one
 * replaceable function shared by the whole process, and passes captures that are done with to
 * CaptureReaper.
 */
#include "capture/CameraCapture.h"
#include "capture/BackEndFactory.h"
#include "capture/CaptureReaper.h"

namespace
{
std::function<juce::StringArray()>& cameraNameLister()
{
    // Made on the first call, so whichever of setter and reader comes first finds a constructed,
    // empty function.
    static std::function<juce::StringArray()> current;
    return current;
}
} // namespace

std::unique_ptr<CameraCapture> createCameraCapture()
{
    return BackEndFactory<CameraCapture>::make();
}

juce::StringArray listCameraNames()
{
    const auto& lister = cameraNameLister();
    return lister != nullptr ? lister() : juce::StringArray();
}

void setCameraNameLister (std::function<juce::StringArray()> lister)
{
    cameraNameLister() = std::move (lister);
}

bool isCameraCaptureAvailable()
{
    return BackEndFactory<CameraCapture>::isSet();
}

void reapCameraCapture (std::unique_ptr<CameraCapture> capture)
{
    CaptureReaper::reap (std::move (capture));
}

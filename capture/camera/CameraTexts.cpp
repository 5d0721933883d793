/*
 * Turns the system's error numbers into sentences for the user, and an opened mode into a log
 * line. The numbers are positive here, so callers negate their -errno results first.
 */
#include "capture/camera/CameraTexts.h"

#include <cerrno>
#include <cstring>

juce::String CameraTexts::openFailure (int error)
{
    switch (error)
    {
        case EACCES:
        case EPERM:
            return notPermitted;
        case EBUSY:
            return inUse;
        default:
            return "Could not open the camera (" + juce::String (std::strerror (error)) + ").";
    }
}

juce::String CameraTexts::streamFailure (int error)
{
    // CameraStream::explain gives ENODEV for a device that has gone, so unplugging ends up here
    // whichever call failed.
    if (error == ENODEV)
        return disconnected;
    return "The camera stopped delivering frames (" + juce::String (std::strerror (error)) + ").";
}

juce::String CameraTexts::openedLine (const juce::String& deviceName, int width, int height, const juce::String& fourCC, int bytesPerLine)
{
    return "Camera: opened " + deviceName + " " + juce::String (width) + "x" + juce::String (height) + " " + fourCC + " stride "
           + juce::String (bytesPerLine) + " (top-down)";
}

#pragma once
#include <juce_core/juce_core.h>

// What the camera back end tells the owner of a feed (through onError) and the log. The capture
// thread picks the text; the camera widget shows it.
struct CameraTexts
{
    static constexpr const char* noCamera = "No camera was found.";
    static constexpr const char* notPermitted = "Sonolume may not open the camera. Add your user to the video group, then log in again.";
    static constexpr const char* inUse = "The camera is in use by another app. Close it and try again.";
    static constexpr const char* disconnected = "The camera was disconnected.";
    static constexpr const char* noReadableFormat = "This camera offers no video format Sonolume can read.";
    static constexpr const char* unreadableFormat = "This camera's video format isn't one Sonolume can read.";
    static constexpr const char* invalidFrameSize = "The camera reported an invalid frame size.";

    /** Logged, not reported: the feed goes on in the driver's current format. */
    static constexpr const char* refusedModeLine = "Camera: the camera refused one of its own reported modes; using its default.";

    /** A failure to open or set up the device, from the system's error number. */
    static juce::String openFailure (int error);

    /** A failure while frames flow, from the system's error number. */
    static juce::String streamFailure (int error);

    /** "Camera: opened <name> <W>x<H> <FourCC> stride <bytes per line> (top-down)". */
    static juce::String openedLine (const juce::String& deviceName, int width, int height, const juce::String& fourCC, int bytesPerLine);
};

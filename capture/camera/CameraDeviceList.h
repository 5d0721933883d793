#pragma once
#include "capture/camera/VideoDeviceCalls.h"

#include <vector>

// One camera of the device list.
struct CameraDeviceInfo
{
    /** Unique within the list: the friendly name, numbered from its second use on. */
    juce::String displayName;
    /** The driver's name of the card, "Camera" when it gives none. */
    juce::String friendlyName;
    /** The node that opens it (e.g. "/dev/video0"): its identity. */
    juce::String nodePath;
};

// The cameras: the video nodes that capture video (a camera's metadata node is not one), in node
// order, as the camera widget's Device row and the capture's device index see them. Taken on any
// thread through the device calls; each node is opened only to be asked what it is.
struct CameraDeviceList
{
    static CameraDeviceList scan (VideoDeviceCalls& calls);

    /** Numbers repeated friendly names in row order: two "USB Camera"s become "USB Camera" and
        "USB Camera (2)". */
    static void nameRows (std::vector<CameraDeviceInfo>& rows);

    juce::StringArray displayNames() const;

    /** The row an index opens: -1 or below the first, past the end the last. Not for an empty list. */
    const CameraDeviceInfo& nearest (int index) const;

    std::vector<CameraDeviceInfo> rows;
    /** Some video node refused to be looked at for want of permission: an empty list may then
        hide a camera. */
    bool anyNotPermitted = false;
};

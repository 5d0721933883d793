/*
 * Builds the camera list by opening each video node, asking for its capabilities and closing it
 * again. Nodes that capture video become rows, which are sorted by path and only then given
 * display names, because the numbering follows row order.
 */
#include "capture/camera/CameraDeviceList.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <linux/videodev2.h>

namespace
{
// The node's capabilities for itself, not those of the whole device it belongs to.
juce::uint32 nodeCapabilities (const v4l2_capability& capability)
{
    // device_caps holds a value only when the driver sets the V4L2_CAP_DEVICE_CAPS flag; otherwise
    // the device-wide field is the only answer.
    return (capability.capabilities & V4L2_CAP_DEVICE_CAPS) != 0 ? capability.device_caps : capability.capabilities;
}

juce::String cardName (const v4l2_capability& capability)
{
    const auto* card = reinterpret_cast<const char*> (capability.card);
    // The card field is a fixed array, so the length is bounded by its size in case no terminator
    // is found.
    return juce::String::fromUTF8 (card, (int) strnlen (card, sizeof (capability.card))).trim();
}
} // namespace

CameraDeviceList CameraDeviceList::scan (VideoDeviceCalls& calls)
{
    CameraDeviceList list;
    for (const auto& path : calls.nodePaths())
    {
        const auto fd = calls.open (path);
        if (fd < 0)
        {
            list.anyNotPermitted = list.anyNotPermitted || fd == -EACCES || fd == -EPERM;
            continue;
        }

        v4l2_capability capability {};
        const auto asked = calls.ioctl (fd, VIDIOC_QUERYCAP, &capability);
        // Closed before the answer is judged, so that a skipped node leaves no descriptor open.
        calls.close (fd);
        if (asked < 0 || (nodeCapabilities (capability) & V4L2_CAP_VIDEO_CAPTURE) == 0)
            continue;

        const auto name = cardName (capability);
        list.rows.push_back ({ {}, name.isNotEmpty() ? name : juce::String ("Camera"), path });
    }

    // node order: "/dev/video2" before "/dev/video10"
    std::sort (list.rows.begin(), list.rows.end(),
               [] (const CameraDeviceInfo& a, const CameraDeviceInfo& b) { return a.nodePath.compareNatural (b.nodePath) < 0; });
    nameRows (list.rows);
    return list;
}

void CameraDeviceList::nameRows (std::vector<CameraDeviceInfo>& rows)
{
    for (auto row = rows.begin(); row != rows.end(); ++row)
    {
        // Counts only the rows before this one: the third "USB Camera" finds two and becomes "USB
        // Camera (3)".
        const auto earlier = std::count_if (rows.begin(), row, [&] (const CameraDeviceInfo& r) { return r.friendlyName == row->friendlyName; });
        row->displayName = earlier == 0 ? row->friendlyName : row->friendlyName + " (" + juce::String (earlier + 1) + ")";
    }
}

juce::StringArray CameraDeviceList::displayNames() const
{
    juce::StringArray names;
    for (const auto& row : rows)
        names.add (row.displayName);
    return names;
}

const CameraDeviceInfo& CameraDeviceList::nearest (int index) const
{
    jassert (! rows.empty());
    // With three rows, index -1 gives row 0 and index 7 gives row 2.
    return rows[(size_t) juce::jlimit (0, (int) rows.size() - 1, index)];
}

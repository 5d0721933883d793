/*
 * Feeds fake video nodes to the camera list and checks which are kept, in what order and under
 * which names, then which node an index opens. addMixedNodes gives the scan test and the index
 * test the same six nodes, three of which remain as cameras, so indices 0, 1 and 2 mean video0,
 * video2 and video10 in both. The numbering of names is also tested alone, on rows built by hand.
 */
#include "capture/camera/CameraDeviceList.h"
#include "tests/capture/camera/CaptureProbe.h"
#include "tests/capture/camera/FakeVideoDevices.h"

#include <gtest/gtest.h>

// Which video nodes are cameras, what they are called, and which one an index opens.
namespace
{
using Node = FakeVideoDevices::Node;

// Listed out of order: two cameras of one name, a nameless one, and nodes that are no cameras.
void addMixedNodes (FakeVideoDevices& devices)
{
    // Added before video2, and also before it in plain text order, so only sorting by the node's
    // number puts it last.
    devices.add (FakeVideoDevices::camera ("/dev/video10", "USB Camera"));
    devices.add (FakeVideoDevices::camera ("/dev/video2", "USB Camera"));

    // It bears the cameras' name on purpose: if it were listed, it would become "USB Camera (2)"
    // and push video10 to "(3)".
    auto metadata = FakeVideoDevices::camera ("/dev/video3", "USB Camera");
    metadata.capabilities = V4L2_CAP_META_CAPTURE | V4L2_CAP_STREAMING;
    devices.add (metadata);

    // A name of nothing but spaces counts as no name, and the row is then called "Camera".
    devices.add (FakeVideoDevices::camera ("/dev/video0", "  "));

    auto output = FakeVideoDevices::camera ("/dev/video7", "Loopback out");
    output.capabilities = V4L2_CAP_VIDEO_OUTPUT | V4L2_CAP_STREAMING;
    devices.add (output);

    auto locked = FakeVideoDevices::camera ("/dev/video5", "Locked Camera");
    // A node that may not be opened gets no row, but it is what sets anyNotPermitted.
    locked.openError = EACCES;
    devices.add (locked);
}
} // namespace

TEST (CameraDeviceList, CamerasAreListedInNodeOrderWithRepeatedNamesNumbered)
{
    FakeV4l2Cameras cameras;
    addMixedNodes (*cameras);

    const auto list = CameraDeviceList::scan (*cameras);
    juce::StringArray rows;
    for (const auto& row : list.rows)
        rows.add (row.displayName + " = " + row.friendlyName + " @ " + row.nodePath);
    EXPECT_EQ (rows.joinIntoString ("|"), "Camera = Camera @ /dev/video0|USB Camera = USB Camera @ /dev/video2|"
                                          "USB Camera (2) = USB Camera @ /dev/video10");
    EXPECT_TRUE (list.anyNotPermitted);
    EXPECT_EQ (cameras->openDescriptors(), 0) << "each node is closed after it was asked";

    // the camera widget sees the same names
    EXPECT_TRUE (isCameraCaptureAvailable());
    EXPECT_EQ (listCameraNames().joinIntoString ("|"), "Camera|USB Camera|USB Camera (2)");
}

TEST (CameraDeviceList, RepeatedFriendlyNamesAreNumberedFromTheirSecondUse)
{
    struct Case
    {
        juce::StringArray friendly;
        const char* display;
    };
    // Each name has its own count: in A, B, A, A, B the third A becomes "A (3)" while the second B
    // becomes "B (2)". Names that differ only in case are different names.
    const Case cases[] {
        { {}, "" },
        { { "A" }, "A" },
        { { "A", "A" }, "A|A (2)" },
        { { "A", "B", "A", "A", "B" }, "A|B|A (2)|A (3)|B (2)" },
        { { "Camera", "camera" }, "Camera|camera" },
    };
    for (const auto& c : cases)
    {
        std::vector<CameraDeviceInfo> rows;
        for (const auto& name : c.friendly)
            rows.push_back ({ {}, name, "/dev/video" + juce::String ((int) rows.size()) });
        CameraDeviceList::nameRows (rows);
        juce::StringArray names;
        for (const auto& row : rows)
            names.add (row.displayName);
        EXPECT_EQ (names.joinIntoString ("|"), c.display) << c.friendly.joinIntoString ("|");
    }
}

// -1 and anything below the list open the first camera, anything past it the last.
TEST (CameraDeviceList, AnIndexOutOfRangeOpensTheNearestCamera)
{
    FakeV4l2Cameras cameras;
    addMixedNodes (*cameras);

    struct Case
    {
        int index;
        const char* node;
    };
    const Case cases[] { { -1, "/dev/video0" }, { -7, "/dev/video0" }, { 0, "/dev/video0" }, { 1, "/dev/video2" },
                         { 2, "/dev/video10" }, { 3, "/dev/video10" }, { 99, "/dev/video10" } };
    for (const auto& c : cases)
    {
        CaptureProbe probe;
        probe.open (c.index);
        // Once the feed waits in poll for a frame, the node has been chosen and streaming has
        // begun, so the record can be read.
        ASSERT_TRUE (cameras->await ([] (const FakeVideoDevices& d) { return d.waitingInPoll() == 1; })) << c.index;
        // The fake devices are shared by all the cases and their record keeps growing, so this
        // case's node is the last entry.
        EXPECT_EQ (cameras->streamed().strings.getLast(), c.node) << c.index;
        // Errors reach the probe as posted messages; unless these are delivered first, the check
        // for no errors could pass too early.
        CaptureProbe::deliverPosted();
        probe.capture->close();
        EXPECT_TRUE (probe.errors.isEmpty()) << c.index << ": " << probe.errors.joinIntoString ("|");
    }
    EXPECT_EQ (cameras->openDescriptors(), 0);
}

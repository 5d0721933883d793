/*
 * Pins down how an installed maker and lister decide what isCameraCaptureAvailable,
 * createCameraCapture and listCameraNames give back. Both hooks outlive the test that sets them,
 * so the table test clears them after each case. The second test shows that a FakeCameras object
 * brings its own maker and names and that they are gone when it leaves scope.
 */
#include "tests/TestSupport.h"
#include "tests/capture/camera/FakeCameraCapture.h"

#include <gtest/gtest.h>

// Where captures and camera names come from: the maker and the lister that a back end or a test
// installs, nothing otherwise.
TEST (CameraCapture, ComesFromTheInstalledMakerAndNamesFromTheLister)
{
    struct Case
    {
        const char* setup;
        std::function<void()> install;
        // These two differ when a maker is installed but returns null: the third case is available
        // and still makes nothing.
        bool available, makes;
        const char* names;
    };

    const Case cases[] {
        { "nothing installed", [] {}, false, false, "" },
        { "a maker of fakes and two names",
          [] {
              BackEndFactory<CameraCapture>::set ([] {
                  return std::make_unique<FakeCameraCapture> (std::make_shared<FakeCameraControl> (0, FakeCameraControl::Steering {}));
              });
              setCameraNameLister ([] { return juce::StringArray { "USB Camera", "USB Camera (2)" }; });
          },
          true, true, "USB Camera|USB Camera (2)" },
        { "a maker that fails, no lister",
          [] { BackEndFactory<CameraCapture>::set ([] { return std::unique_ptr<CameraCapture>(); }); },
          true, false, "" },
    };

    for (const auto& c : cases)
    {
        c.install();
        EXPECT_EQ (isCameraCaptureAvailable(), c.available) << c.setup;
        EXPECT_EQ (createCameraCapture() != nullptr, c.makes) << c.setup;
        EXPECT_EQ (listCameraNames().joinIntoString ("|"), c.names) << c.setup;

        // Without this the third case, which installs no lister, would still list the second one's
        // two names.
        BackEndFactory<CameraCapture>::set (nullptr);
        setCameraNameLister (nullptr);
    }
}

TEST (CameraCapture, FakeCamerasAreInstalledForTheLifeOfTheRig)
{
    {
        FakeCameras cameras;
        EXPECT_TRUE (isCameraCaptureAvailable());
        EXPECT_EQ (listCameraNames().joinIntoString ("|"), "Cam A|Cam B");
        EXPECT_NE (createCameraCapture(), nullptr);
        EXPECT_NE (createCameraCapture(), nullptr);
        EXPECT_EQ (cameras.numMade(), 2);
        // Captures are numbered from 0, so the second of two is 1.
        EXPECT_EQ (cameras.latest()->number, 1);
    }
    EXPECT_FALSE (isCameraCaptureAvailable());
    EXPECT_TRUE (listCameraNames().isEmpty());
    EXPECT_EQ (createCameraCapture(), nullptr);
}

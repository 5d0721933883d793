/*
 * Leaves the choice of recorder class to the back-end factory.
 */
#include "capture/video/recorder/VideoRecorder.h"
#include "engine/support/BackEndFactory.h"

std::unique_ptr<VideoRecorder> createVideoRecorder()
{
    return BackEndFactory<VideoRecorder>::make();
}

/*
 * Makes recorders through whichever back end the factory was given.
 */
#include "capture/video/VideoRecorder.h"
#include "capture/BackEndFactory.h"

std::unique_ptr<VideoRecorder> createVideoRecorder()
{
    return BackEndFactory<VideoRecorder>::make();
}

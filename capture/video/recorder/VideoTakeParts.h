#pragma once
#include "capture/video/VideoTakeCounters.h"
#include "capture/video/ffmpeg/AlphaVideoEncoder.h"
#include "capture/video/pictures/VideoPicturePool.h"
#include "capture/video/pictures/VideoPictureWriter.h"
#include "capture/video/recorder/VideoAudioWriter.h"

#include <memory>

// What one video take writes to ffmpeg with: its counters and pictures, the encoder and the two
// writer threads, declared so that the writers go before what they use. Made by the recorder on
// the message thread; a VideoTakeFinish takes them over when the take stops.
struct VideoTakeParts
{
    std::shared_ptr<VideoTakeCounters> counters = std::make_shared<VideoTakeCounters>();
    std::unique_ptr<VideoPicturePool> pictures;
    std::unique_ptr<AlphaVideoEncoder> encoder;
    std::unique_ptr<VideoPictureWriter> pictureWriter;
    std::unique_ptr<VideoAudioWriter> audioWriter;
};

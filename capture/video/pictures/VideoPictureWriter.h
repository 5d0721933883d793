#pragma once
#include "capture/video/VideoTakeCounters.h"
#include "capture/video/ffmpeg/AlphaVideoEncoder.h"
#include "capture/video/pictures/VideoPicturePool.h"

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

// The thread that sends a video take's pictures to ffmpeg's video pipe in the order painted. It
// waits for ffmpeg to open the pipe before the pool accepts pictures, keeps a copy of the last
// picture sent, and repeats it every 0.2 s while no new one comes: ffmpeg stamps pictures with the
// wall clock, so the repeats cover a message thread that is busy. Started by the message thread,
// stopped by the thread that finishes the take; the frame lock orders its writes against the
// closing repeat.
class VideoPictureWriter
{
public:
    /** prefix: of the log lines; pipeOpenMs: how long ffmpeg may take to open the video pipe. */
    VideoPictureWriter (AlphaVideoEncoder& encoder, VideoPicturePool& pool, VideoTakeCounters& counters,
                        int width, int height, const juce::String& prefix, int pipeOpenMs);
    ~VideoPictureWriter();

    void start();

    /** Ends the thread after the write in progress and joins it. */
    void stop();

    /** Set just before the first picture goes to ffmpeg: the take's audio starts there. */
    const std::atomic<bool>& firstPictureSent() const { return sentFirst; }

    /** Writes the last picture sent once more, so that it lasts to the end of the file, and takes
        no further picture. After stop. */
    void writeLastPicture();

private:
    void run();
    void send (const juce::uint8* pixels, int rowPitch);
    void repeatIfIdle();

    AlphaVideoEncoder& encoder;
    VideoPicturePool& pool;
    VideoTakeCounters& counters;
    const int width, height;
    const juce::String prefix;
    const int pipeOpenMs;

    std::thread thread;
    std::atomic<bool> running { false }, sentFirst { false };

    std::mutex frameLock;             // the video pipe, the held picture and the fields below
    std::vector<juce::uint8> held;    // the last picture sent, rows packed
    bool holding = false, pipeFailed = false, finished = false;
    juce::int64 lastWrite = 0;

    JUCE_DECLARE_NON_COPYABLE (VideoPictureWriter)
};

#pragma once
#include "capture/video/ffmpeg/AlphaVideoEncoder.h"
#include "capture/video/recorder/VideoRecorder.h"

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

// The thread that pulls a video take's audio from the processor and writes each record track to
// its pipe, from the first picture on; what the processor held from before it is dropped. Audio
// for a pipe that ffmpeg has not opened yet waits in a list of its own, up to 2 s a track. It
// never waits for the pictures' writes: ffmpeg opens its inputs one after another and waits for a
// whole packet of audio on each, so audio tied to the pictures could stall a take; for the same
// reason, while the processor delivers nothing (no audio device runs) it sends silence in step
// with the clock. Started by the message thread, which ends its pulls when the take stops; stopped
// by the thread that finishes the take.
class VideoAudioWriter
{
public:
    VideoAudioWriter (AlphaVideoEncoder& encoder, VideoRecorder::PullAudio pullAudio, int trackCount, double sampleRate,
                      const std::atomic<bool>& firstPictureSent);
    ~VideoAudioWriter();

    void start();

    /** Ends the pulls from the processor: none runs or starts once it returns, and the thread ends
        after the write in progress. Message thread. */
    void stopPulling();

    /** Cancels the encoder's writes, so that one that waits returns, and joins the thread. */
    void stop();

private:
    static constexpr int pullFrames = 4096;

    void run();
    int pull();
    void dropAudioBeforeFirstPicture();
    int pullOrFillSilence (juce::int64 clockStart, juce::int64 framesSent);
    void writeTracks (int frames);

    AlphaVideoEncoder& encoder;
    const VideoRecorder::PullAudio pullAudio;
    const int tracks;
    const double rate;
    const std::atomic<bool>& firstPictureSent;

    // Audio of one track whose pipe ffmpeg has not opened yet: the earliest pulls, without a gap.
    struct Held
    {
        std::vector<float> samples;
        bool full = false;
    };

    std::vector<float> pulled, stereo;
    std::vector<Held> pending;
    bool fillingSilence = false;

    std::thread thread;
    std::atomic<bool> running { false };
    std::mutex pullLock;     // held while the processor is pulled from
    bool pulling = true;

    JUCE_DECLARE_NON_COPYABLE (VideoAudioWriter)
};

#pragma once
#include <juce_core/juce_core.h>

#include <functional>
#include <memory>

/** What a video take records; filled by the processor, copied by VideoRecorder::start. */
struct VideoTakeSettings
{
    int targetHeight = 0;       // 0: the window's own size; else the shorter side is scaled to it
    int topCrop = 0;            // rows cut off the top of the window, logical pixels
    int fps = 60;
    bool withAudio = true;
    double sampleRate = 48000.0;
    int trackCount = 1;         // stereo record tracks, 1 to 4
    juce::File file;
    bool alpha = false;
    int alphaCodec = 0;
    juce::int64 maxBytes = 0;   // 0: no size limit
    int videoBitRate = 0;       // 0: the recorder's own choice
    int audioBitRate = 0;       // 0: the recorder's own choice
};

// Records the program's window, with the audio it pulls from the processor, into one video file.
// The message thread starts and stops takes; the recorder's own threads pull the audio and may
// report the end of a take.
class VideoRecorder
{
public:
    /** Fills up to maxFrames interleaved frames (track 1 left, track 1 right, track 2 left, ...)
        and returns how many it delivered. */
    using PullAudio = std::function<int (float* interleaved, int maxFrames)>;
    using OnError = std::function<void (const juce::String& message)>;
    using OnFinished = std::function<void (const juce::File& file, bool written, bool stoppedAtSizeLimit)>;

    virtual ~VideoRecorder() = default;

    /** False, after logging why, when the take cannot start. */
    virtual bool start (void* nativeWindow, const VideoTakeSettings& settings,
                        PullAudio pullAudio, OnError onError, OnFinished onFinished) = 0;

    /** Ends the running take; its onFinished follows. */
    virtual void stop() = 0;

    virtual bool isRecording() const = 0;
};

/** The platform's video recorder, or nothing where video takes are unavailable. */
std::unique_ptr<VideoRecorder> createVideoRecorder();

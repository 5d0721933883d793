#pragma once
#include "capture/video/AlphaVideoEncoder.h"
#include "capture/video/FfmpegProbe.h"
#include "capture/video/VideoAudioWriter.h"
#include "capture/video/VideoPicturePool.h"
#include "capture/video/VideoPictureWriter.h"
#include "capture/video/VideoRecorder.h"
#include "capture/video/VideoSizeWatch.h"
#include "capture/video/VideoTakeCounters.h"
#include "capture/video/VideoTakeGeometry.h"
#include "capture/video/WindowPictureSource.h"

#include <atomic>
#include <memory>

// The Linux video recorder: takes of the program's window through an ffmpeg child, as an MP4
// file (H.264 and AAC) or, with alpha, a QuickTime file. The message thread paints the window's
// pictures; a writer thread sends them to ffmpeg, an audio thread pulls and sends the record
// tracks, and a size watch ends a take at its limit. The message thread starts and finishes takes;
// onError and onFinished are posted to it.
class FfmpegVideoRecorder : public VideoRecorder
{
public:
    /** probe: the ffmpeg to run; waitScale shortens the encoder's waits in tests. */
    explicit FfmpegVideoRecorder (FfmpegProbe probe = getFfmpegProbe(), double waitScale = 1.0);

    /** Finishes a running take without calling back. */
    ~FfmpegVideoRecorder() override;

    bool start (void* nativeWindow, const VideoTakeSettings& settings,
                PullAudio pullAudio, OnError onError, OnFinished onFinished) override;
    void stop() override;
    bool isRecording() const override { return recording.load(); }

    /** What happened to the pictures of the running or the last take. */
    const VideoTakeCounters& getCounters() const { return counters; }

private:
    bool checkEncoder();
    bool startEncoder();
    void startThreads();
    bool report (const juce::String& message);
    void finish (bool force);
    void closeFile();
    juce::String prefix() const;

    const FfmpegProbe probe;
    const double waitScale;
    const std::shared_ptr<std::atomic<bool>> alive = std::make_shared<std::atomic<bool>> (true);

    VideoTakeSettings settings;
    PullAudio pullAudio;
    OnError onError;
    OnFinished onFinished;
    int take = 0;                     // raised by each start; a late size-limit message of an older take does nothing
    bool powerGuardHeld = false;
    bool madeFile = false;
    VideoTakeGeometry geometry;
    std::atomic<bool> recording { false }, active { false };

    VideoTakeCounters counters;
    VideoPicturePool pictures;
    WindowPictureSource window;
    std::unique_ptr<AlphaVideoEncoder> encoder;
    std::unique_ptr<VideoPictureWriter> pictureWriter;
    std::unique_ptr<VideoAudioWriter> audioWriter;
    VideoSizeWatch sizeWatch;

    JUCE_DECLARE_NON_COPYABLE (FfmpegVideoRecorder)
};

/** Makes FfmpegVideoRecorder the maker of video recorders. Message thread, or before the application starts. */
void installFfmpegVideoRecorder();

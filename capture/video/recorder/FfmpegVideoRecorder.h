#pragma once
#include "capture/video/VideoTakeGeometry.h"
#include "capture/video/ffmpeg/FfmpegProbe.h"
#include "capture/video/pictures/WindowPictureSource.h"
#include "capture/video/recorder/VideoRecorder.h"
#include "capture/video/recorder/VideoSizeWatch.h"
#include "capture/video/recorder/VideoTakeFinish.h"
#include "capture/video/recorder/VideoTakeParts.h"

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

// The Linux video recorder: takes of the program's window through an ffmpeg child, as an MP4
// file (H.264 and AAC) or, with alpha, a QuickTime file. The message thread paints the window's
// pictures; a writer thread sends them to ffmpeg, an audio thread pulls and sends the record
// tracks, and a size watch ends a take at its limit. The message thread starts and stops takes;
// a stopped take is finished on a thread of its own, for ffmpeg may need long to end the file.
// onError and onFinished are posted to the message thread.
class FfmpegVideoRecorder : public VideoRecorder
{
public:
    /** Runs the process's ffmpeg, asking getFfmpegProbe at each start: a probe that failed is
        made again, so a slow first answer does not turn video takes off for good. */
    FfmpegVideoRecorder();
    /** probe: the ffmpeg to run; waitScale shortens the encoder's waits in tests. */
    explicit FfmpegVideoRecorder (FfmpegProbe probe, double waitScale = 1.0);

    /** Ends a running take, and cuts short the finishes of stopped ones, without calling back. */
    ~FfmpegVideoRecorder() override;

    bool start (void* nativeWindow, const VideoTakeSettings& settings,
                PullAudio pullAudio, OnError onError, OnFinished onFinished) override;
    void stop() override;
    bool isRecording() const override { return recording.load(); }

    /** What happened to the pictures of the running or the last take; good until the next start. */
    const VideoTakeCounters& getCounters() const { return *take.counters; }

private:
    bool checkEncoder();
    bool startEncoder();
    void startThreads();
    bool report (const juce::String& message);
    void finish (bool force);
    void handOver (bool wasRecording);
    void forget (const VideoTakeFinish* finish);
    juce::String prefix() const;

    const std::function<FfmpegProbe()> askProbe;
    FfmpegProbe probe;                // asked for at each start
    const double waitScale;
    const std::shared_ptr<std::atomic<bool>> alive = std::make_shared<std::atomic<bool>> (true);

    VideoTakeSettings settings;
    PullAudio pullAudio;
    OnError onError;
    OnFinished onFinished;
    int takeNumber = 0;               // raised by each start; a late size-limit message of an older take does nothing
    bool powerGuardHeld = false;
    bool madeFile = false;
    VideoTakeGeometry geometry;
    std::atomic<bool> recording { false }, active { false };

    VideoTakeParts take;
    WindowPictureSource window;
    VideoSizeWatch sizeWatch;
    std::vector<std::unique_ptr<VideoTakeFinish>> finishes;   // stopped takes whose files are being ended

    JUCE_DECLARE_NON_COPYABLE (FfmpegVideoRecorder)
};

/** Makes FfmpegVideoRecorder the maker of video recorders. Message thread, or before the application starts. */
void installFfmpegVideoRecorder();

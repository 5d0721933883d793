/*
 * Carries a video take from its first checks to the hand-over of its file. start goes through
 * probe, output file, window, geometry, encoder and threads in turn; a step that fails calls
 * report, which posts the message and cleans up through finish. A stop, the size limit, a new
 * start and the destructor end in finish too, which hands a take that has an encoder to a
 * VideoTakeFinish. Posted messages test the shared alive flag before they touch the recorder, so
 * they may outlive it.
 */
#include "capture/video/recorder/FfmpegVideoRecorder.h"
#include "engine/support/BackEndFactory.h"
#include "capture/video/PowerThrottlingGuard.h"
#include "capture/video/recorder/VideoTakeTexts.h"
#include "engine/support/Log.h"

#include <algorithm>

namespace
{
constexpr int alphaAudioBitRate = 128000;
} // namespace

FfmpegVideoRecorder::FfmpegVideoRecorder()
    : askProbe (getFfmpegProbe), waitScale (1.0)
{
}

FfmpegVideoRecorder::FfmpegVideoRecorder (FfmpegProbe probeToUse, double scale)
    : askProbe ([probeToUse] { return probeToUse; }), waitScale (scale)
{
}

FfmpegVideoRecorder::~FfmpegVideoRecorder()
{
    // Cleared first, so that messages already queued do nothing when they run. Below, every ending
    // is told to hurry before the first is destroyed, so none has to wait its turn to hear of it.
    alive->store (false);
    finish (true);
    for (auto& ending : finishes)
        ending->hurry();
    finishes.clear();
}

juce::String FfmpegVideoRecorder::prefix() const
{
    return settings.alpha ? VideoTakeTexts::alphaPrefix : VideoTakeTexts::mp4Prefix;
}

bool FfmpegVideoRecorder::start (void* nativeWindow, const VideoTakeSettings& newSettings,
                                 PullAudio pull, OnError error, OnFinished finished)
{
    JUCE_ASSERT_MESSAGE_THREAD
    if (nativeWindow == nullptr)
        return false;
    if (recording || active)
        finish (false); // one take at a time: the threads of the last one end first

    settings = newSettings;
    pullAudio = std::move (pull);
    onError = std::move (error);
    onFinished = std::move (finished);
    ++takeNumber;
    take = {};
    geometry = {};
    madeFile = false;
    // Covers the steps before recording is set: without it, the finish that report calls would
    // return early and leave a failed start uncleaned.
    active = true;

    probe = askProbe();
    if (! checkEncoder())
        return false;

    PowerThrottlingGuard::acquire();
    powerGuardHeld = true;

    // Asked before create, which also succeeds on a file already there. madeFile then stays false,
    // so the clean-up can tell an earlier file from one this take made.
    const auto existed = settings.file.exists();
    if (settings.file.getFullPathName().isEmpty() || settings.file.create().failed() || ! settings.file.existsAsFile())
        return report (VideoTakeTexts::noFile);
    madeFile = ! existed;

    if (! window.target (nativeWindow))
        return report (VideoTakeTexts::noWindow);
    geometry = makeVideoTakeGeometry (window.getPhysicalWidth(), window.getPhysicalHeight(), settings.topCrop,
                                      window.getScale(), settings.targetHeight);
    if (! geometry.isCapturable())
        return report (VideoTakeTexts::tooSmall);

    if (! startEncoder())
        return false;

    startThreads();
    recording = true;
    return true;
}

bool FfmpegVideoRecorder::checkEncoder()
{
    if (settings.alpha)
    {
        if (! probe.isUsable())
            return report (VideoTakeTexts::alphaPrefix + probe.error);
        // isUsable is content with one alpha codec, so the chosen one needs its own test: with
        // qtrle alone, id 3 is refused here.
        if (! probe.isAlphaCodecAvailable (settings.alphaCodec))
            return report (VideoTakeTexts::alphaCodecRefused (settings.alphaCodec));
        return true;
    }

    // The probe's text speaks of alpha codecs, which MP4 takes do not need.
    if (! probe.ran)
        return report (probe.error);
    if (! probe.canEncodeMp4())
        return report (VideoTakeTexts::noLibx264);
    return true;
}

bool FfmpegVideoRecorder::startEncoder()
{
    AlphaEncoderConfig config;
    config.captureWidth = geometry.captureWidth;
    config.captureHeight = geometry.captureHeight;
    config.outputWidth = geometry.outputWidth;
    config.outputHeight = geometry.outputHeight;
    config.fps = settings.fps >= 1 ? settings.fps : 60;
    config.codecId = settings.alphaCodec;
    config.mp4 = ! settings.alpha;
    config.premultipliedInput = true;
    // startThreads makes the audio writer on the same condition; the two must change together, or
    // the encoder is set up for audio that no thread sends.
    config.audio = settings.withAudio && pullAudio != nullptr;
    config.sampleRate = settings.sampleRate > 0.0 ? settings.sampleRate : 48000.0;
    config.channels = 2;
    config.trackCount = juce::jmax (1, settings.trackCount);
    config.audioBitRate = settings.alpha ? alphaAudioBitRate : settings.audioBitRate;
    config.videoBitRate = settings.videoBitRate;
    config.outputFile = settings.file.getFullPathName();

    take.encoder = std::make_unique<AlphaVideoEncoder> (probe, waitScale);
    juce::String error;
    if (take.encoder->start (config, error))
        return true;

    // Dropped before report, so that finish takes its branch without an encoder and deals with the
    // file directly.
    take.encoder.reset();
    if (settings.alpha)
        return report (VideoTakeTexts::alphaPrefix + error);
    logLine (VideoTakeTexts::mp4Prefix + error);
    return report (VideoTakeTexts::notBegun);
}

// Builds from the consumer back to the source: the picture writer needs the pool, the audio writer
// needs the picture writer's flag, and the window starts painting last, when all that it feeds is
// in place.
void FfmpegVideoRecorder::startThreads()
{
    take.pictures = std::make_unique<VideoPicturePool>();
    take.pictures->allocate (geometry.captureWidth, geometry.captureHeight);
    take.pictureWriter = std::make_unique<VideoPictureWriter> (*take.encoder, *take.pictures, *take.counters, geometry.captureWidth,
                                                               geometry.captureHeight, prefix(), juce::roundToInt (AlphaVideoEncoder::pipeOpenWaitMs * waitScale));
    take.pictureWriter->start();

    if (settings.withAudio && pullAudio != nullptr)
    {
        take.audioWriter = std::make_unique<VideoAudioWriter> (*take.encoder, pullAudio, settings.trackCount, settings.sampleRate,
                                                               take.pictureWriter->firstPictureSent());
        take.audioWriter->start();
    }

    if (settings.maxBytes > 0)
        sizeWatch.start (settings.file, settings.maxBytes, [this, alive = alive, number = takeNumber]
                         {
                             // finish asserts the message thread and itself stops the watch, so
                             // the watch's callback only posts it. If take 3 reaches its limit but
                             // take 4 has started by then, the numbers differ and take 4 goes on.
                             juce::MessageManager::callAsync ([this, alive, number]
                                                              {
                                                                  if (alive->load() && number == takeNumber)
                                                                      finish (false);
                                                              });
                         });

    window.start (geometry, settings.fps >= 1 ? settings.fps : 60, *take.pictures, *take.counters);
}

// Posts the message instead of calling back directly, so that onError does not run inside start.
// The callback is copied, as a later start may replace onError first. The result is always false,
// for callers to return as their own.
bool FfmpegVideoRecorder::report (const juce::String& message)
{
    if (onError)
        juce::MessageManager::callAsync ([alive = alive, callback = onError, message]
                                         {
                                             if (alive->load())
                                                 callback (message);
                                         });
    finish (false);
    return false;
}

void FfmpegVideoRecorder::stop()
{
    JUCE_ASSERT_MESSAGE_THREAD
    finish (false);
}

// Clearing both flags by exchange makes a repeated call return at once unless forced. Active
// without recording means a start that failed part way: it is cleaned up with no take summary and
// no onFinished.
void FfmpegVideoRecorder::finish (bool force)
{
    JUCE_ASSERT_MESSAGE_THREAD
    const auto wasRecording = recording.exchange (false);
    const auto wasActive = active.exchange (false);
    if (! wasRecording && ! wasActive && ! force)
        return;

    // The window holds a bare pointer to the pool, which leaves with the take in handOver, so
    // painting has to end first.
    window.stop();
    if (wasRecording)
        logLine (take.counters->describeTake (prefix(), videoTakeClock()));

    // The processor's audio is not asked for once the take has stopped.
    if (take.audioWriter != nullptr)
        take.audioWriter->stopPulling();
    sizeWatch.stop();

    if (powerGuardHeld)
        PowerThrottlingGuard::release();
    powerGuardHeld = false;

    if (take.encoder != nullptr)
        handOver (wasRecording);
    else
        VideoTakeFinish::removeIfEmpty (settings.file, madeFile);
    madeFile = false;
}

// ffmpeg may need long to encode what it holds and end the file: that waits on a thread of its
// own, and onFinished follows when the file is ended.
void FfmpegVideoRecorder::handOver (bool wasRecording)
{
    // The finish is passed on only as an address for forget to look up. Posting keeps it from
    // being destroyed inside its own callback. The limit flag is read now, before another take can
    // start the watch again.
    auto done = [this, alive = alive, callback = wasRecording ? onFinished : OnFinished(), file = settings.file,
                 limit = sizeWatch.reachedLimit()] (const VideoTakeFinish& finish, bool written)
    {
        juce::MessageManager::callAsync ([this, alive, callback, file, limit, ending = &finish, written]
                                         {
                                             if (! alive->load())
                                                 return;
                                             forget (ending);
                                             if (callback)
                                                 callback (file, written, limit);
                                         });
    };

    // Copied before the move below, which can leave the pointer in take empty, while getCounters
    // dereferences it.
    const auto counters = take.counters;
    finishes.push_back (std::make_unique<VideoTakeFinish> (std::move (take), settings.file, madeFile, prefix(), wasRecording, std::move (done)));
    take.counters = counters; // getCounters tells of this take until the next one starts
}

// Erasing the entry destroys the VideoTakeFinish, so its address must not be used afterwards; one
// no longer listed is ignored.
void FfmpegVideoRecorder::forget (const VideoTakeFinish* finish)
{
    JUCE_ASSERT_MESSAGE_THREAD
    const auto found = std::find_if (finishes.begin(), finishes.end(), [finish] (const auto& ending) { return ending.get() == finish; });
    if (found != finishes.end())
        finishes.erase (found);
}

void installFfmpegVideoRecorder()
{
    BackEndFactory<VideoRecorder>::set ([]() -> std::unique_ptr<VideoRecorder> { return std::make_unique<FfmpegVideoRecorder>(); });
}

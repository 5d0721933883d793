/*
 * Carries one video take from its start to its end on the message thread. start checks the
 * encoder, the file and the window in turn, then starts the encoder and after it the threads; a
 * step that fails goes through report, which posts the error and runs finish. Pictures pass from
 * the window through a shared pool to the picture writer and on to the encoder, while audio has a
 * writer of its own. stop, the size limit, a new start and the destructor end in finish too, which
 * takes the parts down in a fixed order.
 */
#include "capture/video/FfmpegVideoRecorder.h"
#include "engine/support/BackEndFactory.h"
#include "capture/video/PowerThrottlingGuard.h"
#include "capture/video/VideoTakeTexts.h"
#include "engine/support/Log.h"

namespace
{
constexpr int pipeOpenWaitMs = 10000;
constexpr int alphaAudioBitRate = 128000;
} // namespace

FfmpegVideoRecorder::FfmpegVideoRecorder (FfmpegProbe probeToUse, double scale)
    : probe (std::move (probeToUse)), waitScale (scale)
{
}

FfmpegVideoRecorder::~FfmpegVideoRecorder()
{
    // Cleared first, so that callbacks already queued, and the one finish may post below, do
    // nothing when they run.
    alive->store (false);
    finish (true);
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

    // Replaced only after the old take has finished, since finish still reads that take's file and
    // onFinished.
    settings = newSettings;
    pullAudio = std::move (pull);
    onError = std::move (error);
    onFinished = std::move (finished);
    ++take;
    counters.reset();
    geometry = {};
    madeFile = false;
    // Set before the first check: a report below then gets past the early return in finish and
    // cleans up, while recording, still false, keeps onFinished from being posted for a take that
    // never began.
    active = true;

    if (! checkEncoder())
        return false;

    PowerThrottlingGuard::acquire();
    powerGuardHeld = true;

    // Asked before create makes the file, so that closeFile can delete only an empty file this
    // take made, not one that was there before.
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
    // The size watch ends a take through a message to this thread, so its finish cannot run before
    // this line.
    recording = true;
    return true;
}

bool FfmpegVideoRecorder::checkEncoder()
{
    if (settings.alpha)
    {
        if (! probe.isUsable())
            return report (VideoTakeTexts::alphaPrefix + probe.error);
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
    // startThreads gives the window the same fallback of 60; the two must agree, or the file plays
    // at the wrong speed.
    config.fps = settings.fps >= 1 ? settings.fps : 60;
    config.codecId = settings.alphaCodec;
    config.mp4 = ! settings.alpha;
    config.premultipliedInput = true;
    config.audio = settings.withAudio && pullAudio != nullptr;
    config.sampleRate = settings.sampleRate > 0.0 ? settings.sampleRate : 48000.0;
    config.channels = 2;
    config.trackCount = juce::jmax (1, settings.trackCount);
    config.audioBitRate = settings.alpha ? alphaAudioBitRate : settings.audioBitRate;
    config.videoBitRate = settings.videoBitRate;
    config.outputFile = settings.file.getFullPathName();

    encoder = std::make_unique<AlphaVideoEncoder> (probe, waitScale);
    juce::String error;
    if (encoder->start (config, error))
        return true;

    encoder.reset();
    // An alpha take reports the encoder's own reason; an MP4 take logs the reason and reports a
    // fixed text.
    if (settings.alpha)
        return report (VideoTakeTexts::alphaPrefix + error);
    logLine (VideoTakeTexts::mp4Prefix + error);
    return report (VideoTakeTexts::notBegun);
}

void FfmpegVideoRecorder::startThreads()
{
    pictures.allocate (geometry.captureWidth, geometry.captureHeight);
    pictureWriter = std::make_unique<VideoPictureWriter> (*encoder, pictures, counters, geometry.captureWidth, geometry.captureHeight,
                                                          prefix(), juce::roundToInt (pipeOpenWaitMs * waitScale));
    pictureWriter->start();

    // The same condition as config.audio in startEncoder, so that the encoder and this writer
    // agree on whether there is audio. The writer is given the picture writer's flag, so it is
    // made second and destroyed first.
    if (settings.withAudio && pullAudio != nullptr)
    {
        audioWriter = std::make_unique<VideoAudioWriter> (*encoder, pullAudio, settings.trackCount, settings.sampleRate,
                                                          pictureWriter->firstPictureSent());
        audioWriter->start();
    }

    if (settings.maxBytes > 0)
        sizeWatch.start (settings.file, settings.maxBytes, [this, alive = alive, take = take]
                         {
                             // finish belongs to the message thread, so the watch only posts. The
                             // destructor clears alive on that same thread, so the object cannot
                             // go away between this check and the call.
                             juce::MessageManager::callAsync ([this, alive, take]
                                                              {
                                                                  if (alive->load() && take == this->take)
                                                                      finish (false);
                                                              });
                         });

    // Last, because pictures may arrive from here on and need the allocated pool and a running
    // writer.
    window.start (geometry, settings.fps >= 1 ? settings.fps : 60, pictures, counters);
}

bool FfmpegVideoRecorder::report (const juce::String& message)
{
    // Posted, not called, so that the owner's handler does not run in the middle of start. The
    // false returned lets a caller fail with a single return.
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

void FfmpegVideoRecorder::finish (bool force)
{
    JUCE_ASSERT_MESSAGE_THREAD
    const auto wasRecording = recording.exchange (false);
    // Clearing both flags makes a second finish return early. With force the destructor goes on
    // without a take, so every step below must cope with parts that were never made.
    const auto wasActive = active.exchange (false);
    if (! wasRecording && ! wasActive && ! force)
        return;

    window.stop();
    if (wasRecording)
        logLine (counters.describeTake (prefix(), videoTakeClock()));

    if (pictureWriter != nullptr)
    {
        // Before ffmpeg has a picture there is nothing to end the file with: no waiting for it.
        if (! pictureWriter->firstPictureSent().load())
            encoder->cancel();
        // The writer's thread ends before the last picture is written from here, and both come
        // before the audio stops: once the encoder is cancelled, writeVideo refuses every picture.
        pictureWriter->stop();
        pictureWriter->writeLastPicture();
        if (wasRecording)
            logLine (counters.describeKeepAlive (prefix()));
    }

    // Stopping the audio cancels the encoder's writes, so that one waiting for ffmpeg returns.
    if (audioWriter != nullptr)
        audioWriter->stop();
    sizeWatch.stop();

    if (powerGuardHeld)
        PowerThrottlingGuard::release();
    powerGuardHeld = false;

    // Both writers have stopped by now, as they must, because this destroys the pipes they write
    // to. It blocks the message thread until ffmpeg has ended or its time limits have passed.
    const auto ok = encoder != nullptr && encoder->finish();
    audioWriter.reset();
    pictureWriter.reset();
    encoder.reset();
    pictures.release();
    closeFile();

    if (wasRecording && onFinished)
        juce::MessageManager::callAsync ([alive = alive, callback = onFinished, file = settings.file, ok, limit = sizeWatch.reachedLimit()]
                                         {
                                             if (alive->load())
                                                 callback (file, ok, limit);
                                         });
}

void FfmpegVideoRecorder::closeFile()
{
    // The empty file made to see that the folder takes it, when ffmpeg wrote nothing into it.
    if (madeFile && settings.file.existsAsFile() && settings.file.getSize() == 0)
        settings.file.deleteFile();
    madeFile = false;
}

void installFfmpegVideoRecorder()
{
    // The default probe argument is evaluated when a recorder is made, not here, so the first
    // recorder may wait for the ffmpeg probe.
    BackEndFactory<VideoRecorder>::set ([]() -> std::unique_ptr<VideoRecorder> { return std::make_unique<FfmpegVideoRecorder>(); });
}

/*
 * Starts, feeds and ends takes. For video, startVideoTake fixes the settings, moves the read
 * position to the ring's end, raises videoRingActive and hands the recorder three callbacks: one
 * pulls audio, the others report an error or the finished file. Those reports are left in flags
 * and in text and file members under videoTextLock, where takeVideoError and getLastVideoFile pick
 * them up. WAV and MIDI takes are passed on to their own recorders with the current rate and
 * either the routed tracks or the metronome's tempo and meter.
 */
#include "capture/video/AlphaCodecs.h"
#include "engine/support/Log.h"
#include "processor/Processor.h"

// The processor's side of takes: video takes, whose recorder's writer thread pulls the audio and
// whose end and errors may arrive on any of the recorder's threads (after the processor is gone
// included), and WAV and MIDI takes. The message thread starts and stops takes.

bool AudioPluginAudioProcessor::startVideoTake (void* nativeWindow, int topCrop)
{
    JUCE_ASSERT_MESSAGE_THREAD
    if (! isStandalone())
        return false;
    // A start during a running video take counts as success and leaves that take as it is.
    if (videoRingActive)
        return true;
    if (nativeWindow == nullptr)
        return false;

    if (videoRecorder == nullptr)
        videoRecorder = createVideoRecorder();
    if (videoRecorder == nullptr)
    {
        logLine ("Video: video takes are not available in this build.");
        return false;
    }

    const auto settings = makeVideoTakeSettings (topCrop);
    // Cleared before start(), because the callbacks can set them again as soon as the recorder
    // runs.
    videoSizeLimitHit = false;
    videoErrorPending = false;
    {
        const juce::ScopedLock sl (videoPullLock);
        videoPullTracks = settings.trackCount;
        // the take pulls only audio made from now on
        videoReadPos = videoRing.getTotalWritten();
    }
    // Raised before start(), so that a callback which ends the take during start() has the last
    // word; raising it afterwards would mark a dead take as running.
    videoRingActive = true;

    // The error and end callbacks hold this copy and ask it before they touch the processor.
    const auto alive = aliveFlag;
    const auto started = videoRecorder->start (
        nativeWindow, settings,
        [this] (float* interleaved, int maxFrames) { return pullVideoAudio (interleaved, maxFrames); },
        [this, alive] (const juce::String& message)
        {
            if (alive->load())
                videoTakeFailed (message);
        },
        [this, alive] (const juce::File& file, bool written, bool stoppedAtSizeLimit)
        {
            if (alive->load())
                videoTakeFinished (file, written, stoppedAtSizeLimit);
        });

    if (! started)
        videoRingActive = false;
    return started;
}

VideoTakeSettings AudioPluginAudioProcessor::makeVideoTakeSettings (int topCrop) const
{
    VideoTakeSettings settings;
    settings.targetHeight = videoRes == 1 ? 1080 : (videoRes == 2 ? 720 : 0);
    settings.topCrop = juce::jmax (0, topCrop);
    settings.fps = videoFps == 30 ? 30 : 60;
    settings.withAudio = true;
    settings.sampleRate = currentSampleRate;
    settings.trackCount = juce::jmax (1, routedTrackCount);
    settings.file = makeVideoTakeFile();
    settings.alpha = isAlphaVideoActive();
    settings.alphaCodec = getAlphaCodec();

    // The streams get 92 % of the size budget and the recorder stops the file at 97 % of it,
    // which leaves room for the container. 64-bit, so that budgets of gigabytes fit.
    const auto alphaTake = settings.alpha && settings.alphaCodec != 1;
    if (videoMaxSizeMB > 0 && ! alphaTake)
    {
        constexpr juce::int64 audioBitRate = 128000;
        const auto megabytes = (juce::int64) videoMaxSizeMB;
        // For 100 MB, 60 s and one track: 736000000 stream bits, 12266666 per second, less 128000
        // for audio leaves 12138666 bit/s for video, and maxBytes is 97000000.
        const auto streamBits = megabytes * 1000000 * 92 / 100 * 8;
        const auto videoBits = streamBits / juce::jmax (1, videoTargetSeconds) - settings.trackCount * audioBitRate;
        // A small budget over a long time can go negative: 1 MB over 600 s gives 12266 - 128000,
        // which is raised to 200000. The take then reaches maxBytes before the target time.
        settings.videoBitRate = (int) juce::jlimit ((juce::int64) 200000, (juce::int64) 40000000, videoBits);
        settings.audioBitRate = (int) audioBitRate;
        settings.maxBytes = megabytes * 1000000 * 97 / 100;
    }
    return settings;
}

int AudioPluginAudioProcessor::pullVideoAudio (float* interleaved, int maxFrames)
{
    if (interleaved == nullptr || maxFrames <= 0)
        return 0;

    const juce::ScopedLock sl (videoPullLock);
    // Two channels a track and one to four tracks make 2 to 8 channels, which the eight scratch
    // pointers cover. The caller's buffer must hold maxFrames times this many floats.
    const auto channels = 2 * juce::jlimit (1, 4, videoPullTracks);
    if ((int) videoPullScratch.size() < channels)
        videoPullScratch.resize ((size_t) channels);

    std::array<float*, 8> scratch {};
    for (int c = 0; c < channels; ++c)
    {
        auto& samples = videoPullScratch[(size_t) c];
        // The scratch buffers grow but do not shrink, so later pulls of the same size allocate
        // nothing.
        if ((int) samples.size() < maxFrames)
            samples.resize ((size_t) maxFrames);
        scratch[(size_t) c] = samples.data();
    }

    const auto from = videoReadPos;
    const auto delivered = videoRing.readFrom (videoReadPos, scratch.data(), channels, maxFrames);
    // The read position moves past lost frames as well as delivered ones. If it goes from 1000 to
    // 1612 and 512 frames were delivered, 100 were lost.
    const auto dropped = videoReadPos - from - delivered;
    if (dropped > 0)
        logLine ("Video: audio ring overran -- dropped " + juce::String (dropped)
                 + " frames; this take's audio will drift early.");

    for (int i = 0; i < delivered; ++i)
        for (int c = 0; c < channels; ++c)
            interleaved[i * channels + c] = scratch[(size_t) c][i];
    return delivered;
}

void AudioPluginAudioProcessor::videoTakeFailed (const juce::String& message)
{
    logLine ("Video capture failed: " + message);
    {
        const juce::ScopedLock sl (videoTextLock);
        videoErrorText = message;
    }
    // Raised after the text is stored, so that takeVideoError finds the message once it sees the
    // flag.
    videoErrorPending = true;
    videoRingActive = false;
}

void AudioPluginAudioProcessor::videoTakeFinished (const juce::File& file, bool written, bool stoppedAtSizeLimit)
{
    {
        const juce::ScopedLock sl (videoTextLock);
        if (written)
            lastVideoFile = file;
    }
    if (written && stoppedAtSizeLimit)
        videoSizeLimitHit = true;
    // Lowered last, when the file and the size limit flag are already set. An unwritten take
    // leaves the previous file in lastVideoFile.
    videoRingActive = false;
}

void AudioPluginAudioProcessor::stopVideoTake()
{
    // With a recorder, videoRingActive is left to the callbacks, as the end of the take may be
    // reported after stop() returns. Without one nobody would report, so it is lowered here.
    JUCE_ASSERT_MESSAGE_THREAD
    if (videoRecorder != nullptr)
        videoRecorder->stop();
    else
        videoRingActive = false;
    applyRecordTracksIfIdle();
}

//==============================================================================
// WAV and MIDI takes.

bool AudioPluginAudioProcessor::startAudioTake()
{
    // Until the processor is prepared the rate passed is 0, whatever currentSampleRate holds.
    JUCE_ASSERT_MESSAGE_THREAD
    return recorder->startTake (prepared ? currentSampleRate : 0.0, routedTracks.data(), routedTrackCount);
}

void AudioPluginAudioProcessor::stopAudioTake()
{
    JUCE_ASSERT_MESSAGE_THREAD
    recorder->stopTake();
    applyRecordTracksIfIdle();
}

juce::Array<juce::File> AudioPluginAudioProcessor::grabAudioClip()
{
    JUCE_ASSERT_MESSAGE_THREAD
    return recorder->grabClip (recorder->recClipSeconds, routedTracks.data(), routedTrackCount);
}

void AudioPluginAudioProcessor::startMidiTake()
{
    JUCE_ASSERT_MESSAGE_THREAD
    if (midiTakeRecorder.isRecording())
        return;
    // A new take counts its samples from zero; a second start returns above, so it cannot reset
    // the clock of a running take.
    takeSampleClock = 0;
    midiTakeRecorder.setFolder (recorder->getFolder());
    midiTakeRecorder.start (metronome.bpm, prepared ? currentSampleRate : 0.0, metronome.numerator, metronome.denominator);
}

MidiPerformanceRecorder::SaveResult AudioPluginAudioProcessor::stopMidiTake()
{
    JUCE_ASSERT_MESSAGE_THREAD
    return midiTakeRecorder.stopAndSave();
}

bool AudioPluginAudioProcessor::isAudioOrVideoTakeRunning() const noexcept
{
    return recorder->takeRunning || videoRingActive;
}

bool AudioPluginAudioProcessor::isAnyTakeRunning() const
{
    return isAudioOrVideoTakeRunning() || midiTakeRecorder.isRecording();
}

bool AudioPluginAudioProcessor::takeVideoError (juce::String& message)
{
    // The exchange reports an error once; without one, message stays unchanged.
    if (! videoErrorPending.exchange (false))
        return false;

    const juce::ScopedLock sl (videoTextLock);
    message = videoErrorText;
    return true;
}

juce::File AudioPluginAudioProcessor::getLastVideoFile() const
{
    const juce::ScopedLock sl (videoTextLock);
    return lastVideoFile;
}

juce::File AudioPluginAudioProcessor::getVideoFolder() const
{
    if (const auto folder = videoSaveDir.get(); folder.isNotEmpty())
        return juce::File (folder);
    return juce::File::getSpecialLocation (juce::File::userMoviesDirectory).getChildFile ("Sonolume");
}

juce::File AudioPluginAudioProcessor::makeVideoTakeFile() const
{
    const auto folder = getVideoFolder();
    folder.createDirectory();

    // A second take in the same second is numbered like "Sonolume_20250307_210459 (2).mp4".
    const auto name = "Sonolume_" + juce::Time::getCurrentTime().formatted ("%Y%m%d_%H%M%S");
    const juce::String extension (isAlphaVideoActive() ? ".mov" : ".mp4");
    auto file = folder.getChildFile (name + extension);
    for (int number = 2; file.exists(); ++number)
        file = folder.getChildFile (name + " (" + juce::String (number) + ")" + extension);
    return file;
}

bool AudioPluginAudioProcessor::isAlphaVideoActive() const
{
    // The user's choice in videoAlpha is kept even where no alpha codec exists; it just has no
    // effect there, and takes become .mp4 files.
    return videoAlpha && ! getAlphaCodecs().empty();
}

int AudioPluginAudioProcessor::getAlphaCodec() const
{
    const auto codecs = getAlphaCodecs();
    if (codecs.empty())
        return videoAlphaCodec;

    // A saved codec that is not offered here is replaced for the take, not in the setting. With 3
    // saved and ids 1 and 2 offered in that order, the result is 1.
    const auto listed = std::any_of (codecs.begin(), codecs.end(), [this] (const auto& codec) { return codec.id == videoAlphaCodec; });
    return listed ? videoAlphaCodec : codecs.front().id;
}

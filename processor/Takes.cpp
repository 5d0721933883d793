/*
 * Starts, feeds and ends recordings of the routed tracks and of MIDI, and runs the window's live
 * output. For video, the audio thread writes into videoRing while videoRingActive is set, and the
 * recorder pulls from it through pullVideoAudio at a read position of its own. The recorder's
 * callbacks lower that flag and leave the error text or the file under videoTextLock for the
 * editor to collect. WAV and MIDI takes go to their own recorders, fed by writeTracks and
 * recordMidiTake.
 */
#include "processor/Takes.h"
#include "capture/video/ffmpeg/AlphaCodecs.h"
#include "engine/realtime/MidiBytes.h"
#include "engine/support/Log.h"
#include "engine/support/WaitNote.h"

Takes::Takes (AudioRouting& routingToRecord, const Metronome& metronomeToFollow, const ProcessorSettings& settingsToUse, bool isStandalone)
    : recorder (makeTimed<AudioRecorder> ("recorder", routingToRecord.clipRing)),
      routing (routingToRecord),
      metronome (metronomeToFollow),
      settings (settingsToUse),
      standalone (isStandalone)
{
}

void Takes::prepare (double newSampleRate)
{
    if (videoRingActive)
    {
        if (videoRecorder != nullptr)
            videoRecorder->stop();
        // Lowered here too, so that it is down whether or not the recorder has reported its end
        // yet.
        videoRingActive = false;
    }

    sampleRate = newSampleRate;
    prepared = true;
    {
        // a stopped take's writer thread may still be pulling from the old ring
        const juce::ScopedLock sl (videoPullLock);
        videoRing.resize (sampleRate, 2.0, 8);
    }
}

void Takes::shutdown()
{
    // Lowered before the stop, so that an end or error reported while the recorder stops already
    // finds it false and leaves this object alone.
    aliveFlag->store (false);
    if (videoRecorder != nullptr)
    {
        logLine ("shutdown: stopping video recorder");
        const WaitNote stopping ("the teardown: stopping the video recorder");
        videoRecorder->stop();
    }
}

//==============================================================================
// Video takes.

bool Takes::startVideoTake (void* nativeWindow, int topCrop)
{
    JUCE_ASSERT_MESSAGE_THREAD
    if (! standalone)
        return false;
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

    const auto take = makeVideoTakeSettings (topCrop);
    // Clears what an earlier take left, so that the editor does not take it for a result of this
    // one.
    videoSizeLimitHit = false;
    videoErrorPending = false;
    {
        const juce::ScopedLock sl (videoPullLock);
        // Fixed for the whole take, so that the interleaved layout of the pulled audio does not
        // change midway.
        videoPullTracks = take.trackCount;
        // the take pulls only audio made from now on
        videoReadPos = videoRing.getTotalWritten();
    }
    // Raised before the start, so that the ring already fills while the recorder starts, and a
    // failure reported during the start is not overwritten afterwards.
    videoRingActive = true;

    // The callbacks share ownership of the flag, so they can still read it after this object is
    // gone.
    const auto alive = aliveFlag;
    const auto started = videoRecorder->start (
        nativeWindow, take,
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

VideoTakeSettings Takes::makeVideoTakeSettings (int topCrop) const
{
    VideoTakeSettings take;
    take.targetHeight = settings.videoRes == 1 ? 1080 : (settings.videoRes == 2 ? 720 : 0);
    take.topCrop = juce::jmax (0, topCrop);
    take.fps = settings.videoFps == 30 ? 30 : 60;
    take.withAudio = true;
    take.sampleRate = sampleRate;
    take.trackCount = juce::jmax (1, routing.getRoutedTrackCount());
    take.file = makeVideoTakeFile();
    take.alpha = isAlphaVideoActive();
    take.alphaCodec = getAlphaCodec();

    // The streams get 92 % of the size budget and the recorder stops the file at 97 % of it,
    // which leaves room for the container. 64-bit, so that budgets of gigabytes fit.
    const auto alphaTake = take.alpha && take.alphaCodec != 1;
    // A budget of 0 leaves the bit rates and the size limit at their defaults, as does an alpha
    // take with a codec other than 1.
    if (settings.videoMaxSizeMB > 0 && ! alphaTake)
    {
        constexpr juce::int64 audioBitRate = 128000;
        const auto megabytes = (juce::int64) settings.videoMaxSizeMB;
        const auto streamBits = megabytes * 1000000 * 92 / 100 * 8;
        // For 100 MB, 60 seconds and one track, the streams get 736,000,000 bits, or 12,266,666 a
        // second; less 128,000 for the audio, 12,138,666 remain for the picture.
        const auto videoBits = streamBits / juce::jmax (1, settings.videoTargetSeconds) - take.trackCount * audioBitRate;
        // A small budget over a long time can even come out negative: 10 MB, 600 seconds and four
        // tracks give -389,334, which becomes 200,000. Such a take can reach maxBytes before its
        // target time.
        take.videoBitRate = (int) juce::jlimit ((juce::int64) 200000, (juce::int64) 40000000, videoBits);
        take.audioBitRate = (int) audioBitRate;
        take.maxBytes = megabytes * 1000000 * 97 / 100;
    }
    return take;
}

int Takes::pullVideoAudio (float* interleaved, int maxFrames)
{
    if (interleaved == nullptr || maxFrames <= 0)
        return 0;

    const juce::ScopedLock sl (videoPullLock);
    // Each track is stereo, so three tracks give six channels; the limit of four tracks matches
    // the eight scratch pointers.
    const auto channels = 2 * juce::jlimit (1, 4, videoPullTracks);
    if ((int) videoPullScratch.size() < channels)
        videoPullScratch.resize ((size_t) channels);

    std::array<float*, 8> scratch {};
    for (int c = 0; c < channels; ++c)
    {
        auto& samples = videoPullScratch[(size_t) c];
        // The buffers grow but do not shrink, so later pulls of the same size need no allocation.
        if ((int) samples.size() < maxFrames)
            samples.resize ((size_t) maxFrames);
        scratch[(size_t) c] = samples.data();
    }

    const auto from = videoReadPos;
    const auto delivered = videoRing.readFrom (videoReadPos, scratch.data(), channels, maxFrames);
    // The read position moves past lost frames as well as delivered ones. If it goes from 1000 to
    // 1700 and 512 frames were delivered, 188 were overwritten before they were read.
    const auto dropped = videoReadPos - from - delivered;
    if (dropped > 0)
        logLine ("Video: audio ring overran -- dropped " + juce::String (dropped)
                 + " frames; this take's audio will drift early.");

    for (int i = 0; i < delivered; ++i)
        for (int c = 0; c < channels; ++c)
            interleaved[i * channels + c] = scratch[(size_t) c][i];
    return delivered;
}

void Takes::videoTakeFailed (const juce::String& message)
{
    logLine ("Video capture failed: " + message);
    {
        const juce::ScopedLock sl (videoTextLock);
        videoErrorText = message;
    }
    // Raised after the text is stored, so that whoever sees the flag finds the message that
    // belongs to it.
    videoErrorPending = true;
    videoRingActive = false;
}

void Takes::videoTakeFinished (const juce::File& file, bool written, bool stoppedAtSizeLimit)
{
    {
        const juce::ScopedLock sl (videoTextLock);
        // A take that was not written leaves the previous file as the last one.
        if (written)
            lastVideoFile = file;
    }
    if (written && stoppedAtSizeLimit)
        videoSizeLimitHit = true;
    // Lowered last, so that the file and the size limit flag are in place once the take is seen to
    // be over.
    videoRingActive = false;
}

void Takes::stopVideoTake()
{
    JUCE_ASSERT_MESSAGE_THREAD
    if (videoRecorder != nullptr)
        videoRecorder->stop();
    else
        videoRingActive = false;
    // A routing change that waited must keep waiting if a take of the other kind is still running,
    // hence the fresh check.
    routing.applyRecordTracksIfIdle (isAudioOrVideoTakeRunning());
}

//==============================================================================
// WAV and MIDI takes.

bool Takes::startAudioTake()
{
    // The sampleRate member holds 44100 even before a preparation, so 0.0 is passed instead to
    // show that no rate is known.
    JUCE_ASSERT_MESSAGE_THREAD
    return recorder->startTake (prepared ? sampleRate : 0.0, routing.getRoutedTrackList(), routing.getRoutedTrackCount());
}

void Takes::stopAudioTake()
{
    JUCE_ASSERT_MESSAGE_THREAD
    recorder->stopTake();
    routing.applyRecordTracksIfIdle (isAudioOrVideoTakeRunning());
}

juce::Array<juce::File> Takes::grabAudioClip()
{
    JUCE_ASSERT_MESSAGE_THREAD
    return recorder->grabClip (recorder->recClipSeconds, routing.getRoutedTrackList(), routing.getRoutedTrackCount());
}

void Takes::startMidiTake()
{
    JUCE_ASSERT_MESSAGE_THREAD
    if (midiTakeRecorder.isRecording())
        return;
    // Zeroed before the recorder starts, so that the first event pushed by the audio thread is
    // counted from the start of the take.
    takeSampleClock = 0;
    midiTakeRecorder.setFolder (recorder->getFolder());
    midiTakeRecorder.start (metronome.bpm, prepared ? sampleRate : 0.0, metronome.numerator, metronome.denominator);
}

MidiPerformanceRecorder::SaveResult Takes::stopMidiTake()
{
    JUCE_ASSERT_MESSAGE_THREAD
    return midiTakeRecorder.stopAndSave();
}

bool Takes::isAudioOrVideoTakeRunning() const noexcept
{
    // MIDI takes are left out: they use no routed tracks, so they need not hold up a routing
    // change.
    return recorder->takeRunning || videoRingActive;
}

bool Takes::isAnyTakeRunning() const
{
    return isAudioOrVideoTakeRunning() || midiTakeRecorder.isRecording();
}

bool Takes::takeVideoError (juce::String& message)
{
    // Testing and clearing in one step keeps a failure that arrives just afterwards pending for
    // the next call.
    if (! videoErrorPending.exchange (false))
        return false;

    const juce::ScopedLock sl (videoTextLock);
    message = videoErrorText;
    return true;
}

juce::File Takes::getLastVideoFile() const
{
    const juce::ScopedLock sl (videoTextLock);
    return lastVideoFile;
}

juce::File Takes::getVideoFolder() const
{
    if (const auto& folder = settings.videoSaveDir; folder.isNotEmpty())
        return juce::File (folder);
    return juce::File::getSpecialLocation (juce::File::userMoviesDirectory).getChildFile ("Sonolume");
}

juce::File Takes::makeVideoTakeFile() const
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

bool Takes::isAlphaVideoActive() const
{
    // The setting alone is not enough, a codec must be on offer too. The file name and the take
    // settings both ask here, so the .mov extension and the alpha flag follow the same rule.
    return settings.videoAlpha && ! getAlphaCodecs().empty();
}

int Takes::getAlphaCodec() const
{
    const auto codecs = getAlphaCodecs();
    // There is no first codec to fall back on in an empty list, so the stored id is returned
    // unchanged.
    if (codecs.empty())
        return settings.videoAlphaCodec;

    const auto listed = std::any_of (codecs.begin(), codecs.end(), [this] (const auto& codec) { return codec.id == settings.videoAlphaCodec; });
    // A stored id that is not on offer gives way to the first one: with 3 stored and 1 and 2
    // listed, the result is 1.
    return listed ? settings.videoAlphaCodec : codecs.front().id;
}

//==============================================================================
// Live output of the standalone window.

bool Takes::startLiveOutput (void* nativeWindow, int topCrop, juce::String& error)
{
    JUCE_ASSERT_MESSAGE_THREAD
    if (! standalone || ! isLiveOutputAvailable())
    {
        error = "Live output is not available in this build.";
        return false;
    }

    if (liveOutput == nullptr)
        liveOutput = createLiveOutput();
    if (liveOutput == nullptr)
    {
        error = "Could not create the " + getLiveOutputName() + " output.";
        return false;
    }

    // A running output carries on as it is; the window and crop passed in are ignored.
    if (liveOutput->isRunning())
        return true;
    return liveOutput->start (nativeWindow, topCrop, "Sonolume", juce::jlimit (0, 2, settings.syphonAlphaMode), error);
}

void Takes::stopLiveOutput()
{
    if (liveOutput != nullptr)
        liveOutput->stop();
}

bool Takes::isLiveOutputRunning() const
{
    return liveOutput != nullptr && liveOutput->isRunning();
}

void Takes::setLiveOutputTopCrop (int pixels)
{
    // Before the first start there is nothing to set, and startLiveOutput brings its own crop.
    if (liveOutput != nullptr)
        liveOutput->setTopCrop (pixels);
}

//==============================================================================
// Audio thread.

void Takes::recordMidiTake (const juce::MidiBuffer& midi, const juce::MidiBuffer* leftOut, int numSamples)
{
    if (! midiTakeRecorder.isRecording())
        return;

    // Read once, so that all events of the block count from the same start: at clock 48000, an
    // event at sample 100 is stored at 48100.
    auto clock = takeSampleClock.load();
    const auto push = [this, clock] (const juce::MidiMessageMetadata& event)
    {
        midiTakeRecorder.push (clock + event.samplePosition, event.data, event.numBytes);
    };

    if (leftOut != nullptr)
        midibytes::forEachEventNotIn (midi, *leftOut, push);
    else
        for (const auto event : midi)
            push (event);

    // A take started meanwhile has zeroed the clock, and keeps that zero.
    takeSampleClock.compare_exchange_strong (clock, clock + numSamples);
}

void Takes::writeTracks (const AudioRouting::RoutedChannels& tracks, int n)
{
    // The two checks are independent, as a WAV take and a video take may run together.
    if (recorder->takeRunning)
        recorder->writeBlock (tracks.channels.data(), tracks.numChannels, n);
    // No lock is taken here on the audio thread; the ring keeps its size meanwhile because prepare
    // runs only while that thread is stopped.
    if (videoRingActive)
        videoRing.write (tracks.channels.data(), tracks.numChannels, n);
}

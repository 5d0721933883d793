/*
 * Feeds a take's audio to the encoder from one thread: it sleeps until the first picture has gone
 * out, drains the processor's backlog, then loops between pullOrFillSilence and writeTracks. Each
 * pass fills one shared interleaved buffer, splits it into stereo pairs and writes or holds them
 * by track. The count of frames sent, set against the take clock, decides when silence is due. The
 * running flag ends the loop, while pulling, guarded by pullLock, shuts off the processor.
 */
#include "capture/video/recorder/VideoAudioWriter.h"
#include "capture/video/VideoTakeCounters.h"

namespace
{
constexpr int idleSleepMs = 4;
constexpr double heldSecondsBeforeFirstPicture = 5.0;
constexpr double pendingSeconds = 2.0;
// Audio this far behind the clock while the processor delivers none (no audio device runs) is
// made up with silence: ffmpeg reads no picture until each audio input gave it a packet.
constexpr double silenceAfterSeconds = 0.5;
} // namespace

VideoAudioWriter::VideoAudioWriter (AlphaVideoEncoder& encoderToFeed, VideoRecorder::PullAudio pull, int trackCount, double sampleRate,
                                    const std::atomic<bool>& firstPicture)
    : encoder (encoderToFeed), pullAudio (std::move (pull)), tracks (juce::jmax (1, trackCount)),
      rate (sampleRate > 0.0 ? sampleRate : 48000.0), firstPictureSent (firstPicture)
{
    pulled.resize ((size_t) pullFrames * 2 * (size_t) tracks);
    stereo.resize ((size_t) pullFrames * 2);
    pending.resize ((size_t) tracks);
    // Reserves as much as writeTracks may hold for a track, so that holding audio needs no
    // reallocation.
    for (auto& held : pending)
        held.samples.reserve ((size_t) (2 * (int) (pendingSeconds * rate)));
}

VideoAudioWriter::~VideoAudioWriter()
{
    stop();
}

void VideoAudioWriter::start()
{
    running = true;
    thread = std::thread ([this] { run(); });
}

void VideoAudioWriter::stopPulling()
{
    running = false;
    // Waits for a pull in progress; a later one finds pulling false under the same lock and gets
    // -1.
    const std::scoped_lock sl (pullLock);
    pulling = false;
}

void VideoAudioWriter::stop()
{
    running = false;
    // Comes before the join: the thread may sit in a write and would not look at running until
    // that returned.
    encoder.cancel();
    if (thread.joinable())
        thread.join();
}

void VideoAudioWriter::run()
{
    juce::Thread::setCurrentThreadName ("Sonolume Video Audio");

    while (running && ! firstPictureSent.load())
        juce::Thread::sleep (idleSleepMs);
    if (! running)
        return;

    dropAudioBeforeFirstPicture();
    // Read after the backlog is dropped, so that dropped frames count neither as sent nor as due.
    const auto clockStart = videoTakeClock();
    juce::int64 framesSent = 0;

    while (running)
    {
        const auto frames = pullOrFillSilence (clockStart, framesSent);
        if (frames <= 0)
        {
            juce::Thread::sleep (idleSleepMs);
            continue;
        }
        writeTracks (frames);
        framesSent += frames;
    }
}

// The frames pulled into pulled; -1 once the pulls have ended.
int VideoAudioWriter::pull()
{
    const std::scoped_lock sl (pullLock);
    return pulling ? pullAudio (pulled.data(), pullFrames) : -1;
}

void VideoAudioWriter::dropAudioBeforeFirstPicture()
{
    // Bounds the loop should the processor keep delivering: at 48 kHz the limit is 240000 frames,
    // passed by the 59th full pull.
    const auto limit = (juce::int64) (heldSecondsBeforeFirstPicture * rate);
    for (juce::int64 dropped = 0; dropped < limit;)
    {
        const auto frames = pull();
        if (frames <= 0)
            break;
        dropped += frames;
    }
}

int VideoAudioWriter::pullOrFillSilence (juce::int64 clockStart, juce::int64 framesSent)
{
    const auto frames = pull();
    if (frames > 0)
    {
        fillingSilence = false;
        return juce::jmin (frames, pullFrames);
    }
    if (frames < 0)
        return 0;

    // The clock counts microseconds: 600000 of them at 48 kHz make 28800 frames due, and with none
    // sent that passes the 24000 that start the silence. Filling then goes on until nothing is
    // behind, not just until the lag is under half a second.
    const auto behind = (juce::int64) ((double) (videoTakeClock() - clockStart) * 1.0e-6 * rate) - framesSent;
    if (behind > (juce::int64) (silenceAfterSeconds * rate))
        fillingSilence = true;
    if (! fillingSilence || behind <= 0)
    {
        fillingSilence = false;
        return 0;
    }

    const auto silent = (int) juce::jmin ((juce::int64) pullFrames, behind);
    std::fill (pulled.begin(), pulled.begin() + (std::ptrdiff_t) silent * 2 * tracks, 0.0f);
    return silent;
}

void VideoAudioWriter::writeTracks (int frames)
{
    const auto channels = 2 * tracks;
    // At 48 kHz this is 192000 samples: 23 full pulls fit and the 24th sets full. Shorter pulls
    // after it are refused too, or the held audio would have a gap.
    const auto pendingLimit = (size_t) (2 * (int) (pendingSeconds * rate));

    for (int t = 0; t < tracks; ++t)
    {
        for (int i = 0; i < frames; ++i)
        {
            stereo[(size_t) (2 * i)] = pulled[(size_t) (i * channels + 2 * t)];
            stereo[(size_t) (2 * i + 1)] = pulled[(size_t) (i * channels + 2 * t + 1)];
        }

        auto& held = pending[(size_t) t];
        if (encoder.waitPipeOpen (t + 1, 0))
        {
            // A pipe opened late first gets what was held for it.
            if (! held.samples.empty())
            {
                const auto ok = encoder.writeAudio (t, held.samples.data(), (int) held.samples.size() / 2);
                // Cleared before the result is looked at, so that held audio is not sent twice
                // after a failed write.
                held.samples.clear();
                if (! ok)
                    return;
            }
            if (! encoder.writeAudio (t, stereo.data(), frames))
                return;
        }
        else if (! held.full && held.samples.size() + 2 * (size_t) frames <= pendingLimit)
            held.samples.insert (held.samples.end(), stereo.begin(), stereo.begin() + 2 * frames);
        else
            held.full = true; // this pull is lost, and so are the rest until the pipe opens
    }
}

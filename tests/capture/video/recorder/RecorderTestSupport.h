#pragma once
#include "capture/video/recorder/FfmpegVideoRecorder.h"
#include "tests/TestSupport.h"
#include "tests/capture/video/ffmpeg/EncoderTestSupport.h"

#include <cmath>

// Helpers of the video recorder tests: a window to record, audio delivered as the processor
// delivers it, and a record of what a take called back.

/** A window on the display whose content moves: opaque everywhere but a transparent square in
    its bottom-right corner, or, when asked, noise that changes every picture. */
class TakeWindow : public juce::Component, private juce::Timer
{
public:
    static constexpr int corner = 24;

    TakeWindow (int width, int height, bool noise = false) : noisy (noise)
    {
        testsupport::prepareDisplayForWindows();
        setOpaque (false);
        setSize (width, height);
        addToDesktop (0);
        setVisible (true);
        startTimerHz (60);
    }

    ~TakeWindow() override { removeFromDesktop(); }

    /** What the editor hands the recorder: the native handle of its top-level window. */
    void* handle() const
    {
        auto* peer = getPeer();
        return peer != nullptr ? peer->getNativeHandle() : nullptr;
    }

    void paint (juce::Graphics& g) override
    {
        if (noisy)
        {
            juce::Image picture (juce::Image::RGB, getWidth(), getHeight(), false);
            const juce::Image::BitmapData bitmap (picture, juce::Image::BitmapData::writeOnly);
            for (int y = 0; y < getHeight(); ++y)
                for (int x = 0; x < getWidth() * 3; ++x)
                    bitmap.getLinePointer (y)[x] = (juce::uint8) random.nextInt (256);
            g.drawImageAt (picture, 0, 0);
            return;
        }

        g.setColour (juce::Colour (0xff203050));
        g.fillRect (0, 0, getWidth(), getHeight() - corner);
        g.fillRect (0, getHeight() - corner, getWidth() - corner, corner);
        const auto travel = juce::jmax (1, getWidth() - 40);
        g.setColour (juce::Colours::orange);
        g.fillRect ((int) (juce::Time::getMillisecondCounter() / 4 % (juce::uint32) travel), getHeight() / 4, 40, getHeight() / 2);
    }

private:
    void timerCallback() override { repaint(); }

    const bool noisy;
    juce::Random random;
};

/** Audio as the processor's pull delivers it: the frames that became due since the feed was made,
    each sample made by the generator from its frame number and channel; optionally preceded by a
    backlog that is there at once, as audio held from before the first picture is. */
class AudioFeed
{
public:
    using Generator = std::function<float (juce::int64 frame, int channel)>;

    AudioFeed (int trackCount, double sampleRate, Generator liveAudio, int backlogFrames = 0, Generator backlogAudio = {})
        : channels (2 * trackCount), rate (sampleRate), live (std::move (liveAudio)), backlog (std::move (backlogAudio)),
          backlogLeft (backlogFrames)
    {
    }

    VideoRecorder::PullAudio puller()
    {
        return [this] (float* interleaved, int maxFrames) { return pull (interleaved, maxFrames); };
    }

    /** A sine of that peak and frequency. */
    static Generator sine (float peak, double hz, double sampleRate)
    {
        return [=] (juce::int64 frame, int) { return peak * (float) std::sin (2.0 * juce::MathConstants<double>::pi * hz * (double) frame / sampleRate); };
    }

    std::atomic<juce::int64> delivered { 0 };

private:
    int pull (float* interleaved, int maxFrames)
    {
        if (backlogLeft > 0)
        {
            const auto frames = juce::jmin (maxFrames, backlogLeft);
            fill (interleaved, frames, 0, backlog);
            backlogLeft -= frames;
            return frames;
        }

        const auto due = (juce::int64) ((juce::Time::getMillisecondCounterHiRes() - started) * 0.001 * rate);
        const auto frames = (int) juce::jlimit ((juce::int64) 0, (juce::int64) maxFrames, due - delivered.load());
        fill (interleaved, frames, delivered.load(), live);
        delivered += frames;
        return frames;
    }

    void fill (float* interleaved, int frames, juce::int64 first, const Generator& generator) const
    {
        for (int i = 0; i < frames; ++i)
            for (int c = 0; c < channels; ++c)
                interleaved[i * channels + c] = generator (first + i, c);
    }

    const int channels;
    const double rate;
    const Generator live, backlog;
    int backlogLeft;
    const double started = juce::Time::getMillisecondCounterHiRes();
};

/** What the takes of one recorder called back, on the message thread. */
struct TakeCalls
{
    struct Finish
    {
        juce::File file;
        bool written, atSizeLimit;
    };

    juce::StringArray errors;
    std::vector<Finish> finishes;

    VideoRecorder::OnError onError()
    {
        return [this] (const juce::String& message) { errors.add (message); };
    }

    VideoRecorder::OnFinished onFinished()
    {
        return [this] (const juce::File& file, bool written, bool atLimit) { finishes.push_back ({ file, written, atLimit }); };
    }
};

/** Fake ffmpeg scripts with short waits, a take folder, and the message loop. */
class RecorderTest : public FakeEncodeTest
{
protected:
    /** A probe of Debian's ffmpeg. */
    static FfmpegProbe debianFfmpeg()
    {
        static const auto probe = probeFfmpeg ("/usr/bin/ffmpeg");
        return probe;
    }

    /** A take of the window's own size at 30 fps with one track into the take folder. */
    VideoTakeSettings settings (const juce::String& fileName, bool alpha = false, int codec = 2) const
    {
        VideoTakeSettings take;
        take.fps = 30;
        take.file = takes.getChildFile (fileName);
        take.alpha = alpha;
        take.alphaCodec = codec;
        return take;
    }

    /** Starts a take into the calls' record. */
    bool start (VideoRecorder& recorder, const TakeWindow& window, const VideoTakeSettings& take, AudioFeed* audio)
    {
        return recorder.start (window.handle(), take, audio != nullptr ? audio->puller() : VideoRecorder::PullAudio(),
                               calls.onError(), calls.onFinished());
    }

    /** Runs the message loop until the condition holds, up to that long; whether it held. */
    static bool runUntil (const std::function<bool()>& condition, int milliseconds)
    {
        const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) milliseconds;
        while (! condition() && juce::Time::getMillisecondCounter() < end)
            testsupport::runMessageLoop (1);
        return condition();
    }

    /** Runs the message loop until that many takes' ends were called back: a stopped take's file
        is ended on a thread of its own, which may wait out the encoder's whole time to end (45 s
        unscaled) on a loaded machine. Whether they were, within a minute. */
    bool awaitFinishes (size_t count)
    {
        return runUntil ([&] { return calls.finishes.size() >= count; }, 60000);
    }

    /** Runs the messages posted so far. */
    static void runPostedMessages()
    {
        std::atomic<bool> done { false };
        juce::MessageManager::callAsync ([&] { done = true; });
        runUntil ([&] { return done.load(); }, 5000);
    }

    TakeCalls calls;
};

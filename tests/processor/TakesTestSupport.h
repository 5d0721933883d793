#pragma once
#include "capture/video/ffmpeg/AlphaCodecs.h"
#include "engine/support/BackEndFactory.h"
#include "capture/sources/DesktopAudioCapture.h"
#include "capture/video/LiveOutput.h"
#include "capture/video/recorder/VideoRecorder.h"
#include "processor/Processor.h"
#include "tests/LogWatch.h"
#include "tests/processor/MakeProcessor.h"
#include "tests/TestSupport.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

// Helpers of the take, source and routing tests.

//==============================================================================
// Fakes of the capture back ends: each records what it was asked in a record that outlives it and
// refuses to start when asked to. Threads that a test runs "inside" a back end are joined when
// the back end is destroyed, as the real ones join theirs.

/** Threads owned by a fake back end. */
struct FakeThreads
{
    std::vector<std::thread> threads;

    void run (std::function<void()> work) { threads.emplace_back (std::move (work)); }

    void joinAll()
    {
        for (auto& thread : threads)
            if (thread.joinable())
                thread.join();
        threads.clear();
    }
};

//==============================================================================
struct VideoRecorderCalls : FakeThreads
{
    std::vector<VideoTakeSettings> starts;
    std::vector<void*> windows;
    int stops = 0;
    bool refuseStart = false;

    VideoRecorder::PullAudio pullAudio;
    VideoRecorder::OnError onError;
    VideoRecorder::OnFinished onFinished;

    /** Run after a successful start. */
    std::function<void (VideoRecorderCalls&)> onStart;
    /** Run when a running take is stopped; without it the take ends at once with its file written. */
    std::function<void (VideoRecorderCalls&)> onStop;
};

class FakeVideoRecorder : public VideoRecorder
{
public:
    explicit FakeVideoRecorder (std::shared_ptr<VideoRecorderCalls> record) : calls (std::move (record)) {}
    ~FakeVideoRecorder() override { calls->joinAll(); }

    bool start (void* nativeWindow, const VideoTakeSettings& settings, PullAudio pull, OnError error,
                OnFinished finished) override
    {
        calls->starts.push_back (settings);
        calls->windows.push_back (nativeWindow);
        if (calls->refuseStart)
            return false;

        settings.file.create(); // as the real recorder opens its file at the start
        calls->pullAudio = std::move (pull);
        calls->onError = std::move (error);
        calls->onFinished = std::move (finished);
        recording = true;
        if (calls->onStart)
            calls->onStart (*calls);
        return true;
    }

    void stop() override
    {
        ++calls->stops;
        if (! recording.exchange (false))
            return;
        if (calls->onStop)
            calls->onStop (*calls);
        else
            calls->onFinished (calls->starts.back().file, true, false);
    }

    bool isRecording() const override { return recording; }

private:
    std::shared_ptr<VideoRecorderCalls> calls;
    std::atomic<bool> recording { false };
};

//==============================================================================
struct LiveOutputCalls
{
    struct Start
    {
        void* window;
        int topCrop;
        juce::String senderName;
        int alphaMode;
    };

    std::vector<Start> starts;
    std::vector<int> topCrops;
    int stops = 0;
    /** Not empty: start fails with this text. */
    juce::String refusal;
};

class FakeLiveOutput : public LiveOutput
{
public:
    explicit FakeLiveOutput (std::shared_ptr<LiveOutputCalls> record) : calls (std::move (record)) {}

    bool start (void* nativeWindow, int topCrop, const juce::String& senderName, int alphaMode,
                juce::String& error) override
    {
        calls->starts.push_back ({ nativeWindow, topCrop, senderName, alphaMode });
        error = calls->refusal;
        running = calls->refusal.isEmpty();
        return running;
    }

    void stop() override
    {
        ++calls->stops;
        running = false;
    }

    bool isRunning() const override { return running; }
    bool isConnected() const override { return false; }
    bool reportsConnections() const override { return false; }
    bool isPublishing() const override { return running; }
    void setTopCrop (int pixels) override { calls->topCrops.push_back (pixels); }

private:
    std::shared_ptr<LiveOutputCalls> calls;
    bool running = false;
};

//==============================================================================
struct DesktopCaptureCalls : FakeThreads
{
    int starts = 0, stops = 0;
    bool refuseStart = false;

    DesktopAudioCapture::OnAudio onAudio;
    DesktopAudioCapture::OnFormat onFormat;
    DesktopAudioCapture::OnError onError;

    /** Run after a successful start; threads it runs are joined by stop. */
    std::function<void (DesktopCaptureCalls&)> onStart;
    /** Set by stop before it joins the capture's threads. */
    std::atomic<bool> stopRequested { false };
};

class FakeDesktopCapture : public DesktopAudioCapture
{
public:
    explicit FakeDesktopCapture (std::shared_ptr<DesktopCaptureCalls> record) : calls (std::move (record)) {}
    ~FakeDesktopCapture() override { stop(); }

    bool start (OnAudio audio, OnFormat format, OnError error) override
    {
        ++calls->starts;
        if (running || calls->refuseStart)
            return running;

        calls->onAudio = std::move (audio);
        calls->onFormat = std::move (format);
        calls->onError = std::move (error);
        calls->stopRequested = false;
        running = true;
        if (calls->onStart)
            calls->onStart (*calls);
        return true;
    }

    void stop() override
    {
        ++calls->stops;
        calls->stopRequested = true;
        calls->joinAll();
        running = false;
    }

    bool isRunning() const override { return running; }

private:
    std::shared_ptr<DesktopCaptureCalls> calls;
    bool running = false;
};

//==============================================================================
/** Installs the three fakes (and, when asked, an alpha encoder) for the life of the object; the
    back ends are unavailable again afterwards. */
struct FakeBackEnds
{
    FakeBackEnds() { setAvailable (true, true, true); }

    ~FakeBackEnds()
    {
        setAvailable (false, false, false);
        setAlphaEncoderCheck (nullptr);
    }

    /** Which back ends this build has. */
    void setAvailable (bool videoRecorder, bool liveOutput, bool desktopCapture)
    {
        install<VideoRecorder, FakeVideoRecorder> (videoRecorder, video);
        install<LiveOutput, FakeLiveOutput> (liveOutput, live);
        install<DesktopAudioCapture, FakeDesktopCapture> (desktopCapture, desktop);
    }

    /** An encoder that writes exactly the given codec ids. */
    void encodeAlphaCodecs (std::vector<int> ids)
    {
        setAlphaEncoderCheck ([ids] (int id) { return std::find (ids.begin(), ids.end(), id) != ids.end(); });
    }

    std::shared_ptr<VideoRecorderCalls> video = std::make_shared<VideoRecorderCalls>();
    std::shared_ptr<LiveOutputCalls> live = std::make_shared<LiveOutputCalls>();
    std::shared_ptr<DesktopCaptureCalls> desktop = std::make_shared<DesktopCaptureCalls>();

private:
    template <typename Interface, typename Fake, typename Calls>
    static void install (bool available, std::shared_ptr<Calls> calls)
    {
        if (available)
            BackEndFactory<Interface>::set ([calls] { return std::make_unique<Fake> (calls); });
        else
            BackEndFactory<Interface>::set (nullptr);
    }
};

/** That many silent blocks of 256 frames through the processor. */
inline void processBlocks (AudioPluginAudioProcessor& processor, int count)
{
    juce::AudioBuffer<float> audio (2, 256);
    juce::MidiBuffer midi;
    for (int i = 0; i < count; ++i)
        processor.processBlock (audio, midi);
}

//==============================================================================
/** A standalone processor prepared at 48 kHz, 256 frames, with the fake back ends installed
    (and destroyed before them). */
class ProcessorWithFakes : public ::testing::Test
{
protected:
    void SetUp() override { remake (juce::AudioProcessor::wrapperType_Standalone); }

    void remake (juce::AudioProcessor::WrapperType wrapper)
    {
        processor.reset();
        processor = testsupport::makeProcessor (wrapper);
        processor->prepareToPlay (48000.0, 256);
    }

    /** Stands for the editor's window handle. */
    void* window() { return &windowHandle; }

    FakeBackEnds fakes;
    std::unique_ptr<AudioPluginAudioProcessor> processor;

private:
    int windowHandle = 0;
};

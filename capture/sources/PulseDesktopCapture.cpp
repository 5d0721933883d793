#include "capture/sources/PulseDesktopCapture.h"
#include "engine/support/BackEndFactory.h"
#include "capture/sources/DesktopAudioCapture.h"
#include "capture/sources/MonitorStream.h"
#include "engine/support/Log.h"

#include <vector>
#include <atomic>
#include <thread>

namespace
{
constexpr int reopenLimit = 10;
constexpr int reopenWaitMilliseconds = 200;
// A bound on each wait for the server, should a wake-up ever be missed.
constexpr int longestQuietWaitMilliseconds = 100;

// Reads what the desktop plays from the sound server's monitor on a thread of its own, and
// outlives a server that goes away by reopening the stream, at most ten times in a row. Started
// and stopped on the message thread; the callbacks run on the capture thread. The thread never
// waits for the server itself, so a stop ends it at once, whatever the server does.
class PulseDesktopCapture final : public DesktopAudioCapture
{
public:
    explicit PulseDesktopCapture (const PulseClientLibrary& functions) : library (functions) {}
    ~PulseDesktopCapture() override { stop(); }

    bool start (OnAudio audio, OnFormat format, OnError error) override
    {
        if (running)
            return true;

        // A thread that ended by itself after a failure.
        if (thread.joinable())
            thread.join();

        // Set only while no thread runs, so the thread reads them without a lock.
        onAudio = std::move (audio);
        onFormat = std::move (format);
        onError = std::move (error);
        stopRequested = false;
        stopSignal.reset();
        wake.reset();
        running = true;
        thread = std::thread ([this] { run(); });
        return true;
    }

    void stop() override
    {
        jassert (std::this_thread::get_id() != thread.get_id());
        // Seen at once wherever the thread waits: for the server, or to reopen.
        stopRequested = true;
        stopSignal.signal();
        wake.signal();
        if (thread.joinable())
            thread.join();
        running = false;
    }

    bool isRunning() const override { return running; }

private:
    void run()
    {
        juce::Thread::setCurrentThreadName ("Desktop Capture");
        // Whatever ends the thread, the capture is no longer running, and the program goes on.
        try
        {
            captureLoop();
        }
        catch (const std::exception& failure)
        {
            reportEndByException (failure.what());
        }
        catch (...)
        {
            reportEndByException ("unknown exception");
        }
        running = false;
    }

    void captureLoop()
    {
        MonitorStream stream (library, wake);
        juce::String error;
        if (openStream (stream, error))
        {
            announce ("started");
            readUntilStopped (stream);
        }
        else if (stopRequested)
        {
            logLine ("Desktop capture: stopped");
        }
        else
        {
            reportError (error);
        }
    }

    /** Opens the stream and waits until it reads: false, with the reason unless a stop came
        first, when it cannot. A server that takes no clients fails it within its own timeout. */
    bool openStream (MonitorStream& stream, juce::String& error)
    {
        stream.open();
        for (;;)
        {
            const auto state = stream.state();
            if (state == MonitorStream::State::ready)
                return true;

            if (state != MonitorStream::State::connecting)
            {
                error = "could not open the desktop monitor (" + stream.describe (stream.errorCode()) + ").";
                stream.close();
                return false;
            }

            if (stopRequested)
            {
                stream.close();
                return false;
            }
            wake.wait (longestQuietWaitMilliseconds);
        }
    }

    void readUntilStopped (MonitorStream& stream)
    {
        std::vector<float> interleaved ((size_t) MonitorStream::bufferFrames * MonitorStream::numChannels);
        std::vector<float> left (MonitorStream::framesPerFragment), right (MonitorStream::framesPerFragment);
        int failures = 0;
        int lostCode = 0;

        while (! stopRequested)
        {
            const auto frames = stream.isOpen() ? stream.read (interleaved.data(), MonitorStream::bufferFrames) : -1;
            if (frames > 0)
            {
                handOn (interleaved.data(), frames, left, right);
                failures = 0;
                continue;
            }
            if (frames == 0)
            {
                wake.wait (longestQuietWaitMilliseconds);
                continue;
            }

            // The server went away, or the last reopen failed: its error stands until a reopen works.
            if (stream.isOpen())
                lostCode = stream.errorCode();
            const auto reason = stream.describe (lostCode);
            if (++failures > reopenLimit)
            {
                reportError ("giving up after " + juce::String (reopenLimit) + " failed reopens (pa_stream_peek " + reason + ").");
                return;
            }

            logLine ("Desktop capture: endpoint lost at pa_stream_peek (" + reason + "), reopening (attempt "
                     + juce::String (failures) + ")");
            stream.close();
            if (! waitBeforeReopen())
                return;

            juce::String error;
            if (openStream (stream, error))
                announce ("reopened");
            else if (! stopRequested)
                logLine ("Desktop capture: reopen failed -- " + error);
        }

        logLine ("Desktop capture: stopped");
    }

    /** Hands the frames on in blocks of at most one fragment, as two channels. */
    void handOn (const float* interleaved, int frames, std::vector<float>& left, std::vector<float>& right)
    {
        const float* const channels[] { left.data(), right.data() };
        for (int done = 0; done < frames;)
        {
            const auto block = juce::jmin (frames - done, (int) left.size());
            for (int i = 0; i < block; ++i)
            {
                left[(size_t) i] = interleaved[2 * (done + i)];
                right[(size_t) i] = interleaved[2 * (done + i) + 1];
            }

            if (onAudio != nullptr)
                onAudio (channels, MonitorStream::numChannels, block, MonitorStream::sampleRate);
            done += block;
        }
    }

    /** False when a stop was asked for meanwhile; a stop ends the wait at once. */
    bool waitBeforeReopen()
    {
        return ! stopSignal.wait (reopenWaitMilliseconds);
    }

    void announce (const juce::String& what)
    {
        if (onFormat != nullptr)
            onFormat (MonitorStream::sampleRate, MonitorStream::numChannels);
        logLine ("Desktop capture: " + what + " (" + juce::String (MonitorStream::sampleRate) + " Hz, "
                 + juce::String (MonitorStream::numChannels) + " ch)");
    }

    void reportError (const juce::String& text)
    {
        logLine ("Desktop capture: " + text);
        if (onError != nullptr)
            onError (text);
    }

    /** The owner hears of it as of any failure, unless telling it throws as well. */
    void reportEndByException (const juce::String& what)
    {
        try
        {
            reportError ("the capture thread ended by an exception (" + what + ").");
        }
        catch (...)
        {
        }
    }

    const PulseClientLibrary library;
    std::atomic<bool> running { false };
    std::atomic<bool> stopRequested { false };
    juce::WaitableEvent stopSignal { true };
    juce::WaitableEvent wake;
    std::thread thread;
    OnAudio onAudio;
    OnFormat onFormat;
    OnError onError;
};
} // namespace

bool installPulseDesktopCapture (const char* libraryFile)
{
    const auto library = PulseClientLibrary::load (libraryFile);
    if (! library.has_value())
        return false;

    BackEndFactory<DesktopAudioCapture>::set ([functions = *library] { return std::make_unique<PulseDesktopCapture> (functions); });
    return true;
}

#include "capture/sources/PulseDesktopCapture.h"
#include "engine/support/BackEndFactory.h"
#include "capture/sources/DesktopAudioCapture.h"
#include "capture/sources/MonitorStream.h"
#include "engine/support/Log.h"

#include <array>
#include <atomic>
#include <thread>

namespace
{
constexpr int reopenLimit = 10;
constexpr int reopenWaitMilliseconds = 200;

// Reads what the desktop plays from the sound server's monitor on a thread of its own, and
// outlives a server that goes away by reopening the stream, at most ten times in a row. Started
// and stopped on the message thread; the callbacks run on the capture thread.
class PulseDesktopCapture final : public DesktopAudioCapture
{
public:
    explicit PulseDesktopCapture (const PulseSimpleLibrary& functions) : library (functions) {}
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
        running = true;
        thread = std::thread ([this] { captureLoop(); });
        return true;
    }

    void stop() override
    {
        jassert (std::this_thread::get_id() != thread.get_id());
        // Seen after the 5 ms read under way, or at once while the thread waits to reopen.
        stopRequested = true;
        stopSignal.signal();
        if (thread.joinable())
            thread.join();
        running = false;
    }

    bool isRunning() const override { return running; }

private:
    void captureLoop()
    {
        juce::Thread::setCurrentThreadName ("Desktop Capture");
        {
            MonitorStream stream (library);
            juce::String error;
            if (stream.open (error))
            {
                announce ("started");
                readUntilStopped (stream);
            }
            else
            {
                reportError (error);
            }
        }
        running = false;
    }

    void readUntilStopped (MonitorStream& stream)
    {
        std::array<float, MonitorStream::framesPerRead * MonitorStream::numChannels> interleaved;
        std::array<float, MonitorStream::framesPerRead> left, right;
        const float* const channels[] { left.data(), right.data() };
        int failures = 0;
        int lostCode = 0;

        while (! stopRequested)
        {
            if (stream.isOpen() && stream.read (interleaved.data(), lostCode))
            {
                for (size_t i = 0; i < left.size(); ++i)
                {
                    left[i] = interleaved[2 * i];
                    right[i] = interleaved[2 * i + 1];
                }

                if (onAudio != nullptr)
                    onAudio (channels, MonitorStream::numChannels, MonitorStream::framesPerRead, MonitorStream::sampleRate);
                failures = 0;
                continue;
            }

            // The server went away, or the last reopen failed: its error stands until a reopen works.
            const auto reason = stream.describe (lostCode);
            if (++failures > reopenLimit)
            {
                reportError ("giving up after " + juce::String (reopenLimit) + " failed reopens (pa_simple_read " + reason + ").");
                return;
            }

            logLine ("Desktop capture: endpoint lost at pa_simple_read (" + reason + "), reopening (attempt "
                     + juce::String (failures) + ")");
            if (! waitBeforeReopen())
                return;

            juce::String error;
            if (stream.open (error))
                announce ("reopened");
            else
                logLine ("Desktop capture: reopen failed -- " + error);
        }

        logLine ("Desktop capture: stopped");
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

    const PulseSimpleLibrary library;
    std::atomic<bool> running { false };
    std::atomic<bool> stopRequested { false };
    juce::WaitableEvent stopSignal { true };
    std::thread thread;
    OnAudio onAudio;
    OnFormat onFormat;
    OnError onError;
};
} // namespace

bool installPulseDesktopCapture (const char* libraryFile)
{
    const auto library = PulseSimpleLibrary::load (libraryFile);
    if (! library.has_value())
        return false;

    BackEndFactory<DesktopAudioCapture>::set ([functions = *library] { return std::make_unique<PulseDesktopCapture> (functions); });
    return true;
}

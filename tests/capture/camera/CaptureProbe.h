#pragma once
#include "capture/camera/CameraCapture.h"
#include "tests/TestSupport.h"

#include <juce_events/juce_events.h>

// One capture from the installed maker, opened with an onError that records each text and
// whether it arrived on the message thread. Message thread.
class CaptureProbe
{
public:
    void open (int deviceIndex)
    {
        capture->open (deviceIndex, [this] (const juce::String& text) {
            errors.add (text);
            offMessageThread += juce::MessageManager::getInstance()->isThisTheMessageThread() ? 0 : 1;
        });
    }

    /** Runs the message loop until an error has arrived (false after the time-out), then delivers
        whatever else was posted by then. */
    bool awaitError (int timeoutMs = 5000)
    {
        for (const auto start = juce::Time::getMillisecondCounter(); errors.isEmpty();)
        {
            if (juce::Time::getMillisecondCounter() - start > (juce::uint32) timeoutMs)
                return false;
            testsupport::runMessageLoop (2);
        }
        deliverPosted();
        return true;
    }

    /** Runs the message loop until the messages posted so far have run. */
    static void deliverPosted()
    {
        auto delivered = std::make_shared<bool> (false);
        juce::MessageManager::callAsync ([delivered] { *delivered = true; });
        while (! *delivered)
            testsupport::runMessageLoop (1);
    }

    /** Waits until the feed has published at least that many frames; false after the time-out. */
    bool awaitFrames (juce::int64 count, int timeoutMs = 5000) const
    {
        for (const auto start = juce::Time::getMillisecondCounter(); capture->frameCount() < count;)
        {
            if (juce::Time::getMillisecondCounter() - start > (juce::uint32) timeoutMs)
                return false;
            juce::Thread::sleep (1);
        }
        return true;
    }

    juce::StringArray errors;
    int offMessageThread = 0;
    // Declared last, so that it goes first: its errors still posted are then dropped.
    std::unique_ptr<CameraCapture> capture = createCameraCapture();
};

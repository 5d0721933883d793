#pragma once
#include <juce_events/juce_events.h>

#include <functional>

#include <thread>

// Helpers shared by the test programs of every layer.
namespace testsupport
{
/** A string from UTF-8 bytes, for the literals that hold non-ASCII characters. */
inline juce::String utf8 (const char* text)
{
    return juce::String (juce::CharPointer_UTF8 (text));
}

/** Points HOME, the XDG folders and TMPDIR at a fresh temporary folder (reused by re-executed children). */
void useTemporaryHome();

/** The folder where tests leave screenshots and images for a person to look at. */
juce::File outputFolder();

/** Call before the first window opens: makes the display usable without a window manager. */
void prepareDisplayForWindows();

/** Dispatches the message thread's messages and window events for about that long. */
void runMessageLoop (int milliseconds);

/** Runs the work on a thread of its own, as a host's thread, while this thread dispatches the
    message thread's messages, so that the work may hold the message manager's lock. */
void runOnHostThread (const std::function<void()>& work);

/** The whole log file of this test process. */
juce::String readLog();

/** Holds a lock from another thread, as a busy loader or preparation would, until destroyed. */
class LockHolder
{
public:
    explicit LockHolder (juce::CriticalSection& lock)
        : thread ([this, &lock]
                  {
                      const juce::ScopedLock sl (lock);
                      locked.signal();
                      release.wait();
                  })
    {
        locked.wait();
    }

    ~LockHolder()
    {
        release.signal();
        thread.join();
    }

private:
    juce::WaitableEvent locked, release;
    std::thread thread;
};

/** How often the part occurs in the text. */
int occurrences (const juce::String& text, const juce::String& part);

/** Runs the work in a child process, which then shuts JUCE down and exits, so that JUCE's leak
    detector reports what is left as static objects go; the number of its reports, which go into
    the log while the logger lives and to the error output after it has gone. */
int leakReportsAtExit (const std::function<void()>& work);
} // namespace testsupport

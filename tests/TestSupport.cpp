#include "tests/TestSupport.h"
#include "engine/support/Log.h"

#include <cstdlib>
#include <dlfcn.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace juce
{
// JUCE's own step of its message loop, which it declares only where it defines it.
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce

namespace testsupport
{
void useTemporaryHome()
{
    juce::String home (std::getenv ("SONOLUME_TEST_HOME"));
    if (home.isEmpty())
    {
        char pattern[] = "/tmp/sonolume-test-XXXXXX";
        home = juce::String (mkdtemp (pattern));
        setenv ("SONOLUME_TEST_HOME", home.toRawUTF8(), 1);
    }

    setenv ("HOME", home.toRawUTF8(), 1);
    setenv ("XDG_CONFIG_HOME", (home + "/.config").toRawUTF8(), 1);
    setenv ("XDG_MUSIC_DIR", (home + "/Music").toRawUTF8(), 1);
    setenv ("XDG_VIDEOS_DIR", (home + "/Videos").toRawUTF8(), 1);
}

juce::File outputFolder()
{
    juce::File folder (juce::String (std::getenv ("SONOLUME_TEST_OUTPUT")));
    if (folder == juce::File())
        folder = juce::File::getCurrentWorkingDirectory().getChildFile ("test-output");
    folder.createDirectory();
    return folder;
}

void prepareDisplayForWindows()
{
    // Without a window manager some of the atoms JUCE uses do not exist, and outside an
    // application JUCE leaves Xlib's error handler in place, which ends the process on the first
    // error. The standalone program ignores such errors; so do the tests.
    static const bool prepared = []
    {
        using ErrorHandler = int (*) (void*, void*);
        using SetErrorHandler = ErrorHandler (*) (ErrorHandler);
        auto* x11 = dlopen ("libX11.so.6", RTLD_NOW);
        auto* setErrorHandler = x11 != nullptr ? reinterpret_cast<SetErrorHandler> (dlsym (x11, "XSetErrorHandler")) : nullptr;
        if (setErrorHandler == nullptr)
            return false;
        setErrorHandler ([] (void*, void*) { return 0; });
        return true;
    }();
    EXPECT_TRUE (prepared) << "no Xlib";
}

void runMessageLoop (int milliseconds)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) milliseconds;
    while (juce::Time::getMillisecondCounter() < end)
        if (! juce::dispatchNextMessageOnSystemQueue (true))
            juce::Thread::sleep (1);
}

juce::String readLog()
{
    return getDataFolder().getChildFile ("Sonolume.log").loadFileAsString();
}

int occurrences (const juce::String& text, const juce::String& part)
{
    int found = 0;
    for (int i = text.indexOf (part); i >= 0; i = text.indexOf (i + 1, part))
        ++found;
    return found;
}

int leakReportsAtExit (const std::function<void()>& work)
{
    const auto start = readLog().length();
    std::string errorOutput;
    EXPECT_EXIT ({
                     work();
                     juce::shutdownJuce_GUI();
                     std::exit (0);
                 },
                 testing::ExitedWithCode (0),
                 testing::Truly ([&] (const std::string& text) { errorOutput = text; return true; }));
    return occurrences (readLog().substring (start) + juce::String (errorOutput), "juce_LeakedObjectDetector.h");
}
} // namespace testsupport

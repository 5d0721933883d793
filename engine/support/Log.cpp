#include "engine/support/Log.h"
#include "engine/support/CrashHandler.h"

#include <mutex>

namespace
{
constexpr juce::int64 maxInitialLogBytes = 262144;

std::atomic<juce::FileLogger*> currentFileLogger { nullptr };

// Held by every line while it is written and by the logger's release at exit, so that a thread
// still logging then (one left waiting on a device or a server) never writes into a logger
// being deleted. Never destroyed, for those threads.
std::mutex& writingLock()
{
    static auto* const lock = new std::mutex();
    return *lock;
}

// Stops JUCE from using the logger before it goes.
struct ReleaseLogger
{
    void operator() (juce::FileLogger* logger) const
    {
        {
            const std::lock_guard hold (writingLock());
            currentFileLogger = nullptr;
            if (juce::Logger::getCurrentLogger() == logger)
                juce::Logger::setCurrentLogger (nullptr);
        }
        delete logger;
    }
};

void initLogging()
{
    auto logFile = getDataFolder().getChildFile ("Sonolume.log");

    // Lives until the process ends. Made after JUCE's leak counter of its class, so it is released
    // before that counter checks at exit and is not reported as a leak.
    static std::unique_ptr<juce::FileLogger, ReleaseLogger> logger (
        new juce::FileLogger (logFile, logBanner(), maxInitialLogBytes));
    currentFileLogger = logger.get();
    juce::Logger::setCurrentLogger (logger.get());

    installCrashHandler (logFile);
}
} // namespace

juce::File getDataFolder()
{
    return juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory).getChildFile ("Sonolume");
}

juce::String logBanner()
{
    return "Sonolume " + juce::String (JucePlugin_VersionString) + " | "
         + juce::SystemStats::getOperatingSystemName() + " | Linux (Desktop)";
}

void ensureLogging()
{
    static std::once_flag once;
    std::call_once (once, initLogging);
}

juce::String logTimestamp()
{
    const auto now = juce::Time::getCurrentTime();
    return now.formatted ("%Y-%m-%d %H:%M:%S") + "." + juce::String (now.getMilliseconds()).paddedLeft ('0', 3);
}

void logLine (const juce::String& text)
{
    const auto line = logTimestamp() + " | " + text;
    const std::lock_guard hold (writingLock());
    juce::Logger::writeToLog (line);
}

juce::File getLogFile()
{
    if (auto* logger = currentFileLogger.load())
        return logger->getLogFile();
    return {};
}

#include "engine/support/Log.h"
#include "engine/support/CrashHandler.h"

#include <mutex>

namespace
{
constexpr juce::int64 maxInitialLogBytes = 262144;

std::atomic<juce::FileLogger*> currentFileLogger { nullptr };

// Stops JUCE from using the logger before it goes.
struct ReleaseLogger
{
    void operator() (juce::FileLogger* logger) const
    {
        currentFileLogger = nullptr;
        if (juce::Logger::getCurrentLogger() == logger)
            juce::Logger::setCurrentLogger (nullptr);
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
    juce::Logger::writeToLog (logTimestamp() + " | " + text);
}

juce::File getLogFile()
{
    if (auto* logger = currentFileLogger.load())
        return logger->getLogFile();
    return {};
}

/*
 * Sets up a process-wide file logger on request and writes timestamped lines through JUCE's
 * current logger. Until ensureLogging has run, getLogFile returns an empty File and logLine
 * reaches only JUCE's debug output.
 */
#include "engine/Log.h"
#include "engine/CrashHandler.h"

#include <mutex>

namespace
{
// FileLogger trims a longer existing log to about its last this many bytes when it opens it;
// growth during a run is not limited.
constexpr juce::int64 maxInitialLogBytes = 262144;

juce::FileLogger*& currentFileLogger()
{
    static juce::FileLogger* logger = nullptr;
    return logger;
}

void initLogging()
{
    auto logFile = getDataFolder().getChildFile ("Sonolume.log");

    // Lives until the process ends, like the crash handler that writes into the same file.
    auto* logger = new juce::FileLogger (logFile, logBanner(), maxInitialLogBytes);
    currentFileLogger() = logger;
    // JUCE does not take ownership of the logger.
    juce::Logger::setCurrentLogger (logger);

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
    // Threads that arrive during the set-up wait until it is done.
    std::call_once (once, initLogging);
}

juce::String logTimestamp()
{
    const auto now = juce::Time::getCurrentTime();
    // Padding turns 7 ms into "007", so timestamps also sort correctly as text.
    return now.formatted ("%Y-%m-%d %H:%M:%S") + "." + juce::String (now.getMilliseconds()).paddedLeft ('0', 3);
}

void logLine (const juce::String& text)
{
    juce::Logger::writeToLog (logTimestamp() + " | " + text);
}

juce::File getLogFile()
{
    if (auto* logger = currentFileLogger())
        return logger->getLogFile();
    return {};
}

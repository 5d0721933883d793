/*
 * Starts processors with a file standing where the data folder should be, and then two at a time,
 * and checks that they still run and that the log is opened once.
 */
#include "engine/support/Log.h"
#include "processor/Processor.h"
#include "tests/TestSupport.h"

#include <gtest/gtest.h>

// What each processor writes to the log as it starts.

TEST (Log, AnUnwritableDataFolderLeavesTheProgramRunning)
{
    getDataFolder().getParentDirectory().createDirectory();
    getDataFolder().replaceWithText ("a file where the folder should be");

    ensureLogging();
    logLine ("State: lost");
    AudioPluginAudioProcessor processor;
    EXPECT_EQ (processor.getName(), "Sonolume");
}

TEST (Log, ASecondProcessorWritesNoSecondBanner)
{
    {
        AudioPluginAudioProcessor first;
        AudioPluginAudioProcessor second;
    }
    // Both processors are gone by now; each wrote its own starting line.
    const auto log = testsupport::readLog();
    EXPECT_EQ (testsupport::occurrences (log, "Log started: "), 1);
    EXPECT_EQ (testsupport::occurrences (log, "--- Sonolume starting (format: "), 2);
}

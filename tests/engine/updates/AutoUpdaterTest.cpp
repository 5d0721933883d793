/*
 * Runs the updater against a recording fake and compares the calls it makes, the updater it
 * reports as active and the lines it logs. FakeUpdates installs the maker and the server, so it
 * has to exist before initialise is called. It is also declared before the updater, which is
 * therefore destroyed first, while the fake's settings are still in place. The call record is
 * shared and can be read after the updater and its back end are gone. The maker, the server and
 * the active updater are process-wide, so one test's leftovers could reach the next.
 */
#include "engine/updates/AutoUpdater.h"
#include "tests/LogWatch.h"
#include "tests/engine/updates/FakeUpdateBackend.h"

#include <gtest/gtest.h>

// The update library's set-up, checks and shut-down through the updater, on a fake back end.

using namespace updatestest;

namespace
{
// Both lines start with the "Updates: " prefix by which the tests filter the log, and are compared
// whole.
const juce::String libraryMissingLine = "Updates: update library not available -- update checks are off.";
const juce::String keyMissingLine = "Updates: no valid update signing key -- update checks are off.";
} // namespace

TEST (AutoUpdater, SetsTheLibraryUpInOrderOnce)
{
    FakeUpdates fake;
    AutoUpdater updater;
    updater.initialise();

    // The order matters: address, key, check settings and hooks are all in place before init.
    EXPECT_EQ (fake.record->calls, setUpCalls());
    EXPECT_TRUE (updater.isInitialised());
    EXPECT_EQ (activeAutoUpdater().get(), &updater);
    ASSERT_NE (fake.record->found, nullptr);
    EXPECT_NE (fake.record->found, fake.record->noUpdate);
    EXPECT_NE (fake.record->noUpdate, fake.record->error);

    updater.initialise();
    EXPECT_EQ (fake.record->calls, setUpCalls()) << "no second set-up";
}

TEST (AutoUpdater, SetsUpOnlyWithAValidSigningKey)
{
    struct Case { const char* name; juce::String key; int length; bool valid; };
    // A key must decode to exactly 32 bytes, and length alone can't show that: 33 bytes also take
    // 44 characters, with no padding. In a 32-byte key, 43 characters carry 258 bits for 256 bits
    // of data, so the last two bits must be zero; the "B" sets one of them.
    const Case cases[] = {
        { "empty", "", 0, false },
        { "43 characters", validKey.dropLastCharacters (1), 43, false },
        { "a character outside base64", validKey.replaceSection (40, 1, "-"), 44, false },
        { "valid", validKey, 44, true },
        { "padding inside the text", "AQ==" + validKey.substring (4), 44, false },
        { "stray bits in the last character", validKey.replaceSection (42, 1, "B"), 44, false },
        { "33 bytes", juce::Base64::toBase64 (juce::String::repeatedString ("k", 33).toRawUTF8(), 33), 44, false },
    };
    ensureLogging();
    for (const auto& c : cases)
    {
        // Confirms that each edited key still has the length its case is meant to try.
        ASSERT_EQ (c.key.length(), c.length) << c.name;
        FakeUpdates fake (c.key);
        const LogWatch log;
        {
            // The inner scope ends the updater before the calls and the log are compared, so its
            // shutdown is covered too.
            AutoUpdater updater;
            updater.initialise();
            // The second attempt with a rejected key must not log again: one line is expected in
            // all.
            updater.initialise();
            EXPECT_EQ (updater.isInitialised(), c.valid) << c.name;
            EXPECT_EQ (activeAutoUpdater().get(), c.valid ? &updater : nullptr) << c.name;
        }

        EXPECT_EQ (fake.record->calls.isEmpty(), ! c.valid) << c.name;
        if (c.valid)
            EXPECT_EQ (log.newLinesStartingWith ("Updates: "), juce::StringArray()) << c.name;
        else
            EXPECT_EQ (log.newLinesStartingWith ("Updates: "), juce::StringArray (keyMissingLine)) << c.name;
    }
}

TEST (AutoUpdater, WithoutABackEndEveryStepIsANoOp)
{
    struct Case { const char* name; std::function<void()> setMaker; };
    const Case cases[] = {
        // This system: no maker, and no update library to load.
        { "no maker", [] { BackEndFactory<UpdateBackend>::set (nullptr); } },
        { "a maker that makes none", [] { BackEndFactory<UpdateBackend>::set ([] { return std::unique_ptr<UpdateBackend>(); }); } },
    };
    // With a valid key in place, the absent library is the only reason left for set-up to stop.
    UpdateServer::replace ({ testHost, validKey });
    ensureLogging();
    for (const auto& c : cases)
    {
        c.setMaker();
        const LogWatch log;
        AutoUpdater updater;
        updater.initialise();
        updater.checkWithUi();
        updater.initialise();
        updater.shutdown();

        EXPECT_FALSE (updater.isInitialised()) << c.name;
        EXPECT_EQ (activeAutoUpdater().get(), nullptr) << c.name;
        EXPECT_EQ (log.newLinesStartingWith ("Updates: "), juce::StringArray (libraryMissingLine)) << c.name;
    }
    // The maker outlives the test, so it is cleared here for the tests that follow.
    BackEndFactory<UpdateBackend>::set (nullptr);
}

TEST (AutoUpdater, ChecksAndCleansUpOnlyWhileInitialised)
{
    // Both ways of ending, an explicit shutdown and destruction alone, must leave the same record.
    for (const auto shutDownFirst : { true, false })
    {
        FakeUpdates fake;
        {
            AutoUpdater updater;
            updater.checkWithUi();
            updater.shutdown();
            EXPECT_TRUE (fake.record->calls.isEmpty()) << "before set-up";

            updater.initialise();
            // Drops the set-up calls, so that the final comparison sees just the checks and the
            // cleanup.
            fake.record->calls.clear();
            updater.checkWithUi();
            updater.checkWithUi();
            if (shutDownFirst)
            {
                updater.shutdown();
                EXPECT_FALSE (updater.isInitialised());
                EXPECT_EQ (activeAutoUpdater().get(), nullptr);
                updater.checkWithUi();
                updater.shutdown();
                // A shut updater stays shut: another set-up would add its calls to the record and
                // break the comparison below.
                updater.initialise();
            }
        }
        // The destructor shuts a running library down, and a shut one not again.
        EXPECT_EQ (fake.record->calls, juce::StringArray ({ "check", "check", "cleanup" })) << shutDownFirst;
    }
}

TEST (AutoUpdater, AShutdownLeavesAnotherUpdaterActive)
{
    FakeUpdates fake;
    AutoUpdater first, second;
    first.initialise();
    second.initialise();
    EXPECT_EQ (activeAutoUpdater().get(), &second);

    // The second updater took over as the active one, so shutting the first must not clear that
    // entry; only the active updater's own shutdown does.
    first.shutdown();
    EXPECT_EQ (activeAutoUpdater().get(), &second);
    second.shutdown();
    EXPECT_EQ (activeAutoUpdater().get(), nullptr);
}

/*
 * Scans single files through the plug-in list of a freshly made instrument and checks what comes
 * back, what is blacklisted and how long it takes. Each test first chooses the helper, then puts a
 * plug-in on disk, and only then builds a ListScan, whose constructor runs the whole scan. The
 * helpers range from a scripted fixture to the real one and a missing one.
 */
#include "tests/instruments/scanning/ScanningTestSupport.h"

#include <gtest/gtest.h>

// The plug-in list's own scan-and-add, which ExternalInstrument sends through a scanner helper.
namespace
{
/** The list's scan of one file by an instrument made for it: whether it found types, what it
    found, and how long it took. */
struct ListScan
{
    explicit ListScan (const juce::String& file)
    {
        // The members are already built here, so the time covers the scan alone and not the making
        // of the instrument.
        const auto start = juce::Time::getMillisecondCounterHiRes();
        auto& instrument = *scan.instrument;
        // With false the file is scanned even if the list already holds an up-to-date entry for
        // it.
        foundTypes = instrument.knownPlugins.scanAndAddFile (file, false, found, *instrument.formatManager.getFormat (0));
        tookMs = juce::Time::getMillisecondCounterHiRes() - start;
    }

    scantest::ScanningInstrument scan;
    juce::OwnedArray<juce::PluginDescription> found;
    bool foundTypes = false;
    double tookMs = 0.0;
};
} // namespace

TEST (OutOfProcessScanner, IsInstalledByInitialiseAndSendsNoBudget)
{
    scantest::useHelper (scantest::fixtureWorker());
    const auto calls = hostingtest::fixtureCallLog();
    const auto bundle = scantest::makeEmptyBundle ("a").getFullPathName();

    ListScan listScan (bundle);
    ASSERT_TRUE (listScan.foundTypes);
    ASSERT_EQ (listScan.found.size(), 1);
    EXPECT_EQ (listScan.found[0]->name, "Fixture Worker Type");
    EXPECT_NE (listScan.scan.instrument->knownPlugins.getTypeForFile (bundle), nullptr);

    // The 5 and the + 1 take in the terminating zeros. The expected request ends with the path's
    // zero, with no four budget bytes after it.
    juce::MemoryBlock expected ("VST3", 5);
    expected.append (bundle.toRawUTF8(), bundle.getNumBytesAsUTF8() + 1);
    EXPECT_EQ (hostingtest::callsIn (calls), juce::StringArray ("request " + juce::String::toHexString (expected.getData(), (int) expected.getSize())));
}

TEST (OutOfProcessScanner, TakesNothingFromAReplyForAnotherFile)
{
    scantest::useHelper (scantest::fixtureWorker());
    // Set before the scan, so that a helper started by it inherits the variable.
    setenv ("SONOLUME_FIXTURE_WORKER", "other-file", 1);
    const auto bundle = scantest::makeEmptyBundle ("a").getFullPathName();

    ListScan listScan (bundle);
    EXPECT_FALSE (listScan.foundTypes);
    EXPECT_TRUE (listScan.found.isEmpty());
    EXPECT_EQ (listScan.scan.instrument->knownPlugins.getNumTypes(), 0);
    EXPECT_TRUE (listScan.scan.blacklist().isEmpty()) << "the helper answered; the plug-in is not to blame";
}

TEST (OutOfProcessScanner, GivesUpOnAHungPlugInAtItsBudgetAndItsHelperEnds)
{
    scantest::useHelper (scantest::realHelper());
    const auto hanger = scantest::installSynth ("FixtureSynthHang").getFullPathName();

    ListScan listScan (hanger);
    EXPECT_FALSE (listScan.foundTypes);
    // A tenth of 30 s is 3000 ms, so the lower bound leaves 100 ms of slack. It shows that the
    // scan waited out its budget instead of failing early.
    EXPECT_GT (listScan.tookMs, 2900.0) << "the scaled 30 s";
    EXPECT_LT (listScan.tookMs, 6000.0);
    EXPECT_EQ (listScan.scan.blacklist(), juce::StringArray (hanger));

    // Timed from the moment the scan returned: the helper has to be gone within one second of
    // that, although the wait is given 5000.
    const auto gaveUp = juce::Time::getMillisecondCounterHiRes();
    EXPECT_TRUE (scantest::helpersEnd (scantest::realHelper(), 5000));
    EXPECT_LT (juce::Time::getMillisecondCounterHiRes() - gaveUp, 1000.0);
}

TEST (OutOfProcessScanner, WithoutTheHelperLoadsTheFileInThisProcess)
{
    // The type can only come from a load in this process, as there is no helper to ask.
    scantest::useHelper (scantest::missingHelper());
    const auto synth = scantest::installSynth ("FixtureSynth").getFullPathName();

    ListScan listScan (synth);
    ASSERT_TRUE (listScan.foundTypes);
    ASSERT_EQ (listScan.found.size(), 1);
    EXPECT_EQ (listScan.found[0]->name, "Fixture Synth");
}

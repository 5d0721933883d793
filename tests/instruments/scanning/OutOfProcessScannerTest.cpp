#include "tests/instruments/scanning/ScanningTestSupport.h"

#include <gtest/gtest.h>

// The plug-in list's own scan-and-add, which ExternalInstrument sends through a scanner helper.
namespace
{
using scantest::ScanningInstrument;

juce::AudioPluginFormat& vst3Of (ExternalInstrument& instrument)
{
    return *instrument.formatManager.getFormat (0);
}

/** The list's scan of one file: whether it found types, and what it found. */
struct ListScan
{
    ListScan (ExternalInstrument& instrument, const juce::String& file)
        : foundTypes (instrument.knownPlugins.scanAndAddFile (file, false, found, vst3Of (instrument)))
    {
    }

    juce::OwnedArray<juce::PluginDescription> found;
    bool foundTypes;
};
} // namespace

TEST (OutOfProcessScanner, IsInstalledByInitialiseAndSendsNoBudget)
{
    scantest::useHelper (scantest::fixtureWorker());
    const auto requests = juce::File ("~/worker-requests.txt");
    setenv ("SONOLUME_FIXTURE_WORKER_LOG", requests.getFullPathName().toRawUTF8(), 1);
    const auto bundle = scantest::makeEmptyBundle ("a").getFullPathName();

    ScanningInstrument scan;
    ListScan listScan (*scan.instrument, bundle);
    ASSERT_TRUE (listScan.foundTypes);
    ASSERT_EQ (listScan.found.size(), 1);
    EXPECT_EQ (listScan.found[0]->name, "Fixture Worker Type");
    EXPECT_NE (scan.instrument->knownPlugins.getTypeForFile (bundle), nullptr);

    juce::MemoryBlock expected ("VST3", 5);
    expected.append (bundle.toRawUTF8(), bundle.getNumBytesAsUTF8() + 1);
    EXPECT_EQ (requests.loadFileAsString().trim(), juce::String::toHexString (expected.getData(), (int) expected.getSize()));
}

TEST (OutOfProcessScanner, TakesNothingFromAReplyForAnotherFile)
{
    scantest::useHelper (scantest::fixtureWorker());
    setenv ("SONOLUME_FIXTURE_WORKER", "other-file", 1);
    const auto bundle = scantest::makeEmptyBundle ("a").getFullPathName();

    ScanningInstrument scan;
    ListScan listScan (*scan.instrument, bundle);
    EXPECT_FALSE (listScan.foundTypes);
    EXPECT_TRUE (listScan.found.isEmpty());
    EXPECT_EQ (scan.instrument->knownPlugins.getNumTypes(), 0);
    EXPECT_TRUE (scan.blacklist().isEmpty()) << "the helper answered; the plug-in is not to blame";
}

TEST (OutOfProcessScanner, GivesUpOnAHungPlugInAtItsBudgetAndItsHelperEnds)
{
    scantest::useHelper (scantest::realHelper());
    const auto hanger = scantest::installSynth ("FixtureSynthHang").getFullPathName();

    ScanningInstrument scan;
    const auto start = juce::Time::getMillisecondCounterHiRes();
    ListScan listScan (*scan.instrument, hanger);
    const auto waited = juce::Time::getMillisecondCounterHiRes() - start;
    EXPECT_FALSE (listScan.foundTypes);
    EXPECT_GT (waited, 2900.0) << "the scaled 30 s";
    EXPECT_LT (waited, 6000.0);
    EXPECT_EQ (scan.blacklist(), juce::StringArray (hanger));

    const auto gaveUp = juce::Time::getMillisecondCounterHiRes();
    EXPECT_TRUE (scantest::helpersEnd (scantest::realHelper(), 5000));
    EXPECT_LT (juce::Time::getMillisecondCounterHiRes() - gaveUp, 1000.0);
}

TEST (OutOfProcessScanner, WithoutTheHelperLoadsTheFileInThisProcess)
{
    scantest::useHelper (scantest::missingHelper());
    const auto synth = scantest::installSynth ("FixtureSynth").getFullPathName();

    ScanningInstrument scan;
    ListScan listScan (*scan.instrument, synth);
    ASSERT_TRUE (listScan.foundTypes);
    ASSERT_EQ (listScan.found.size(), 1);
    EXPECT_EQ (listScan.found[0]->name, "Fixture Synth");
}

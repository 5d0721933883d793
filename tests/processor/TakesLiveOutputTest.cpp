/*
 * Checks how the processor starts, stops and crops its live output, using a fake back end that
 * notes each request. A start passes through the processor's own checks, then the back end
 * factory, then the back end's start, and the tests cover a refusal at each stage. The call record
 * is shared by all fake outputs of a test, so its counts run on across cases.
 */
#include "tests/processor/TakesTestSupport.h"

using LiveOutputControl = ProcessorWithFakes;

TEST_F (LiveOutputControl, RefusesWhereItCannotRun)
{
    struct Case { const char* name; bool plugIn; bool available; bool makesOne; const char* error; };
    const Case cases[] = {
        { "plug-in", true, true, true, "Live output is not available in this build." },
        { "no back end", false, false, true, "Live output is not available in this build." },
        { "the back end makes nothing", false, true, false, "Could not create the Spout output." },
    };

    for (const auto& c : cases)
    {
        remake (c.plugIn ? juce::AudioProcessor::wrapperType_VST3 : juce::AudioProcessor::wrapperType_Standalone);
        fakes.setAvailable (true, c.available, true);
        // This has to follow setAvailable, which installs a working factory. Here a factory exists
        // but returns null, which gives a different error from having no factory.
        if (! c.makesOne)
            BackEndFactory<LiveOutput>::set ([] { return std::unique_ptr<LiveOutput>(); });

        juce::String error;
        EXPECT_FALSE (processor->startLiveOutput (window(), 30, error)) << c.name;
        EXPECT_EQ (error, c.error) << c.name;
        EXPECT_FALSE (processor->isLiveOutputRunning()) << c.name;
        EXPECT_TRUE (fakes.live->starts.empty()) << c.name;
        // After a refused start both calls must be harmless, and the crop must not reach a back
        // end.
        processor->stopLiveOutput();
        processor->setLiveOutputTopCrop (12);
        EXPECT_TRUE (fakes.live->topCrops.empty()) << c.name;
    }
}

TEST_F (LiveOutputControl, StartsOnceWithTheSenderNameAndTheAlphaMode)
{
    struct Case { int syphonAlphaMode; int alphaMode; };
    // The setting is limited to 0 to 2: -1 becomes 0 and 7 becomes 2.
    for (const auto& c : { Case { -1, 0 }, Case { 1, 1 }, Case { 2, 2 }, Case { 7, 2 } })
    {
        processor->syphonAlphaMode = c.syphonAlphaMode;
        juce::String error;
        ASSERT_TRUE (processor->startLiveOutput (window(), 31, error)) << c.syphonAlphaMode;
        EXPECT_TRUE (processor->isLiveOutputRunning());

        const auto& start = fakes.live->starts.back();
        EXPECT_EQ (start.window, window());
        EXPECT_EQ (start.topCrop, 31);
        EXPECT_EQ (start.senderName, "Sonolume");
        EXPECT_EQ (start.alphaMode, c.alphaMode) << c.syphonAlphaMode;

        const auto startsBefore = fakes.live->starts.size();
        EXPECT_TRUE (processor->startLiveOutput (window(), 31, error)) << "already running";
        EXPECT_EQ (fakes.live->starts.size(), startsBefore);

        processor->stopLiveOutput();
        EXPECT_FALSE (processor->isLiveOutputRunning());
    }
    // One stop for each of the four cases; the repeated starts add none.
    EXPECT_EQ (fakes.live->stops, 4);
}

TEST_F (LiveOutputControl, PassesOnTheCropAndTheBackEndsOwnError)
{
    fakes.live->refusal = "The window cannot be captured.";
    juce::String error;
    EXPECT_FALSE (processor->startLiveOutput (window(), 30, error));
    EXPECT_EQ (error, "The window cannot be captured.");

    fakes.live->refusal.clear();
    ASSERT_TRUE (processor->startLiveOutput (window(), 30, error));
    processor->setLiveOutputTopCrop (24);
    processor->setLiveOutputTopCrop (0);
    EXPECT_EQ (fakes.live->topCrops, (std::vector<int> { 24, 0 }));
    // The fake notes a start before it refuses, so the refused one counts too.
    EXPECT_EQ (fakes.live->starts.size(), 2u);
}

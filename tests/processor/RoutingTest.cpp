/*
 * Checks how the track masks of the audio sources turn into the list of record tracks and the
 * shape of the clip ring. The tests set masks on the bridge, let the processor apply them, then
 * read back the list, the ring and the log. The list and the ring follow when a change is applied,
 * not when a mask is stored, and during a take the change waits until the take is over. The fake
 * video recorder lets a test decide when the end of a take is reported.
 */
#include "tests/processor/TakesTestSupport.h"

namespace
{
using Routing = ProcessorWithFakes;

struct Route
{
    // Bit n of the mask stands for track index n, which the log calls T(n + 1): 0b100 is index 2,
    // T3.
    int source, mask;
};

/** Sets the masks as the options panel does, then puts them into effect. */
void applyRoutes (AudioPluginAudioProcessor& processor, const std::vector<Route>& routes)
{
    // The masks are all stored before the single apply, so a change to several sources counts as
    // one and the steps in between never reach the log.
    for (const auto& route : routes)
        processor.routing.audioBridge.setTrackMask (route.source, route.mask);
    processor.applyRecordTracks();
}

std::vector<int> routedList (const AudioPluginAudioProcessor& processor)
{
    const auto* tracks = processor.routing.getRoutedTrackList();
    return { tracks, tracks + processor.routing.getRoutedTrackCount() };
}
} // namespace

//==============================================================================
TEST_F (Routing, LogsEachChangeOfTheRoutedTracksOnce)
{
    // Sources 0, 1 and 2 start on track 1; the clip ring starts with 2 channels.
    struct Case
    {
        const char* name;
        // Each inner list is applied as one change, in order; lines holds what all the changes of
        // the case log together.
        std::vector<std::vector<Route>> changes;
        juce::StringArray lines;
        std::vector<int> routed;
    };
    // The ring needs two channels per routed track and does not shrink: T1 and T3 take 4 channels,
    // and going back to one track leaves 4 without a reallocation. With all masks cleared index 0
    // stays in the list, so clearing them from a lone track 1 changes nothing and logs nothing.
    const Case cases[] = {
        { "desktop audio to track 3",
          { { { 1, 0b100 } } },
          { "Record tracks: 2 active (T1, T3), ring 4 ch (reallocated)" },
          { 0, 2 } },
        { "the same routing twice",
          { { { 1, 0b100 } }, { { 1, 0b100 } } },
          { "Record tracks: 2 active (T1, T3), ring 4 ch (reallocated)" },
          { 0, 2 } },
        { "every mask cleared after two tracks",
          { { { 1, 0b10 } }, { { 0, 0 }, { 1, 0 }, { 2, 0 } } },
          { "Record tracks: 2 active (T1, T2), ring 4 ch (reallocated)", "Record tracks: 1 active (none routed), ring 4 ch" },
          { 0 } },
        { "every mask cleared after one track",
          { { { 0, 0 }, { 1, 0 }, { 2, 0 } } },
          {},
          { 0 } },
        { "a spare source on track 4, then fewer tracks",
          { { { 5, 0b1000 } }, { { 5, 0 } } },
          { "Record tracks: 2 active (T1, T4), ring 4 ch (reallocated)", "Record tracks: 1 active (T1), ring 4 ch" },
          { 0 } },
        { "all four tracks",
          { { { 0, 0xf } } },
          { "Record tracks: 4 active (T1, T2, T3, T4), ring 8 ch (reallocated)" },
          { 0, 1, 2, 3 } },
    };

    for (const auto& c : cases)
    {
        // A new processor brings back the starting masks and the 2-channel ring, which the
        // expected lines count on.
        remake (juce::AudioProcessor::wrapperType_Standalone);
        const LogWatch log;
        for (const auto& change : c.changes)
            applyRoutes (*processor, change);

        EXPECT_EQ (log.newLinesStartingWith ("Record tracks: "), c.lines) << c.name;
        EXPECT_EQ (routedList (*processor), c.routed) << c.name;
    }
}

TEST_F (Routing, EveryChangeEmptiesTheClipHistory)
{
    struct Case { const char* name; Route route; int channels; };
    // The order matters: the first case grows the ring to 4 channels, and the second returns to
    // one track and must find those 4 still there.
    for (const auto& c : { Case { "grows the ring", { 1, 0b10 }, 4 }, Case { "keeps the ring", { 1, 0 }, 4 } })
    {
        processBlocks (*processor, 4);
        ASSERT_GT (processor->routing.clipRing.getTotalWritten(), 0) << c.name;

        applyRoutes (*processor, { c.route });
        EXPECT_EQ (processor->routing.clipRing.getTotalWritten(), 0) << c.name;
        EXPECT_EQ (processor->routing.clipRing.getNumChannels(), c.channels) << c.name;
        EXPECT_EQ (processor->routing.clipRing.getSampleRate(), 48000.0) << c.name;

        processBlocks (*processor, 2);
        // Two blocks of 256 frames give 512; the 1024 or more frames from before the change no
        // longer count.
        EXPECT_EQ (processor->routing.clipRing.getTotalWritten(), 512) << c.name;
    }
}

TEST_F (Routing, ListsTheTracksOfEverySource)
{
    EXPECT_EQ (processor->routing.getRoutedTracks(), juce::Array<int> (0));
    processor->routing.audioBridge.setTrackMask (0, 0);
    // Nothing is applied here, since getRoutedTracks works from the stored masks. 0b1010 adds
    // indexes 1 and 3.
    processor->routing.audioBridge.setTrackMask (7, 0b1010);
    EXPECT_EQ (processor->routing.getRoutedTracks(), juce::Array<int> (0, 1, 3)) << "sources 1 and 2 still use track 1";
}

TEST_F (Routing, SetsASourcesTracksOnlyBetweenTakes)
{
    // 0x12 is 0b10010; bit 4 lies beyond the four tracks and is dropped, which leaves 0x2.
    EXPECT_TRUE (processor->setSourceTracks (2, 0x12)) << "masked to four tracks";
    EXPECT_EQ (processor->routing.audioBridge.getTrackMask (2), 0x2);
    EXPECT_EQ (routedList (*processor), (std::vector<int> { 0, 1 }));
    EXPECT_TRUE (processor->setSourceTracks (9, 0x4)) << "a source that does not exist stores nothing";
    EXPECT_EQ (processor->routing.getRoutedTracks(), juce::Array<int> (0, 1));

    // The flag alone makes the processor treat a WAV take as running, so no file is needed.
    processor->takes.recorder->takeRunning = true;
    EXPECT_FALSE (processor->setSourceTracks (2, 0x8));
    EXPECT_EQ (processor->routing.audioBridge.getTrackMask (2), 0x2);
}

TEST_F (Routing, AChangeDuringATakeWaitsForItsEnd)
{
    struct Case { const char* name; bool video; };
    for (const auto& c : { Case { "WAV take", false }, Case { "video take", true } })
    {
        remake (juce::AudioProcessor::wrapperType_Standalone);
        fakes.video->onStop = [] (VideoRecorderCalls&) {}; // the end arrives after the stop
        if (c.video)
            ASSERT_TRUE (processor->takes.startVideoTake (window(), 0));
        else
            processor->takes.recorder->takeRunning = true;

        const LogWatch log;
        applyRoutes (*processor, { { 1, 0b100 } });
        EXPECT_TRUE (processor->routing.isRecordTracksPending()) << c.name;
        EXPECT_EQ (routedList (*processor), (std::vector<int> { 0 })) << c.name;
        processor->applyRecordTracksIfIdle(); // an editor tick during the take
        EXPECT_TRUE (log.newLinesStartingWith ("Record tracks: ").isEmpty()) << c.name;

        if (c.video)
        {
            processor->takes.stopVideoTake();
            EXPECT_TRUE (processor->routing.isRecordTracksPending()) << "the take has not ended yet";
            fakes.video->onFinished (fakes.video->starts.back().file, true, false);
            processor->applyRecordTracksIfIdle(); // the first editor tick after the end
        }
        else
        {
            // Stopping a WAV take applies the waiting change by itself, with no editor tick.
            processor->takes.stopAudioTake();
        }

        EXPECT_FALSE (processor->routing.isRecordTracksPending()) << c.name;
        EXPECT_EQ (routedList (*processor), (std::vector<int> { 0, 2 })) << c.name;
        EXPECT_EQ (log.newLinesStartingWith ("Record tracks: "),
                   juce::StringArray ("Record tracks: 2 active (T1, T3), ring 4 ch (reallocated)")) << c.name;
    }
}

TEST_F (Routing, WithoutASampleRateOnlyEmptiesTheHistory)
{
    // With a rate of 0 the ring is not reshaped: four tracks would need 8 channels, but it stays
    // at 2 while the track list still changes.
    processor->routing.prepare (0.0, 256);
    const LogWatch log;
    applyRoutes (*processor, { { 0, 0xf } });
    EXPECT_EQ (processor->routing.clipRing.getNumChannels(), 2);
    EXPECT_EQ (processor->routing.getRoutedTrackCount(), 4);
    EXPECT_EQ (log.newLinesStartingWith ("Record tracks: "),
               juce::StringArray ("Record tracks: 4 active (T1, T2, T3, T4), ring 2 ch"));

    processBlocks (*processor, 1); // writes only the channels the ring has
    EXPECT_EQ (processor->routing.clipRing.getTotalWritten(), 256);
}

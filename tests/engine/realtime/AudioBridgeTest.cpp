/*
 * Pushes constant signals into an AudioBridge and pulls mixed blocks out, judging the buffering by
 * the sound and by getSourceStats. BridgeRig prepares the bridge and then enables slot 1. A slot
 * stays silent until it holds its cushion, one block and four spare frames; after that each pull
 * uses up frames, and the statistics count underruns, overruns and trims. The frame counts in the
 * tests are chosen to land just on either side of these limits.
 */
#include "engine/realtime/AudioBridge.h"

#include <gtest/gtest.h>
#include <vector>

namespace
{
struct BridgeRig
{
    BridgeRig (double rate, int blockSize)
    {
        bridge.prepare (rate, blockSize);
        bridge.setEnabled (1, true);
    }

    void push (int slot, int frames, double rate, float left, float right = 0.0f, int channels = 2)
    {
        // Constant levels keep their value through resampling, so expected samples can be written
        // down directly.
        std::vector<float> l ((size_t) frames, left), r ((size_t) frames, right);
        const float* pointers[] { l.data(), r.data() };
        bridge.push (slot, pointers, channels, frames, rate);
    }

    /** Pulls one block; true when the slot contributed anything. */
    bool pull (int frames)
    {
        // Resizing does not promise silence, so both buffers are cleared; otherwise the result
        // could show an earlier pull. Eight channels are four stereo tracks.
        mix.setSize (2, frames);
        tracks.setSize (8, frames);
        mix.clear();
        tracks.clear();
        bridge.pullAndMix (mix, tracks, frames);
        return mix.getMagnitude (0, 0, frames) > 0.0f || mix.getMagnitude (1, 0, frames) > 0.0f;
    }

    AudioBridge bridge;
    juce::AudioBuffer<float> mix, tracks;
};
} // namespace

TEST (AudioBridge, StaysSilentUntilTheFirstCushionIsGathered)
{
    // 10 ms pushes at 48 kHz into 512-frame blocks at 48 kHz: cushion 960, so 960 + 512 + 4 frames.
    BridgeRig rig (48000.0, 512);
    for (int i = 0; i < 3; ++i)
        rig.push (1, 480, 48000.0, 0.5f, 0.5f);
    // 35 more frames make 1475, one short of the 1476 needed.
    rig.push (1, 1475 - 1440, 48000.0, 0.5f, 0.5f);
    EXPECT_FALSE (rig.pull (512));
    EXPECT_EQ (rig.bridge.getSourceStats (1).fill, 0) << "an unprimed pull does not look further";

    rig.push (1, 1, 48000.0, 0.5f, 0.5f);
    EXPECT_TRUE (rig.pull (512));
    const auto stats = rig.bridge.getSourceStats (1);
    EXPECT_EQ (stats.cushion, 960);
    // The fill is the level found before the pull took its frames, hence all 1476.
    EXPECT_EQ (stats.fill, 1476);
    EXPECT_EQ (stats.underruns, 0);
}

TEST (AudioBridge, OverrunWritesWhatFitsAndCountsOnce)
{
    BridgeRig rig (16000.0, 512); // ring of 16384 frames, 16383 usable
    for (int i = 0; i < 30; ++i)
        rig.push (1, 512, 16000.0, 0.25f);
    // 30 pushes are 15360 frames; these 23 leave exactly 1000 free.
    rig.push (1, 16383 - 1000 - 30 * 512, 16000.0, 0.25f);
    EXPECT_EQ (rig.bridge.getSourceStats (1).overruns, 0);
    // Only 1000 of the 4096 frames fit. One overrun is counted for the push, not one per lost
    // frame.
    rig.push (1, 4096, 16000.0, 0.25f);
    EXPECT_EQ (rig.bridge.getSourceStats (1).overruns, 1);

    rig.pull (512);
    // A completely full ring shows that the part that fitted was written.
    EXPECT_EQ (rig.bridge.getSourceStats (1).fill, 16383);
}

TEST (AudioBridge, TrimsABurstBackToItsTargetInOnePull)
{
    BridgeRig rig (48000.0, 512);
    for (int i = 0; i < 4; ++i)
        rig.push (1, 480, 48000.0, 0.5f);
    ASSERT_TRUE (rig.pull (512));

    for (int i = 0; i < 20; ++i) // far more than four cushions
        rig.push (1, 480, 48000.0, 0.5f);
    // About 1408 frames were left and 9600 came in, against a target of 1476.
    rig.pull (512);
    EXPECT_EQ (rig.bridge.getSourceStats (1).trims, 1);

    // A second pull is needed to see the level after the trim; it must not trim again.
    rig.pull (512);
    const auto stats = rig.bridge.getSourceStats (1);
    EXPECT_EQ (stats.trims, 1);
    EXPECT_LE (stats.fill, 960 + 512 + 4);
}

TEST (AudioBridge, DuplicatesAMonoSourceIntoBothSides)
{
    BridgeRig rig (48000.0, 256);
    // The right pointer holds -0.9 but only one channel is announced, so using it would make the
    // sides differ.
    for (int i = 0; i < 8; ++i)
        rig.push (1, 480, 48000.0, 0.3f, -0.9f, 1);
    ASSERT_TRUE (rig.pull (256));
    for (int i = 0; i < 256; ++i)
        ASSERT_EQ (rig.mix.getSample (0, i), rig.mix.getSample (1, i)) << i;
}

TEST (AudioBridge, MixesIntoTheTracksOfItsMaskWithItsGain)
{
    BridgeRig rig (48000.0, 256);
    // 0x15 has bits 0, 2 and 4 set; there are four tracks, so bit 4 is dropped and 0x5 remains.
    rig.bridge.setTrackMask (1, 0x15); // stored as tracks 1 and 3
    rig.bridge.setGain (1, 0.5f);
    EXPECT_EQ (rig.bridge.getTrackMask (1), 0x5);

    for (int i = 0; i < 8; ++i)
        rig.push (1, 480, 48000.0, 1.0f, 1.0f);
    ASSERT_TRUE (rig.pull (256));
    // Only the block's last sample is checked, so the test does not fix how the gain gets there.
    const auto last = 255;
    for (int channel = 0; channel < 8; ++channel)
    {
        // Track t owns channels 2t and 2t + 1, so bits 0 and 2 mean channels 0, 1, 4 and 5.
        const auto routed = channel / 2 == 0 || channel / 2 == 2;
        EXPECT_NEAR (rig.tracks.getSample (channel, last), routed ? 0.5f : 0.0f, 1e-4f) << channel;
    }
    EXPECT_NEAR (rig.mix.getSample (0, last), 0.5f, 1e-4f);
}

TEST (AudioBridge, ReenabledSlotGathersItsCushionAgain)
{
    BridgeRig rig (48000.0, 512);
    for (int i = 0; i < 4; ++i)
        rig.push (1, 480, 48000.0, 0.5f);
    ASSERT_TRUE (rig.pull (512));
    ASSERT_TRUE (rig.pull (512)); // 896 frames left: enough for a primed slot

    rig.bridge.setEnabled (1, false);
    EXPECT_FALSE (rig.pull (512));
    rig.bridge.setEnabled (1, true);
    // The 896 frames are still there, but the slot must gather 1476 again: 896 + 480 = 1376 is too
    // few, and 100 more reach it exactly.
    EXPECT_FALSE (rig.pull (512));
    rig.push (1, 480, 48000.0, 0.5f);
    EXPECT_FALSE (rig.pull (512));
    rig.push (1, 100, 48000.0, 0.5f);
    EXPECT_TRUE (rig.pull (512));
}

TEST (AudioBridge, IgnoresSlotsOutsideOneToSeven)
{
    BridgeRig rig (48000.0, 512);
    for (int slot : { -1, 0, 8 })
    {
        // More than enough to prime a real slot, so a push that landed anywhere would show up in
        // the later pull.
        rig.push (slot, 4096, 48000.0, 0.5f);
        rig.bridge.resetSource (slot);
        const auto stats = rig.bridge.getSourceStats (slot);
        EXPECT_EQ (stats.overruns + stats.underruns + stats.trims + stats.cushion + stats.fill, 0) << slot;
        EXPECT_EQ (stats.driftPpm, 0.0) << slot;
    }
    rig.bridge.setEnabled (0, true);
    EXPECT_FALSE (rig.pull (512)) << "slot 0 is never pulled";
}

TEST (AudioBridge, ResamplesOnlyTheFramesItCopied)
{
    // A 48 kHz source into a 1234.5678 Hz processor with 16-frame blocks needs about 623 source
    // frames a block, far more than the 136-frame scratch holds: the left channel, silent at the
    // source, must stay silent whatever lies beyond the copied frames.
    BridgeRig rig (1234.5678, 16);
    // The loud right channel acts as a marker: its frames read in the wrong place would break the
    // left's silence. The limit of 1200 below leaves the resampler some overshoot.
    for (int i = 0; i < 8; ++i)
        rig.push (1, 256, 48000.0, 0.0f, 1000.0f);

    for (int block = 0; block < 4; ++block)
    {
        rig.pull (16);
        EXPECT_EQ (rig.mix.getMagnitude (0, 0, 16), 0.0f) << block;
        EXPECT_LE (rig.mix.getMagnitude (1, 0, 16), 1200.0f) << block;
    }
    EXPECT_GT (rig.bridge.getSourceStats (1).underruns, 0);
}

TEST (AudioBridge, KnowsWhichSourcesAndTracksAreInUse)
{
    // Used without prepare: these questions depend only on the slot settings.
    AudioBridge bridge;
    EXPECT_TRUE (bridge.isEnabled (0));
    EXPECT_FALSE (bridge.anyExternalSourceEnabled());
    EXPECT_EQ (bridge.getRoutedTrackMask(), 1);

    bridge.setEnabled (7, true);
    // Slot 6 is not enabled, yet its mask counts: 1 | 8 = 9.
    bridge.setTrackMask (6, 8);
    EXPECT_TRUE (bridge.anyExternalSourceEnabled());
    EXPECT_EQ (bridge.getRoutedTrackMask(), 9);
    EXPECT_EQ (bridge.getTrackMask (9), 0);
}

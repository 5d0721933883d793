/*
 * Calls the tap's device callback directly, so samples can be followed into the bridge slot
 * without opening an audio device. A second test checks what a failed open leaves behind: a closed
 * tap with an error text and no device name.
 */
#include "engine/realtime/InputMeterTap.h"

#include <gtest/gtest.h>

namespace
{
/** Runs the tap's device callback with two constant input channels and one output channel. */
void deliver (InputMeterTap& tap, float left, float right, int frames)
{
    // The output starts at 1.0, so silence after the callback proves that the callback cleared it.
    std::vector<float> l ((size_t) frames, left), r ((size_t) frames, right), out ((size_t) frames, 1.0f);
    const float* inputs[] { l.data(), r.data() };
    float* outputs[] { out.data() };
    tap.audioDeviceIOCallbackWithContext (inputs, 2, outputs, 1, frames, {});
    EXPECT_EQ (juce::FloatVectorOperations::findMinAndMax (out.data(), frames), juce::Range<float> (0.0f, 0.0f))
        << "the tap's outputs stay silent";
}
} // namespace

TEST (InputMeterTap, FeedsItsBridgeSlotInMonoOrStereo)
{
    for (const bool mono : { true, false })
    {
        AudioBridge bridge;
        bridge.prepare (48000.0, 256);
        bridge.setEnabled (2, true);
        InputMeterTap tap (bridge, 2);
        tap.mono = mono;
        tap.sampleRate = 48000.0;

        // This delivers 8 * 480 = 3840 frames, far more than the 256 pulled below.
        for (int i = 0; i < 8; ++i)
            deliver (tap, 0.25f, -0.5f, 480);

        juce::AudioBuffer<float> mix (2, 256), tracks (8, 256);
        mix.clear();
        tracks.clear();
        bridge.pullAndMix (mix, tracks, 256);
        EXPECT_NEAR (mix.getSample (0, 255), 0.25f, 1e-4f) << mono;
        // Mono puts the left input on both sides; an average would give (0.25 - 0.5) / 2 = -0.125.
        EXPECT_NEAR (mix.getSample (1, 255), mono ? 0.25f : -0.5f, 1e-4f) << mono;
    }
}

TEST (InputMeterTap, FailedOpenLeavesItClosedWithTheReason)
{
    AudioBridge bridge;
    InputMeterTap tap (bridge, 2);
    EXPECT_FALSE (tap.openDevice ("No Such Input Device"));
    EXPECT_FALSE (tap.isOpen.load());
    EXPECT_TRUE (tap.lastError.isNotEmpty());
    EXPECT_TRUE (tap.deviceName.isEmpty());

    tap.closeDevice(); // closing a closed tap only clears its fields
    EXPECT_FALSE (tap.isOpen.load());
}

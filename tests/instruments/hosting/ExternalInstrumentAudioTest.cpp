/*
 * Checks what a hosted instrument does to a block of audio: how the plug-in's outputs are fitted
 * to the block's channels, when a block is refused, and that fixture bundles with one and four
 * outputs sound on a stereo block. The first two tests fill their buffers with 0.9, which none of
 * the expected outputs has, so a channel's single value tells whether it was written or left
 * alone.
 */
#include "tests/instruments/hosting/HostingTestSupport.h"

#include <gtest/gtest.h>

using namespace hostingtest;

namespace
{
/** A buffer of the width, every sample 0.9. */
juce::AudioBuffer<float> filled (int channels, int frames)
{
    juce::AudioBuffer<float> buffer (channels, frames);
    for (int channel = 0; channel < channels; ++channel)
        juce::FloatVectorOperations::fill (buffer.getWritePointer (channel), 0.9f, frames);
    return buffer;
}

/** The value of each channel when constant, else NaN. */
std::vector<float> channelValues (const juce::AudioBuffer<float>& buffer)
{
    std::vector<float> values;
    for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
    {
        const auto range = buffer.findMinMax (channel, 0, buffer.getNumSamples());
        // Lowest and highest sample are equal only in a constant channel. NaN equals nothing,
        // itself included, so a channel that varies fails every comparison of these vectors.
        values.push_back (range.getLength() == 0.0f ? range.getStart() : std::nanf (""));
    }
    return values;
}
} // namespace

TEST (HostedAudio, BlocksAreFittedToThePluginsOutputs)
{
    const struct
    {
        int outputs, blockChannels;
        std::vector<float> expected;
    } cases[] {
        { 2, 2, { 0.1f, 0.2f } },                        // the block itself
        { 1, 2, { 0.1f, 0.1f } },                        // mono on both channels
        { 4, 2, { 0.1f, 0.2f } },                        // the first two of four
        { 2, 1, { 0.1f } },
        { 4, 6, { 0.1f, 0.2f, 0.3f, 0.4f, 0.0f, 0.0f } },
        { 10, 2, { 0.1f, 0.2f } },                       // wider than the prepared scratch space
    };

    for (const auto& c : cases)
    {
        HostedInstrument hosted;
        hosted.instrument->prepareToPlay (48000.0, 256);
        FakeBehaviour behaviour;
        behaviour.outputs = c.outputs;
        ASSERT_TRUE (hosted.loadAndWait (hosted.addFake ("Fitted", behaviour)));
        EXPECT_EQ (hosted.instrument->pluginChannels, c.outputs);

        // Since no channel starts silent, four outputs in six channels give 0.0 in the last two
        // only if processBlock clears them.
        auto buffer = filled (c.blockChannels, 256);
        juce::MidiBuffer midi;
        EXPECT_TRUE (hosted.instrument->processBlock (buffer, midi)) << c.outputs << " in " << c.blockChannels;
        EXPECT_EQ (channelValues (buffer), c.expected) << c.outputs << " in " << c.blockChannels;
    }
}

TEST (HostedAudio, SkippedBlocksAreLeftAsTheyWere)
{
    HostedInstrument hosted;
    auto& instrument = *hosted.instrument;
    instrument.prepareToPlay (48000.0, 256);
    juce::MidiBuffer midi;
    const std::vector<float> untouched { 0.9f, 0.9f };

    auto buffer = filled (2, 256);
    EXPECT_FALSE (instrument.processBlock (buffer, midi)) << "nothing installed";
    EXPECT_EQ (channelValues (buffer), untouched);

    ASSERT_TRUE (hosted.loadAndWait (hosted.addFake ("Busy")));
    {
        // With the instance lock held elsewhere, processBlock has to return false instead of
        // waiting. The holder goes at the end of this scope, so the last call of the test can
        // succeed.
        const testsupport::LockHolder busy (instrument.instanceLock);
        EXPECT_FALSE (instrument.processBlock (buffer, midi)) << "lock busy";
    }
    EXPECT_EQ (channelValues (buffer), untouched);

    // A single frame beyond the 256 prepared is enough for a refusal, and the first 256 must not
    // be filled either.
    auto longer = filled (2, 257);
    EXPECT_FALSE (instrument.processBlock (longer, midi)) << "longer than prepared";
    EXPECT_EQ (channelValues (longer), untouched);

    // The buffer refused twice above is now filled, so a refusal leaves nothing behind that stops
    // later blocks.
    EXPECT_TRUE (instrument.processBlock (buffer, midi));
    EXPECT_EQ (channelValues (buffer), (std::vector<float> { 0.1f, 0.2f }));
}

TEST (HostedAudio, FixtureVariantsSoundOnTheBlocksChannels)
{
    // Each variant is this same bundle installed under another name, and the name alone leads to
    // one or four outputs.
    const auto stereo = describe (installFixture (FIXTURE_SYNTH_BUNDLE, "FixtureSynth"));
    const struct
    {
        const char* copy;
        int outputs;
    } cases[] { { "FixtureSynthMono", 1 }, { "FixtureSynthQuad", 4 } };

    for (const auto& c : cases)
    {
        HostedInstrument hosted;
        hosted.instrument->prepareToPlay (48000.0, 512);
        ASSERT_TRUE (hosted.loadAndWait (movedTo (stereo, installFixture (FIXTURE_SYNTH_BUNDLE, c.copy)))) << c.copy;
        EXPECT_EQ (hosted.instrument->pluginChannels, c.outputs) << c.copy;

        juce::AudioBuffer<float> buffer (2, 512);
        juce::MidiBuffer midi;
        midi.addEvent (juce::MidiMessage::noteOn (1, 69, 0.8f), 0);
        ASSERT_TRUE (hosted.instrument->processBlock (buffer, midi)) << c.copy;

        // A sine on every output of the plug-in, so both channels of the block carry it.
        EXPECT_GT (buffer.getMagnitude (0, 0, 512), 0.05f) << c.copy;
        for (int i = 0; i < 512; ++i)
            ASSERT_EQ (buffer.getSample (1, i), buffer.getSample (0, i)) << c.copy << " sample " << i;
    }
}

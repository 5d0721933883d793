#include <gtest/gtest.h>
#include <juce_audio_processors/juce_audio_processors.h>

// Loads the built bundle the way a host does, through JUCE's VST3 hosting.
namespace
{
std::unique_ptr<juce::AudioPluginInstance> loadBuiltPlugin (juce::PluginDescription& description)
{
    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> found;
    format.findAllTypesForFile (found, SONOLUME_VST3_BUNDLE);
    EXPECT_EQ (found.size(), 1) << SONOLUME_VST3_BUNDLE;
    if (found.size() != 1)
        return nullptr;

    description = *found[0];
    juce::String error;
    auto instance = format.createInstanceFromDescription (description, 48000.0, 512, error);
    EXPECT_TRUE (error.isEmpty()) << error;
    return instance;
}
} // namespace

TEST (Vst3Bundle, IsOneMidiInstrumentNamedSonolume)
{
    juce::PluginDescription description;
    auto instance = loadBuiltPlugin (description);
    ASSERT_NE (instance, nullptr);

    EXPECT_EQ (description.name, "Sonolume");
    EXPECT_TRUE (description.isInstrument);
    EXPECT_EQ (description.version, "0.1.5");
    EXPECT_TRUE (description.category.contains ("Instrument"));
    EXPECT_TRUE (instance->acceptsMidi());
    EXPECT_TRUE (instance->producesMidi());
    EXPECT_EQ (instance->getTotalNumInputChannels(), 2);
    EXPECT_EQ (instance->getTotalNumOutputChannels(), 2);
}

TEST (Vst3Bundle, RendersNotesWithFiniteOutput)
{
    juce::PluginDescription description;
    auto instance = loadBuiltPlugin (description);
    ASSERT_NE (instance, nullptr);

    constexpr int blockSize = 512;
    instance->setRateAndBufferSizeDetails (48000.0, blockSize);
    instance->prepareToPlay (48000.0, blockSize);

    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;
    for (int block = 0; block < 200; ++block)
    {
        buffer.clear();
        midi.clear();
        const int note = 48 + block % 24;
        if (block % 4 == 0)
            midi.addEvent (juce::MidiMessage::noteOn (1, note, (juce::uint8) 100), block % blockSize);
        if (block % 4 == 2)
            midi.addEvent (juce::MidiMessage::noteOff (1, note - 2), 17);

        instance->processBlock (buffer, midi);

        for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
            for (int i = 0; i < blockSize; ++i)
                ASSERT_TRUE (std::isfinite (buffer.getSample (channel, i))) << "block " << block;
    }
    instance->releaseResources();
}

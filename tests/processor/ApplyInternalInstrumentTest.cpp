/*
 * Checks which sound the processor makes for its chosen internal instrument: a sampled one, loaded
 * from files under the data folder's Instruments folder, or the built-in synth. The tests put the
 * files in place first and then call prepare(), because preparation looks for the chosen
 * instrument and starts its load. The load runs on its own thread, so a test waits for settled()
 * before it checks the result. What plays is told apart by pitch, since the sampled fixture sounds
 * at 300 Hz where the synth plays c4 at 261.6 Hz.
 */
#include "processor/Processor.h"
#include "engine/support/Log.h"
#include "tests/instruments/sampled/SampledTestSupport.h"
#include "tests/processor/MakeProcessor.h"

using namespace sampledtest;
using M = juce::MidiMessage;

namespace
{
class ApplyInternalInstrument : public ::testing::Test
{
protected:
    // The folder is on disk and outlives a test, so files left by an earlier test would be found
    // and loaded by the next one.
    void SetUp() override { getDataFolder().getChildFile ("Instruments").deleteRecursively(); }

    static juce::File install (const juce::String& relativePath)
    {
        return writeInstrument (getDataFolder().getChildFile ("Instruments").getChildFile (relativePath));
    }

    void prepare()
    {
        processor = testsupport::makeProcessor (juce::AudioProcessor::wrapperType_VST3);
        processor->prepareToPlay (48000.0, 512);
        // the panic that every preparation raises, so that it does not release the test's notes
        juce::AudioBuffer<float> audio (2, 512);
        juce::MidiBuffer midi;
        processor->processBlock (audio, midi);
    }

    // Idle says that no load is running, not that one succeeded: a superseded load also ends here
    // with nothing loaded, so callers check isLoaded() separately.
    bool settled() const { return processor->sampledInstrument->isLoadThreadIdle(); }

    /** The frequency of the left channel over ten blocks of a held c4. */
    double playedFrequency()
    {
        juce::AudioBuffer<float> audio (2, 512), left (1, 5120);
        for (int block = 0; block < 10; ++block)
        {
            juce::MidiBuffer midi;
            // The note starts in the first block and gets no note-off within the loop, so it
            // sounds through all 5120 samples.
            if (block == 0)
                midi.addEvent (M::noteOn (1, 60, 1.0f), 0);
            processor->processBlock (audio, midi);
            left.copyFrom (0, block * 512, audio, 0, 0, 512);
        }
        // Ends the held note, so that a later call in the same test measures its own note and not
        // the tail of this one.
        juce::MidiBuffer release;
        release.addEvent (M::allSoundOff (1), 0);
        release.addEvent (M::allNotesOff (1), 0);
        processor->processBlock (audio, release);
        // Skips the attack: 1024 + 4096 = 5120, so the measured stretch ends exactly at the last
        // recorded sample.
        return testsupport::frequencyOf (left.getReadPointer (0, 1024), 4096, 48000.0);
    }

    /** The sampled instrument plays its 300 Hz sine; the synth plays c4 at 261.6 Hz. */
    static bool isSampled (double frequency) { return std::abs (frequency / 300.0 - 1.0) < 0.01; }

    std::unique_ptr<AudioPluginAudioProcessor> processor;
};
} // namespace

TEST_F (ApplyInternalInstrument, WithoutInstrumentFoldersTheSynthPlays)
{
    prepare();
    EXPECT_EQ (processor->internalInstrument.get(), "cp80");
    EXPECT_FALSE (processor->sampledInstrument->isLoading());
    EXPECT_FALSE (processor->sampledInstrument->isLoaded());
    EXPECT_EQ (processor->sampledInstrument->getCurrentId(), "");

    const auto frequency = playedFrequency();
    EXPECT_GT (frequency, 0.0) << "the synth sounds";
    EXPECT_FALSE (isSampled (frequency));
}

TEST_F (ApplyInternalInstrument, PrepareLoadsTheChosenInstrumentAndSynthUnloadsIt)
{
    install ("E-Pianos/CP80/CP80.sfz");
    prepare();
    EXPECT_TRUE (processor->sampledInstrument->isLoading());
    ASSERT_TRUE (waitFor ([this] { return settled(); }));
    ASSERT_TRUE (processor->sampledInstrument->isLoaded());
    EXPECT_EQ (processor->sampledInstrument->getCurrentId(), "cp80");
    EXPECT_TRUE (isSampled (playedFrequency()));

    processor->setInternalInstrument ("synth");
    EXPECT_FALSE (processor->sampledInstrument->isLoaded());
    EXPECT_FALSE (isSampled (playedFrequency())) << "the synth plays at once";

    // Each chosen while cp80 loads again: the load finishes but nothing plays.
    for (const auto* id : { "synth", "pianet", "nonsense", "" })
    {
        // The second choice must cancel the load at once, so isLoading() is false even though the
        // thread may still be working. "pianet" has no files installed in this test.
        processor->setInternalInstrument ("cp80");
        processor->setInternalInstrument (id);
        EXPECT_FALSE (processor->sampledInstrument->isLoaded()) << "'" << id << "'";
        EXPECT_FALSE (processor->sampledInstrument->isLoading()) << "'" << id << "'";
    }
    // Only after the thread has finished can the test tell that the late result was dropped and
    // not taken up.
    ASSERT_TRUE (waitFor ([this] { return settled(); }));
    EXPECT_FALSE (processor->sampledInstrument->isLoaded());
    EXPECT_FALSE (isSampled (playedFrequency()));
}

TEST_F (ApplyInternalInstrument, ChoosingTheSameInstrumentAgainStartsNoSecondLoad)
{
    install ("E-Pianos/CP80/CP80.sfz");
    install ("E-Pianos/Wurlitzer EP200/Wurlitzer EP200.sfz");
    prepare();
    auto& sampled = *processor->sampledInstrument;
    ASSERT_TRUE (waitFor ([this] { return settled(); }));

    // The generation grows when a load starts, so an unchanged number proves that neither the
    // repeated choice nor a new sample rate and block size loaded again.
    const auto loadedGeneration = sampled.getGeneration();
    processor->setInternalInstrument ("cp80");
    processor->applyInternalInstrument();
    processor->prepareToPlay (44100.0, 256);
    EXPECT_EQ (sampled.getGeneration(), loadedGeneration) << "while loaded";

    {
        // The lock is held for this block so that the repeated choice meets a load still under
        // way; it is released before the wait below.
        const LockHolder busy (sampled.lock);
        processor->setInternalInstrument ("wurlitzer");
        const auto loadingGeneration = sampled.getGeneration();
        EXPECT_GT (loadingGeneration, loadedGeneration);
        processor->setInternalInstrument ("wurlitzer");
        processor->applyInternalInstrument();
        EXPECT_EQ (sampled.getGeneration(), loadingGeneration) << "while loading";
    }
    ASSERT_TRUE (waitFor ([this] { return settled(); }));
    EXPECT_TRUE (sampled.isLoaded());
    EXPECT_EQ (sampled.getCurrentId(), "wurlitzer");
}

TEST_F (ApplyInternalInstrument, RestoredStateLoadsItsInstrument)
{
    install ("E-Pianos/Pianet T/Pianet T.sfz");
    prepare();
    ASSERT_FALSE (processor->sampledInstrument->isLoading()) << "cp80 is not installed";

    const auto state = juce::String ("<SonolumeState internalInstrument=\"pianet\"/>");
    juce::MemoryBlock block;
    juce::AudioProcessor::copyXmlToBinary (*juce::parseXML (state), block);
    // The processor is already prepared here, so restoring the state has to start the load without
    // another prepareToPlay.
    processor->setStateInformation (block.getData(), (int) block.getSize());
    ASSERT_TRUE (waitFor ([this] { return settled(); }));
    EXPECT_TRUE (processor->sampledInstrument->isLoaded());
    EXPECT_EQ (processor->sampledInstrument->getCurrentId(), "pianet");
}

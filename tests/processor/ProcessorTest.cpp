/*
 * Checks what the processor tells its host and what it leaves behind: bus layouts, fixed answers,
 * prepare state, log lines and teardown. Each test builds its own processor through makeProcessor,
 * which takes the wrapper type because the input channels and the start-up line depend on it. The
 * log tests destroy their processors first, then read the log as one text and compare the
 * positions of its lines, so the order of creation and destruction matters there.
 */
#include "processor/Processor.h"
#include "tests/processor/MakeProcessor.h"
#include "tests/TestSupport.h"

#include <gtest/gtest.h>

using Wrapper = juce::AudioProcessor::WrapperType;
using testsupport::makeProcessor;

TEST (Processor, DeclaresNoInputBusInTheStandaloneProgram)
{
    struct Case { Wrapper wrapper; int inputs; int outputs; };
    for (const auto& c : { Case { juce::AudioProcessor::wrapperType_Standalone, 0, 2 },
                           Case { juce::AudioProcessor::wrapperType_VST3, 2, 2 } })
    {
        auto processor = makeProcessor (c.wrapper);
        EXPECT_EQ (processor->getTotalNumInputChannels(), c.inputs) << processor->getWrapperTypeDescription (c.wrapper);
        EXPECT_EQ (processor->getTotalNumOutputChannels(), c.outputs);
    }
}

TEST (Processor, AcceptsMonoOrStereoOutputsWithAnyMonoOrStereoInput)
{
    using Set = juce::AudioChannelSet;
    struct Case { Set input; Set output; bool supported; };
    // JUCE compares the number of buses before it asks the processor, so each row fills one input
    // and one output entry. A disabled set still counts as an entry, with zero channels: it passes
    // as an input but not as the output.
    const Case cases[] = {
        { Set::disabled(), Set::mono(), true },
        { Set::disabled(), Set::stereo(), true },
        { Set::mono(), Set::stereo(), true },
        { Set::stereo(), Set::mono(), true },
        { Set::stereo(), Set::create5point1(), false },
        { Set::create5point1(), Set::stereo(), false },
        { Set::stereo(), Set::disabled(), false },
    };

    auto processor = makeProcessor (juce::AudioProcessor::wrapperType_VST3);
    for (const auto& c : cases)
    {
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add (c.input);
        layout.outputBuses.add (c.output);
        EXPECT_EQ (processor->checkBusesLayoutSupported (layout), c.supported)
            << c.input.getDescription() << " -> " << c.output.getDescription();
    }
}

TEST (Processor, NamesItsWrapperInTheStartUpLine)
{
    makeProcessor (juce::AudioProcessor::wrapperType_Standalone).reset();
    makeProcessor (juce::AudioProcessor::wrapperType_VST3).reset();

    const auto log = testsupport::readLog();
    const auto standalone = log.indexOf ("--- Sonolume starting (format: Standalone) ---");
    const auto vst3 = log.indexOf ("--- Sonolume starting (format: VST3) ---");
    // indexOf gives -1 for a missing line. With the first position at 0 or more, the second check
    // proves both that the VST3 line exists and that it comes later.
    EXPECT_GE (standalone, 0);
    EXPECT_GT (vst3, standalone);
}

TEST (Processor, LogsItsTeardownInOrder)
{
    makeProcessor (juce::AudioProcessor::wrapperType_VST3).reset();

    const auto log = testsupport::readLog();
    int position = 0;
    for (auto* expected : { "shutdown: processor teardown begin", "shutdown: auto-updater begin",
                            "shutdown: auto-updater done",
                            "shutdown: processor teardown body done (members destruct after this line)" })
    {
        // Each search starts where the previous line was found, so a line logged too early is not
        // found. After a miss (-1) jmax keeps the old position, and the remaining lines are still
        // checked.
        const auto found = log.indexOf (position, expected);
        EXPECT_GE (found, position) << expected;
        position = juce::jmax (position, found);
    }
}

TEST (Processor, GivesTheFixedAnswersOfAnInstrument)
{
    auto processor = makeProcessor (juce::AudioProcessor::wrapperType_VST3);
    EXPECT_EQ (processor->getName(), "Sonolume");
    EXPECT_TRUE (processor->acceptsMidi());
    EXPECT_TRUE (processor->producesMidi());
    EXPECT_FALSE (processor->isMidiEffect());
    EXPECT_EQ (processor->getTailLengthSeconds(), 0.0);
    EXPECT_EQ (processor->getNumPrograms(), 1);
    EXPECT_EQ (processor->getCurrentProgram(), 0);
    EXPECT_TRUE (processor->getProgramName (0).isEmpty());
    EXPECT_TRUE (processor->hasEditor());
}

TEST (Processor, EveryPrepareRequestsAPanicAndMarksItPrepared)
{
    auto processor = makeProcessor (juce::AudioProcessor::wrapperType_VST3);
    EXPECT_FALSE (processor->prepared);

    processor->prepareToPlay (48000.0, 512);
    EXPECT_TRUE (processor->panicRequested.load());
    EXPECT_TRUE (processor->prepared);
    EXPECT_EQ (processor->currentSampleRate, 48000.0);
    EXPECT_EQ (processor->currentBlockSize, 512);

    // Cleared by hand, because the flag is still set from the first call and would hide a second
    // prepare that requests nothing.
    processor->panicRequested = false;
    processor->prepareToPlay (96000.0, 128);
    EXPECT_TRUE (processor->panicRequested.load());
    EXPECT_EQ (processor->currentBlockSize, 128);
}

TEST (Processor, ClearsItsAliveFlagWhenDestroyed)
{
    auto processor = makeProcessor (juce::AudioProcessor::wrapperType_VST3);
    // A copy of the handle, not a reference to the member: it is read after the processor has
    // gone, so it has to keep the flag alive by itself.
    const auto alive = processor->aliveFlag;
    EXPECT_TRUE (alive->load());
    processor.reset();
    EXPECT_FALSE (alive->load());
}

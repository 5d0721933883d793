#pragma once
#include "processor/Processor.h"

#include <cstdlib>
#include <functional>

// JUCE and one processor for a fuzz target, started in one place and stopped in one place. The
// processor starts timers, which make JUCE's list of objects deleted at shutdown: a static that
// goes at exit before anything made earlier, such as a static JUCE initialiser, whose shutdown
// would then free the list a second time. Here JUCE is shut down by an exit handler registered
// once the processor (and so the list) exists, which runs while the list is still there.
namespace fuzzprocessor
{
struct Parts
{
    std::unique_ptr<AudioPluginAudioProcessor> processor;
    /** Runs at exit before the processor goes: what the target made with it. */
    std::function<void()> cleanUp;
};

inline Parts& parts()
{
    static Parts made;
    return made;
}

/** Starts JUCE and makes the processor as the VST3 wrapper would; both go at exit. */
inline AudioPluginAudioProcessor& start()
{
    juce::initialiseJuce_GUI();
    juce::PluginHostType::jucePlugInClientCurrentWrapperType = juce::AudioProcessor::wrapperType_VST3;
    juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_VST3);

    auto& made = parts();
    made.processor = std::make_unique<AudioPluginAudioProcessor>();
    std::atexit ([]
    {
        auto& ending = parts();
        if (ending.cleanUp)
            ending.cleanUp();
        ending.cleanUp = nullptr;
        ending.processor.reset();
        juce::shutdownJuce_GUI();
    });
    return *made.processor;
}
} // namespace fuzzprocessor

#include "tests/TestSupport.h"
#include "engine/Log.h"
#include "engine/Processor.h"

#include <cstdlib>

namespace testsupport
{
void useTemporaryHome()
{
    juce::String home (std::getenv ("SONOLUME_TEST_HOME"));
    if (home.isEmpty())
    {
        char pattern[] = "/tmp/sonolume-test-XXXXXX";
        home = juce::String (mkdtemp (pattern));
        setenv ("SONOLUME_TEST_HOME", home.toRawUTF8(), 1);
    }

    setenv ("HOME", home.toRawUTF8(), 1);
    setenv ("XDG_CONFIG_HOME", (home + "/.config").toRawUTF8(), 1);
    setenv ("XDG_MUSIC_DIR", (home + "/Music").toRawUTF8(), 1);
    setenv ("XDG_VIDEOS_DIR", (home + "/Videos").toRawUTF8(), 1);
}

juce::File outputFolder()
{
    juce::File folder (juce::String (std::getenv ("SONOLUME_TEST_OUTPUT")));
    if (folder == juce::File())
        folder = juce::File::getCurrentWorkingDirectory().getChildFile ("test-output");
    folder.createDirectory();
    return folder;
}

void setWrapperForNextProcessor (juce::AudioProcessor::WrapperType wrapper)
{
    juce::PluginHostType::jucePlugInClientCurrentWrapperType = wrapper;
    juce::AudioProcessor::setTypeOfNextNewPlugin (wrapper);
}

std::unique_ptr<AudioPluginAudioProcessor> makeProcessor (juce::AudioProcessor::WrapperType wrapper)
{
    setWrapperForNextProcessor (wrapper);
    auto processor = std::make_unique<AudioPluginAudioProcessor>();
    setWrapperForNextProcessor (juce::AudioProcessor::wrapperType_Undefined);
    return processor;
}

juce::String readLog()
{
    return getDataFolder().getChildFile ("Sonolume.log").loadFileAsString();
}
} // namespace testsupport

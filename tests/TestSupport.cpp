#include "tests/TestSupport.h"
#include "engine/support/Log.h"
#include "engine/processor/Processor.h"
#include "tests/XlibErrors.h"

#include <cstdlib>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace juce
{
// JUCE's own step of its message loop, which it declares only where it defines it.
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce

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

bool savePicture (const juce::Image& image, const juce::String& fileName)
{
    const auto file = outputFolder().getChildFile (fileName);
    file.deleteFile();
    juce::FileOutputStream out (file);
    return out.openedOk() && juce::PNGImageFormat().writeImageToStream (image, out);
}

std::unique_ptr<LoadedMidiFile> makeLoadedFile (const std::vector<std::pair<double, juce::MidiMessage>>& events, double lengthSeconds)
{
    auto file = std::make_unique<LoadedMidiFile>();
    for (const auto& [time, message] : events)
    {
        PlayerEvent event;
        event.time = (float) time;
        event.length = (juce::uint8) juce::jmin (3, message.getRawDataSize());
        std::copy_n (message.getRawData(), event.length, event.bytes);
        file->events.push_back (event);
    }
    file->length = lengthSeconds;
    file->trackCount = 1;
    return file;
}

void loadNoteRun (MidiFilePlayer& player, int count, double lengthSeconds)
{
    std::vector<std::pair<double, juce::MidiMessage>> events;
    for (int i = 0; i < count; ++i)
    {
        events.emplace_back (0.05 * i, juce::MidiMessage::noteOn (1, 40 + i, 0.6f));
        events.emplace_back (0.05 * i + 0.03, juce::MidiMessage::noteOff (1, 40 + i));
    }
    player.swapFile (makeLoadedFile (events, lengthSeconds));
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

void prepareDisplayForWindows()
{
    EXPECT_TRUE (ignoreXlibErrors()) << "no Xlib";
}

void runMessageLoop (int milliseconds)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) milliseconds;
    while (juce::Time::getMillisecondCounter() < end)
        if (! juce::dispatchNextMessageOnSystemQueue (true))
            juce::Thread::sleep (1);
}

void runOnHostThread (const std::function<void()>& work)
{
    std::atomic<bool> done { false };
    std::thread host ([&]
                      {
                          work();
                          done = true;
                      });
    while (! done)
        runMessageLoop (1);
    host.join();
}

juce::String readLog()
{
    return getDataFolder().getChildFile ("Sonolume.log").loadFileAsString();
}

int occurrences (const juce::String& text, const juce::String& part)
{
    int found = 0;
    for (int i = text.indexOf (part); i >= 0; i = text.indexOf (i + 1, part))
        ++found;
    return found;
}

int leakReportsAtExit (const std::function<void()>& work)
{
    const auto start = readLog().length();
    std::string errorOutput;
    EXPECT_EXIT ({
                     work();
                     juce::shutdownJuce_GUI();
                     std::exit (0);
                 },
                 testing::ExitedWithCode (0),
                 testing::Truly ([&] (const std::string& text) { errorOutput = text; return true; }));
    return occurrences (readLog().substring (start) + juce::String (errorOutput), "juce_LeakedObjectDetector.h");
}
} // namespace testsupport

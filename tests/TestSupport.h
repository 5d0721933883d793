#pragma once
#include <juce_audio_processors/juce_audio_processors.h>

#include <thread>

class AudioPluginAudioProcessor;
class MidiFilePlayer;
struct LoadedMidiFile;

// Helpers shared by the test programs.
namespace testsupport
{
/** Points HOME and the XDG folders at a fresh temporary folder (reused by re-executed children). */
void useTemporaryHome();

/** The folder where tests leave screenshots and images for a person to look at. */
juce::File outputFolder();

/** Writes the image as a PNG of that name into the output folder, in place of an older one. */
bool savePicture (const juce::Image& image, const juce::String& fileName);

/** A parsed file of these events (seconds, message) on track 0, in this order, and this length. */
std::unique_ptr<LoadedMidiFile> makeLoadedFile (const std::vector<std::pair<double, juce::MidiMessage>>& events, double lengthSeconds);

/** Loads a file of `count` notes into the player as if processing were suspended: note 40 + i
    at 0.05 i s, each 30 ms long, in a file of the given length. */
void loadNoteRun (MidiFilePlayer& player, int count, double lengthSeconds);

/** Makes the next processor believe it was created by the given JUCE wrapper. */
void setWrapperForNextProcessor (juce::AudioProcessor::WrapperType wrapper);

/** A processor made as if by the given JUCE wrapper. */
std::unique_ptr<AudioPluginAudioProcessor> makeProcessor (juce::AudioProcessor::WrapperType wrapper);

/** Call before the first window opens: makes the display usable without a window manager. */
void prepareDisplayForWindows();

/** Dispatches the message thread's messages and window events for about that long. */
void runMessageLoop (int milliseconds);

/** Runs the work on a thread of its own, as a host's thread, while this thread dispatches the
    message thread's messages, so that the work may hold the message manager's lock. */
void runOnHostThread (const std::function<void()>& work);

/** The whole log file of this test process. */
juce::String readLog();

/** Holds a lock from another thread, as a busy loader or preparation would, until destroyed. */
class LockHolder
{
public:
    explicit LockHolder (juce::CriticalSection& lock)
        : thread ([this, &lock]
                  {
                      const juce::ScopedLock sl (lock);
                      locked.signal();
                      release.wait();
                  })
    {
        locked.wait();
    }

    ~LockHolder()
    {
        release.signal();
        thread.join();
    }

private:
    juce::WaitableEvent locked, release;
    std::thread thread;
};

/** How often the part occurs in the text. */
int occurrences (const juce::String& text, const juce::String& part);

/** Runs the work in a child process, which then shuts JUCE down and exits, so that JUCE's leak
    detector reports what is left as static objects go; the number of its reports, which go into
    the log while the logger lives and to the error output after it has gone. */
int leakReportsAtExit (const std::function<void()>& work);
} // namespace testsupport

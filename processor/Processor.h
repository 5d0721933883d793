#pragma once
#include <juce_audio_processors/juce_audio_processors.h>

#include "engine/dsp/Metronome.h"
#include "engine/support/WaitNote.h"
#include "engine/updates/AutoUpdater.h"
#include "processor/AudioRouting.h"
#include "processor/ExternalSources.h"
#include "processor/FilePlayback.h"
#include "processor/NoteTracker.h"
#include "processor/ProcessorSettings.h"
#include "processor/SoundSources.h"
#include "processor/Takes.h"

#include <atomic>
#include <functional>
#include <memory>

// The system's audio processor: the owner of the parts that must live as long as the audio (note
// state, sound sources, routing, the file player, takes, external sources and the settings), of
// their construction and teardown order and of processBlock's list of steps. Constructed, prepared
// and destroyed on the message thread (or the host's); processBlock runs on the audio thread.
class AudioPluginAudioProcessor : public juce::AudioProcessor
{
public:
    //==============================================================================
    /** Makes the processor's editor. The plug-in's entry point gives the maker, so that the
        processor never knows the editor; a processor made without one makes no editor. */
    using EditorMaker = std::function<juce::AudioProcessorEditor* (AudioPluginAudioProcessor&)>;

    explicit AudioPluginAudioProcessor (EditorMaker editorMaker = {});
    ~AudioPluginAudioProcessor() override;

    /** True when JUCE's standalone wrapper created this processor. */
    bool isStandalone() const noexcept { return wrapperType == wrapperType_Standalone; }

    //==============================================================================
    void prepareToPlay (double sampleRate, int maximumBlockSize) override;
    void releaseResources() override;
    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;

    using AudioProcessor::processBlock;
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;

    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override { return true; }

    const juce::String getName() const override { return "Sonolume"; }
    bool acceptsMidi() const override { return true; }
    bool producesMidi() const override { return true; }
    bool isMidiEffect() const override { return false; }
    double getTailLengthSeconds() const override { return 0.0; }

    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override { return {}; }
    void changeProgramName (int, const juce::String&) override {}

    /** Any thread: the message thread is held while the settings are written or read. */
    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;

    //==============================================================================
    /** Any thread: the notes sounding (keys down or sustained) and the keys down, ascending. */
    juce::Array<int> getSoundingNotes() const { return noteTracker.getSoundingNotes(); }
    juce::Array<int> getHeldNotes() const { return noteTracker.getHeldNotes(); }
    /** The last note-on velocity of the note, 100 outside 0 to 127. */
    int getNoteVelocity (int note) const noexcept { return noteTracker.getNoteVelocity (note); }

    /** Shared with the callbacks this processor posts, which do nothing once it is false. */
    std::shared_ptr<const std::atomic<bool>> getAliveFlag() const { return aliveFlag; }

    /** The delay in samples that lines the program's own audio up with the external sources. */
    int appAudioDelaySamples() const noexcept { return routing.appAudioDelaySamples (externalSources.latencySeconds()); }

    // A routing change waits while a WAV or video take runs. Message thread.
    /** False, changing nothing, while a take runs. */
    bool setSourceTracks (int source, int mask) { return routing.setSourceTracks (source, mask, takes.isAudioOrVideoTakeRunning()); }
    void applyRecordTracks() { routing.applyRecordTracks (takes.isAudioOrVideoTakeRunning()); }
    void applyRecordTracksIfIdle() { routing.applyRecordTracksIfIdle (takes.isAudioOrVideoTakeRunning()); }

    //==============================================================================
    // The machine-wide preferences in "prefs.xml" that every processor of every deliverable
    // shares. Message thread (or the host's).

    /** The preferences file in the data folder, which is created when missing. */
    static juce::File getGlobalPrefsFile();
    void loadGlobalPrefs();
    void saveGlobalPrefs();
    /** Stores a copy of the settings as the defaults of a widget kind, in place of earlier ones. */
    void setWidgetDefaults (const juce::String& kind, const juce::XmlElement& widgetSettings);
    /** The saved defaults of a widget kind, or null. */
    const juce::XmlElement* getWidgetDefaults (const juce::String& kind) const;

private:
    /** What the program waits on around the processor, for the quit watchdog: its set-up, then in
        the standalone program the wrapper's audio device setup until the editor is made, and its
        teardown. Made first, so that it names the parts' teardown too. */
    WaitNote waitNote { "the processor's set-up" };

public:
    //==============================================================================
    // The parts, in construction order; the reverse is the teardown order.
    /** Set up by the first standalone editor; outlives every editor. */
    AutoUpdater autoUpdater;
    ProcessorSettings settings;
    NoteTracker noteTracker;
    SoundSources soundSources;
    AudioRouting routing { *this };
    Metronome metronome;
    FilePlayback filePlayback { *this, metronome, settings };
    Takes takes { routing, metronome, settings, isStandalone() };
    ExternalSources externalSources { routing.audioBridge, isStandalone() };

private:
    /** Runs the work now on the message thread or under its lock; from another thread posts it
        there, where it does nothing once this processor is gone. */
    void callOnMessageThread (std::function<void()> work);

    static BusesProperties busesForWrapper (WrapperType wrapper);

    EditorMaker makeEditor;
    std::unique_ptr<juce::XmlElement> widgetDefaults;
    /** Callbacks posted to the message thread capture a copy and do nothing once it is false. */
    std::shared_ptr<std::atomic<bool>> aliveFlag = std::make_shared<std::atomic<bool>> (true);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AudioPluginAudioProcessor)
};

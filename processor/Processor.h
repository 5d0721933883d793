#pragma once
#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <functional>

#include "capture/takes/AudioRecorder.h"
#include "capture/sources/DesktopAudioCapture.h"
#include "capture/video/LiveOutput.h"
#include "capture/takes/MidiPerformanceRecorder.h"
#include "capture/video/VideoRecorder.h"
#include "engine/updates/AutoUpdater.h"
#include "engine/realtime/AtomicString.h"
#include "engine/realtime/AudioBridge.h"
#include "engine/realtime/DeferredReleases.h"
#include "engine/realtime/HistoryRing.h"
#include "engine/realtime/InputMeterTap.h"
#include "engine/dsp/Metronome.h"
#include "engine/realtime/RealtimePrimitives.h"
#include "engine/realtime/ScopeBuffer.h"
#include "engine/support/ShutdownTimer.h"
#include "instruments/hosting/ExternalInstrument.h"
#include "instruments/midiout/HardwareMidiOut.h"
#include "instruments/player/MidiFilePlayer.h"
#include "instruments/sampled/SampledInstrument.h"
#include "instruments/synth/OndelaSynth.h"

// The system's audio processor: owns everything that must live as long as the audio (note state,
// sound sources, recorders, settings). Constructed, prepared and destroyed on the message thread
// (or the host's); processBlock runs on the audio thread.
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

    /** Message thread: the notes sounding (keys down or sustained) and the keys down, ascending. */
    juce::Array<int> getSoundingNotes() const { return soundingMask.notes(); }
    juce::Array<int> getHeldNotes() const { return heldMask.notes(); }

    /** The last note-on velocity of the note, 100 outside 0 to 127. */
    int getNoteVelocity (int note) const noexcept;

    /** The delay in samples that lines the program's own audio up with the external sources. */
    int appAudioDelaySamples() const noexcept;

    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override { return true; }

    /** What plays the notes, by the number that "soundSource" stores. */
    enum SoundSource : int
    {
        internalInstrumentSource = 0,
        hostedPluginSource = 1,
        hardwareMidiOutSource = 2
    };

    /** The editor's INT / EXT choice (1 the hosted plug-in, else the internal instrument) as the
        sound source. Only a restored state sets the hardware output alone, which holds until
        the editor applies its choice. */
    void applyPluginMode (int pluginMode) noexcept
    {
        soundSource = pluginMode == 1 ? hostedPluginSource : internalInstrumentSource;
    }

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

    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;

    //==============================================================================
    // Video takes, live output and WAV takes; the standalone program records and publishes its
    // window. Message thread.

    /** False in the plug-in, without a window or when the recorder does not start; true at once
        while a take runs. */
    bool startVideoTake (void* nativeWindow, int topCrop);
    void stopVideoTake();
    bool isAnyTakeRunning() const;

    /** WAV takes and clips of the routed record tracks, and MIDI takes at the metronome's tempo
        and metre. Before the first preparation there is no sample rate: a WAV take is refused. */
    bool startAudioTake();
    /** Ends the WAV take, then puts a routing change that waited for it into effect. */
    void stopAudioTake();
    juce::Array<juce::File> grabAudioClip();
    /** Starts a MIDI take on a fresh sample clock, saved into the WAV takes' folder. */
    void startMidiTake();
    MidiPerformanceRecorder::SaveResult stopMidiTake();

    /** Hands out the error of the last video take once. */
    bool takeVideoError (juce::String& message);
    juce::File getLastVideoFile() const;
    /** Whether the last video take stopped at its size budget; asking clears it. */
    bool takeSizeLimitStop() { return videoSizeLimitHit.exchange (false); }

    juce::File getVideoFolder() const;
    /** A new file name in the video folder (created when missing), free at the time of asking. */
    juce::File makeVideoTakeFile() const;
    bool isAlphaVideoActive() const;
    int getAlphaCodec() const;

    bool startLiveOutput (void* nativeWindow, int topCrop, juce::String& error);
    void stopLiveOutput();
    bool isLiveOutputRunning() const;
    void setLiveOutputTopCrop (int pixels);

    //==============================================================================
    // The external sources (desktop audio on bridge source 1, the input device on source 2),
    // the record tracks they route to, and the notices left for the editor when a device is
    // refused. Message thread.

    /** What the editor shows when a device was refused; only the first one posted waits. */
    enum PermissionNoticeKind
    {
        noPermissionNotice = 0,
        microphoneNotice = 1,
        desktopAudioNotice = 2,
        screenRecordingNotice = 3
    };

    void setDesktopCaptureEnabled (bool shouldBeEnabled);
    void openInputDevice (bool shouldBeOpen);
    /** Reopens an open input with the new device; false when the input is closed. */
    bool setInputDevice (const juce::String& name);

    /** False, changing nothing, while a WAV or video take runs. */
    bool setSourceTracks (int source, int mask);
    /** Puts the sources' track masks into effect, or leaves them pending while a take runs. */
    void applyRecordTracks();
    void applyRecordTracksIfIdle();
    /** The ascending tracks 0 to 3 that any source routes to. */
    juce::Array<int> getRoutedTracks() const;

    void postPermissionNotice (int kind);
    bool takePermissionNotice (int& kind);

    //==============================================================================
    // The settings saved in the state, and the machine-wide preferences in "prefs.xml" that every
    // processor of every deliverable shares. Message thread (or the host's).

    void setInternalInstrument (const juce::String& id);
    /** Loads the sampled instrument that internalInstrument names when its file is found (not
        again while it is loaded or loading), else unloads it so that the synth plays. Runs from
        setInternalInstrument, from prepareToPlay on the message thread, and when a layout's
        settings are applied; the message thread or its lock. */
    void applyInternalInstrument();
    /** Makes the player's speed follow the metronome when the loaded file has a tempo. */
    void syncPlayerTempoToMetronome();

    /** Stops the player and swaps the file in, so that it plays at the metronome's tempo (which
        takes the file's tempo and time signature when playerSyncMetronomeTempo is on). False,
        with the error text set and logged, when the file cannot be loaded; the playing file then
        stays. */
    bool loadMidiFile (const juce::File& file, juce::String& error);
    /** Stops the player and removes its file. */
    void unloadMidiFile();

    /** Any thread: keeps a copy of an "ExternalInstrument" element (in place of one not yet
        restored), then restores it as below. */
    void restoreExternalInstrument (const juce::XmlElement& element);
    /** Any thread: once prepared, hands the kept element to the hosted instrument, on the message
        thread (posted there from other threads), and forgets it. */
    void restoreExternalInstrument();
    /** Any thread: the "ExternalInstrument" element to save, the kept one while it waits. */
    std::unique_ptr<juce::XmlElement> createExternalInstrumentXml() const;

    /** The preferences file in the data folder, which is created when missing. */
    static juce::File getGlobalPrefsFile();
    void loadGlobalPrefs();
    void saveGlobalPrefs();
    /** Stores a copy of the settings as the defaults of a widget kind, in place of earlier ones. */
    void setWidgetDefaults (const juce::String& kind, const juce::XmlElement& settings);
    /** The saved defaults of a widget kind, or null. */
    const juce::XmlElement* getWidgetDefaults (const juce::String& kind) const;

    //==============================================================================
    // Members in construction order; the reverse is the teardown order.
    /** Set up by the first standalone editor; outlives every editor. */
    AutoUpdater autoUpdater;
    juce::MidiKeyboardState keyboardState;

    // Note state written by the audio thread, read by the editor's heartbeat.
    NoteMask heldMask;
    NoteMask soundingMask;
    std::array<std::atomic<juce::uint8>, 128> noteVelocities {};
    std::atomic<juce::uint32> audioCallbackCount { 0 };

    OndelaSynth synth;
    TimedPtr<ExternalInstrument> externalInstrument = makeTimed<ExternalInstrument> ("externalInstrument");
    HardwareMidiOut hardwareMidiOut;
    TimedPtr<SampledInstrument> sampledInstrument = makeTimed<SampledInstrument> ("sampledInstrument");
    ScopeBuffer scopeBuffer;
    AudioBridge audioBridge;
    HistoryRing clipRing;
    TimedPtr<AudioRecorder> recorder = makeTimed<AudioRecorder> ("recorder", clipRing);
    MidiPerformanceRecorder midiTakeRecorder;
    Metronome metronome;
    MidiFilePlayer midiFilePlayer;

    // Settings and the audio thread's working state. The audio thread reads the settings once
    // per block; the buffers are sized in prepareToPlay and touched only by the audio thread.
    bool syphonEnabled = false;
    int syphonAlphaMode = 1;
    std::atomic<juce::uint32> midiInActivity { 0 };
    juce::String hardwareMidiOutId;

    // Look, glow, font, naming, key and status bar; the editor applies them.
    int themeMode = 0;
    juce::Colour accentColour { 0xffff5b5b };
    juce::Colour canvasBgColour;
    bool canvasTransparent = false;
    juce::String canvasBgImage;
    int canvasBgFit = 0;
    float canvasBgDim = 0.35f;
    juce::Array<juce::Colour> savedAccents;
    bool glowEnabled = true;
    float glowAmount = 1.0f;
    juce::String globalFont;
    int vizColorMap = -1;
    int noteNames = 0;
    int globalKeyIndex = 0;
    bool statusBarVisible = true;
    std::array<bool, 7> statusBarItems { true, true, true, true, true, true, true };

    // Kept only in the preferences.
    juce::String audioOutputDevicePin;
    /** The preferences held no pin: the editor adopts the open output device as the pin. */
    bool adoptOutputPinPending = false;
    std::unique_ptr<juce::XmlElement> widgetDefaults;

    /** Samples since the MIDI take started: advanced by the audio thread, zeroed by a start. */
    std::atomic<juce::int64> takeSampleClock { 0 };
    std::atomic<int> soundSource { 0 };
    std::atomic<bool> sustainEnabled { false };
    std::atomic<int> analysisSource { 0 };
    std::atomic<bool> passInputToOutput { false };
    juce::AudioBuffer<float> inputCopy { 2, 0 }, analysedMix { 2, 0 }, clickBuffer { 2, 0 };
    juce::MidiBuffer playerMidi;
    /** The host's MIDI out of a block with player events, rebuilt without them. */
    juce::MidiBuffer hostMidiCopy;
    /** A panic's releases, with the block's events after them; room for panicMidiRoom bytes. */
    juce::MidiBuffer panicMidi;
    static constexpr int panicMidiRoom = 65536;
    /** The block's MIDI with the player's merged in, on the way back into the block; room for the
        fullest player block and as much of the block's own as a panic leaves room for. */
    juce::MidiBuffer playerMergeMidi;
    static constexpr int playerMergeRoom = (int) MidiFilePlayer::maxBlockMidiBytes + panicMidiRoom;
    std::atomic<bool> playerInMidiTakes { false };
    std::atomic<bool> playerSendToPluginOut { false };
    bool playerSyncMetronomeTempo = true;
    juce::String playerFile;
    juce::AudioBuffer<float> recordTracks { 8, 0 };
    std::array<int, 4> routedTracks {};
    int routedTrackCount = 1;
    /** A routing change that waits for the running takes to end. */
    bool recordTracksPending = false;
    std::atomic<int> captureSyncMs { 0 };
    juce::AudioBuffer<float> appMix { 2, 0 };
    juce::AudioBuffer<float> appDelayRing { 2, 0 };
    int appDelayWritePosition = 0, appDelayMask = 0, lastDelay = -1;
    std::atomic<int> permissionNotice { noPermissionNotice };
    /** Its capture thread pushes into the bridge and posts notices until it is destroyed. */
    std::unique_ptr<DesktopAudioCapture> desktopCapture;
    std::atomic<bool> desktopCaptureActive { false };
    juce::MidiBuffer keyboardInjectMidi;
    /** A block's short events, and what the keyboard state makes of them, while the block also
        holds a long event; room for keyboardMidiRoom bytes of the block's events. */
    juce::MidiBuffer keyboardShortMidi, keyboardViewMidi;
    static constexpr int keyboardMidiRoom = 8192;
    DeferredReleases synthReleases, sampledReleases, externalReleases;

    TimedPtr<InputMeterTap> inputMeterTap = makeTimed<InputMeterTap> ("inputMeterTap", audioBridge, 2);

    AtomicString inputDevice;
    bool inputMono = true;

    // A video take: the audio thread writes the routed tracks into videoRing while it runs; the
    // recorder's writer thread pulls them under videoPullLock, which also keeps the ring from
    // being resized under it.
    HistoryRing videoRing;
    std::atomic<bool> videoRingActive { false };
    juce::CriticalSection videoPullLock;
    juce::int64 videoReadPos = 0;
    int videoPullTracks = 1;
    std::vector<std::vector<float>> videoPullScratch;

    int videoRes = 0;
    int videoFps = 60;
    int videoFormat = 0;
    int videoMaxSizeMB = 0;
    int videoTargetSeconds = 60;
    bool videoAlpha = false;
    int videoAlphaCodec = 1;
    AtomicString videoSaveDir;
    bool copyRecordingToClipboard = true;
    /** What the record control records: 0 audio, 1 video, 2 MIDI. */
    int recordFormat = 0;

    // What the last take left for the editor; the texts under videoTextLock.
    std::atomic<bool> videoErrorPending { false };
    juce::String videoErrorText;
    juce::File lastVideoFile;
    juce::CriticalSection videoTextLock;
    std::atomic<bool> videoSizeLimitHit { false };

    /** Callbacks posted to the message thread capture a copy and do nothing once it is false. */
    std::shared_ptr<std::atomic<bool>> aliveFlag = std::make_shared<std::atomic<bool>> (true);

    std::unique_ptr<VideoRecorder> videoRecorder;
    std::unique_ptr<LiveOutput> liveOutput;

    AtomicString internalInstrument { "cp80" };
    /** The last hosted instrument read from a state, kept until it is restored; it, and the
        prepared flag that lets it go, are guarded by the lock. */
    std::unique_ptr<juce::XmlElement> pendingExternalInstrumentState;
    mutable juce::CriticalSection pendingExternalInstrumentLock;

    std::atomic<bool> panicRequested { false };
    std::atomic<juce::uint32> panicReleasedCount { 0 };
    bool sustainPedalDown = false;
    juce::uint8 keyDown[128] {}, injectedToKeyboard[128] {}, sustained[128] {};

    double currentSampleRate = 44100.0;
    int currentBlockSize = 512;
    bool prepared = false;

private:
    EditorMaker makeEditor;

    static BusesProperties busesForWrapper (WrapperType wrapper);

    // The steps of processBlock, in their order.
    int copyInput (const juce::AudioBuffer<float>& buffer);
    void releaseAllOnPanic (juce::MidiBuffer& midi);
    void takeDeviceVelocities (const juce::MidiBuffer& midi);
    bool mergeFilePlayer (juce::MidiBuffer& midi, int numSamples);
    void recordMidiTake (const juce::MidiBuffer& midi, bool hasPlayerEvents, int numSamples);
    void followBlockOnKeyboard (juce::MidiBuffer& midi, int numSamples);
    void updateNoteState (const juce::MidiBuffer& midi);
    void showSustainedNotesOnKeyboard (int numSamples);
    void playSoundSource (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi, int numSamples);
    void passInputThrough (juce::AudioBuffer<float>& buffer, int inCount);
    void mixAppAudio (const juce::AudioBuffer<float>& buffer, int inCount, int n);
    void delayAppAudio (int n);
    void routeAppAudioToTracks (int n);
    void addAudibleClicks (juce::AudioBuffer<float>& buffer, int n);
    void writeHistories (int n);
    void removePlayerEvents (juce::MidiBuffer& midi);

    void sizeWorkBuffers (double sampleRate, int maximumBlockSize);
    /** Runs the work now on the message thread or under its lock; from another thread posts it
        there, where it does nothing once this processor is gone. */
    void callOnMessageThread (std::function<void()> work);
    /** Stops the player, ends its notes and swaps the file (or none) in while processing is
        suspended; the old file is freed after processing resumes. */
    void swapPlayerFile (std::unique_ptr<LoadedMidiFile> newFile);

    VideoTakeSettings makeVideoTakeSettings (int topCrop) const;
    int pullVideoAudio (float* interleaved, int maxFrames);
    void videoTakeFailed (const juce::String& message);
    void videoTakeFinished (const juce::File& file, bool written, bool stoppedAtSizeLimit);
    bool isAudioOrVideoTakeRunning() const noexcept;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AudioPluginAudioProcessor)
};

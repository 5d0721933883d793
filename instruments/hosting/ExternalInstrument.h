#pragma once
#include <juce_audio_processors/juce_audio_processors.h>

#include "instruments/hosting/NextLoopRound.h"
#include "instruments/scanning/ScanEnvironment.h"
#include "instruments/scanning/ScanFile.h"

#include <atomic>

class ScanSession;

// The one hosted VST3 instrument: the plug-in list and the scans that fill it, the asynchronous
// creation of an instance (guarded by a generation number and by the loading marker against
// plug-ins that crash while they load), its saved state, and the real-time call into it. The
// message thread scans, loads, restores and unloads; the audio thread only try-locks the instance.
class ExternalInstrument : private juce::ChangeListener,
                           private juce::Timer
{
public:
    //==============================================================================
    ExternalInstrument();
    ~ExternalInstrument() override;

    //==============================================================================
    // Callbacks, each called only when set, on the thread of the operation that raises it (the
    // message thread for everything here).
    std::function<void (int done, int total, const juce::String& inFlight)> onScanProgress;
    std::function<void()> onScanFinished;
    /** A loaded or restored instance was installed. */
    std::function<void()> onPluginLoaded;
    /** Creating, preparing or restoring an instance failed, or a plug-in was refused. */
    std::function<void (const juce::String& message)> onLoadFailed;
    /** The installed instance (if any) is about to be removed or replaced. */
    std::function<void()> onBeforeUnload;

    //==============================================================================
    // Message thread.

    /** Called once by the processor's constructor, with the message manager locked: the VST3
        format, the scanner of the plug-in list, whether the scanner helper is there, and the
        saved plug-in list. */
    void initialise();

    /** The user's choice; returns at once, the result arrives through onPluginLoaded or
        onLoadFailed. */
    void loadPlugin (const juce::PluginDescription& description);

    /** Restores a saved "ExternalInstrument" element the same way, for a plug-in of the list
        only. An element that is not restored now is kept, and written back by createStateXml,
        until an instance is installed; one refused because its plug-in was not listed is
        restored once a later change of the list names it. */
    void restoreFromXml (const juce::XmlElement& element, double rate, int block);

    /** Removes the installed instance (if any); it is released and deleted in the next round of
        the message loop. */
    void unloadPlugin();

    /** Puts a prepared instance in place of the current one; the old one is released and
        deleted in the next round of the message loop. */
    void installInstance (std::unique_ptr<juce::AudioPluginInstance> prepared);

    /** The instruments of the plug-in list, one per name, a VST3 one preferred. */
    juce::Array<juce::PluginDescription> listInstruments() const;

    bool hasPlugin() const;
    juce::String getPluginName() const;

    /** Any thread (a host saves whenever it likes): the "ExternalInstrument" element. */
    std::unique_ptr<juce::XmlElement> createStateXml() const;

    //==============================================================================
    // Scans. Message thread.

    /** Starts a scan unless one runs (also under the message manager's lock, from an editor
        built on a host's thread); returns at once. The scan goes on in lanes of scanner
        helpers, or in this process one file per timer tick when the helper is missing, and
        reports through onScanProgress and onScanFinished. */
    void startScan (ScanMode mode);

    /** The files a scan of that mode loads, in the formats' search order; counts the files left
        out as up to date (cachedCount) and as holding no instrument (skippedCount). */
    std::vector<ScanFile> collectScanFiles (ScanMode mode);

    bool scanning = false;
    /** Whether the scanner helper existed when initialise ran. */
    bool helperAvailable = false;
    int cachedCount = 0;
    int skippedCount = 0;

    //==============================================================================
    // The plug-in list file, "pluginList.xml". Message thread.

    /** Writes the list with its scan-completed flag, which scanCompleted then mirrors. */
    void savePluginList (bool completed);
    /** Reads the list; a missing or unreadable file leaves it empty. */
    void loadPluginList();

    //==============================================================================
    // The thread of the processor's prepareToPlay and releaseResources.
    void prepareToPlay (double rate, int block);
    void releaseResources();

    /** Audio thread: false, leaving the buffer untouched, when the lock is busy, nothing is
        installed or the block is longer than the instance was prepared for. */
    bool processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi);

    /** Any thread, the audio thread too: whether an instance is installed. */
    bool isLoaded() const noexcept { return loaded.load(); }

    //==============================================================================
    juce::AudioPluginFormatManager formatManager;
    juce::KnownPluginList knownPlugins;
    /** Guards instance, pluginChannels and scratch; the audio thread only try-locks it. */
    juce::CriticalSection instanceLock;
    std::unique_ptr<juce::AudioPluginInstance> instance;
    /** The rate and maximum block size given to new and current instances. */
    std::atomic<double> sampleRate { 44100.0 };
    std::atomic<int> blockSize { 512 };
    /** Bumped by every load, restore and unload; a creation finishing under another is stale. */
    std::atomic<int> generation { 0 };
    /** Output channels of the installed instance; 0 when none. */
    int pluginChannels = 0;
    /** Work buffer for instances whose channel count differs from the block's. */
    juce::AudioBuffer<float> scratch { 8, 512 };
    /** Mirrors the flag of the plug-in list last read or written. */
    bool scanCompleted = false;

private:
    /** What a pending creation carries to its completion. */
    struct Request
    {
        bool restoring = false;
        int generation = 0;
        juce::String name;
        juce::MemoryBlock state;
    };

    bool refusedByLoadingMarker (const juce::String& name);
    bool isListed (const juce::PluginDescription& description) const;
    void create (const juce::PluginDescription& description, Request request);
    void creationFinished (std::unique_ptr<juce::AudioPluginInstance> created, const juce::String& error, const Request& request);
    bool prepareNewInstance (juce::AudioPluginInstance& created, const juce::MemoryBlock& state);
    void replaceInstance (std::unique_ptr<juce::AudioPluginInstance> replacement);
    void keepUnrestored (const juce::XmlElement& element, bool untilListed);
    void forgetUnrestored();

    void changeListenerCallback (juce::ChangeBroadcaster*) override;
    void deleteRetired();

    void timerCallback() override;
    void stepInProcessScan();
    void watchHelperScan();
    /** Stops a running scan when this object goes; the list is saved as not completed. */
    void abandonScan();

    std::atomic<bool> loaded { false };
    /** Replaced instances, released and deleted in the next round of the message loop. */
    std::vector<std::unique_ptr<juce::AudioPluginInstance>> retired;
    NextLoopRound retirement { [this] { deleteRetired(); } };
    /** The plug-ins of the creations started here whose completions have not arrived. */
    juce::StringArray creationsInFlight;

    /** Held by createStateXml, by every swap of the instance and by the deletion of the old
        ones; guards unrestored too. Never taken by the audio thread. */
    juce::CriticalSection stateLock;
    std::unique_ptr<juce::XmlElement> unrestored;
    bool restoreWhenListed = false;

    /** What every scan of this object uses, as it was when the object was made. */
    const ScanEnvironment scanEnvironment = ScanEnvironment::current();
    int scanFileTotal = 0;
    juce::File pedalFile;
    double scanStartMs = 0.0;
    double lastProgressLogMs = 0.0;
    double lastListSaveMs = 0.0;
    /** The helper scan; null while none runs. */
    std::unique_ptr<ScanSession> session;
    /** The in-process scan's files and the next one. */
    std::vector<ScanFile> inProcessFiles;
    int inProcessIndex = 0;

    JUCE_DECLARE_WEAK_REFERENCEABLE (ExternalInstrument)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ExternalInstrument)
};

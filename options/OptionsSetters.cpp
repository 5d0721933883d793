/*
 * Turns the values that the editor pushes into the form the pages show, stores them in the mirrors
 * and then asks the panel for a refresh through mirrorsChanged. A setter finishes its writes
 * before that call, since the panel may read the mirrors during it. Where only some changes affect
 * the layout, the old value is compared before it is overwritten, and a relayout is asked for only
 * when the comparison says so. Three setters return early when their value is unchanged. Besides
 * the values, the class looks after one registration, the change listener on the current device
 * manager.
 */
#include "options/OptionsSetters.h"
#include "engine/devices/midi/MidiDevices.h"
#include "options/ColourPresets.h"

namespace
{
/** The position of the first non-empty entry equal to the wanted one, -1 when there is none. */
int firstShownMatch (const juce::StringArray& shown, const juce::StringArray& keys, const juce::String& wanted)
{
    // Names and keys are matched by position. An entry with an empty name is passed over even if
    // its key fits, and so is one beyond the end of the names, since StringArray gives an empty
    // string there. With duplicates the first shown one wins.
    for (int i = 0; i < keys.size(); ++i)
        if (keys[i] == wanted && shown[i].isNotEmpty())
            return i;
    return -1;
}
} // namespace

// Both arguments are kept as references, so they must outlive this object; the destructor still
// uses the listener.
OptionsSetters::OptionsSetters (const OptionsCallbacks& callbacksToUse, juce::ChangeListener& listener)
    : callbacks (callbacksToUse), deviceListener (listener)
{
}

OptionsSetters::~OptionsSetters()
{
    // The manager can live longer than the panel and would go on calling a destroyed listener. It
    // must therefore still exist here, or have been replaced through setDeviceManager before it
    // went.
    if (mirrors.deviceManager != nullptr)
        mirrors.deviceManager->removeChangeListener (&deviceListener);
}

//==============================================================================
void OptionsSetters::setTheme (int mode, juce::uint32 accent)
{
    mirrors.themeMode = juce::jlimit (0, 1, mode);
    mirrors.accent = accent;
    // Depends on the saved list being in the mirrors already: with setTheme called before
    // setSavedAccents, a colour saved earlier would look new and be reported again.
    const auto saved = saveAccent (mirrors.savedAccents, accent);
    if (saved)
        callIfSet (callbacks.onSavedAccentsChange, mirrors.savedAccents);
    // A newly saved accent changes the list of swatches, not just which one is marked, so the page
    // needs laying out again.
    mirrorsChanged (saved ? Refresh::relayout : Refresh::repaint);
}

void OptionsSetters::setSavedAccents (const std::vector<juce::uint32>& saved)
{
    mirrors.savedAccents = saved;
    // The list from the editor is cut to the same limit that saving keeps, so a longer stored list
    // can't get in this way.
    limitSavedAccents (mirrors.savedAccents);
    mirrorsChanged (Refresh::relayout);
}

void OptionsSetters::setBackdropColour (juce::uint32 argb)
{
    // Only the preset's index is mirrored, not the colour itself.
    mirrors.backdropIndex = backdropPresetIndex (argb);
    mirrorsChanged (Refresh::repaint);
}

void OptionsSetters::setBackdropImage (const juce::String& path, int fit, float dim)
{
    mirrors.backdropImage = path;
    mirrors.backdropFit = juce::jlimit (0, 3, fit);
    // The upper bound is below 1: a dim of 1.0 is stored as 0.8.
    mirrors.backdropDim = juce::jlimit (0.0f, 0.8f, dim);
    mirrorsChanged (Refresh::relayout);
}

void OptionsSetters::setGlow (bool on, float amount)
{
    mirrors.glowOn = on;
    mirrors.glowAmount = juce::jlimit (0.2f, 1.0f, amount);
    mirrorsChanged (Refresh::controls);
}

void OptionsSetters::setTransparencyState (bool transparentOn, bool isStandalone)
{
    // Must be read before the new value is stored two lines down, or the two would always be equal
    // and the relayout would never come.
    const auto offerChanged = mirrors.transparencySupported != isStandalone;
    mirrors.transparentBackground = transparentOn;
    mirrors.transparencySupported = isStandalone;
    mirrorsChanged (offerChanged ? Refresh::relayout : Refresh::controls);
}

//==============================================================================
void OptionsSetters::setColourMap (int mapId)
{
    // Tile 0 stands for "per widget", so the map ids move up by one: -1 gives tile 0, id 0 gives
    // tile 1 and id 3 gives tile 4.
    mirrors.colourMapTile = mapId < 0 ? 0 : mapId + 1;
    mirrorsChanged (Refresh::repaint);
}

void OptionsSetters::setInterfaceFont (const juce::String& family)
{
    mirrors.interfaceFont = family;
    mirrorsChanged (Refresh::controls);
}

void OptionsSetters::setNoteFont (const juce::String& family)
{
    mirrors.noteFont = family;
    mirrorsChanged (Refresh::controls);
}

void OptionsSetters::setNoteNames (int scheme)
{
    mirrors.noteNames = juce::jlimit (0, 2, scheme);
    mirrorsChanged (Refresh::repaint);
}

void OptionsSetters::setUiSize (int size)
{
    mirrors.uiSize = juce::jlimit (0, 2, size);
    mirrorsChanged (Refresh::controls);
}

void OptionsSetters::setGutter (int px)
{
    mirrors.gutter = px;
    mirrorsChanged (Refresh::controls);
}

//==============================================================================
void OptionsSetters::setMidiOutputs (const juce::StringArray& names, const juce::StringArray& identifiers,
                                     const juce::String& selectedIdentifier)
{
    mirrors.midiOutputNames = names;
    mirrors.midiOutputIdentifiers = identifiers;
    // The result is a position in the names just stored, or -1 for no selection, so names,
    // identifiers and selection have to be replaced together.
    mirrors.selectedMidiOutput = firstShownMatch (names, identifiers, selectedIdentifier);
    mirrorsChanged (Refresh::controls);
}

void OptionsSetters::setSustainPedal (bool on)
{
    mirrors.sustainPedal = on;
    mirrorsChanged (Refresh::controls);
}

void OptionsSetters::setOutputDeviceName (const juce::String& name)
{
    if (name == mirrors.pinnedOutputName)
        return;
    mirrors.pinnedOutputName = name;
    mirrorsChanged (Refresh::controls);
}

void OptionsSetters::setDeviceManager (juce::AudioDeviceManager* manager)
{
    // Passing the same manager again leaves the listener as it is, but the lines after this block
    // still run: each call reads the inputs again and lays the page out.
    if (manager != mirrors.deviceManager)
    {
        // The listener leaves the old manager before the pointer is overwritten; afterwards there
        // would be no way to reach it.
        if (mirrors.deviceManager != nullptr)
            mirrors.deviceManager->removeChangeListener (&deviceListener);
        mirrors.deviceManager = manager;
        if (manager != nullptr)
            manager->addChangeListener (&deviceListener);
    }
    mirrors.refusedDeviceChange = {};
    rereadDevices();
    mirrorsChanged (Refresh::relayout);
}

// Doesn't refresh the panel itself, so the caller has to call mirrorsChanged afterwards.
void OptionsSetters::rereadDevices()
{
    // Cleared first, so that without a manager the list ends up empty instead of keeping the last
    // one's inputs.
    mirrors.midiInputs.clearQuick();
    if (mirrors.deviceManager != nullptr)
        mirrors.midiInputs = MidiDevices::get().getInputs();
    // Counted even when there is no manager or the inputs came back the same, so the number marks
    // reads, not differences.
    ++mirrors.deviceReads;
}

void OptionsSetters::setInputDevices (const juce::StringArray& names, const juce::String& selectedName)
{
    mirrors.inputDeviceNames = names;
    mirrors.selectedInputName = selectedName;
    mirrorsChanged (Refresh::controls);
}

void OptionsSetters::setAudioDeviceNote (const juce::String& note)
{
    if (note == mirrors.audioDeviceNote)
        return;
    mirrors.audioDeviceNote = note;
    // the device or its server changed: the boxes show what the manager holds now
    rereadDevices();
    mirrorsChanged (Refresh::relayout);
}

void OptionsSetters::setAudioSources (const std::vector<AudioSourceRow>& rows)
{
    // Only the number of rows decides about the layout: three rows replaced by three others
    // refresh the controls, while three replaced by four lay the page out again.
    const auto countChanged = rows.size() != mirrors.audioSources.size();
    mirrors.audioSources = rows;
    // Goes up even when the new rows equal the old ones.
    ++mirrors.audioSourceUpdates;
    mirrorsChanged (countChanged ? Refresh::relayout : Refresh::controls);
}

void OptionsSetters::setRecordTracks (juce::Array<int> tracks)
{
    mirrors.recordTracks = std::move (tracks);
    mirrorsChanged (Refresh::controls);
}

//==============================================================================
void OptionsSetters::setMetronome (Metronome* metronome, bool isPlugin)
{
    mirrors.metronome = metronome;
    mirrors.isPlugin = isPlugin;
    mirrorsChanged (Refresh::relayout);
}

//==============================================================================
void OptionsSetters::setCaptureSync (int ms)
{
    mirrors.captureSyncMs = ms;
    mirrorsChanged (Refresh::controls);
}

void OptionsSetters::setCopyToClipboard (bool on)
{
    mirrors.copyToClipboard = on;
    mirrorsChanged (Refresh::controls);
}

void OptionsSetters::setAudioRecording (bool recording)
{
    mirrors.audioRecording = recording;
    mirrorsChanged (Refresh::controls);
}

void OptionsSetters::setAudioRecordSettings (int clipSeconds, int bitDepth, const juce::String& folderText)
{
    mirrors.clipSeconds = clipSeconds;
    mirrors.bitDepth = bitDepth;
    mirrors.audioFolder = folderText;
    mirrorsChanged (Refresh::controls);
}

void OptionsSetters::setClipSavedFile (const juce::File& file, int extraStems)
{
    // Replaces the whole record, so an earlier report of an unwritten file disappears with the
    // next clip that is saved. The empty file and the false flag mean that nothing was left
    // unwritten.
    mirrors.savedClip = OptionsMirrors::SavedClip { file, extraStems, {}, false };
    mirrorsChanged (Refresh::controls);
}

void OptionsSetters::setRecordingIncomplete (const juce::File& notWritten, bool clip, const juce::File& firstSaved, int extraStems)
{
    // Shares its record with setClipSavedFile, so whichever of the two was called last is what
    // shows.
    mirrors.savedClip = OptionsMirrors::SavedClip { firstSaved, extraStems, notWritten, clip };
    mirrorsChanged (Refresh::controls);
}

//==============================================================================
void OptionsSetters::setVideoStandalone (bool isStandalone)
{
    if (isStandalone == mirrors.videoStandalone)
        return;
    mirrors.videoStandalone = isStandalone;
    mirrorsChanged (Refresh::relayout);
}

void OptionsSetters::setVideoSettings (int resolution, int fps, int format, const juce::String& folderText)
{
    mirrors.videoResolution = juce::jlimit (0, 2, resolution);
    // Anything but 30 becomes 60, so 25 and 120 both end as 60.
    mirrors.videoFps = fps == 30 ? 30 : 60;
    mirrors.videoFormat = format == 1 ? 1 : 0;
    mirrors.videoFolder = folderText;
    mirrorsChanged (Refresh::controls);
}

void OptionsSetters::setVideoLimits (int maxSizeMB, int targetSeconds)
{
    mirrors.videoMaxSizeMB = juce::jmax (0, maxSizeMB);
    // Zero can't stand for "no target" here, unlike the size limit above: 0 and -5 both give 60.
    mirrors.videoTargetSeconds = targetSeconds > 0 ? targetSeconds : 60;
    mirrorsChanged (Refresh::controls);
}

void OptionsSetters::setAlphaCodecs (bool alphaOn, int codecId, const std::vector<AlphaCodecInfo>& codecs)
{
    const auto wasAvailable = mirrors.alphaAvailable;
    mirrors.alphaCodecs = codecs;
    mirrors.alphaAvailable = ! codecs.empty();
    // Uses the availability set on the line before, so a request for alpha with an empty codec
    // list is stored as off.
    mirrors.alphaOn = alphaOn && mirrors.alphaAvailable;
    mirrors.alphaCodecIndex = 0;
    // There is no early exit, so the last entry with the id wins: for ids 4, 7, 7 a codecId of 7
    // gives index 2, and an unknown 9 leaves 0. An empty list also leaves 0, so alphaAvailable has
    // to be checked before the index is used.
    for (int i = 0; i < (int) codecs.size(); ++i)
        if (codecs[(size_t) i].id == codecId)
            mirrors.alphaCodecIndex = i;
    mirrorsChanged (wasAvailable != mirrors.alphaAvailable ? Refresh::relayout : Refresh::controls);
}

void OptionsSetters::setVideoRecording (bool recording)
{
    mirrors.videoRecording = recording;
    // Overwrites any text from setVideoStatusText, and the next line its highlight, so a message
    // meant to stay must be set after this call. The ellipsis is given as UTF-8 bytes, hence
    // fromUTF8; JUCE's plain char constructor expects ASCII.
    mirrors.videoStatusText = recording ? juce::String::fromUTF8 ("Recording\xe2\x80\xa6") : juce::String ("Idle");
    mirrors.videoStatusHighlighted = false;
    mirrorsChanged (Refresh::controls);
}

void OptionsSetters::setVideoStatusText (const juce::String& text, bool highlighted)
{
    mirrors.videoStatusText = text;
    mirrors.videoStatusHighlighted = highlighted;
    mirrorsChanged (Refresh::controls);
}

void OptionsSetters::setVideoSavedFile (const juce::File& file)
{
    mirrors.videoSavedFile = file;
    mirrorsChanged (Refresh::controls);
}

void OptionsSetters::setLiveOutputState (bool on, bool available, int alphaMode, const juce::String& status)
{
    // Taken before the mirror is overwritten; a change of the on state, alpha mode or status text
    // alone doesn't move any rows.
    const auto availabilityChanged = available != mirrors.liveOutputAvailable;
    mirrors.liveOutputOn = on;
    mirrors.liveOutputAvailable = available;
    mirrors.liveOutputAlphaMode = juce::jlimit (0, 2, alphaMode);
    mirrors.liveOutputStatus = status;
    mirrorsChanged (availabilityChanged ? Refresh::relayout : Refresh::controls);
}

//==============================================================================
void OptionsSetters::setStatusBarState (bool shown, const std::array<bool, 7>& items)
{
    mirrors.statusBarShown = shown;
    mirrors.statusBarItems = items;
    mirrorsChanged (Refresh::repaint);
}

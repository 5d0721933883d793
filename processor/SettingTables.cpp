#include "processor/SettingTables.h"
#include "processor/Processor.h"

namespace
{
using P = AudioPluginAudioProcessor;
using juce::var;
using enum SettingAttribute::Kind;
using enum SettingAttribute::Pass;

constexpr auto current = SettingAttribute::keepCurrent;
constexpr auto anyLow = -SettingAttribute::unlimited;
constexpr auto anyHigh = SettingAttribute::unlimited;

juce::Colour toColour (const var& v) { return juce::Colour ((juce::uint32) (juce::int64) v); }
var fromColour (juce::Colour c) { return (juce::int64) c.getARGB(); }

// The settings that the state and the preferences both hold.
constexpr ProcessorSetting::Getter getSavedAccents = [] (const P& p) -> var
{
    juce::Array<var> list;
    for (const auto& c : p.savedAccents)
        list.add (fromColour (c));
    return list;
};
constexpr ProcessorSetting::Setter setSavedAccents = [] (P& p, const var& v)
{
    p.savedAccents.clearQuick();
    if (const auto* list = v.getArray())
        for (const auto& c : *list)
            p.savedAccents.add (toColour (c));
};
constexpr ProcessorSetting::Getter getGlowEnabled = [] (const P& p) -> var { return p.glowEnabled; };
constexpr ProcessorSetting::Setter setGlowEnabled = [] (P& p, const var& v) { p.glowEnabled = (bool) v; };
constexpr ProcessorSetting::Getter getGlowAmount = [] (const P& p) -> var { return (double) p.glowAmount; };
constexpr ProcessorSetting::Setter setGlowAmount = [] (P& p, const var& v) { p.glowAmount = (float) v; };
constexpr ProcessorSetting::Getter getGlobalFont = [] (const P& p) -> var { return p.globalFont; };
constexpr ProcessorSetting::Setter setGlobalFont = [] (P& p, const var& v) { p.globalFont = v.toString(); };
constexpr ProcessorSetting::Getter getNoteNames = [] (const P& p) -> var { return p.noteNames; };
constexpr ProcessorSetting::Setter setNoteNames = [] (P& p, const var& v) { p.noteNames = (int) v; };
constexpr ProcessorSetting::Getter getRecordFormat = [] (const P& p) -> var { return p.recordFormat; };
constexpr ProcessorSetting::Setter setRecordFormat = [] (P& p, const var& v) { p.recordFormat = (int) v; };

// Rows that differ only in an index.
template <int item>
constexpr ProcessorSetting statusBarItem (const char* name)
{
    return { { name, boolean, secondPass, 1, anyLow, anyHigh },
             [] (const P& p) -> var { return p.statusBarItems[item]; },
             [] (P& p, const var& v) { p.statusBarItems[item] = (bool) v; } };
}

/** The gain of an audio-bridge source; no control offers more than 1.5. */
template <int source>
constexpr ProcessorSetting sourceGain (const char* name)
{
    return { { name, real, secondPass, 1.0, 0.0, 1.5 },
             [] (const P& p) -> var { return (double) p.audioBridge.getGain (source); },
             [] (P& p, const var& v) { p.audioBridge.setGain (source, (float) v); } };
}

/** The record tracks of an audio-bridge source; the bridge keeps the low four bits. */
template <int source>
constexpr ProcessorSetting sourceTracks (const char* name)
{
    return { { name, integer, secondPass, 1, anyLow, anyHigh },
             [] (const P& p) -> var { return p.audioBridge.getTrackMask (source); },
             [] (P& p, const var& v) { p.audioBridge.setTrackMask (source, (int) v); } };
}

// { name, kind, read pass, value when missing, clamp range }, get, set
constexpr ProcessorSetting state[] = {
    { { "soundSource", integer, firstPass, 0, anyLow, anyHigh },
      [] (const P& p) -> var { return p.soundSource.load(); },
      [] (P& p, const var& v) { p.soundSource.store ((int) v); } },
    // clamped to what the volume control offers, so that a foreign state cannot blast the output
    { { "synthVolume", real, firstPass, 0.7, 0.0, 1.0 },
      [] (const P& p) -> var { return (double) p.synth.gain.load(); },
      [] (P& p, const var& v) { p.synth.gain = (float) v; } },
    { { "internalInstrument", text, firstPass, current, anyLow, anyHigh },
      [] (const P& p) -> var { return p.internalInstrument.get(); },
      [] (P& p, const var& v) { p.setInternalInstrument (v.toString()); } },
    { { "hardwareMidiOutId", text, firstPass, 0, anyLow, anyHigh },
      [] (const P& p) -> var { return p.hardwareMidiOutId; },
      [] (P& p, const var& v) { p.hardwareMidiOutId = v.toString(); } },
    { { "themeMode", integer, firstPass, 0, anyLow, anyHigh },
      [] (const P& p) -> var { return p.themeMode; },
      [] (P& p, const var& v) { p.themeMode = (int) v; } },
    { { "accentColour", colour, firstPass, 0xffff5b5b, anyLow, anyHigh },
      [] (const P& p) -> var { return fromColour (p.accentColour); },
      [] (P& p, const var& v) { p.accentColour = toColour (v); } },
    { { "canvasBgColour", colour, firstPass, 0, anyLow, anyHigh },
      [] (const P& p) -> var { return fromColour (p.canvasBgColour); },
      [] (P& p, const var& v) { p.canvasBgColour = toColour (v); } },
    { { "canvasTransparent", boolean, firstPass, current, anyLow, anyHigh },
      [] (const P& p) -> var { return p.canvasTransparent; },
      [] (P& p, const var& v) { p.canvasTransparent = (bool) v; } },
    { { "canvasBgImage", text, firstPass, current, anyLow, anyHigh },
      [] (const P& p) -> var { return p.canvasBgImage; },
      [] (P& p, const var& v) { p.canvasBgImage = v.toString(); } },
    { { "canvasBgFit", integer, firstPass, current, 0, 3 },
      [] (const P& p) -> var { return p.canvasBgFit; },
      [] (P& p, const var& v) { p.canvasBgFit = (int) v; } },
    { { "canvasBgDim", real, firstPass, current, 0.0, 0.8 },
      [] (const P& p) -> var { return (double) p.canvasBgDim; },
      [] (P& p, const var& v) { p.canvasBgDim = (float) v; } },
    { { "savedAccents", colourList, firstPass, 0, anyLow, anyHigh }, getSavedAccents, setSavedAccents },
    { { "glowEnabled", boolean, firstPass, current, anyLow, anyHigh }, getGlowEnabled, setGlowEnabled },
    { { "glowAmount", real, firstPass, current, anyLow, anyHigh }, getGlowAmount, setGlowAmount },
    { { "globalFont", text, firstPass, current, anyLow, anyHigh }, getGlobalFont, setGlobalFont },
    { { "vizColorMap", integer, secondPass, -1, anyLow, anyHigh },
      [] (const P& p) -> var { return p.vizColorMap; },
      [] (P& p, const var& v) { p.vizColorMap = (int) v; } },
    { { "noteNames", integer, firstPass, current, 0, 2 }, getNoteNames, setNoteNames },
    { { "globalKeyIndex", integer, secondPass, -1, anyLow, anyHigh },
      [] (const P& p) -> var { return p.globalKeyIndex; },
      [] (P& p, const var& v) { p.globalKeyIndex = (int) v; } },
    { { "statusBarVisible", boolean, secondPass, 1, anyLow, anyHigh },
      [] (const P& p) -> var { return p.statusBarVisible; },
      [] (P& p, const var& v) { p.statusBarVisible = (bool) v; } },
    statusBarItem<0> ("statusBarItem0"),
    statusBarItem<1> ("statusBarItem1"),
    statusBarItem<2> ("statusBarItem2"),
    statusBarItem<3> ("statusBarItem3"),
    statusBarItem<4> ("statusBarItem4"),
    statusBarItem<5> ("statusBarItem5"),
    statusBarItem<6> ("statusBarItem6"),
    { { "sustainEnabled", boolean, secondPass, 0, anyLow, anyHigh },
      [] (const P& p) -> var { return p.sustainEnabled.load(); },
      [] (P& p, const var& v) { p.sustainEnabled = (bool) v; } },
    { { "analysisSource", integer, secondPass, 0, anyLow, anyHigh },
      [] (const P& p) -> var { return p.analysisSource.load(); },
      [] (P& p, const var& v) { p.analysisSource = (int) v; } },
    { { "passInputToOutput", boolean, secondPass, 0, anyLow, anyHigh },
      [] (const P& p) -> var { return p.passInputToOutput.load(); },
      [] (P& p, const var& v) { p.passInputToOutput = (bool) v; } },
    sourceGain<0> ("srcAppGain"),
    sourceGain<1> ("srcDesktopGain"),
    sourceGain<2> ("srcInputGain"),
    sourceTracks<0> ("srcAppTracks"),
    sourceTracks<1> ("srcDesktopTracks"),
    sourceTracks<2> ("srcInputTracks"),
    { { "inputDevice", text, secondPass, 0, anyLow, anyHigh },
      [] (const P& p) -> var { return p.inputDevice.get(); },
      [] (P& p, const var& v) { p.inputDevice.set (v.toString()); } },
    { { "inputMono", boolean, secondPass, 1, anyLow, anyHigh },
      [] (const P& p) -> var { return p.inputMono; },
      [] (P& p, const var& v) { p.inputMono = (bool) v; p.inputMeterTap->mono = p.inputMono; } },
    { { "recClipSeconds", real, secondPass, 15.0, 1.0, 300.0 },
      [] (const P& p) -> var { return p.recorder->recClipSeconds; },
      [] (P& p, const var& v) { p.recorder->recClipSeconds = (double) v; } },
    { { "recBitDepth", integer, secondPass, 32, anyLow, anyHigh },
      [] (const P& p) -> var { return p.recorder->recBitDepth; },
      [] (P& p, const var& v) { p.recorder->recBitDepth = (int) v; } },
    { { "recSaveDir", path, secondPass, current, anyLow, anyHigh },
      [] (const P& p) -> var { return p.recorder->recSaveDir.get(); },
      [] (P& p, const var& v) { p.recorder->recSaveDir.set (v.toString()); } },
    { { "videoRes", integer, secondPass, 0, anyLow, anyHigh },
      [] (const P& p) -> var { return p.videoRes; },
      [] (P& p, const var& v) { p.videoRes = (int) v; } },
    { { "videoFps", integer, secondPass, 60, anyLow, anyHigh },
      [] (const P& p) -> var { return p.videoFps; },
      [] (P& p, const var& v) { p.videoFps = (int) v; } },
    { { "videoFormat", integer, secondPass, 0, anyLow, anyHigh },
      [] (const P& p) -> var { return p.videoFormat; },
      [] (P& p, const var& v) { p.videoFormat = (int) v; } },
    { { "videoMaxSizeMB", integer, secondPass, 0, 0, anyHigh },
      [] (const P& p) -> var { return p.videoMaxSizeMB; },
      [] (P& p, const var& v) { p.videoMaxSizeMB = (int) v; } },
    { { "videoTargetSeconds", integer, secondPass, 60, 1, anyHigh },
      [] (const P& p) -> var { return p.videoTargetSeconds; },
      [] (P& p, const var& v) { p.videoTargetSeconds = (int) v; } },
    { { "videoAlpha", boolean, secondPass, 0, anyLow, anyHigh },
      [] (const P& p) -> var { return p.videoAlpha; },
      [] (P& p, const var& v) { p.videoAlpha = (bool) v; } },
    { { "videoAlphaCodec", integer, secondPass, 1, anyLow, anyHigh },
      [] (const P& p) -> var { return p.videoAlphaCodec; },
      [] (P& p, const var& v) { p.videoAlphaCodec = (int) v; } },
    { { "videoSaveDir", path, secondPass, current, anyLow, anyHigh },
      [] (const P& p) -> var { return p.videoSaveDir.get(); },
      [] (P& p, const var& v) { p.videoSaveDir.set (v.toString()); } },
    { { "syphonEnabled", boolean, secondPass, current, anyLow, anyHigh },
      [] (const P& p) -> var { return p.syphonEnabled; },
      [] (P& p, const var& v) { p.syphonEnabled = (bool) v; } },
    { { "syphonAlphaMode", integer, secondPass, 1, 0, 2 },
      [] (const P& p) -> var { return p.syphonAlphaMode; },
      [] (P& p, const var& v) { p.syphonAlphaMode = (int) v; } },
    { { "copyRecordingToClipboard", boolean, secondPass, 1, anyLow, anyHigh },
      [] (const P& p) -> var { return p.copyRecordingToClipboard; },
      [] (P& p, const var& v) { p.copyRecordingToClipboard = (bool) v; } },
    // the range of the sync control
    { { "captureSyncMs", integer, secondPass, 0, -100, 200 },
      [] (const P& p) -> var { return p.captureSyncMs.load(); },
      [] (P& p, const var& v) { p.captureSyncMs = (int) v; } },
    { { "recordFormat", integer, firstPass, current, 0, 2 }, getRecordFormat, setRecordFormat },
    { { "metroBpm", real, secondPass, 120.0, 20.0, 400.0 },
      [] (const P& p) -> var { return p.metronome.bpm.load(); },
      [] (P& p, const var& v) { p.metronome.bpm = (double) v; } },
    { { "metroNum", integer, secondPass, 4, 1, 16 },
      [] (const P& p) -> var { return p.metronome.numerator.load(); },
      [] (P& p, const var& v) { p.metronome.numerator = (int) v; } },
    { { "metroDen", integer, secondPass, 4, 1, 32 },
      [] (const P& p) -> var { return p.metronome.denominator.load(); },
      [] (P& p, const var& v) { p.metronome.denominator = (int) v; } },
    { { "metroSubdiv", integer, secondPass, 1, 1, 4 },
      [] (const P& p) -> var { return p.metronome.subdivision.load(); },
      [] (P& p, const var& v) { p.metronome.subdivision = (int) v; } },
    { { "metroVolume", real, secondPass, 0.7, 0.0, 1.0 },
      [] (const P& p) -> var { return (double) p.metronome.volume.load(); },
      [] (P& p, const var& v) { p.metronome.volume = (float) v; } },
    { { "metroSound", integer, secondPass, 0, 0, 3 },
      [] (const P& p) -> var { return p.metronome.sound.load(); },
      [] (P& p, const var& v) { p.metronome.sound = (int) v; } },
    { { "metroAccent", boolean, secondPass, 1, anyLow, anyHigh },
      [] (const P& p) -> var { return p.metronome.accent.load(); },
      [] (P& p, const var& v) { p.metronome.accent = (bool) v; } },
    { { "metroAudible", boolean, secondPass, 1, anyLow, anyHigh },
      [] (const P& p) -> var { return p.metronome.audible.load(); },
      [] (P& p, const var& v) { p.metronome.audible = (bool) v; } },
    { { "metroInCapture", boolean, secondPass, 0, anyLow, anyHigh },
      [] (const P& p) -> var { return p.metronome.inCapture.load(); },
      [] (P& p, const var& v) { p.metronome.inCapture = (bool) v; } },
    { { "metroHostSync", boolean, secondPass, 1, anyLow, anyHigh },
      [] (const P& p) -> var { return p.metronome.hostSync.load(); },
      [] (P& p, const var& v) { p.metronome.hostSync = (bool) v; } },
    { { "playerFile", path, ownPass, current, anyLow, anyHigh },
      [] (const P& p) -> var { return p.playerFile; },
      [] (P& p, const var& v) { p.playerFile = v.toString(); } },
    { { "playerTempoScale", real, secondPass, 1.0, 0.25, 2.0 },
      [] (const P& p) -> var { return p.midiFilePlayer.tempoScale.load(); },
      [] (P& p, const var& v) { p.midiFilePlayer.tempoScale = (double) v; } },
    { { "playerLoop", boolean, secondPass, 0, anyLow, anyHigh },
      [] (const P& p) -> var { return p.midiFilePlayer.looping.load(); },
      [] (P& p, const var& v) { p.midiFilePlayer.looping = (bool) v; } },
    { { "playerTrackMute", integer, secondPass, 0, anyLow, anyHigh },
      [] (const P& p) -> var { return p.midiFilePlayer.trackMute.load(); },
      [] (P& p, const var& v) { p.midiFilePlayer.trackMute = (int) v; } },
    { { "playerTrackSolo", integer, secondPass, 0, anyLow, anyHigh },
      [] (const P& p) -> var { return p.midiFilePlayer.trackSolo.load(); },
      [] (P& p, const var& v) { p.midiFilePlayer.trackSolo = (int) v; } },
    { { "playerMuteCh10", boolean, secondPass, 1, anyLow, anyHigh },
      [] (const P& p) -> var { return p.midiFilePlayer.muteChannel10.load(); },
      [] (P& p, const var& v) { p.midiFilePlayer.muteChannel10 = (bool) v; } },
    { { "playerProgramChanges", boolean, secondPass, 0, anyLow, anyHigh },
      [] (const P& p) -> var { return p.midiFilePlayer.programChanges.load(); },
      [] (P& p, const var& v) { p.midiFilePlayer.programChanges = (bool) v; } },
    { { "playerSyncMetronomeTempo", boolean, secondPass, 1, anyLow, anyHigh },
      [] (const P& p) -> var { return p.playerSyncMetronomeTempo; },
      [] (P& p, const var& v) { p.playerSyncMetronomeTempo = (bool) v; } },
    { { "playerSendToPluginOut", boolean, secondPass, 0, anyLow, anyHigh },
      [] (const P& p) -> var { return p.playerSendToPluginOut.load(); },
      [] (P& p, const var& v) { p.playerSendToPluginOut = (bool) v; } },
    { { "playerInMidiTakes", boolean, secondPass, 0, anyLow, anyHigh },
      [] (const P& p) -> var { return p.playerInMidiTakes.load(); },
      [] (P& p, const var& v) { p.playerInMidiTakes = (bool) v; } },
};

// Every preference read keeps the current value when its attribute is absent.
constexpr ProcessorSetting prefs[] = {
    { { "savedAccents", colourList, firstPass, current, anyLow, anyHigh }, getSavedAccents, setSavedAccents },
    { { "glowEnabled", boolean, firstPass, current, anyLow, anyHigh }, getGlowEnabled, setGlowEnabled },
    { { "glowAmount", real, firstPass, current, 0.0, 2.0 }, getGlowAmount, setGlowAmount },
    { { "globalFont", text, firstPass, current, anyLow, anyHigh }, getGlobalFont, setGlobalFont },
    { { "audioOutputDevicePin", text, firstPass, current, anyLow, anyHigh },
      [] (const P& p) -> var { return p.audioOutputDevicePin; },
      [] (P& p, const var& v) { p.audioOutputDevicePin = v.toString(); } },
    { { "noteNames", integer, firstPass, current, 0, 2 }, getNoteNames, setNoteNames },
    { { "recordFormat", integer, firstPass, current, 0, 2 }, getRecordFormat, setRecordFormat },
};
} // namespace

std::span<const ProcessorSetting> stateAttributes()
{
    return state;
}

std::span<const ProcessorSetting> prefsAttributes()
{
    return prefs;
}

void ProcessorSetting::write (juce::XmlElement& xml, const AudioPluginAudioProcessor& processor) const
{
    attribute.write (xml, get (processor));
}

void ProcessorSetting::read (const juce::XmlElement& xml, AudioPluginAudioProcessor& processor) const
{
    if (const auto value = attribute.read (xml); ! value.isVoid())
        set (processor, value);
}

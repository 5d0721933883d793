/*
 * Maps the processor's settings to XML attributes through two constant tables, one for the state
 * and one for the preferences. Each row pairs an attribute, which knows the name, kind, read pass,
 * value when missing and range, with a getter and a setter that carry the value as a var. Saving
 * runs get, then the attribute's write; loading runs the attribute's read, then set. The toVar and
 * assign overloads convert between var and the member types, and the row templates build the
 * getters and setters from member pointers, so that most settings need a single line.
 */
#include "processor/SettingTables.h"
#include "processor/Processor.h"

#include <atomic>

namespace
{
using P = AudioPluginAudioProcessor;
using S = ProcessorSettings;
using juce::var;
using enum SettingAttribute::Kind;
using enum SettingAttribute::Pass;

// As the value when missing, this makes the read of an absent attribute yield void, and
// ProcessorSetting::read then leaves the setting as it is.
constexpr auto current = SettingAttribute::keepCurrent;
// A row with anyLow and anyHigh has no range; a row may also bound one side, as videoTargetSeconds
// does with 1 and anyHigh.
constexpr auto anyLow = -SettingAttribute::unlimited;
constexpr auto anyHigh = SettingAttribute::unlimited;

// A value as the attribute writes it; a float is widened, a colour is its ARGB.
var toVar (int value) { return value; }
var toVar (bool value) { return value; }
// Widening a float is exact, so the cast back in assign gives the same float again.
var toVar (float value) { return (double) value; }
var toVar (double value) { return value; }
var toVar (const juce::String& value) { return value; }
// 64 bits keep the value positive: the default accent 0xffff5b5b is 4294925147, which as a 32-bit
// int would be -42149.
var toVar (juce::Colour value) { return (juce::int64) value.getARGB(); }
var toVar (const juce::Array<juce::Colour>& values)
{
    // The list becomes an array of the same 64-bit numbers, in the same order, as a single colour
    // gives.
    juce::Array<var> list;
    for (const auto& c : values)
        list.add (toVar (c));
    return list;
}
// This has to stand below the plain overloads. The inner call depends on T, and for an int or a
// bool the compiler considers only the functions declared before the template. The value is loaded
// once, and the overload for its type does the rest.
template <typename T>
var toVar (const std::atomic<T>& value) { return toVar (value.load()); }

// What the attribute read gives, stored in the setting.
void assign (int& target, const var& v) { target = (int) v; }
void assign (bool& target, const var& v) { target = (bool) v; }
void assign (float& target, const var& v) { target = (float) v; }
void assign (double& target, const var& v) { target = (double) v; }
void assign (juce::String& target, const var& v) { target = v.toString(); }
// The inverse of toVar for a colour. The cast goes through int64 because var has no conversion to
// an unsigned 32-bit number, and 4294925147 comes back as 0xffff5b5b.
void assign (juce::Colour& target, const var& v) { target = juce::Colour ((juce::uint32) (juce::int64) v); }
// Replaces the whole list rather than adding to it, and a value that is not an array leaves it
// empty.
void assign (juce::Array<juce::Colour>& target, const var& v)
{
    target.clearQuick();
    if (const auto* list = v.getArray())
        for (const auto& c : *list)
            target.add (juce::Colour ((juce::uint32) (juce::int64) c));
}
// Like its toVar counterpart, this stands below the plain overloads so that the inner call can
// find them.
template <typename T>
void assign (std::atomic<T>& target, const var& v)
{
    // The value is converted in a local first and then stored once, so another thread reads either
    // the old value or the finished new one.
    T value {};
    assign (value, v);
    target = value;
}

/** The row of a setting that is a member of the processor's settings or of one of its parts,
    reached through the member pointers of the path. */
template <auto... path>
constexpr ProcessorSetting field (SettingAttribute attribute)
{
    // The fold applies the member pointers from left to right, so the path is given from the
    // outermost part inwards: &P::soundSources, &SoundSources::synth, &OndelaSynth::gain becomes
    // p.soundSources.synth.gain. The path is a template argument, so the lambdas capture nothing
    // and the row can be constexpr. It works for parts held by value; what lies behind a pointer
    // or an accessor, such as the recorder's members or inputDevice, has a row written out by
    // hand.
    return { attribute,
             [] (const P& p) -> var { return toVar ((p .* ... .* path)); },
             [] (P& p, const var& v) { assign ((p .* ... .* path), v); } };
}

/** A plain setting of the settings struct. */
template <auto member>
constexpr ProcessorSetting plain (SettingAttribute attribute)
{
    // Puts the settings struct in front of the path: plain<&S::videoFps> reads and writes
    // p.settings.videoFps.
    return field<&P::settings, member> (attribute);
}

// Rows that differ only in an index.
template <int item>
constexpr ProcessorSetting statusBarItem (const char* name)
{
    // An array element has no member pointer, so field cannot reach it. The index is a template
    // argument because the lambdas capture nothing; it must stay below 7, the size of
    // statusBarItems. An item missing from the state is shown.
    return { { name, boolean, secondPass, 1, anyLow, anyHigh },
             [] (const P& p) -> var { return p.settings.statusBarItems[item]; },
             [] (P& p, const var& v) { p.settings.statusBarItems[item] = (bool) v; } };
}

/** The gain of an audio-bridge source; no control offers more than 1.5. */
template <int source>
constexpr ProcessorSetting sourceGain (const char* name)
{
    // A source without a saved gain plays at 1.0, and a saved 4.0 comes back as 1.5. Setting goes
    // through the bridge, not through a member, hence the hand-written lambdas.
    return { { name, real, secondPass, 1.0, 0.0, 1.5 },
             [] (const P& p) -> var { return (double) p.routing.audioBridge.getGain (source); },
             [] (P& p, const var& v) { p.routing.audioBridge.setGain (source, (float) v); } };
}

/** The record tracks of an audio-bridge source; the bridge keeps the low four bits. */
template <int source>
constexpr ProcessorSetting sourceTracks (const char* name)
{
    // A missing attribute gives mask 1, the lowest bit alone. The row needs no range because the
    // bridge does the limiting: a saved 19, binary 10011, ends as 3.
    return { { name, integer, secondPass, 1, anyLow, anyHigh },
             [] (const P& p) -> var { return p.routing.audioBridge.getTrackMask (source); },
             [] (P& p, const var& v) { p.routing.audioBridge.setTrackMask (source, (int) v); } };
}

// Short names for the first steps of a path, used by the rows below. field<metronome,
// &Metronome::bpm> reaches p.metronome.bpm.
constexpr auto metronome = &P::metronome;
constexpr auto player = &P::filePlayback;
// The second step after player: field<player, filePlayer, &MidiFilePlayer::looping> reaches
// p.filePlayback.midiFilePlayer.looping.
constexpr auto filePlayer = &FilePlayback::midiFilePlayer;

// { name, kind, read pass, value when missing, clamp range }, and what it reads and writes
constexpr ProcessorSetting state[] = {
    field<&P::soundSources, &SoundSources::soundSource> ({ "soundSource", integer, firstPass, 0, anyLow, anyHigh }),
    // clamped to what the volume control offers, so that a foreign state cannot blast the output
    field<&P::soundSources, &SoundSources::synth, &OndelaSynth::gain> ({ "synthVolume", real, firstPass, 0.7, 0.0, 1.0 }),
    { { "internalInstrument", text, firstPass, current, anyLow, anyHigh },
      [] (const P& p) -> var { return p.soundSources.internalInstrument.get(); },
      [] (P& p, const var& v) { p.soundSources.setInternalInstrument (v.toString()); } },
    field<&P::soundSources, &SoundSources::hardwareMidiOutId> ({ "hardwareMidiOutId", text, firstPass, 0, anyLow, anyHigh }),
    plain<&S::themeMode> ({ "themeMode", integer, firstPass, 0, anyLow, anyHigh }),
    plain<&S::accentColour> ({ "accentColour", colour, firstPass, 0xffff5b5b, anyLow, anyHigh }),
    plain<&S::canvasBgColour> ({ "canvasBgColour", colour, firstPass, 0, anyLow, anyHigh }),
    plain<&S::canvasTransparent> ({ "canvasTransparent", boolean, firstPass, current, anyLow, anyHigh }),
    plain<&S::canvasBgImage> ({ "canvasBgImage", text, firstPass, current, anyLow, anyHigh }),
    plain<&S::canvasBgFit> ({ "canvasBgFit", integer, firstPass, current, 0, 3 }),
    plain<&S::canvasBgDim> ({ "canvasBgDim", real, firstPass, current, 0.0, 0.8 }),
    plain<&S::savedAccents> ({ "savedAccents", colourList, firstPass, 0, anyLow, anyHigh }),
    plain<&S::glowEnabled> ({ "glowEnabled", boolean, firstPass, current, anyLow, anyHigh }),
    plain<&S::glowAmount> ({ "glowAmount", real, firstPass, current, anyLow, anyHigh }),
    plain<&S::globalFont> ({ "globalFont", text, firstPass, current, anyLow, anyHigh }),
    plain<&S::vizColorMap> ({ "vizColorMap", integer, secondPass, -1, anyLow, anyHigh }),
    plain<&S::noteNames> ({ "noteNames", integer, firstPass, current, 0, 2 }),
    plain<&S::globalKeyIndex> ({ "globalKeyIndex", integer, secondPass, -1, anyLow, anyHigh }),
    plain<&S::statusBarVisible> ({ "statusBarVisible", boolean, secondPass, 1, anyLow, anyHigh }),
    statusBarItem<0> ("statusBarItem0"),
    statusBarItem<1> ("statusBarItem1"),
    statusBarItem<2> ("statusBarItem2"),
    statusBarItem<3> ("statusBarItem3"),
    statusBarItem<4> ("statusBarItem4"),
    statusBarItem<5> ("statusBarItem5"),
    statusBarItem<6> ("statusBarItem6"),
    field<&P::noteTracker, &NoteTracker::sustainEnabled> ({ "sustainEnabled", boolean, secondPass, 0, anyLow, anyHigh }),
    field<&P::routing, &AudioRouting::analysisSource> ({ "analysisSource", integer, secondPass, 0, anyLow, anyHigh }),
    field<&P::routing, &AudioRouting::passInputToOutput> ({ "passInputToOutput", boolean, secondPass, 0, anyLow, anyHigh }),
    sourceGain<0> ("srcAppGain"),
    sourceGain<1> ("srcDesktopGain"),
    sourceGain<2> ("srcInputGain"),
    sourceTracks<0> ("srcAppTracks"),
    sourceTracks<1> ("srcDesktopTracks"),
    sourceTracks<2> ("srcInputTracks"),
    { { "inputDevice", text, secondPass, 0, anyLow, anyHigh },
      [] (const P& p) -> var { return p.externalSources.inputDevice.get(); },
      [] (P& p, const var& v) { p.externalSources.inputDevice.set (v.toString()); } },
    { { "inputMono", boolean, secondPass, 1, anyLow, anyHigh },
      [] (const P& p) -> var { return p.externalSources.isInputMono(); },
      [] (P& p, const var& v) { p.externalSources.setInputMono ((bool) v); } },
    { { "recClipSeconds", real, secondPass, 15.0, 1.0, 300.0 },
      [] (const P& p) -> var { return p.takes.recorder->recClipSeconds; },
      [] (P& p, const var& v) { p.takes.recorder->recClipSeconds = (double) v; } },
    { { "recBitDepth", integer, secondPass, 32, anyLow, anyHigh },
      [] (const P& p) -> var { return p.takes.recorder->recBitDepth; },
      [] (P& p, const var& v) { p.takes.recorder->recBitDepth = (int) v; } },
    { { "recSaveDir", path, secondPass, current, anyLow, anyHigh },
      [] (const P& p) -> var { return p.takes.recorder->recSaveDir.get(); },
      [] (P& p, const var& v) { p.takes.recorder->recSaveDir.set (v.toString()); } },
    plain<&S::videoRes> ({ "videoRes", integer, secondPass, 0, anyLow, anyHigh }),
    plain<&S::videoFps> ({ "videoFps", integer, secondPass, 60, anyLow, anyHigh }),
    plain<&S::videoFormat> ({ "videoFormat", integer, secondPass, 0, anyLow, anyHigh }),
    plain<&S::videoMaxSizeMB> ({ "videoMaxSizeMB", integer, secondPass, 0, 0, anyHigh }),
    plain<&S::videoTargetSeconds> ({ "videoTargetSeconds", integer, secondPass, 60, 1, anyHigh }),
    plain<&S::videoAlpha> ({ "videoAlpha", boolean, secondPass, 0, anyLow, anyHigh }),
    plain<&S::videoAlphaCodec> ({ "videoAlphaCodec", integer, secondPass, 1, anyLow, anyHigh }),
    plain<&S::videoSaveDir> ({ "videoSaveDir", path, secondPass, current, anyLow, anyHigh }),
    plain<&S::syphonEnabled> ({ "syphonEnabled", boolean, secondPass, current, anyLow, anyHigh }),
    plain<&S::syphonAlphaMode> ({ "syphonAlphaMode", integer, secondPass, 1, 0, 2 }),
    plain<&S::copyRecordingToClipboard> ({ "copyRecordingToClipboard", boolean, secondPass, 1, anyLow, anyHigh }),
    // the range of the sync control
    field<&P::routing, &AudioRouting::captureSyncMs> ({ "captureSyncMs", integer, secondPass, 0, -100, 200 }),
    plain<&S::recordFormat> ({ "recordFormat", integer, firstPass, current, 0, 2 }),
    field<metronome, &Metronome::bpm> ({ "metroBpm", real, secondPass, 120.0, 20.0, 400.0 }),
    field<metronome, &Metronome::numerator> ({ "metroNum", integer, secondPass, 4, 1, 16 }),
    field<metronome, &Metronome::denominator> ({ "metroDen", integer, secondPass, 4, 1, 32 }),
    field<metronome, &Metronome::subdivision> ({ "metroSubdiv", integer, secondPass, 1, 1, 4 }),
    field<metronome, &Metronome::volume> ({ "metroVolume", real, secondPass, 0.7, 0.0, 1.0 }),
    field<metronome, &Metronome::sound> ({ "metroSound", integer, secondPass, 0, 0, 3 }),
    field<metronome, &Metronome::accent> ({ "metroAccent", boolean, secondPass, 1, anyLow, anyHigh }),
    field<metronome, &Metronome::audible> ({ "metroAudible", boolean, secondPass, 1, anyLow, anyHigh }),
    field<metronome, &Metronome::inCapture> ({ "metroInCapture", boolean, secondPass, 0, anyLow, anyHigh }),
    field<metronome, &Metronome::hostSync> ({ "metroHostSync", boolean, secondPass, 1, anyLow, anyHigh }),
    // read by its own pass, as a load; a restored file that has not loaded is still named
    { { "playerFile", path, ownPass, current, anyLow, anyHigh },
      [] (const P& p) -> var { return p.filePlayback.getFileForState(); },
      [] (P& p, const var& v) { p.settings.playerFile = v.toString(); } },
    field<player, filePlayer, &MidiFilePlayer::tempoScale> ({ "playerTempoScale", real, secondPass, 1.0, 0.25, 2.0 }),
    field<player, filePlayer, &MidiFilePlayer::looping> ({ "playerLoop", boolean, secondPass, 0, anyLow, anyHigh }),
    field<player, filePlayer, &MidiFilePlayer::trackMute> ({ "playerTrackMute", integer, secondPass, 0, anyLow, anyHigh }),
    field<player, filePlayer, &MidiFilePlayer::trackSolo> ({ "playerTrackSolo", integer, secondPass, 0, anyLow, anyHigh }),
    field<player, filePlayer, &MidiFilePlayer::muteChannel10> ({ "playerMuteCh10", boolean, secondPass, 1, anyLow, anyHigh }),
    field<player, filePlayer, &MidiFilePlayer::programChanges> ({ "playerProgramChanges", boolean, secondPass, 0, anyLow, anyHigh }),
    plain<&S::playerSyncMetronomeTempo> ({ "playerSyncMetronomeTempo", boolean, secondPass, 1, anyLow, anyHigh }),
    field<player, &FilePlayback::playerSendToPluginOut> ({ "playerSendToPluginOut", boolean, secondPass, 0, anyLow, anyHigh }),
    field<player, &FilePlayback::playerInMidiTakes> ({ "playerInMidiTakes", boolean, secondPass, 0, anyLow, anyHigh }),
};

// Every preference read keeps the current value when its attribute is absent.
constexpr ProcessorSetting prefs[] = {
    plain<&S::savedAccents> ({ "savedAccents", colourList, firstPass, current, anyLow, anyHigh }),
    plain<&S::glowEnabled> ({ "glowEnabled", boolean, firstPass, current, anyLow, anyHigh }),
    plain<&S::glowAmount> ({ "glowAmount", real, firstPass, current, 0.0, 2.0 }),
    plain<&S::globalFont> ({ "globalFont", text, firstPass, current, anyLow, anyHigh }),
    plain<&S::audioOutputDevicePin> ({ "audioOutputDevicePin", text, firstPass, current, anyLow, anyHigh }),
    plain<&S::noteNames> ({ "noteNames", integer, firstPass, current, 0, 2 }),
    plain<&S::recordFormat> ({ "recordFormat", integer, firstPass, current, 0, 2 }),
};
} // namespace

// setStateInformation runs the firstPass rows, then loads the preferences, then runs the
// secondPass rows. A setting that the preferences hold too must therefore be firstPass in this
// table, or the project's value would overwrite the preference. The ownPass row, playerFile, is
// skipped by both passes and read by restorePlayerFile, so its setter is not called there. Within
// a pass the setters run in table order. The table is constant and lasts as long as the program,
// so the span may be kept.
std::span<const ProcessorSetting> stateAttributes()
{
    return state;
}

// Apart from audioOutputDevicePin, these settings are in the state table too, under the same
// names. The ranges belong to the row, not to the setting: glowAmount is held to 0 to 2 when it
// comes from the preferences, so a saved 3.0 is read as 2.0. A setting added here needs the
// current marker as its missing value, or an older preferences file would reset it.
std::span<const ProcessorSetting> prefsAttributes()
{
    return prefs;
}

// The getter takes a const processor, so saving changes no setting. The caller holds the message
// thread, as getStateInformation does, since many of the members read are plain ones.
void ProcessorSetting::write (juce::XmlElement& xml, const AudioPluginAudioProcessor& processor) const
{
    attribute.write (xml, get (processor));
}

void ProcessorSetting::read (const juce::XmlElement& xml, AudioPluginAudioProcessor& processor) const
{
    // Void means that there is nothing to store, and the setter is then not called at all; this
    // matters for setters that do more than assign, such as setInternalInstrument. A default for a
    // missing attribute is not void and is set like a saved value: a state without videoFps sets
    // 60, while one without glowAmount leaves the present amount.
    if (const auto value = attribute.read (xml); ! value.isVoid())
        set (processor, value);
}

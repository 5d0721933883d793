/*
 * Each setter call on the panel is turned into one line of text, and the tests compare the list of
 * lines with an expected list. The describeValue overloads print the values, call joins them
 * behind the setter's name, and RecordingPanel stores the result in calls. Because the expected
 * lines go through the same call helper, both sides share one format. A test first runs
 * makeEditor, which fills the settings with known values, and then expectTheCopyInOrder, which
 * needs the harness made there. The last test uses the real panel instead and looks at what it
 * kept.
 */
#include "capture/video/ffmpeg/AlphaCodecs.h"
#include "canvas/WidgetCanvas.h"
#include "canvas/kit/look/Fonts.h"
#include "tests/editor/EditorHarness.h"
#include "tests/editor/WrapperDevices.h"

#include <gtest/gtest.h>

// What the editor copies into the options panel as the window opens: a panel that records every
// call, with its values, sees the copy in its fixed order, in the standalone program and in the
// plug-in, whose steps differ where there is no device manager.

namespace
{
using testsupport::standalone;
using testsupport::plugin;

// The overload chosen decides the text, so the static type of a value matters. A bare string
// literal would convert to const void* and print an address, which is why the expectations below
// wrap their texts in juce::String.
juce::String describeValue (bool value) { return value ? "true" : "false"; }
juce::String describeValue (int value) { return juce::String (value); }
juce::String describeValue (float value) { return juce::String (value); }
// Colours print as hexadecimal, so 0xff3da5ff reads ff3da5ff. The same bits passed as an int would
// print as a decimal number and no longer match.
juce::String describeValue (juce::uint32 argb) { return juce::String::toHexString (argb); }
// The quotes make an empty text visible in the list and keep a text apart from a number or a bool
// that reads the same.
juce::String describeValue (const juce::String& text) { return text.quoted(); }
juce::String describeValue (const juce::StringArray& texts) { return "[" + texts.joinIntoString ("|") + "]"; }
// Pointers are told apart by address alone; the object behind one is not touched.
juce::String describeValue (const void* pointer) { return pointer == nullptr ? "null" : "@" + juce::String::toHexString ((juce::pointer_sized_int) pointer); }

juce::String describeValue (const std::vector<juce::uint32>& colours)
{
    // Each colour goes through the uint32 overload and the list through the StringArray one, so
    // the two saved accents read [ff112233|ff445566].
    juce::StringArray texts;
    for (auto argb : colours)
        texts.add (describeValue (argb));
    return describeValue (texts);
}

juce::String describeValue (const juce::Array<int>& values)
{
    juce::StringArray texts;
    for (auto value : values)
        texts.add (juce::String (value));
    return describeValue (texts);
}

juce::String describeValue (const std::vector<AlphaCodecInfo>& codecs)
{
    // A codec is represented by its id alone, so a difference in its other fields does not show in
    // the comparison.
    juce::StringArray ids;
    for (const auto& codec : codecs)
        ids.add (juce::String (codec.id));
    return describeValue (ids);
}

juce::String describeValue (const std::array<bool, 7>& items)
{
    // One digit per item in index order: the items set in makeEditor read 1011011.
    juce::String bits;
    for (auto item : items)
        bits << (item ? "1" : "0");
    return bits;
}

/** name/slot/enabled/available/gain/mask/locked/hasMono/mono for each row. */
juce::String describeValue (const std::vector<AudioSourceRow>& rows)
{
    // The track mask prints in decimal, so 0b0110 reads 6. A name may itself contain a slash, as
    // the microphone's does; that is harmless because the text is compared whole and not split
    // again.
    juce::StringArray texts;
    for (const auto& r : rows)
        texts.add (r.name + "/" + juce::String (r.source) + "/" + describeValue (r.enabled) + "/" + describeValue (r.available) + "/"
                   + describeValue (r.gain) + "/" + juce::String (r.trackMask) + "/" + describeValue (r.locked) + "/"
                   + describeValue (r.hasMono) + "/" + describeValue (r.mono));
    return describeValue (texts);
}

// The describeValue overloads have to stand above this template: for plain types such as int and
// bool, a call inside a template finds just the functions declared before it.
template <typename... Values>
juce::String call (const char* name, const Values&... values)
{
    // The fold over the comma operator runs from left to right, so the arguments keep their order.
    // For example, call ("setGlow", false, 0.5f) gives setGlow (false, 0.5).
    juce::StringArray arguments;
    (arguments.add (describeValue (values)), ...);
    return juce::String (name) + " (" + arguments.joinIntoString (", ") + ")";
}

// Stands in for the panel: one entry per call, with its values.
class RecordingPanel final : public OptionsPanelState
{
public:
    void setSavedAccents (const std::vector<juce::uint32>& saved) override { note (call ("setSavedAccents", saved)); }
    void setTheme (int mode, juce::uint32 accent) override { note (call ("setTheme", mode, accent)); }
    void setBackdropColour (juce::uint32 argb) override { note (call ("setBackdropColour", argb)); }
    void setTransparencyState (bool on, bool isStandalone) override { note (call ("setTransparencyState", on, isStandalone)); }
    void setLiveOutputState (bool on, bool available, int alphaMode, const juce::String& status) override
    {
        note (call ("setLiveOutputState", on, available, alphaMode, status));
    }
    void setBackdropImage (const juce::String& path, int fit, float dim) override { note (call ("setBackdropImage", path, fit, dim)); }
    void setGlow (bool on, float amount) override { note (call ("setGlow", on, amount)); }
    void setColourMap (int mapId) override { note (call ("setColourMap", mapId)); }
    void setInterfaceFont (const juce::String& family) override { note (call ("setInterfaceFont", family)); }
    void setMidiOutputs (const juce::StringArray& names, const juce::StringArray& identifiers, const juce::String& selected) override
    {
        note (call ("setMidiOutputs", names, identifiers, selected));
    }
    void setSustainPedal (bool on) override { note (call ("setSustainPedal", on)); }
    void setNoteFont (const juce::String& family) override { note (call ("setNoteFont", family)); }
    void setNoteNames (int scheme) override { note (call ("setNoteNames", scheme)); }
    void setUiSize (int size) override { note (call ("setUiSize", size)); }
    void setGutter (int px) override { note (call ("setGutter", px)); }
    void setOutputDeviceName (const juce::String& name) override { note (call ("setOutputDeviceName", name)); }
    // The cast picks the pointer overload, so the entry holds the manager's address, or null in
    // the plug-in.
    void setDeviceManager (juce::AudioDeviceManager* manager) override { note (call ("setDeviceManager", (const void*) manager)); }
    void setVideoStandalone (bool isStandalone) override { note (call ("setVideoStandalone", isStandalone)); }
    void setAlphaCodecs (bool alphaOn, int codecId, const std::vector<AlphaCodecInfo>& codecs) override
    {
        note (call ("setAlphaCodecs", alphaOn, codecId, codecs));
    }
    void setVideoSettings (int resolution, int fps, int format, const juce::String& folder) override
    {
        note (call ("setVideoSettings", resolution, fps, format, folder));
    }
    void setVideoLimits (int maxSizeMB, int targetSeconds) override { note (call ("setVideoLimits", maxSizeMB, targetSeconds)); }
    void setVideoRecording (bool recording) override { note (call ("setVideoRecording", recording)); }
    void setCaptureSync (int ms) override { note (call ("setCaptureSync", ms)); }
    void setMetronome (Metronome* metronome, bool isPlugin) override { note (call ("setMetronome", (const void*) metronome, isPlugin)); }
    void setAudioSources (const std::vector<AudioSourceRow>& rows) override { note (call ("setAudioSources", rows)); }
    void setRecordTracks (juce::Array<int> tracks) override { note (call ("setRecordTracks", tracks)); }
    void setInputDevices (const juce::StringArray& names, const juce::String& selected) override
    {
        note (call ("setInputDevices", names, selected));
    }
    void setAudioRecording (bool recording) override { note (call ("setAudioRecording", recording)); }
    void setAudioRecordSettings (int clipSeconds, int bitDepth, const juce::String& folder) override
    {
        note (call ("setAudioRecordSettings", clipSeconds, bitDepth, folder));
    }
    void setCopyToClipboard (bool on) override { note (call ("setCopyToClipboard", on)); }
    void setStatusBarState (bool shown, const std::array<bool, 7>& items) override { note (call ("setStatusBarState", shown, items)); }
    void repaintPanel() override { note ("repaintPanel ()"); }
    void setUpdateState (bool supported, bool available) override { note (call ("setUpdateState", supported, available)); }

    // Entries stand in the order the calls arrived, so an index here is the position in the copy.
    // The tests read it directly.
    juce::StringArray calls;

private:
    void note (const juce::String& entry) { calls.add (entry); }
};

/** One step of the copy and the calls it makes, in the standalone program and in the plug-in. */
struct Step
{
    // Calls that belong to one step share its number, as the three video calls of step 20 do. It
    // serves the failure message and the check on the last step, not the lookup, which goes by
    // position.
    int number;
    juce::String standaloneCall, pluginCall;
};

class OptionsCopyOrder : public ::testing::Test
{
public:
    void SetUp() override
    {
        startFromScratch();
        // "Line In" is listed twice on purpose: step 24 expects the names Line In and USB Mic,
        // each once and in this order.
        devices.type().inputs = { "Line In", "USB Mic", "Line In" };
        devices.midi.addOutput ("Synth A", "out-a");
        devices.midi.addOutput ("Synth B", "out-b");
        // Answering yes to id 3 alone leaves one codec in the list that step 19 expects, so the
        // result does not hang on the encoders installed on the machine.
        setAlphaEncoderCheck ([] (int id) { return id == 3; });
    }

    void TearDown() override
    {
        // The editor goes first, while the devices and the encoder check it was made with are
        // still in place. The message loop then gets a turn with the editor already gone.
        harness.reset();
        setAlphaEncoderCheck (nullptr);
        testsupport::runMessageLoop (20);
    }

    /** An editor of that kind whose settings differ from the defaults wherever they can. */
    void makeEditor (juce::AudioProcessor::WrapperType wrapper)
    {
        // The editor is built before the settings below are written, so the expected values can
        // reach the panel only if the copy reads them at the time it runs.
        harness = std::make_unique<EditorHarness> (wrapper);
        auto& p = *harness->processor;
        auto& s = p.settings;
        s.savedAccents = { juce::Colour (0xff112233), juce::Colour (0xff445566) };
        s.themeMode = 1;
        s.accentColour = juce::Colour (0xff3da5ff);
        s.canvasBgColour = juce::Colour (0xff202830);
        s.canvasTransparent = true;
        s.syphonEnabled = true;
        // Step 5 expects 2 for this 7, so the copy does not pass the stored number on as it
        // stands.
        s.syphonAlphaMode = 7;
        s.canvasBgImage = "/pictures/backdrop.png";
        s.canvasBgFit = 2;
        s.canvasBgDim = 0.25f;
        s.glowEnabled = false;
        s.glowAmount = 0.5f;
        s.vizColorMap = 3;
        // The two kinds of editor get different fonts so that step 9 covers both outcomes: the
        // chosen family in the standalone program and the embedded sans family in the plug-in.
        s.globalFont = wrapper == standalone ? "Chosen Sans" : "";
        p.soundSources.hardwareMidiOutId = "out-b";
        p.noteTracker.sustainEnabled = true;
        s.noteNames = 2;
        // The gutter is held by the canvas and not by the settings, so it has to be set through
        // the editor.
        harness->editor->getCanvas()->setGutter (10);
        s.audioOutputDevicePin = "Headphones";
        s.videoAlpha = true;
        s.videoAlphaCodec = 3;
        s.videoRes = 2;
        s.videoFps = 30;
        s.videoFormat = 1;
        s.videoSaveDir = videoFolder().getFullPathName();
        s.videoMaxSizeMB = 500;
        s.videoTargetSeconds = 45;
        p.routing.captureSyncMs = 120;
        // Source 0 is left alone and is expected with gain 1 and mask 1. Sources 1 and 2 get
        // different gains and masks (6 and 8), so swapped rows would show.
        auto& bridge = p.routing.audioBridge;
        bridge.setEnabled (1, true);
        bridge.setGain (1, 0.5f);
        bridge.setTrackMask (1, 0b0110);
        bridge.setEnabled (2, false);
        bridge.setGain (2, 0.25f);
        bridge.setTrackMask (2, 0b1000);
        // This makes the last two fields of the microphone's row true; the other two rows keep
        // false there.
        p.externalSources.setInputMono (true);
        p.externalSources.setInputDevice ("USB Mic");
        p.takes.recorder->recClipSeconds = 30;
        p.takes.recorder->recBitDepth = 24;
        p.takes.recorder->setFolder (audioFolder());
        s.copyRecordingToClipboard = false;
        s.statusBarVisible = false;
        // The pattern is not symmetrical: reversed it would read 1101101 instead of 1011011, so a
        // copy in the wrong direction fails.
        s.statusBarItems = { true, false, true, true, false, true, true };
    }

    // Both folders come from one function each, used when the settings are filled and again when
    // the expected calls are built, so the two paths cannot drift apart.
    static juce::File audioFolder() { return juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("copy-order-audio"); }
    static juce::File videoFolder() { return juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("copy-order-video"); }

    /** Every step of the copy, with what the editor made by makeEditor passes. */
    std::vector<Step> expectedSteps()
    {
        // Needs the editor from makeEditor: step 22 expects the address of this very processor's
        // metronome.
        auto& p = *harness->processor;
        const auto same = [] (int number, const juce::String& both) { return Step { number, both, both }; };
        // The rows are written out as text instead of being built from AudioSourceRow, so this
        // expectation does not pass through describeValue. The order of the fields here must
        // follow that overload.
        const juce::String sources = "[App audio (synth)/0/true/true/1/1/false/false/false|"
                                     "Desktop audio/1/true/true/0.5/6/false/false/false|"
                                     "Microphone / audio input/2/false/true/0.25/8/false/true/true]";
        // There are 28 steps but 33 calls, since steps 20, 23, 25 and 28 make more than one. Steps
        // 4, 9, 17, 18, 22 and 24 differ between the two programs. In step 24 the plug-in passes
        // no device names but still passes the selected one. A new call in the copy needs its
        // entry at the same position here.
        return {
            same (1, call ("setSavedAccents", std::vector<juce::uint32> { 0xff112233, 0xff445566 })),
            same (2, call ("setTheme", 1, (juce::uint32) 0xff3da5ff)),
            same (3, call ("setBackdropColour", (juce::uint32) 0xff202830)),
            { 4, call ("setTransparencyState", true, true), call ("setTransparencyState", true, false) },
            same (5, call ("setLiveOutputState", true, false, 2, juce::String ("Not available in this build."))),
            same (6, call ("setBackdropImage", juce::String ("/pictures/backdrop.png"), 2, 0.25f)),
            same (7, call ("setGlow", false, 0.5f)),
            same (8, call ("setColourMap", 3)),
            { 9, call ("setInterfaceFont", juce::String ("Chosen Sans")), call ("setInterfaceFont", embeddedSansFamilyName()) },
            same (10, call ("setMidiOutputs", juce::StringArray { "Synth A", "Synth B" }, juce::StringArray { "out-a", "out-b" },
                            juce::String ("out-b"))),
            same (11, call ("setSustainPedal", true)),
            same (12, call ("setNoteFont", embeddedMonoFamilyName())),
            same (13, call ("setNoteNames", 2)),
            same (14, call ("setUiSize", 1)),
            same (15, call ("setGutter", 10)),
            same (16, call ("setOutputDeviceName", juce::String ("Headphones"))),
            { 17, call ("setDeviceManager", (const void*) &devices.audio.manager), call ("setDeviceManager", (const void*) nullptr) },
            { 18, call ("setVideoStandalone", true), call ("setVideoStandalone", false) },
            same (19, call ("setAlphaCodecs", true, 3, std::vector<AlphaCodecInfo> { alphaCodecTable[1] })),
            same (20, call ("setVideoSettings", 2, 30, 1, videoFolder().getFullPathName())),
            same (20, call ("setVideoLimits", 500, 45)),
            same (20, call ("setVideoRecording", false)),
            same (21, call ("setCaptureSync", 120)),
            { 22, call ("setMetronome", (const void*) &p.metronome, false), call ("setMetronome", (const void*) &p.metronome, true) },
            same (23, "setAudioSources (" + sources + ")"),
            same (23, call ("setRecordTracks", juce::Array<int> { 0, 1, 2, 3 })),
            { 24, call ("setInputDevices", juce::StringArray { "Line In", "USB Mic" }, juce::String ("USB Mic")),
                  call ("setInputDevices", juce::StringArray(), juce::String ("USB Mic")) },
            same (25, call ("setAudioRecording", false)),
            same (25, call ("setAudioRecordSettings", 30, 24, audioFolder().getFullPathName())),
            same (26, call ("setCopyToClipboard", false)),
            same (27, call ("setStatusBarState", false, std::array<bool, 7> { true, false, true, true, false, true, true })),
            same (28, "repaintPanel ()"),
            same (28, call ("setUpdateState", true, false)),
        };
    }

    void expectTheCopyInOrder (bool isStandalone)
    {
        RecordingPanel recorder;
        // The copy is called directly, without opening the options window, so the recorder sees
        // nothing but the copy's own calls.
        harness->editor->options.copyStateInto (recorder);
        const auto steps = expectedSteps();
        for (size_t i = 0; i < steps.size(); ++i)
        {
            const auto& expected = isStandalone ? steps[i].standaloneCall : steps[i].pluginCall;
            // A juce::StringArray gives an empty string for an index past its end, so a copy that
            // stops early fails here as a mismatch instead of reading outside the list.
            EXPECT_EQ (recorder.calls[(int) i], expected) << "step " << steps[i].number << ", call " << i + 1;
        }
        // The loop covers just the expected entries; this count catches extra calls at the end,
        // and the message prints the whole recorded list.
        EXPECT_EQ (recorder.calls.size(), (int) steps.size()) << recorder.calls.joinIntoString ("\n");
        // Checks the expected table itself, so that steps cut from its end do not go unnoticed.
        EXPECT_EQ (steps.back().number, 28);
    }

    WrapperDevices devices;   // before the editor, which finds the manager through the hook
    std::unique_ptr<EditorHarness> harness;
};
} // namespace

//==============================================================================
TEST_F (OptionsCopyOrder, TheStandaloneEditorCopiesEveryStepInOrder)
{
    makeEditor (standalone);
    expectTheCopyInOrder (true);
}

TEST_F (OptionsCopyOrder, ThePlugInsEditorCopiesEveryStepInOrderWithoutADeviceManager)
{
    // The fixture's devices still exist, so without this the editor could find their manager. It
    // has to come before makeEditor.
    standaloneDeviceManagerHook = nullptr; // a host has no standalone wrapper
    makeEditor (plugin);
    expectTheCopyInOrder (false);
}

TEST_F (OptionsCopyOrder, ShowOptionsMakesTheSameCopyIntoThePanel)
{
    makeEditor (standalone);
    auto& options = harness->editor->options;
    // Opens the window with the real panel, whose setters may change what they are given; the
    // mirrors show the values as kept.
    options.showOptions();
    const auto& mirrors = options.panel.getMirrors();
    // one value of each of the copy's parts, as the panel's setters keep them; the accent is
    // no preset, so the panel saved it in front of the two
    EXPECT_EQ (mirrors.savedAccents, (std::vector<juce::uint32> { 0xff3da5ff, 0xff112233, 0xff445566 }));
    EXPECT_EQ (mirrors.pinnedOutputName, "Headphones");
    EXPECT_EQ (mirrors.deviceManager, &devices.audio.manager);
    EXPECT_EQ (mirrors.videoFps, 30);
    EXPECT_EQ (mirrors.selectedInputName, "USB Mic");
    EXPECT_EQ (mirrors.clipSeconds, 30);
    // Item 1 is one of the two switched off in makeEditor; the other is item 4.
    EXPECT_FALSE (mirrors.statusBarItems[1]);
    options.closeOptions();
}

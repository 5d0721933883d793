/*
 * Drives an OptionsPanel through its setters and checks three things: the values left in the
 * panel's mirrors, the callbacks that fire, and the work the installed page is given. Results are
 * read through getMirrors(), through a lambda or a RecordingCallbacks hung on the panel, and
 * through a CountingPage put in slot 0. Several tests are tables of rows run in order against one
 * panel, so what a row sets is still in force for the next. The rule behind them all is that a
 * setter takes the editor's value silently; only an accent new to the panel is reported back.
 */
#include "engine/dsp/Metronome.h"
#include "options/ColourPresets.h"
#include "tests/options/OptionsTestSupport.h"

using namespace optionstest;

namespace
{
/** Counts what the panel asks of its pages. */
struct CountingPage : public OptionsPage
{
    // Places nothing: the count alone tells a page laid out again from one merely refreshed
    // through showMirrors.
    void layOut (OptionsPageLayout&) override { ++layouts; }
    void showMirrors (const OptionsMirrors&) override { ++shows; }

    int layouts = 0, shows = 0;
};

// GoogleTest builds a new fixture for each test, so no setting passes from one test to another
// through the panel. The panel is a member, so it already exists when SetUp resets the look and
// gives it a size.
class OptionsSettersTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        resetLook();
        panel.setSize (820, 640);
    }

    // The reference is taken before the move, since the unique_ptr is empty afterwards. The panel
    // owns the page from then on, so the reference is good only while the page stays installed.
    CountingPage& installCountingPage()
    {
        auto page = std::make_unique<CountingPage>();
        auto& installed = *page;
        panel.installPage (0, std::move (page));
        return installed;
    }

    /** Every setter once, with values that change something. */
    void callEverySetter()
    {
        // Static because the panel is given its address and is not told to drop it below: the
        // metronome has to outlast both this call and the panel.
        static Metronome metronome;
        juce::AudioDeviceManager devices;
        const std::vector<AlphaCodecInfo> codecs (alphaCodecTable.begin(), alphaCodecTable.end());

        // The saved list goes in before the theme, so that 0xFF5B8CFE is still new when setTheme
        // sees it and lands in front of 0xFF112233. With the two calls swapped, the list set last
        // would replace the one holding the new accent.
        panel.setSavedAccents ({ 0xFF112233 });
        panel.setTheme (1, 0xFF5B8CFE);
        panel.setBackdropColour (0xFF1D1D24);
        panel.setTransparencyState (true, true);
        panel.setBackdropImage ("/tmp/picture.png", 2, 0.4f);
        panel.setGlow (false, 0.5f);
        panel.setColourMap (3);
        panel.setInterfaceFont ("IBM Plex Sans");
        panel.setMidiOutputs ({ "Synth" }, { "hw:1" }, "hw:1");
        panel.setSustainPedal (true);
        panel.setNoteFont ("IBM Plex Mono");
        panel.setNoteNames (2);
        panel.setUiSize (2);
        panel.setGutter (12);
        panel.setOutputDeviceName ("Speakers");
        panel.setDeviceManager (&devices);
        panel.setVideoStandalone (true);
        panel.setAlphaCodecs (true, 3, codecs);
        panel.setVideoSettings (1, 30, 1, "/videos");
        panel.setVideoLimits (25, 120);
        panel.setVideoRecording (true);
        panel.setCaptureSync (35);
        panel.setMetronome (&metronome, false);
        panel.setAudioSources ({ AudioSourceRow { "App audio (synth)", 0, true } });
        panel.setRecordTracks ({ 0, 1 });
        panel.setInputDevices ({ "Mic" }, "Mic");
        panel.setAudioRecording (true);
        panel.setAudioRecordSettings (30, 24, "/music");
        panel.setCopyToClipboard (true);
        panel.setStatusBarState (true, { true, false, true, false, true, false, true });
        panel.setClipSavedFile (juce::File ("/music/clip.wav"), 2);
        panel.setVideoStatusText ("Stopped at the 25 MB size limit", false);
        panel.setVideoSavedFile (juce::File ("/videos/take.mp4"));
        panel.setLiveOutputState (true, true, 2, "Off.");
        panel.setUpdateState (true, true);
        panel.resetUpdateButton();
        // The device manager is a local and ends with this call while the panel lives on, so the
        // panel has to let go of it first.
        panel.setDeviceManager (nullptr);
    }

    OptionsPanel panel;
};
} // namespace

TEST_F (OptionsSettersTest, SettersFireNoCallbackButTheSavedAccent)
{
    RecordingCallbacks recorded (panel);
    // Guards the test itself: a total of 1 says something about the other callbacks only if the
    // recorder really hooked them. A callback added to RecordingCallbacks has to raise this
    // number.
    ASSERT_EQ (recorded.assigned, 52);

    callEverySetter();
    EXPECT_EQ (recorded.total(), 1);
    EXPECT_EQ (recorded.calls["onSavedAccentsChange"], 1);
    ASSERT_EQ (recorded.savedAccentReports.size(), 1u);
    EXPECT_EQ (recorded.savedAccentReports[0], (std::vector<juce::uint32> { 0xFF5B8CFE, 0xFF112233 }));
}

// With nothing assigned, the panel must check for a callback before making its one report, and
// must still put the new accent in its own list.
TEST_F (OptionsSettersTest, SettersWithNoCallbacksAssignedRunAlike)
{
    callEverySetter();
    EXPECT_EQ (panel.getMirrors().savedAccents, (std::vector<juce::uint32> { 0xFF5B8CFE, 0xFF112233 }));
}

TEST_F (OptionsSettersTest, AnAccentThatIsNeitherAPresetNorSavedIsSavedOnce)
{
    std::vector<juce::uint32> editorsList;
    int reports = 0;
    panel.onSavedAccentsChange = [&] (const std::vector<juce::uint32>& saved)
    {
        ++reports;
        editorsList = saved;
    };

    // The editor's copy of its settings on opening the window, twice.
    for (int opening = 0; opening < 2; ++opening)
    {
        // In the first round the list is empty, so setTheme reports 0xFF123456 and the lambda
        // stores it. In the second round the stored list comes back in first, the accent is found
        // there and no report follows, which leaves the count at 1.
        panel.setSavedAccents (editorsList);
        panel.setTheme (0, 0xFF123456);
    }
    EXPECT_EQ (reports, 1);
    EXPECT_EQ (editorsList, (std::vector<juce::uint32> { 0xFF123456 }));

    // Each preset becomes the accent in turn without joining the saved list, so the last one is in
    // force after the loop.
    for (const auto preset : accentPresets)
        panel.setTheme (0, preset);
    EXPECT_EQ (reports, 1) << "presets are never saved";
    EXPECT_EQ (panel.getMirrors().accent, accentPresets.back());
}

// The list holds 12 colours, newest first. Here 0xFFABCDEF enters at the front, 0xFF000100 to
// 0xFF00010A move down by one, and 0xFF00010B falls off the end.
TEST_F (OptionsSettersTest, ThirteenSavedColoursDropTheOldest)
{
    std::vector<juce::uint32> twelve;
    for (juce::uint32 i = 0; i < 12; ++i)
        twelve.push_back (0xFF000100 + i); // newest first: the last is the oldest
    panel.setSavedAccents (twelve);

    std::vector<juce::uint32> reported;
    panel.onSavedAccentsChange = [&reported] (const std::vector<juce::uint32>& saved) { reported = saved; };
    panel.setTheme (0, 0xFFABCDEF);

    ASSERT_EQ (reported.size(), 12u);
    EXPECT_EQ (reported.front(), 0xFFABCDEFu);
    EXPECT_EQ (std::vector<juce::uint32> (reported.begin() + 1, reported.end()),
               std::vector<juce::uint32> (twelve.begin(), twelve.end() - 1));
    EXPECT_EQ (panel.getMirrors().savedAccents, reported);

    // one already saved keeps its place
    reported.clear();
    panel.setTheme (0, twelve[5]);
    EXPECT_TRUE (reported.empty());
    // Index 6 and not 5, because 0xFFABCDEF pushed every older colour down by one. Choosing a
    // saved colour again neither moves it to the front nor reports the list.
    EXPECT_EQ (panel.getMirrors().savedAccents[6], twelve[5]);

    // a longer list from the editor is cut to its first 12, silently
    auto fourteen = twelve;
    fourteen.insert (fourteen.begin(), { 0xFF0000AA, 0xFF0000BB });
    // The two extra colours stand in front, so the cut keeps them and twelve[0] to twelve[9], and
    // drops 0xFF00010A and 0xFF00010B.
    panel.setSavedAccents (fourteen);
    EXPECT_EQ (panel.getMirrors().savedAccents, std::vector<juce::uint32> (fourteen.begin(), fourteen.begin() + 12));
    EXPECT_TRUE (reported.empty());
}

TEST_F (OptionsSettersTest, ValuesOutOfRangeAreClampedAsTheControlsWould)
{
    // A reference to the panel's live mirrors, so each check below reads the state after its own
    // setter; a copy would stay at the starting values.
    const auto& m = panel.getMirrors();
    struct Row { const char* name; std::function<void()> set; std::function<bool()> holds; };
    // Not every bad value goes to the nearest limit. Mode, fit, dim, glow, names, size, live mode
    // and resolution do, but 25 fps becomes 60, format 7 becomes 0 and a length of 0 becomes 60
    // seconds. The colour map's tile is one more than the number passed: -1 gives tile 0 and 9
    // gives tile 10. The gutter and the sync are stored as they come.
    const Row rows[] {
        { "mode 5", [&] { panel.setTheme (5, 0xFFFF5B5B); }, [&] { return m.themeMode == 1; } },
        { "mode -3", [&] { panel.setTheme (-3, 0xFFFF5B5B); }, [&] { return m.themeMode == 0; } },
        { "fit 7, dim 1.5", [&] { panel.setBackdropImage ("a.png", 7, 1.5f); }, [&] { return m.backdropFit == 3 && m.backdropDim == 0.8f; } },
        { "fit -1, dim -0.2", [&] { panel.setBackdropImage ({}, -1, -0.2f); }, [&] { return m.backdropFit == 0 && m.backdropDim == 0.0f; } },
        { "glow 3", [&] { panel.setGlow (true, 3.0f); }, [&] { return m.glowOn && m.glowAmount == 1.0f; } },
        { "glow 0", [&] { panel.setGlow (false, 0.0f); }, [&] { return ! m.glowOn && m.glowAmount == 0.2f; } },
        { "names 5", [&] { panel.setNoteNames (5); }, [&] { return m.noteNames == 2; } },
        { "names -1", [&] { panel.setNoteNames (-1); }, [&] { return m.noteNames == 0; } },
        { "size 7", [&] { panel.setUiSize (7); }, [&] { return m.uiSize == 2; } },
        { "size -2", [&] { panel.setUiSize (-2); }, [&] { return m.uiSize == 0; } },
        { "live mode 9", [&] { panel.setLiveOutputState (true, false, 9, "x"); }, [&] { return m.liveOutputAlphaMode == 2; } },
        { "live mode -4", [&] { panel.setLiveOutputState (true, false, -4, "x"); }, [&] { return m.liveOutputAlphaMode == 0; } },
        { "video -1, 25 fps, format 7", [&] { panel.setVideoSettings (-1, 25, 7, "f"); },
          [&] { return m.videoResolution == 0 && m.videoFps == 60 && m.videoFormat == 0; } },
        { "video 5, 30 fps, format 1", [&] { panel.setVideoSettings (5, 30, 1, "f"); },
          [&] { return m.videoResolution == 2 && m.videoFps == 30 && m.videoFormat == 1; } },
        { "limits -5, 0", [&] { panel.setVideoLimits (-5, 0); }, [&] { return m.videoMaxSizeMB == 0 && m.videoTargetSeconds == 60; } },
        { "limits 7, 45 (kept: the page maps them onto its items)", [&] { panel.setVideoLimits (7, 45); },
          [&] { return m.videoMaxSizeMB == 7 && m.videoTargetSeconds == 45; } },
        { "colour map -1", [&] { panel.setColourMap (-1); }, [&] { return m.colourMapTile == 0; } },
        { "colour map 1", [&] { panel.setColourMap (1); }, [&] { return m.colourMapTile == 2; } },
        { "colour map 9 (no tile)", [&] { panel.setColourMap (9); }, [&] { return m.colourMapTile == 10; } },
        { "gutter 30 (the slider clamps, the label shows it)", [&] { panel.setGutter (30); }, [&] { return m.gutter == 30; } },
        { "sync 250 (the slider clamps, the label shows it)", [&] { panel.setCaptureSync (250); }, [&] { return m.captureSyncMs == 250; } },
    };

    for (const auto& row : rows)
    {
        row.set();
        EXPECT_TRUE (row.holds()) << row.name;
    }
}

TEST_F (OptionsSettersTest, BackdropColoursSelectTheirPreset)
{
    struct Row { juce::uint32 colour; int index; };
    // The whole 32-bit value is compared, alpha included. 0 finds preset 0, but 0x00FFFFFF, just
    // as transparent, matches nothing and gives -1, as does an opaque colour outside the presets.
    const Row rows[] { { 0, 0 }, { 0xFF000000, 1 }, { 0xFF0047BB, 7 }, { 0xFF123456, -1 }, { 0x00FFFFFF, -1 } };

    for (const auto& row : rows)
    {
        panel.setBackdropColour (row.colour);
        EXPECT_EQ (panel.getMirrors().backdropIndex, row.index) << juce::String::toHexString (row.colour);
    }
}

TEST_F (OptionsSettersTest, ListsSelectTheFirstShownExactMatchOrNothing)
{
    const auto& m = panel.getMirrors();
    struct Row { const char* selected; int midiOutput; };
    // MIDI outputs are chosen by identifier, so "c" matches while "C", which is only a name, does
    // not. The index counts the full list: "c" gives 2 although the nameless entry before it is
    // not shown.
    const Row rows[] {
        { "c", 2 },
        { "b", -1 },       // its name is empty, so it is not listed
        { "C", -1 },       // exact strings only
        { "", -1 },
        { "Nope", -1 },
    };

    for (const auto& row : rows)
    {
        panel.setMidiOutputs ({ "A", "", "C" }, { "a", "b", "c" }, row.selected);
        panel.setInputDevices ({ "A", "", "C" }, row.selected);
        EXPECT_EQ (m.selectedMidiOutput, row.midiOutput) << '"' << row.selected << '"';
        EXPECT_EQ (m.selectedInputName, row.selected) << "the input is kept by its name, listed or not";
    }
    // The unlisted entry stays in both mirrors, which keeps names and identifiers in step so that
    // one index serves for both.
    EXPECT_EQ (m.midiOutputNames, juce::StringArray ({ "A", "", "C" }));
    EXPECT_EQ (m.midiOutputIdentifiers, juce::StringArray ({ "a", "b", "c" }));
}

TEST_F (OptionsSettersTest, AlphaIsOnOnlyWithCodecs)
{
    const auto& m = panel.getMirrors();
    const std::vector<AlphaCodecInfo> codecs (alphaCodecTable.begin(), alphaCodecTable.end());
    // Two entries share id 2, to settle which one a repeated id selects: the search ends on the
    // later, at index 2.
    const std::vector<AlphaCodecInfo> repeated { { 2, "A", "" }, { 3, "B", "" }, { 2, "C", "" } };

    struct Row { const char* name; bool on; int codecId; std::vector<AlphaCodecInfo> list; bool available, alphaOn; int index; };
    // The last row follows one that left index 2, so it also shows that an empty list puts the
    // index back to 0 and turns alpha off even though it was asked for.
    const Row rows[] {
        { "the second codec", true, 3, codecs, true, true, 1 },
        { "an unknown codec: the first", true, 9, codecs, true, true, 0 },
        { "off", false, 2, codecs, true, false, 0 },
        { "the last of two with that id", true, 2, repeated, true, true, 2 },
        { "no codecs", true, 2, {}, false, false, 0 },
    };

    for (const auto& row : rows)
    {
        panel.setAlphaCodecs (row.on, row.codecId, row.list);
        EXPECT_EQ (m.alphaAvailable, row.available) << row.name;
        EXPECT_EQ (m.alphaOn, row.alphaOn) << row.name;
        EXPECT_EQ (m.alphaCodecIndex, row.index) << row.name;
        EXPECT_EQ (m.alphaCodecs.size(), row.list.size()) << row.name;
    }
}

TEST_F (OptionsSettersTest, TheVideoStatusFollowsTheTakeUntilTheEditorWritesIt)
{
    const auto& m = panel.getMirrors();
    EXPECT_EQ (m.videoStatusText, "Idle");

    panel.setVideoRecording (true);
    // fromUTF8 is needed because the text holds bytes beyond ASCII, which juce::String does not
    // read as UTF-8 from a plain char pointer.
    EXPECT_EQ (m.videoStatusText, juce::String::fromUTF8 ("Recording\xe2\x80\xa6"));
    panel.setVideoStatusText ("Could not start the encoder.", true);
    EXPECT_TRUE (m.videoStatusHighlighted);
    // A change of the recording state overwrites both the text and the highlight, so a message
    // from the editor lasts only if it is set after that call.
    panel.setVideoRecording (false);
    EXPECT_EQ (m.videoStatusText, "Idle");
    EXPECT_FALSE (m.videoStatusHighlighted);
}

TEST_F (OptionsSettersTest, SettersAskForAsMuchLayoutAsTheyChange)
{
    auto& page = installCountingPage();
    panel.selectPage (0);
    const std::vector<AlphaCodecInfo> codecs (alphaCodecTable.begin(), alphaCodecTable.end());

    // Whether the page lays out again, and whether it is asked to show the mirrors.
    struct Row { const char* name; std::function<void()> set; bool laysOut, shows; };
    // The order of the rows matters, as many come in pairs: the first changes what the page offers
    // and needs a layout, the second repeats the call with that part unchanged. Transparency goes
    // from not offered to offered and lays out; the next row changes only its first argument and
    // just shows. An unchanged output name or standalone flag does neither.
    const Row rows[] {
        { "a preset accent", [&] { panel.setTheme (0, 0xFFFF5B5B); }, false, true },
        { "a new accent", [&] { panel.setTheme (0, 0xFF010203); }, true, true },
        { "saved accents", [&] { panel.setSavedAccents ({}); }, true, true },
        { "glow", [&] { panel.setGlow (false, 1.0f); }, false, true },
        { "a picture", [&] { panel.setBackdropImage ("a.png", 0, 0.0f); }, true, true },
        { "transparency, offered now", [&] { panel.setTransparencyState (true, true); }, true, true },
        { "transparency, offered still", [&] { panel.setTransparencyState (false, true); }, false, true },
        { "video standalone", [&] { panel.setVideoStandalone (true); }, true, true },
        { "video standalone again", [&] { panel.setVideoStandalone (true); }, false, false },
        { "alpha codecs arrive", [&] { panel.setAlphaCodecs (false, 2, codecs); }, true, true },
        { "alpha codecs again", [&] { panel.setAlphaCodecs (true, 2, codecs); }, false, true },
        { "live output available", [&] { panel.setLiveOutputState (false, true, 0, "Off."); }, true, true },
        { "live output still available", [&] { panel.setLiveOutputState (true, true, 0, "Off."); }, false, true },
        { "one source", [&] { panel.setAudioSources ({ AudioSourceRow() }); }, true, true },
        { "one source again", [&] { panel.setAudioSources ({ AudioSourceRow() }); }, false, true },
        { "the metronome", [&] { panel.setMetronome (nullptr, true); }, true, true },
        { "the device manager", [&] { panel.setDeviceManager (nullptr); }, true, true },
        { "a pinned output", [&] { panel.setOutputDeviceName ("Speakers"); }, false, true },
        { "the same pinned output", [&] { panel.setOutputDeviceName ("Speakers"); }, false, false },
        { "the update state", [&] { panel.setUpdateState (true, false); }, true, false },
        { "video settings", [&] { panel.setVideoSettings (0, 60, 0, "f"); }, false, true },
        { "status bar", [&] { panel.setStatusBarState (true, {}); }, false, true },
    };

    for (const auto& row : rows)
    {
        // Counts are compared before and after each row, so the calls caused by installing and
        // selecting the page do not matter, nor does a setter that asks more than once.
        const auto layoutsBefore = page.layouts, showsBefore = page.shows;
        row.set();
        EXPECT_EQ (page.layouts > layoutsBefore, row.laysOut) << row.name;
        EXPECT_EQ (page.shows > showsBefore, row.shows) << row.name;
    }
}

TEST_F (OptionsSettersTest, ThePanelListensToTheCurrentDeviceManagerOnly)
{
    auto& page = installCountingPage();
    juce::AudioDeviceManager first, second;

    panel.setDeviceManager (&first);
    auto shows = page.shows;
    // The synchronous message reaches the listeners before it returns, so the count can be read on
    // the next line without running the message loop.
    first.sendSynchronousChangeMessage();
    EXPECT_EQ (page.shows, shows + 1);

    panel.setDeviceManager (&second);
    // Read again because setDeviceManager itself makes the page show the mirrors; the old count
    // would blame that on the first manager's message.
    shows = page.shows;
    first.sendSynchronousChangeMessage();
    EXPECT_EQ (page.shows, shows);
    second.sendSynchronousChangeMessage();
    EXPECT_EQ (page.shows, shows + 1);
    EXPECT_EQ (panel.getMirrors().deviceManager, &second);
}

TEST_F (OptionsSettersTest, APanelGoneListensNoMore)
{
    juce::AudioDeviceManager devices;
    {
        // The inner scope ends the panel while the device manager lives on, so only the panel's
        // destructor can take it off the manager's list of listeners.
        OptionsPanel shortLived;
        shortLived.setDeviceManager (&devices);
    }
    devices.sendSynchronousChangeMessage(); // would reach a deleted listener
    // There is no value to compare: the test passes by getting here, past a message that must find
    // no listener left.
    SUCCEED();
}

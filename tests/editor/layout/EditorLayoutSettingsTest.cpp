/*
 * Checks the settings a layout file carries around its widgets by opening an editor on a known
 * file and comparing what reaches the processor, the canvas, the theme and the window. The working
 * layout file is the shared state: a test that needs stored content writes it before it makes the
 * EditorHarness, since opening the editor is what reads it. The expected text then has to come
 * back unchanged from toXml and from saveWorkingLayout. Standalone and plug-in harnesses differ in
 * the Audio part, which the plug-in neither applies nor writes. The later tests feed sizes
 * straight to the window code and check limits, borders and the substitute for a size on the
 * minimum floor.
 */
#include "canvas/layout/LayoutLibrary.h"
#include "canvas/layout/LayoutText.h"
#include "tests/editor/EditorHarness.h"
#include "canvas/kit/look/Fonts.h"
#include "canvas/kit/look/Theme.h"
#include "tests/engine/devices/jack/JackDummyServer.h"
#include "tests/processor/TakesTestSupport.h"

// The editor's part of a layout: what a layout carries besides the canvas, written and read back,
// and the window size it opens at.

namespace
{
using Wrapper = juce::AudioProcessor::WrapperType;

/** A layout in which every root, Widget and Audio attribute is off its default, written in the
    stored form: the order and text the writer gives. */
juce::String layoutWithEverythingChanged (bool withAudio)
{
    // Attributes are kept in the order they are set, and the tests compare whole texts, so moving
    // a line here changes the expected bytes even though the layout would mean the same.
    juce::XmlElement root ("SonolumeLayout");
    root.setAttribute ("schemaVersion", 1);
    root.setAttribute ("cols", 20);
    root.setAttribute ("rows", 10);
    root.setAttribute ("width", 1280);
    root.setAttribute ("height", 800);

    // Values are given as strings so that number formatting is part of the comparison: "1.25" and
    // "0.0" have to be written back with exactly these digits.
    auto* keyboard = root.createNewChildElement ("Widget");
    for (const auto& [key, value] : std::initializer_list<std::pair<const char*, const char*>> {
             { "type", "keyboard" }, { "gx", "1.25" }, { "gy", "6.028241157531738" }, { "gw", "17.5" }, { "gh", "2.5" },
             { "font", "IBM Plex Sans" }, { "uid", "3f1c2a70-1b9e-4c1d-8e55-0a6c1d2e3f40" }, { "glowMode", "0" },
             { "glowAmount", "1.5" }, { "noteNames", "2" }, { "midiDeviceId", "keys-1" }, { "midiDeviceName", "Stage Keys" },
             { "kbLow", "48" }, { "kbHigh", "84" }, { "kbStyle", "Graphite" }, { "kbKeyColor", "3" }, { "kbShowSustain", "1" },
             { "kbShowNoteNames", "0" }, { "kbNoteLabelMode", "1" }, { "kbLabelPlacement", "1" }, { "kbShowOctaves", "0" },
             { "kbKeyEdge", "0.35" }, { "kbSustainFade", "1" } })
        keyboard->setAttribute (key, value);
    // The second widget holds the empty strings and the 0.0 position, so that attributes with
    // empty or zero values are shown to be written as well and not dropped.
    auto* chord = root.createNewChildElement ("Widget");
    for (const auto& [key, value] : std::initializer_list<std::pair<const char*, const char*>> {
             { "type", "chordName" }, { "gx", "0.0" }, { "gy", "0.0" }, { "gw", "6.0" }, { "gh", "2.0" }, { "font", "" },
             { "uid", "c0ffee00-0000-4000-8000-000000000001" }, { "glowMode", "1" }, { "glowAmount", "0.25" },
             { "noteNames", "0" }, { "midiDeviceId", "" }, { "midiDeviceName", "" }, { "chordLabelMode", "2" } })
        chord->setAttribute (key, value);

    // Without this element the text is what the plug-in is expected to write, so one function
    // serves as the input and as both expected outputs.
    if (withAudio)
    {
        // The synth volume is the float 0.4 widened to double, which prints as 0.4000000059604645;
        // a plain "0.4" would not survive the byte comparison. The dim value further down,
        // 0.6000000238418579, is 0.6 in the same way.
        auto* audio = root.createNewChildElement ("Audio");
        for (const auto& [key, value] : std::initializer_list<std::pair<const char*, const char*>> {
                 { "appOn", "0" }, { "desktopOn", "1" }, { "inputOn", "1" }, { "appGain", "0.5" }, { "desktopGain", "1.25" },
                 { "inputGain", "0.75" }, { "appTracks", "5" }, { "desktopTracks", "2" }, { "inputTracks", "12" },
                 { "synthVolume", "0.4000000059604645" }, { "inputMono", "0" } })
            audio->setAttribute (key, value);
        // The hosted instrument is a child of Audio with its own PLUGIN description, so a copy of
        // the attributes alone would lose it.
        auto* instrument = audio->createNewChildElement ("ExternalInstrument");
        instrument->setAttribute ("pluginState", "VC2!AAAA3AFHZW50bGUgUGFk");
        auto* description = instrument->createNewChildElement ("PLUGIN");
        description->setAttribute ("name", "Gentle Pad");
        description->setAttribute ("format", "VST3");
        description->setAttribute ("uniqueId", "5a1b2c3d");
    }

    // These are set after the children were made, yet they land in the root's opening tag behind
    // "height", because attributes and children are kept in separate lists. The colours are
    // unsigned 32-bit ARGB in decimal: 4282417407 is 0xFF4080FF and 4278190335 is 0xFF0000FF.
    for (const auto& [key, value] : std::initializer_list<std::pair<const char*, const char*>> {
             { "themeMode", "1" }, { "accentColour", "4282417407" }, { "canvasBgColour", "4278190335" }, { "canvasTransparent", "1" },
             { "canvasBgImage", "/home/someone/Pictures/stage.png" }, { "canvasBgFit", "2" }, { "canvasBgDim", "0.6000000238418579" },
             { "vizColorMap", "3" }, { "noteFont", "IBM Plex Mono" }, { "uiSize", "2" }, { "canvasGutter", "10" },
             { "sourceMode", "1" }, { "pluginMode", "0" }, { "internalInstrument", "wurlitzer" }, { "aspectRatio", "1.6" } })
        root.setAttribute (key, value);
    return layoutText (root);
}

/** The log lines since it was made that start with the prefix. */
int countNewLines (const LogWatcher& log, const juce::String& prefix)
{
    // The text of a log line is taken from behind its first " | ". A line without that separator
    // gives an empty string there and is not counted.
    int count = 0;
    for (const auto& line : juce::StringArray::fromLines (log.newText()))
        count += line.fromFirstOccurrenceOf (" | ", false, false).startsWith (prefix) ? 1 : 0;
    return count;
}

// Gives each test the fake back ends and an empty start: the working layout is removed before the
// test body runs, so a harness made without writing one opens with no stored layout.
class EditorLayoutSettings : public ::testing::Test
{
protected:
    EditorLayoutSettings() { widgetLayoutPath().deleteFile(); }

    // A member, so it is in place before a test makes its harness and is destroyed after the
    // harness, which is local to the test body.
    FakeBackEnds fakes;
};
} // namespace

TEST_F (EditorLayoutSettings, AStoredLayoutComesBackByteForByteInTheStandaloneProgram)
{
    // Declared before the harness so that the server is up when the layout switches the input
    // source on, and still there when the harness is destroyed.
    JackDummyServer jack;
    ASSERT_TRUE (jack.isRunning()) << "an audio input device for the layout's input source";

    const auto text = layoutWithEverythingChanged (true);
    writeTextFile (widgetLayoutPath(), text);
    // Read back once, so that the later checks compare one reading of the file with another.
    const auto onDisk = widgetLayoutPath().loadFileAsString();

    EditorHarness h (Wrapper::wrapperType_Standalone);
    auto& p = *h.processor;
    // This has to come before saveWorkingLayout below, which would hide an unwanted write made
    // while opening.
    EXPECT_EQ (widgetLayoutPath().loadFileAsString(), onDisk) << "opening it wrote nothing";
    EXPECT_FALSE (h.editor->layouts.isLayoutModified());

    // what the settings did
    EXPECT_EQ (p.settings.themeMode, 1);
    EXPECT_TRUE (isLightTheme());
    EXPECT_EQ (p.settings.accentColour.getARGB(), 4282417407u);
    // The setting holds the colour as stored, while the theme takes it with full alpha. Both are
    // the same here, as 0xFF4080FF is already opaque.
    EXPECT_EQ (theme().accent, juce::Colour (4282417407u).withAlpha ((juce::uint8) 255));
    EXPECT_TRUE (p.settings.canvasTransparent);
    EXPECT_EQ (p.settings.canvasBgFit, 2);
    EXPECT_EQ (p.settings.vizColorMap, 3);
    // The colour map is held twice, in the settings and on the canvas, and the layout has to reach
    // both.
    EXPECT_EQ (h.editor->getCanvas()->appColourMap, 3);
    EXPECT_EQ (noteFontFamily(), "IBM Plex Mono");
    EXPECT_EQ (h.editor->getCanvas()->getGutter(), 10);
    EXPECT_EQ (p.soundSources.internalInstrument.get(), "wurlitzer");
    EXPECT_DOUBLE_EQ (h.editor->window.getAspectRatio(), 1.6);
    EXPECT_EQ (h.editor->getBounds(), juce::Rectangle<int> (0, 0, 1280, 800));
    // The bridge numbers its sources 0 for app, 1 for desktop and 2 for input, so the stored "0",
    // "1", "1" read as off, on, on.
    EXPECT_FALSE (p.routing.audioBridge.isEnabled (0));
    EXPECT_TRUE (p.routing.audioBridge.isEnabled (1));
    // Counted on the fake, so that a source started twice while the layout loads is noticed too.
    EXPECT_EQ (fakes.desktop->starts, 1);
    EXPECT_TRUE (p.routing.audioBridge.isEnabled (2));
    EXPECT_TRUE (p.externalSources.inputMeterTap->isOpen.load());
    EXPECT_FALSE (p.externalSources.inputMeterTap->mono.load());
    // The track value is a set of bits: 12 is binary 1100, the third and fourth track.
    EXPECT_EQ (p.routing.audioBridge.getTrackMask (2), 12);
    // The instrument is only pending at this point; its state has been taken from the layout and
    // is held until something loads it.
    EXPECT_NE (p.soundSources.getPendingExternalInstrument(), nullptr);

    // Compared before and after a save: first the text the canvas would write, then the file it
    // did write, so a failure shows which half went wrong.
    EXPECT_EQ (layoutText (*h.editor->getCanvas()->toXml (true)), text);
    h.editor->getCanvas()->saveWorkingLayout();
    EXPECT_EQ (widgetLayoutPath().loadFileAsString(), onDisk);

    // undo snapshots leave the hosted instrument out
    const auto snapshot = h.editor->getCanvas()->toXml (false);
    // The Audio attributes belong to a snapshot; only its ExternalInstrument child is left out, so
    // the element exists but has no children.
    ASSERT_NE (snapshot->getChildByName ("Audio"), nullptr);
    EXPECT_EQ (snapshot->getChildByName ("Audio")->getNumChildElements(), 0);
    // Closes the editor while its processor and the server are still alive.
    h.editor.reset();
}

TEST_F (EditorLayoutSettings, ThePlugInWritesNoSourcesAndIgnoresThem)
{
    // The stored file does have an Audio element here, so what follows shows that it is passed
    // over, not that it was absent.
    writeTextFile (widgetLayoutPath(), layoutWithEverythingChanged (true));
    EditorHarness h (Wrapper::wrapperType_VST3);
    auto& p = *h.processor;

    // Each value is the opposite of the stored one or differs from it: the file has app off,
    // desktop on and an app gain of 0.5, while the plug-in keeps app on, desktop off and a gain of
    // 1.
    EXPECT_TRUE (p.routing.audioBridge.isEnabled (0));
    EXPECT_FALSE (p.routing.audioBridge.isEnabled (1));
    EXPECT_EQ (fakes.desktop->starts, 0);
    EXPECT_FLOAT_EQ (p.routing.audioBridge.getGain (0), 1.0f);
    EXPECT_EQ (p.soundSources.getPendingExternalInstrument(), nullptr);

    // everything else is read and written as in the standalone program
    EXPECT_EQ (layoutText (*h.editor->getCanvas()->toXml (true)), layoutWithEverythingChanged (false));
}

TEST_F (EditorLayoutSettings, WithoutAStoredInstrumentTheLayoutCarriesTheEmptyOne)
{
    // No file was written, so everything in this layout comes from the defaults.
    EditorHarness h (Wrapper::wrapperType_Standalone);
    const auto root = h.editor->getCanvas()->toXml (true);
    const auto* audio = root->getChildByName ("Audio");
    ASSERT_NE (audio, nullptr);
    EXPECT_EQ (root->getChildElement (root->getNumChildElements() - 1), audio) << "after the widgets";
    ASSERT_EQ (audio->getNumChildElements(), 1);
    // The element is written even with nothing to hold, with no attributes and no children.
    const auto* instrument = audio->getChildElement (0);
    EXPECT_EQ (instrument->getTagName(), "ExternalInstrument");
    EXPECT_EQ (instrument->getNumAttributes(), 0);
    EXPECT_EQ (instrument->getNumChildElements(), 0);

    // Names and values are gathered into one list, so that a single comparison covers the order,
    // the set of keys and the number format: gains print as "1.0", track sets as "1", and the
    // float 0.7 as 0.699999988079071.
    juce::StringArray keys;
    for (int i = 0; i < audio->getNumAttributes(); ++i)
        keys.add (audio->getAttributeName (i) + "=" + audio->getAttributeValue (i));
    EXPECT_EQ (keys, juce::StringArray ({ "appOn=1", "desktopOn=0", "inputOn=0", "appGain=1.0", "desktopGain=1.0", "inputGain=1.0",
                                          "appTracks=1", "desktopTracks=1", "inputTracks=1", "synthVolume=0.699999988079071",
                                          "inputMono=1" }));
}

TEST_F (EditorLayoutSettings, TheSettingsAreReadWithinTheirLimitsAndNonNumbersCountAsAbsent)
{
    EditorHarness h (Wrapper::wrapperType_Standalone);
    auto& p = *h.processor;
    auto& canvas = *h.editor->getCanvas();
    // The parsed result is dereferenced at once, so the text handed in has to be well-formed. The
    // values in it may be as odd as a case needs.
    const auto apply = [&] (const juce::String& text) { canvas.loadFromXml (*parseLayoutText (text), false); };

    // Each number here lies outside its range or wraps. How that is dealt with differs by key:
    // some are clamped, the track sets are masked, the colours are cut to 32 bits and the theme
    // mode is kept as it is.
    apply ("<SonolumeLayout themeMode=\"7\" accentColour=\"-1\" canvasBgColour=\"8589934593\" canvasBgFit=\"9\" canvasBgDim=\"3\" "
           "uiSize=\"5\" canvasGutter=\"99\" sourceMode=\"3\" pluginMode=\"-4\" aspectRatio=\"-2\">"
           "<Audio appGain=\"99\" desktopGain=\"-1\" synthVolume=\"4\" appTracks=\"255\" desktopTracks=\"-1\" inputTracks=\"16\"/>"
           "</SonolumeLayout>");
    EXPECT_EQ (p.settings.themeMode, 7);
    EXPECT_FALSE (isLightTheme()) << "light only for 1";
    // As a 32-bit pattern -1 is all ones, so it comes out as opaque white.
    EXPECT_EQ (p.settings.accentColour.getARGB(), 0xffffffffu);
    // 8589934593 is two to the power of 33, plus 1.
    EXPECT_EQ (p.settings.canvasBgColour.getARGB(), 1u) << "the low 32 bits";
    // Clamped to the top of the range: a fit of 9 becomes 3, a dim of 3 becomes 0.8 and a gutter
    // of 99 becomes 24.
    EXPECT_EQ (p.settings.canvasBgFit, 3);
    EXPECT_FLOAT_EQ (p.settings.canvasBgDim, 0.8f);
    EXPECT_EQ (canvas.getGutter(), 24);
    EXPECT_FLOAT_EQ (p.routing.audioBridge.getGain (0), 1.5f);
    EXPECT_FLOAT_EQ (p.routing.audioBridge.getGain (1), 0.0f);
    EXPECT_FLOAT_EQ (p.soundSources.synth.gain, 1.0f);
    // Only the low four bits are kept, which is not the same as a clamp: 255 and -1 both give 15,
    // but 16 gives 0, where a clamp would have given 15.
    EXPECT_EQ (p.routing.audioBridge.getTrackMask (0), 15);
    EXPECT_EQ (p.routing.audioBridge.getTrackMask (1), 15);
    EXPECT_EQ (p.routing.audioBridge.getTrackMask (2), 0);
    // These three are read from the written layout: 5 is limited to 2, 3 to 2 and -4 to 0.
    auto written = canvas.toXml (false);
    EXPECT_EQ (written->getStringAttribute ("uiSize"), "2");
    EXPECT_EQ (written->getStringAttribute ("sourceMode"), "2");
    EXPECT_EQ (written->getStringAttribute ("pluginMode"), "0");

    // "nan" and "inf" leave the current value (or the key's default when absence has one)
    apply ("<SonolumeLayout themeMode=\"nan\" accentColour=\"inf\" canvasBgDim=\"NaN\" vizColorMap=\"-inf\" uiSize=\"nan\" "
           "canvasGutter=\"inf\" aspectRatio=\"nan\"><Audio appGain=\"nan\" synthVolume=\"inf\" appTracks=\"nan\"/></SonolumeLayout>");
    // This half depends on the values the first layout left behind. The theme mode is still 7, the
    // accent still white and the dim still 0.8, because a missing key leaves those alone.
    EXPECT_EQ (p.settings.themeMode, 7);
    EXPECT_EQ (p.settings.accentColour.getARGB(), 0xffffffffu);
    EXPECT_FLOAT_EQ (p.settings.canvasBgDim, 0.8f);
    EXPECT_EQ (canvas.getGutter(), 0) << "absent is 0";
    EXPECT_FLOAT_EQ (p.routing.audioBridge.getGain (0), 1.0f) << "absent is 1";
    EXPECT_FLOAT_EQ (p.soundSources.synth.gain, 1.0f) << "absent is the current volume";
    // An absent track set means the first track, so the 15 from before gives way to 1.
    EXPECT_EQ (p.routing.audioBridge.getTrackMask (0), 1);
    EXPECT_DOUBLE_EQ (h.editor->window.getAspectRatio(), 0.0);
    written = canvas.toXml (false);
    EXPECT_EQ (written->getStringAttribute ("uiSize"), "2");
}

TEST_F (EditorLayoutSettings, ALayoutSizeOnTheMinimumFloorOpensAtAChosenSizeInstead)
{
    // A negative answer is a null logLine: the size is then opened as given and no message is
    // expected. Otherwise the message is the part of the log that has to appear.
    struct Case
    {
        int width, height;
        double ratio;
        juce::Point<int> opened;
        const char* logLine;
    };
    // Only the side on the floor is replaced when no ratio is set: 460x760 keeps 760 and takes
    // 1100, and 800x300 keeps 800 and takes 740. With a ratio the width follows the height: 740
    // times 16/9 is 1315.6, opened as 1316. A ratio of 0.25 would give 185, so the width stops at
    // 460. The results 1920 and 1080 are the upper limits, which hold on a display no larger than
    // that. The ratio of 1.0e300 is matched by the start of the message only.
    const Case cases[] {
        { 460, 300, 0.0, { 1100, 740 }, "Layout resolution 460x300 is on the minimum-size floor (ratio 0.0000) -- that is a clamp, not a saved choice. Opening at 1100x740 and rewriting the working layout." },
        { 460, 760, 0.0, { 1100, 760 }, "Layout resolution 460x760 is on the minimum-size floor (ratio 0.0000) -- that is a clamp, not a saved choice. Opening at 1100x760 and rewriting the working layout." },
        { 461, 301, 0.0, { 461, 301 }, nullptr },
        { 1280, 800, 0.0, { 1280, 800 }, nullptr },
        { 800, 300, 0.0, { 800, 740 }, "Layout resolution 800x300 is on the minimum-size floor (ratio 0.0000) -- that is a clamp, not a saved choice. Opening at 800x740 and rewriting the working layout." },
        { 3000, 200, 0.0, { 1920, 740 }, "Layout resolution 3000x200 is on the minimum-size floor (ratio 0.0000) -- that is a clamp, not a saved choice. Opening at 1920x740 and rewriting the working layout." },
        // within 8 px of the floor it is taken as chosen
        { 460, 1000, 0.0, { 1100, 1000 }, "Layout resolution 460x1000 is on the minimum-size floor (ratio 0.0000) -- that is a clamp, not a saved choice. Opening at 1100x1000 and rewriting the working layout." },
        { 1095, 300, 0.0, { 1095, 740 }, "Layout resolution 1095x300 is on the minimum-size floor (ratio 0.0000) -- that is a clamp, not a saved choice. Opening at 1095x740 and rewriting the working layout." },
        { 460, 300, 16.0 / 9.0, { 1316, 740 }, "Layout resolution 460x300 is on the minimum-size floor (ratio 1.7778) -- that is a clamp, not a saved choice. Opening at 1316x740 and rewriting the working layout." },
        { 460, 300, 0.25, { 460, 1080 }, "Layout resolution 460x300 is on the minimum-size floor (ratio 0.2500) -- that is a clamp, not a saved choice. Opening at 460x1080 and rewriting the working layout." },
        { 460, 300, 100.0, { 1920, 740 }, "Layout resolution 460x300 is on the minimum-size floor (ratio 100.0000) -- that is a clamp, not a saved choice. Opening at 1920x740 and rewriting the working layout." },
        { 460, 300, 1.0e300, { 1920, 740 }, "Layout resolution 460x300 is on the minimum-size floor (ratio " },
        { 460, 300, 1.0e-300, { 460, 1080 }, "Layout resolution 460x300 is on the minimum-size floor (ratio 0.0000) -- that is a clamp, not a saved choice. Opening at 460x1080 and rewriting the working layout." },
        { 1000, 500, 2.0, { 1000, 500 }, nullptr },
    };

    // One editor serves all rows, so each row sets its ratio anew and waits out the saves of the
    // row before it.
    EditorHarness h (Wrapper::wrapperType_VST3);
    auto& editor = *h.editor;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.width) + "x" + juce::String (c.height) + " ratio " + juce::String (c.ratio));
        // Set before the size is restored, because the ratio takes part in choosing the size and
        // appears in the message.
        editor.setAspectLock (c.ratio, false);
        h.tick (40);   // any save scheduled before is done
        ASSERT_FALSE (editor.layouts.isLayoutSavePending());

        // Made after the ticks, so that it sees only the lines this row causes.
        const LogWatcher log;
        // Calls the canvas's own callback, which passes on a layout's size, so the rows need no
        // layout file.
        editor.getCanvas()->onRestoreWindowSize (c.width, c.height);
        EXPECT_EQ (editor.window.sizing.getRestoredSize(), c.opened);
        EXPECT_EQ (juce::Point<int> (editor.getWidth(), editor.getHeight()), c.opened) << "the plug-in's editor takes it at once";
        // A count instead of a search, so that a message repeated for one size fails as well.
        EXPECT_EQ (countNewLines (log, "Layout resolution "), c.logLine != nullptr ? 1 : 0);
        if (c.logLine != nullptr)
        {
            EXPECT_TRUE (log.newText().contains (c.logLine)) << log.newText();
            EXPECT_TRUE (editor.layouts.isLayoutSavePending()) << "the corrected size is written back";
        }
    }
}

TEST_F (EditorLayoutSettings, TheSizeLimitsRunFromTheMinimumToTheDisplayButAtLeastFullHd)
{
    EditorHarness h (Wrapper::wrapperType_VST3);
    const auto limits = h.editor->window.sizing.getSizeLimits();
    EXPECT_EQ (limits.minWidth, 460);
    EXPECT_EQ (limits.minHeight, 300);
    // There may be no primary display. The area is then empty and the limits come out at 1920 by
    // 1080.
    const auto* display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay();
    const auto area = display != nullptr ? display->userArea : juce::Rectangle<int>();
    EXPECT_EQ (limits.maxWidth, juce::jmax (1920, area.getWidth()));
    EXPECT_EQ (limits.maxHeight, juce::jmax (1080, area.getHeight()));

    // without a window around it the editor itself is sized, and there are no borders
    h.editor->window.sizing.setContentSize (900, 600, true);
    // The editor keeps its origin and takes the content size unchanged, since there is no frame to
    // add.
    EXPECT_EQ (h.editor->getBounds(), juce::Rectangle<int> (0, 0, 900, 600));
    EXPECT_EQ (h.editor->window.sizing.getTitleBarHeight(), 0);
    EXPECT_EQ (h.editor->window.sizing.getSideBorder(), 0);
}

TEST_F (EditorLayoutSettings, AStandaloneWindowIsSizedWithItsBorders)
{
    // Called before the window below is made, which goes onto the desktop as it is constructed.
    testsupport::prepareDisplayForWindows();
    EditorHarness h (Wrapper::wrapperType_Standalone);
    juce::DocumentWindow window ("Sonolume", juce::Colours::black, juce::DocumentWindow::allButtons, true);
    // With a native title bar the system would decide the frame; JUCE's own has the height set on
    // the next line.
    window.setUsingNativeTitleBar (false);
    window.setTitleBarHeight (30);
    // Not owned: the harness keeps the editor, so the window must not delete it.
    window.setContentNonOwned (h.editor.get(), true);
    window.setBounds (100, 100, 1000, 700);

    // What is called the title bar height is the whole vertical difference between window and
    // content, borders included, hence at least 30 and not exactly 30.
    EXPECT_EQ (h.editor->window.sizing.getTitleBarHeight(), window.getHeight() - h.editor->getHeight());
    EXPECT_GE (h.editor->window.sizing.getTitleBarHeight(), 30);
    const auto side = h.editor->window.sizing.getSideBorder();
    const auto top = h.editor->window.sizing.getTitleBarHeight();

    // With false the window keeps its top left corner at 100, 100 and grows or shrinks to the
    // right and downwards.
    h.editor->window.sizing.setContentSize (800, 500, false);
    EXPECT_EQ (window.getBounds(), juce::Rectangle<int> (100, 100, 800 + side, 500 + top));
    EXPECT_EQ (h.editor->getWidth(), 800);
    EXPECT_EQ (h.editor->getHeight(), 500);

    // With true the centre stays instead. The size grows by 200 and 100, both even, so the centre
    // can be compared exactly without a rounded half pixel.
    const auto centre = window.getBounds().getCentre();
    h.editor->window.sizing.setContentSize (1000, 600, true);
    EXPECT_EQ (window.getBounds().getCentre(), centre);
    EXPECT_EQ (h.editor->getWidth(), 1000);
    // Takes the editor out of the window while both still exist.
    window.clearContentComponent();
}

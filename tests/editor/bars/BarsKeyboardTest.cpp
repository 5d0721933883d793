#include "canvas/kit/look/EmbeddedFonts.h"
#include "canvas/kit/look/Theme.h"
#include "canvas/window/QueuedWindowEvents.h"
#include "instruments/player/MidiFilePlayer.h"
#include "tests/SavePicture.h"
#include "tests/canvas/kit/DesktopHost.h"
#include "tests/canvas/kit/RingContrast.h"
#include "tests/editor/WindowedEditor.h"
#include "tests/editor/clipboard/ClipboardTestSupport.h"
#include "tests/instruments/player/LoadedFiles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <typeinfo>

// A click in the status bar or the top bar leaves the keyboard where it was: Return after it
// presses nothing (no clip is written, the clipboard stays as it was) and Space plays and pauses
// the file. A control that has the keyboard shows it. Clicks and keys go through the window's own
// paths, as the window system hands them on.

namespace
{
using Key = juce::KeyPress;

/** Brings the window to the front and waits for the window system's answer, which reaches the
    window late (it waits in Xlib's queue until something wakes the connection) and puts the
    keyboard on the window itself, for the heartbeat to give to the editor: awaited here, it does
    not come in the middle of a test. Whether the window got the focus. */
bool bringToFrontAndSettle (WindowedEditor& w)
{
    if (! canvastest::bringToFront (w.window))
        return false;
    w.harness.tick();
    testsupport::await ([&w]
                        {
                            wakeForQueuedWindowEvents (w.window);
                            return w.window.hasKeyboardFocus (false);
                        },
                        2000, 10);
    w.harness.tick();
    return true;
}

/** The standalone editor in its window, in front and holding the keyboard, with audio played into
    the recorder, so that a Grab writes a clip, and a file loaded into the player. */
struct BarsInAWindow : WindowedEditor
{
    BarsInAWindow()
    {
        folder.deleteRecursively();
        folder.createDirectory();
        processor().prepareToPlay (48000.0, blockFrames);
        processor().takes.recorder->setFolder (folder);
        attachAndSettle();
        focused = bringToFrontAndSettle (*this);
        play (200);
        testsupport::loadNoteRun (player(), 4, 2.0);
        harness.tick(); // shows the transport and gives the editor the keyboard
    }

    MidiFilePlayer& player() { return processor().filePlayback.midiFilePlayer; }
    StatusBar& bar() { return editor().getStatusBar(); }
    juce::ComponentPeer& peer() { return *window.getPeer(); }

    void play (int blocks)
    {
        juce::AudioBuffer<float> audio (2, blockFrames);
        juce::MidiBuffer midi;
        for (int block = 0; block < blocks; ++block)
        {
            for (int i = 0; i < blockFrames; ++i)
                audio.setSample (0, i, 0.5f * std::sin (0.1f * (float) i));
            audio.copyFrom (1, 0, audio, 0, 0, blockFrames);
            processor().processBlock (audio, midi);
        }
    }

    /** Presses and releases the left button at the point of the component, twice for a double
        click, and lets what they posted arrive; clicks of separate calls are far enough apart to
        be no double click. */
    void click (juce::Component& target, juce::Point<int> at, int times = 1)
    {
        const auto inPeer = peer().getComponent().getLocalPoint (&target, at).toFloat();
        clickTime += 5000;
        for (int i = 0; i < times; ++i)
        {
            const auto down = clickTime + 100 * i;
            peer().handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, inPeer, juce::ModifierKeys::leftButtonModifier,
                                     juce::MouseInputSource::defaultPressure, 0.0f, down);
            peer().handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, inPeer, juce::ModifierKeys(),
                                     juce::MouseInputSource::defaultPressure, 0.0f, down + 10);
        }
        testsupport::runMessageLoop (50);
    }

    void click (juce::Component& target) { click (target, target.getLocalBounds().getCentre()); }

    /** A key as the window hands it on, after a heartbeat, which runs between any two events of
        the program: it gives the keyboard back to the editor where the window system put it on the
        window itself (a late answer to the window's coming to the front). What the key makes a
        button do comes through the message loop. */
    void press (const Key& key)
    {
        harness.tick();
        peer().handleKeyPress (key);
        testsupport::runMessageLoop (50);
    }

    void type (const juce::String& text)
    {
        for (const auto c : text)
            press (Key ((int) c, juce::ModifierKeys(), c));
    }

    /** The names of the WAV files in the recordings folder, once the recorder has closed every clip
        asked for and the heartbeat has announced them (and offered them on the clipboard). */
    juce::StringArray writtenOnceClosed()
    {
        EXPECT_TRUE (harness.tickOnceClosed()) << "a clip was not closed within a minute";
        juce::StringArray names;
        for (const auto& file : folder.findChildFiles (juce::File::findFiles, false, "*.wav"))
            names.add (file.getFileName());
        names.sort (false);
        return names;
    }

    static constexpr int blockFrames = 256;
    const juce::File folder = juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile ("Recordings");
    juce::int64 clickTime = juce::Time::currentTimeMillis();
    bool focused = false;
};

/** The files that the clipboard offers, as xclip reads them; empty while nothing owns it. */
std::string clipboardFiles()
{
    const auto read = cliptest::readClipboard ("text/uri-list");
    return read.exitCode == 0 ? read.bytes : std::string();
}

/** The name of the component that has the keyboard, the type of one without a name. */
juce::String stopName()
{
    const auto* focused = juce::Component::getCurrentlyFocusedComponent();
    if (focused == nullptr)
        return "nothing";
    return focused->getName().isNotEmpty() ? focused->getName() : juce::String ("a ") + typeid (*focused).name();
}
} // namespace

//==============================================================================
TEST (BarsKeyboard, AfterAClickInTheBarsReturnPressesNothingAndSpacePlaysAndPauses)
{
    BarsInAWindow w;
    ASSERT_TRUE (w.focused) << "the window did not get the focus";
    auto& editor = w.editor();
    auto& bar = w.bar();
    auto& metronome = *bar.getMetronomeBar();
    auto& transport = *bar.getTransportBar();
    ASSERT_TRUE (metronome.isVisible() && transport.isVisible());
    const auto inMetronome = [&metronome] (MetronomeBar::HitArea area) { return metronome.getArea (area).getCentre(); };

    struct Case
    {
        const char* what;
        std::function<void()> act;
    };
    const Case cases[] {
        { "a click on the tempo", [&] { w.click (metronome, inMetronome (MetronomeBar::bpmArea)); } },
        { "a click on the time signature", [&] { w.click (metronome, inMetronome (MetronomeBar::beatsArea)); } },
        { "a click on an empty spot of the status bar", [&] { w.click (bar, { 4, bar.getHeight() / 2 }); } },
        { "a click on the transport's play button", [&] { w.click (transport, transport.getPlayArea().getCentre()); } },
        { "a click on Sustain", [&] { w.click (bar.getSustainButton()); } },
        { "a tempo typed and ended with Return", [&]
          {
              w.click (metronome, inMetronome (MetronomeBar::bpmArea), 2);
              ASSERT_TRUE (metronome.isEditing());
              w.type ("96");
              w.press (Key (Key::returnKey));
              // the field reports Return through the message loop
              EXPECT_TRUE (testsupport::await ([&metronome] { return ! metronome.isEditing(); }));
              EXPECT_EQ (w.processor().metronome.bpm.load(), 96.0);
          } },
        { "a click on an empty spot of the top bar", [&] { w.click (editor.topBar, { 4, editor.topBar.getHeight() / 2 }); } },
        { "a click on EDIT", [&] { w.click (editor.topBar.editButton); } },
        { "a click on Grab", [&] { w.click (bar.getGrabButton()); } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        editor.grabKeyboardFocus(); // whatever an earlier case left
        c.act();
        const auto written = w.writtenOnceClosed();
        const auto offered = clipboardFiles();
        const auto sustain = bar.isSustainOn();
        const auto editing = editor.getCanvas()->isInEditMode();

        w.press (Key (Key::returnKey));
        EXPECT_EQ (w.writtenOnceClosed(), written) << "Return wrote a file; the keyboard is with " << stopName();
        EXPECT_EQ (clipboardFiles(), offered) << "Return changed the clipboard";
        EXPECT_EQ (bar.isSustainOn(), sustain) << "Return pressed Sustain";
        EXPECT_EQ (editor.getCanvas()->isInEditMode(), editing) << "Return pressed EDIT";

        const auto playing = w.player().playing.load();
        w.press (Key (Key::spaceKey, juce::ModifierKeys(), ' '));
        EXPECT_NE (w.player().playing.load(), playing) << "Space neither played nor paused";
        w.harness.tick();
        EXPECT_TRUE (editor.hasKeyboardFocus (false)) << "the keyboard is with " << stopName();

        // The notice of a clip gives way, so that the bar's parts stand where they stood.
        bar.timerCallback();
    }
    // What a Return that pressed Grab would have done, the click did.
    EXPECT_FALSE (w.writtenOnceClosed().isEmpty()) << "the click on Grab wrote no clip";
    EXPECT_NE (clipboardFiles(), "") << "the click on Grab offered nothing on the clipboard";
}

//==============================================================================
namespace
{
/** Every control of both bars, as a reader meets them: the top bar's, then the status bar's, each
    left to right; with the PLUG tab's internal instrument shown and a file in the player. */
const juce::StringArray barStops {
    "MIDI", "AUD", "PLUG", "FILE", "INT", "EXT", "Synth", "Volume", "Layout", "EDIT", "Focus mode", "Full screen", "Settings",
    "Record", "Record format", "Grab", "Sustain", "Tap", "Tempo", "Beats per bar", "Beat unit", "Metronome", "Play", "Loop", "Key",
};

/** Tab, or Shift+Tab, as the window hands it on; the name of the stop it lands on. */
juce::String tab (WindowedEditor& w, bool forwards = true)
{
    w.window.getPeer()->handleKeyPress (Key (Key::tabKey, forwards ? juce::ModifierKeys() : juce::ModifierKeys::shiftModifier, 0));
    return stopName();
}

/** The stops that Tab or Shift+Tab lands on from the editor, once round and one more. A late
    answer to the window's coming to the front puts the keyboard on the window itself, which the
    heartbeat gives back to the editor: the round then starts again. */
juce::StringArray tabRound (WindowedEditor& w, bool forwards)
{
    juce::StringArray names;
    for (int attempt = 0; attempt < 5; ++attempt)
    {
        w.harness.tick();
        w.editor().grabKeyboardFocus();
        names.clear();
        for (int i = 0; i <= barStops.size(); ++i)
            names.add (tab (w, forwards));
        if (! names.contains ("nothing"))
            break;
    }
    return names;
}

/** Presses Tab in the window until the stop of that name has the keyboard. */
bool reachByName (WindowedEditor& w, const juce::String& name)
{
    for (int attempt = 0; attempt < 5; ++attempt)
    {
        w.harness.tick();
        for (int tabs = 0; tabs < 2 * barStops.size() && stopName() != name; ++tabs)
            tab (w);
        if (stopName() == name)
            return true;
        testsupport::runMessageLoop (50);
    }
    return false;
}

/** Where the ring of the control passes, in the editor: a pixel inside the box 3 px round it,
    kept within its parent, at the middle of the box's left and top edges. */
std::array<juce::Point<int>, 2> ringPoints (juce::Component& editor, juce::Component& control)
{
    auto* parent = control.getParentComponent();
    const auto ring = editor.getLocalArea (parent, control.getBounds().expanded (3))
                          .getIntersection (editor.getLocalArea (parent->getParentComponent(), parent->getBounds()));
    return { juce::Point<int> (ring.getX() + 1, ring.getCentreY()), juce::Point<int> (ring.getCentreX(), ring.getY() + 1) };
}

bool ringShows (const juce::Image& image, const std::array<juce::Point<int>, 2>& points, int tolerance)
{
    return std::all_of (points.begin(), points.end(), [&] (auto p) { return (bool) canvastest::coloursNear (image.getPixelAt (p.x, p.y), theme().focusRing, tolerance); });
}
} // namespace

// Both bars' controls are stops of Tab in reading order, round and back with Shift+Tab; each shows
// the ring, its outer band in the text colour, while it has the keyboard, where no ring showed
// before, standing out by 3 : 1 (canvastest::measureRing); a tempo being typed shows its field's
// outline. Pictures of the bar at each stop, one
// under another, and of the field, in both themes.
TEST (BarsKeyboard, TabGoesThroughEveryControlOfBothBarsInReadingOrderEachShowingTheRing)
{
    for (const auto mode : { 0, 1 })
    {
        SCOPED_TRACE (themeName (mode));
        canvastest::resetLook();
        ensureEmbeddedFontsLoaded();
        BarsInAWindow w;
        ASSERT_TRUE (w.focused) << "the window did not get the focus";
        auto& editor = w.editor();
        if (mode == 1)
        {
            w.processor().settings.themeMode = 1;
            applyTheme (1, w.processor().settings.accentColour);
            editor.refreshLook();
        }
        w.harness.tick();
        ASSERT_TRUE (w.bar().isPlayerLoaded());

        auto forwards = barStops;
        forwards.add (barStops[0]);
        EXPECT_EQ (tabRound (w, true).joinIntoString (", "), forwards.joinIntoString (", "));
        auto backwards = barStops;
        std::reverse (backwards.begin(), backwards.end());
        backwards.add (backwards[0]);
        EXPECT_EQ (tabRound (w, false).joinIntoString (", "), backwards.joinIntoString (", "));

        w.harness.tick();
        editor.grabKeyboardFocus();
        const auto unfocused = canvastest::paintComponent (editor);
        const auto strip = [&editor] (juce::Component& control)
        {
            return editor.getLocalArea (nullptr, editor.topBar.isParentOf (&control) ? editor.topBar.getScreenBounds()
                                                                                     : editor.getStatusBar().getScreenBounds());
        };
        auto sheet = canvastest::blankImage (editor.getWidth(), 48 * barStops.size(), theme().windowBackground);
        for (int i = 0; i < barStops.size(); ++i)
        {
            const auto& name = barStops[i];
            SCOPED_TRACE (name.toStdString());
            ASSERT_TRUE (reachByName (w, name)) << "the keyboard is with " << stopName();
            auto& control = *juce::Component::getCurrentlyFocusedComponent();
            const auto points = ringPoints (editor, control);
            EXPECT_FALSE (ringShows (unfocused, points, 40)) << "a ring without the keyboard";

            // The ring follows the keyboard through the message loop.
            auto image = unfocused;
            EXPECT_TRUE (testsupport::await ([&]
                                             {
                                                 image = canvastest::paintComponent (editor);
                                                 return ringShows (image, points, 8);
                                             },
                                             5000, 20))
                << image.getPixelAt (points[0].x, points[0].y).toDisplayString (true) << " and "
                << image.getPixelAt (points[1].x, points[1].y).toDisplayString (true);
            const auto ring = canvastest::measureRing (unfocused, image, editor.getLocalArea (&control, control.getLocalBounds()));
            EXPECT_EQ (ring.sides, 4);
            EXPECT_GE (ring.lowest(), 3.0) << ring.outside << " / " << ring.inside << " / " << ring.unfocused;
            juce::Graphics g (sheet);
            const auto area = strip (control);
            g.drawImage (image.getClippedImage (area), 0, 48 * i, area.getWidth(), area.getHeight(), 0, 0, area.getWidth(), area.getHeight());
        }
        testsupport::savePicture (sheet, "bars-tab-stops-" + themeName (mode) + ".png");

        // A tempo being typed shows its field's outline.
        auto& metronome = *w.bar().getMetronomeBar();
        for (int attempt = 0; attempt < 5 && ! metronome.isEditing(); ++attempt)
        {
            w.harness.tick();
            metronome.beginEdit (1);
            testsupport::runMessageLoop (50); // a late answer to the window's coming to the front ends the edit
        }
        ASSERT_TRUE (metronome.isEditing());
        const auto image = canvastest::paintComponent (editor);
        testsupport::savePicture (image, "status-bar-tempo-field-" + themeName (mode) + ".png");
        const auto field = editor.getLocalArea (&metronome, metronome.getValueEditor().getBounds());
        EXPECT_TRUE (canvastest::coloursNear (image.getPixelAt (field.getX(), field.getCentreY()), theme().focusRing, 8));
    }
    canvastest::resetLook();
}

// Each source tab's controls take their place in the round, left to right after the tabs: the
// device button of MIDI and AUD, the file button and its eject on FILE, the plug-in's button on
// PLUG with EXT and its Scan; and Save, which the change of tab brings.
TEST (BarsKeyboard, TabGoesThroughTheControlsOfEachSourceTab)
{
    BarsInAWindow w;
    ASSERT_TRUE (w.focused) << "the window did not get the focus";
    auto& topBar = w.editor().topBar;
    w.harness.tick();

    const juce::StringArray tabs { "MIDI", "AUD", "PLUG", "FILE" }, windowButtons { "Layout", "Save", "EDIT", "Focus mode", "Full screen", "Settings" };
    struct Case
    {
        int tab, pluginMode;
        juce::StringArray controls;
    };
    const Case cases[] {
        { SourceTabs::midiTab, 0, { "MIDI in" } },
        { SourceTabs::audioTab, 0, { "Audio" } },
        { SourceTabs::fileTab, 0, { "No file", "Eject" } },
        { SourceTabs::pluginTab, 1, { "INT", "EXT", "Plug-in", "Scan" } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (tabs[c.tab].toStdString());
        topBar.setPluginMode (c.pluginMode);
        topBar.setSourceMode (c.tab);
        auto expected = tabs;
        expected.addArray (c.controls);
        expected.addArray (windowButtons);
        expected.add ("Record");

        w.harness.tick();
        w.editor().grabKeyboardFocus();
        juce::StringArray round;
        for (int i = 0; i < expected.size(); ++i)
            round.add (tab (w));
        EXPECT_EQ (round.joinIntoString (", "), expected.joinIntoString (", "));
    }
}

//==============================================================================
// Return or Space presses the control that has the keyboard, as a click does: a tab is chosen, a
// menu opens, a toggle turns, a number opens for typing and the keyboard comes back to it as its
// field closes; the arrow keys move the volume and step a number. Space presses the control, not
// the player. The buttons whose click would leave the test's window (full screen, focus mode,
// Options) or write files (Record, Grab) count their clicks instead.
TEST (BarsKeyboard, ReturnOrSpacePressesTheControlThatHasTheKeyboard)
{
    BarsInAWindow w;
    ASSERT_TRUE (w.focused) << "the window did not get the focus";
    auto& editor = w.editor();
    auto& topBar = editor.topBar;
    auto& bar = w.bar();
    auto& metronome = w.processor().metronome;
    auto& player = w.player();
    w.harness.tick();

    std::map<juce::String, int> clicks;
    const auto countClicks = [&clicks] (const juce::String& name) { return [&clicks, name] { ++clicks[name]; }; };
    topBar.windowButtons.focusButton.onClick = countClicks ("Focus mode");
    topBar.windowButtons.fullScreenButton.onClick = countClicks ("Full screen");
    topBar.onShowSettings = countClicks ("Settings");
    bar.onRecordClicked = countClicks ("Record");
    bar.getGrabButton().onClick = countClicks ("Grab");

    using Result = ::testing::AssertionResult;
    const auto check = [] (bool done, const juce::String& what) { return done ? ::testing::AssertionSuccess() : ::testing::AssertionFailure() << what; };
    const auto menuOpened = [&check]
    {
        const auto opened = testsupport::await ([] { return juce::PopupMenu::dismissAllActiveMenus(); }, 5000, 10);
        testsupport::runMessageLoop (50);
        return check (opened, "no menu opened");
    };
    const auto clicked = [&] (const juce::String& name, int times) { return [&, name, times] { return check (clicks[name] == times, juce::String (clicks[name]) + " clicks"); }; };
    const auto keysBackOn = [&] (const juce::String& name)
    {
        return check (testsupport::await ([&] { return stopName() == name; }), "the keyboard is with " + stopName());
    };
    const Key returnKey (Key::returnKey), space (Key::spaceKey, juce::ModifierKeys(), ' ');
    /** Types into the field that the press opened for a number, and ends it with the key. */
    const auto typeAndEnd = [&] (const juce::String& text, const Key& end)
    {
        auto& field = bar.getMetronomeBar()->getValueEditor();
        if (! testsupport::await ([&field] { return field.isVisible() && field.hasKeyboardFocus (false); }))
            return check (false, "no field to type in");
        w.type (text);
        w.press (end);
        return check (testsupport::await ([&field] { return ! field.isVisible(); }), "the field stays");
    };

    struct Case
    {
        const char* stop;
        Key key;
        std::function<Result()> pressed;
    };
    const Case cases[] {
        { "MIDI", returnKey, [&] { return check (topBar.getSourceMode() == SourceTabs::midiTab, "tab " + juce::String (topBar.getSourceMode())); } },
        { "PLUG", space, [&] { return check (topBar.getSourceMode() == SourceTabs::pluginTab, "tab " + juce::String (topBar.getSourceMode())); } },
        { "EXT", returnKey, [&] { return check (topBar.getPluginMode() == 1, "INT"); } },
        { "INT", space, [&] { return check (topBar.getPluginMode() == 0, "EXT"); } },
        { "Synth", returnKey, menuOpened },
        { "Synth", space, menuOpened },
        { "Volume", Key (Key::upKey), [&] { return check (std::abs (topBar.soundSource.synthVolumeSlider.getValue() - 0.81) < 1.0e-6,
                                                             juce::String (topBar.soundSource.synthVolumeSlider.getValue())); } },
        { "Layout", space, menuOpened },
        { "EDIT", returnKey, [&] { return check (editor.getCanvas()->isInEditMode(), "not in edit mode"); } },
        { "EDIT", space, [&] { return check (! editor.getCanvas()->isInEditMode(), "still in edit mode"); } },
        { "Focus mode", returnKey, clicked ("Focus mode", 1) },
        { "Full screen", space, clicked ("Full screen", 1) },
        { "Settings", returnKey, clicked ("Settings", 1) },
        { "Settings", space, clicked ("Settings", 2) },
        { "Record", space, clicked ("Record", 1) },
        { "Record format", returnKey, menuOpened },
        { "Grab", space, clicked ("Grab", 1) },
        { "Sustain", returnKey, [&] { return check (bar.isSustainOn(), "off"); } },
        { "Sustain", space, [&] { return check (! bar.isSustainOn(), "on"); } },
        { "Tap", returnKey, [&]
          {
              // a second tap, at once, sets the tempo from the time between the two
              w.press (space);
              return check (metronome.bpm.load() > 120.0, juce::String (metronome.bpm.load()) + " bpm");
          } },
        { "Tempo", returnKey, [&]
          {
              const auto typed = typeAndEnd ("96", returnKey);
              if (! typed)
                  return typed;
              return metronome.bpm.load() != 96.0 ? check (false, juce::String (metronome.bpm.load()) + " bpm") : keysBackOn ("Tempo");
          } },
        { "Tempo", Key (Key::downKey), [&] { return check (metronome.bpm.load() == 95.0, juce::String (metronome.bpm.load()) + " bpm"); } },
        { "Beats per bar", space, [&]
          {
              const auto typed = typeAndEnd ("3", Key (Key::escapeKey));
              if (! typed)
                  return typed;
              return metronome.numerator.load() != 4 ? check (false, juce::String (metronome.numerator.load()) + " beats") : keysBackOn ("Beats per bar");
          } },
        { "Beat unit", Key (Key::upKey), [&] { return check (metronome.denominator.load() == 8, "unit " + juce::String (metronome.denominator.load())); } },
        { "Metronome", space, [&] { return check (metronome.isRunning(), "stopped"); } },
        { "Metronome", returnKey, [&] { return check (! metronome.isRunning(), "running"); } },
        { "Play", returnKey, [&] { return check (player.playing.load(), "paused"); } },
        { "Play", space, [&] { return check (! player.playing.load(), "playing"); } },
        { "Loop", space, [&] { return check (player.looping.load(), "not looping"); } },
        { "Loop", returnKey, [&] { return check (! player.looping.load(), "looping"); } },
        { "Key", returnKey, menuOpened },
        { "Key", space, menuOpened },
    };

    topBar.soundSource.synthVolumeSlider.setValue (0.8, juce::sendNotificationSync);
    metronome.bpm = 120.0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.stop) + ", " + c.key.getTextDescription());
        ASSERT_TRUE (reachByName (w, c.stop)) << "the keyboard is with " << stopName();
        const auto playing = player.playing.load();
        w.press (c.key);
        EXPECT_TRUE (c.pressed());
        if (juce::String (c.stop) != "Play")
        {
            EXPECT_EQ (player.playing.load(), playing) << "the key played or paused the file";
        }
    }
    EXPECT_TRUE (w.writtenOnceClosed().isEmpty()) << "a clip was written";
}

//==============================================================================
// A control that goes while it has the keyboard (its part of the bar switched off) leaves the
// keyboard with the window's shortcuts, not with a control beside it: Return then records
// nothing, and Space plays the file.
TEST (BarsKeyboard, AControlThatGoesWhileItHasTheKeyboardLeavesItToTheShortcuts)
{
    BarsInAWindow w;
    ASSERT_TRUE (w.focused) << "the window did not get the focus";
    auto& bar = w.bar();
    int records = 0;
    bar.onRecordClicked = [&records] { ++records; };
    w.harness.tick();

    const std::pair<const char*, StatusBar::Item> cases[] {
        { "Sustain", StatusBar::sustainItem }, { "Tap", StatusBar::metronomeItem }, { "Tempo", StatusBar::metronomeItem },
        { "Loop", StatusBar::playerItem }, { "Key", StatusBar::keyItem },
    };
    for (const auto& [stop, item] : cases)
    {
        SCOPED_TRACE (stop);
        for (int i = 0; i < StatusBar::numItems; ++i)
            bar.setItemVisible (i, true);
        ASSERT_TRUE (reachByName (w, stop)) << "the keyboard is with " << stopName();
        bar.setItemVisible (item, false);
        EXPECT_TRUE (w.editor().hasKeyboardFocus (false)) << "the keyboard is with " << stopName();

        const auto playing = w.player().playing.load();
        w.press (Key (Key::returnKey));
        w.press (Key (Key::spaceKey, juce::ModifierKeys(), ' '));
        EXPECT_EQ (records, 0) << "Return pressed Record";
        EXPECT_NE (w.player().playing.load(), playing) << "Space neither played nor paused";
    }
}

#include "canvas/kit/look/EmbeddedFonts.h"
#include "canvas/kit/look/Theme.h"
#include "canvas/window/QueuedWindowEvents.h"
#include "instruments/player/MidiFilePlayer.h"
#include "tests/SavePicture.h"
#include "tests/canvas/kit/DesktopHost.h"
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

/** Presses Tab in the window until the control has the keyboard. Where the window system put the
    keyboard on the window itself meanwhile, the heartbeat gives it back to the editor, and the Tabs
    start again from there. */
bool reachByTab (WindowedEditor& w, juce::Component& control)
{
    for (int attempt = 0; attempt < 5; ++attempt)
    {
        w.harness.tick();
        for (int tabs = 0; tabs < 100 && ! control.hasKeyboardFocus (false); ++tabs)
            w.window.getPeer()->handleKeyPress (Key (Key::tabKey));
        testsupport::runMessageLoop (50);
        if (control.hasKeyboardFocus (false))
            return true;
    }
    return false;
}

juce::String nameOfFocused()
{
    const auto* focused = juce::Component::getCurrentlyFocusedComponent();
    return focused == nullptr ? juce::String ("nothing") : focused->getName() + " (" + typeid (*focused).name() + ")";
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
        EXPECT_EQ (w.writtenOnceClosed(), written) << "Return wrote a file; the keyboard is with " << nameOfFocused();
        EXPECT_EQ (clipboardFiles(), offered) << "Return changed the clipboard";
        EXPECT_EQ (bar.isSustainOn(), sustain) << "Return pressed Sustain";
        EXPECT_EQ (editor.getCanvas()->isInEditMode(), editing) << "Return pressed EDIT";

        const auto playing = w.player().playing.load();
        w.press (Key (Key::spaceKey, juce::ModifierKeys(), ' '));
        EXPECT_NE (w.player().playing.load(), playing) << "Space neither played nor paused";
        w.harness.tick();
        EXPECT_TRUE (editor.hasKeyboardFocus (false)) << "the keyboard is with " << nameOfFocused();

        // The notice of a clip gives way, so that the bar's parts stand where they stood.
        bar.timerCallback();
    }
    // What a Return that pressed Grab would have done, the click did.
    EXPECT_FALSE (w.writtenOnceClosed().isEmpty()) << "the click on Grab wrote no clip";
    EXPECT_NE (clipboardFiles(), "") << "the click on Grab offered nothing on the clipboard";
}

//==============================================================================
// Reached by Tab, a button of either bar shows a ring in the accent a pixel clear of its edge; a
// tempo being typed shows its field's outline. Pictures in both themes.
TEST (BarsKeyboard, AControlThatHasTheKeyboardShowsIt)
{
    for (const auto mode : { 0, 1 })
    {
        SCOPED_TRACE (themeName (mode));
        canvastest::resetLook();
        ensureEmbeddedFontsLoaded();
        WindowedEditor w;
        w.attachAndSettle();
        ASSERT_TRUE (bringToFrontAndSettle (w)) << "the window did not get the focus";
        auto& editor = w.editor();
        if (mode == 1)
        {
            w.processor().settings.themeMode = 1;
            applyTheme (1, w.processor().settings.accentColour);
            editor.refreshLook();
        }
        w.harness.tick();
        ASSERT_TRUE (editor.hasKeyboardFocus (false));

        auto& bar = editor.getStatusBar();
        const std::pair<juce::Button*, const char*> controls[] { { &editor.topBar.editButton, "top-bar-edit" },
                                                                  { &bar.getGrabButton(), "status-bar-grab" } };
        /** Where the ring of a control passes, beside the middle of its left edge, in the editor. */
        const auto ringPoint = [&editor] (juce::Component& control)
        {
            const auto bounds = editor.getLocalArea (control.getParentComponent(), control.getBounds());
            return juce::Point<int> (bounds.getX() - 2, bounds.getCentreY());
        };

        auto image = canvastest::paintComponent (editor);
        for (const auto& [control, name] : controls)
            EXPECT_FALSE (canvastest::coloursNear (image.getPixelAt (ringPoint (*control).x, ringPoint (*control).y), theme().accent, 40))
                << name << " shows a ring without the keyboard";

        for (const auto& [control, name] : controls)
        {
            ASSERT_TRUE (reachByTab (w, *control)) << name << " is not reached by Tab";

            // The ring follows the keyboard through the message loop.
            const auto at = ringPoint (*control);
            const auto ringShown = testsupport::await ([&]
                                                       {
                                                           image = canvastest::paintComponent (editor);
                                                           return (bool) canvastest::coloursNear (image.getPixelAt (at.x, at.y), theme().accent, 8);
                                                       },
                                                       5000, 20);
            testsupport::savePicture (image, juce::String (name) + "-focus-ring-" + themeName (mode) + ".png");
            EXPECT_TRUE (ringShown) << name << ": " << image.getPixelAt (at.x, at.y).toDisplayString (true);
        }

        auto& metronome = *bar.getMetronomeBar();
        for (int attempt = 0; attempt < 5 && ! metronome.isEditing(); ++attempt)
        {
            w.harness.tick();
            metronome.beginEdit (1);
            testsupport::runMessageLoop (50); // a late answer to the window's coming to the front ends the edit
        }
        ASSERT_TRUE (metronome.isEditing());
        image = canvastest::paintComponent (editor);
        testsupport::savePicture (image, "status-bar-tempo-field-" + themeName (mode) + ".png");
        const auto field = editor.getLocalArea (&metronome, metronome.getValueEditor().getBounds());
        EXPECT_TRUE (canvastest::coloursNear (image.getPixelAt (field.getX(), field.getCentreY()), theme().accent, 8));
    }
    canvastest::resetLook();
}

/*
 * Draws four option pages in a real Options window, once in each theme, saves the pictures and
 * probes chosen areas for pixels that differ from their background. A test first sets the panel's
 * state, then calls picture(), which selects the page, opens the window and takes the snapshot,
 * and then maps components into that picture to look for ink. The device tests go further: they
 * run an audio device manager against a dummy JACK server or a fake ALSA type and compare the
 * notes shown with the device's state. Managers are local to a test while the panel belongs to the
 * fixture, so the panel has to let go of them first.
 */
#include "canvas/kit/look/OndelaLookAndFeel.h"
#include "engine/devices/jack/JackDeviceType.h"
#include "engine/dsp/Metronome.h"
#include "options/OptionsStyle.h"
#include "options/OptionsWindow.h"
#include "options/pages/about/AboutPage.h"
#include "options/pages/devices/AudioDeviceNotes.h"
#include "options/pages/devices/DevicesPage.h"
#include "options/pages/metronome/MetronomePage.h"
#include "options/pages/devices/SourceRowComponent.h"
#include "options/pages/statusBar/StatusBarPage.h"
#include "tests/engine/devices/FakeAudioDevices.h"
#include "tests/engine/devices/jack/JackDummyServer.h"
#include "tests/engine/devices/midi/FakeMidiDevices.h"
#include "tests/options/OptionsTestSupport.h"
#include "tests/SavePicture.h"

using namespace optionstest;

// Pictures of the Devices, Metronome, Status bar and About pages in the Options window, dark and
// light, with a few checks that what each page is for is drawn.

namespace
{
using canvastest::coloursNear;

// The parameter is the theme, 0 for dark and 1 for light; it picks the look in SetUp() and the
// ending of the picture's file name.
class DevicesMetronomeStatusAboutPicturesTest : public ::testing::TestWithParam<int>
{
protected:
    void SetUp() override
    {
        testsupport::prepareDisplayForWindows();
        resetLook (GetParam());
        // The look and the panel are members, so they were made before SetUp() chose the theme.
        // The colours are read again first and the panel is told after that, or it would take over
        // the old ones.
        lookAndFeel.refreshColours();
        panel.sendLookAndFeelChange();
        midi.install();
    }

    juce::String suffix() const { return GetParam() == 0 ? "dark" : "light"; }

    /** The window of that height on the page, its picture saved under the name. */
    juce::Image picture (int page, int height, const juce::String& name)
    {
        panel.selectPage (page);
        // The window stays in the fixture after the return, because inPicture() needs the
        // components still sitting in it.
        window = std::make_unique<OptionsWindow> (panel, lookAndFeel);
        window->setSize (820, height);
        // Lets the messages posted by opening and resizing run before the snapshot is taken.
        flushMessages();
        // At a scale of 1 a pixel of the picture is a unit of the window, which lets inPicture()
        // be used for pixel positions as it is.
        const auto image = window->createComponentSnapshot (window->getLocalBounds(), true, 1.0f);
        EXPECT_TRUE (testsupport::savePicture (image, "options-" + name + "-" + suffix() + ".png"));
        return image;
    }

    /** Where a component of the content is in the window's picture. */
    juce::Rectangle<int> inPicture (const juce::Component& component) const
    {
        return window->getLocalArea (&component, component.getLocalBounds());
    }

    // True as soon as one pixel is further than 40 from the background, so slight shading does not
    // count. An empty area gives false, so a check that expects no ink needs an area with some
    // size.
    static bool hasInk (const juce::Image& image, juce::Rectangle<int> area, juce::Colour background)
    {
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                if (! coloursNear (image.getPixelAt (x, y), background, 40))
                    return true;
        return false;
    }

    // The recessed surface is laid over the panel's background, as the picture holds the blended
    // colour and not the surface's own.
    static juce::Colour cardColour() { return optionsStyle::panelBackground().overlaidWith (optionsStyle::recessedSurface()); }

    template <typename Page>
    Page& page (int index)
    {
        // The index has to hold a page of the type asked for, since the result of the cast is used
        // without a check.
        return *dynamic_cast<Page*> (panel.getPage (index));
    }

    // Destroyed in reverse order: the window, then the panel it shows, then the look both use, and
    // the fake MIDI devices last.
    FakeMidiDevices midi;
    OndelaLookAndFeel lookAndFeel;
    OptionsPanel panel;
    std::unique_ptr<OptionsWindow> window;
};
} // namespace

TEST_P (DevicesMetronomeStatusAboutPicturesTest, DevicesOnJackWithThreeSources)
{
    // Declared before the manager, so the server is still running when the manager closes its
    // device at the end of the test.
    JackDummyServer jack;
    ASSERT_TRUE (jack.isRunning());
    juce::AudioDeviceManager manager;
    manager.addAudioDeviceType (JackDeviceType::create());
    ASSERT_EQ (manager.initialise (0, 2, nullptr, false), "");

    // Two inputs with one enabled, so the keyboards list has a checked row to draw, and it is the
    // first.
    midi.addInput ("Stage Keys", "keys-1");
    midi.addInput ("Pad Controller", "pads-1");
    midi.managerEnabled["keys-1"] = true;
    panel.setMidiOutputs ({ "Synth Out", "Drum Module" }, { "synth-1", "drums-1" }, "drums-1");
    panel.setSustainPedal (true);
    panel.setDeviceManager (&manager);
    panel.setInputDevices ({ "system" }, "system");
    panel.setAudioSources (threeSources);

    // 1000 px is the window's greatest height; the page needs it for the source list at its bottom
    // to be in the picture.
    const auto image = picture (0, 1000, "devices-jack");
    auto& devices = page<DevicesPage> (0);
    ASSERT_TRUE (devices.sourceList.isVisible()) << "the whole page in the window";
    // 512 samples at 48000 Hz last 512 / 48000 = 10.67 ms.
    EXPECT_EQ (devices.audioRows.bufferBox.getText(), "512 (10.7 ms)");

    // The checked keyboard and the checked source: the accent in their check boxes.
    const auto keyboardBox = inPicture (devices.keyboardsList).getTopLeft() + juce::Point<int> (1 + 6 + 3, 1 + 2 + 3);
    EXPECT_TRUE (hasInk (image, { keyboardBox.x, keyboardBox.y, 16, 16 }, optionsStyle::recessedSurface()));
    // A list box has components just for the rows on screen, so this can be null, and the third
    // source has to be in view.
    auto* inputRow = dynamic_cast<SourceRowComponent*> (devices.sourceList.getComponentForRowNumber (2));
    ASSERT_NE (inputRow, nullptr);
    const auto mono = inPicture (*inputRow).getTopLeft() + inputRow->getLayout().mono.getTopLeft();
    // Samples one pixel 2 px in from the box's corner, past its edge, where the fill of a checked
    // box shows. The tolerance is 10 rather than 40, as the exact accent is meant.
    EXPECT_TRUE (coloursNear (image.getPixelAt (mono.x + 2, mono.y + 2), optionsStyle::accent(), 10)) << "the input folded to mono";
    EXPECT_TRUE (hasInk (image, inPicture (devices.sourceHint).withWidth (200), cardColour()));
    // The manager is a local and goes before the fixture's panel does, so the panel must drop its
    // pointer here.
    panel.setDeviceManager (nullptr);
}

// The Devices page as the editor shows it with the JACK server killed, then stopped (SIGSTOP) with a
// driver change the user tried, and back: the note under the Audio rows says what the log says,
// the change held up is said under the Driver box, the boxes of a closed device are blank and say
// so. The server's state comes from its questions, asked as the program's checks ask them.
TEST_P (DevicesMetronomeStatusAboutPicturesTest, DevicesWithTheJackServerGoneStoppedAndBack)
{
    JackDummyServer jack;
    ASSERT_TRUE (jack.isRunning());
    juce::AudioDeviceManager manager;
    manager.addAudioDeviceType (JackDeviceType::create());
    // A second driver gives the Driver box something to change to while the JACK server is
    // stopped.
    auto alsa = std::make_unique<FakeAudioDeviceType> ("ALSA");
    alsa->outputs = { "default" };
    manager.addAudioDeviceType (std::move (alsa));
    ASSERT_EQ (manager.initialise (0, 2, nullptr, false), "");
    panel.setMidiOutputs ({ "Synth Out" }, { "synth-1" }, "synth-1");
    panel.setDeviceManager (&manager);
    // Declared after the manager, so it runs before the manager is destroyed, and also when a
    // failed assertion leaves the test early.
    const juce::ScopeGuard handBack { [this] { panel.setDeviceManager (nullptr); } };
    panel.setInputDevices ({ "system" }, "system");
    panel.setAudioSources (threeSources);
    auto& rows = page<DevicesPage> (0).audioRows;
    // Works the note out anew from the manager's present state and hands it to the panel; nothing
    // in this test updates it otherwise.
    const auto shownNote = [&]
    {
        panel.setAudioDeviceNote (audioDeviceNote (readAudioDeviceFacts (manager, {})));
        return rows.deviceNote.getText();
    };
    const auto within20Seconds = [] (const std::function<bool()>& condition)
    {
        // 200 waits of 100 ms. The condition is asked once more for the result, so one that comes
        // true in the last wait still counts. The sleeps dispatch no messages.
        for (int wait = 0; wait < 200 && ! condition(); ++wait)
            std::this_thread::sleep_for (std::chrono::milliseconds (100));
        return condition();
    };
    // Asking is what brings the server's known state up to date, so the conditions below call this
    // before isDevicesServerAway(). It answers false while the server is silent, but true once the
    // server is gone, as the wait for that state requires.
    const auto asked = [&] { return SoundServerCheck::mayCallDevices (manager, "the picture's question"); };
    const auto noteInk = [&] (const juce::Image& image, const juce::Label& note)
    {
        return hasInk (image, inPicture (note).withWidth (120), cardColour());
    };

    ASSERT_TRUE (asked()) << "the server is asked as the device starts";
    EXPECT_EQ (shownNote(), "");
    picture (0, 760, "devices-jack-running");

    // As the output check does, the server is asked once the device was closed under the manager
    // and the library's shutdown has run its course.
    jack.end();
    ASSERT_TRUE (within20Seconds ([&] { return ! manager.getCurrentAudioDevice()->isOpen(); }));
    std::this_thread::sleep_for (std::chrono::seconds (1));
    ASSERT_TRUE (within20Seconds ([&] { return asked() && SoundServerCheck::isDevicesServerAway (manager); }));
    EXPECT_EQ (shownNote(), "The output is not open. The JACK server has gone: the output opens on it again once it is back.");
    auto image = picture (0, 760, "devices-jack-gone");
    EXPECT_TRUE (noteInk (image, rows.deviceNote));
    EXPECT_EQ (rows.rateBox.getText(), "");
    // The box's own text is empty, as checked above, so the ink comes from the words painted in
    // its place. The area is drawn in by 6 px to leave out the box's outline.
    EXPECT_TRUE (hasInk (image, inPicture (rows.rateBox).reduced (6), optionsStyle::inputBackground())) << "\"Not open\"";
    window.reset();

    jack.startAgain();
    ASSERT_TRUE (jack.isRunning());
    ASSERT_TRUE (within20Seconds ([&] { return asked() && ! SoundServerCheck::isDevicesServerAway (manager); }));
    // The order matters: the device list is read from the server that is back, and the dead device
    // is closed, because restartLastAudioDevice() does nothing while the manager still holds one.
    manager.getCurrentDeviceTypeObject()->scanForDevices();
    manager.closeAudioDevice();
    manager.restartLastAudioDevice();
    EXPECT_EQ (shownNote(), "");
    image = picture (0, 760, "devices-jack-back");
    EXPECT_EQ (rows.rateBox.getText(), "48000 Hz");
    window.reset();

    jack.stop();
    ASSERT_TRUE (within20Seconds ([&] { return ! asked(); }));
    EXPECT_EQ (shownNote(), "The JACK server is not answering: the device is left as it is until it answers.");
    // The change is tried while the server does not answer. The manager has to stay on JACK, and
    // the page says so under the box instead of calling into the silent server.
    rows.driverBox.setSelectedId (2, juce::sendNotificationSync);
    EXPECT_EQ (manager.getCurrentAudioDeviceType(), "JACK");
    image = picture (0, 760, "devices-jack-stopped");
    EXPECT_TRUE (noteInk (image, rows.changeNote)) << "under the Driver box";
    EXPECT_TRUE (noteInk (image, rows.deviceNote));
    window.reset();

    // The server is woken and answering again before the test ends, because the manager still has
    // a JACK device to close as it is destroyed.
    jack.resume();
    ASSERT_TRUE (within20Seconds (asked));
}

// ALSA's default device with no sound server behind it: it does not open ("no channels"), and the
// page says so and why where the Rate and Buffer boxes are blank.
TEST_P (DevicesMetronomeStatusAboutPicturesTest, DevicesOnAlsaWithoutItsSoundServer)
{
    juce::AudioDeviceManager manager;
    auto alsa = std::make_unique<FakeAudioDeviceType> ("ALSA");
    alsa->outputs = { "default" };
    alsa->inputs = { "default" };
    // The device is listed but refuses to open with this error, so initialise() below has to
    // return a text and the manager is left without an open device.
    alsa->failing = { "default" };
    alsa->failingError = "no channels";
    manager.addAudioDeviceType (std::move (alsa));
    EXPECT_NE (manager.initialise (0, 2, nullptr, false), "");
    ASSERT_TRUE (SoundServerCheck::mayCallDevices (manager, "the picture's question")) << "no sound server: none that is silent";
    panel.setMidiOutputs ({ "Synth Out" }, { "synth-1" }, "synth-1");
    panel.setDeviceManager (&manager);
    const juce::ScopeGuard handBack { [this] { panel.setDeviceManager (nullptr); } };
    panel.setInputDevices ({ "default" }, "");
    panel.setAudioSources (threeSources);
    // The error is passed in by the test and becomes the first sentence of the note; the second
    // one, about the sound server, comes from the facts read off the manager.
    panel.setAudioDeviceNote (audioDeviceNote (readAudioDeviceFacts (manager, "no channels")));

    auto& rows = page<DevicesPage> (0).audioRows;
    EXPECT_EQ (rows.deviceNote.getText(),
               "The output did not open: no channels. The sound server is not running: the output opens on it once it runs.");
    const auto image = picture (0, 760, "devices-alsa-no-server");
    EXPECT_TRUE (hasInk (image, inPicture (rows.deviceNote).withWidth (120), cardColour()));
    // Both are children of the audio rows, so their positions compare directly: the note stands
    // below the Buffer box.
    EXPECT_GE (rows.deviceNote.getY(), rows.bufferBox.getBottom());
}

TEST_P (DevicesMetronomeStatusAboutPicturesTest, DevicesInThePlugIn)
{
    panel.setMidiOutputs ({ "Synth Out" }, { "synth-1" }, "synth-1");
    // Without a device manager the page is left with its MIDI part, which the checks below look
    // for.
    panel.setDeviceManager (nullptr);
    const auto image = picture (0, 640, "devices-plugin");
    auto& devices = page<DevicesPage> (0);
    EXPECT_TRUE (hasInk (image, inPicture (devices.midiOutBox), cardColour()));
    EXPECT_TRUE (hasInk (image, inPicture (devices.resetStuckNotes), cardColour()));
    // Starts 40 px below the last switch to clear the card's lower edge. The area runs down to y
    // 560, above the footer that begins at 640 - 58 = 582, and is compared with the panel's
    // background since no card is expected there.
    const auto below = inPicture (devices.sustainSwitch).getBottom() + 40;
    EXPECT_FALSE (hasInk (image, { 208 + 28, below, 500, 560 - below }, optionsStyle::panelBackground())) << "nothing below the MIDI card";
}

TEST_P (DevicesMetronomeStatusAboutPicturesTest, Metronome)
{
    Metronome metronome;
    metronome.subdivision = 3;
    panel.setMetronome (&metronome, true);
    const auto image = picture (1, 1000, "metronome");
    auto* bar = page<MetronomePage> (1).getMetronomeBar();
    ASSERT_NE (bar, nullptr);
    // Searched over the bar's whole bounds, so this shows that the bar is drawn, not which of its
    // parts are.
    EXPECT_TRUE (hasInk (image, inPicture (*bar), cardColour())) << "the metronome bar";
    EXPECT_TRUE (page<MetronomePage> (1).hostSyncSwitch.isVisible());
}

TEST_P (DevicesMetronomeStatusAboutPicturesTest, StatusBarShownAndHidden)
{
    panel.setStatusBarState (true, { true, true, true, true, false, true, true });
    auto image = picture (8, 760, "status-bar-on");
    auto& statusBar = page<StatusBarPage> (8);
    // The strip is given in the content's coordinates and moved by the content's place in the
    // window. It is worked out while the first window is open and used again for the second
    // picture, which has the same page and size.
    const auto strip = statusBar.getPreviewStrip() + inPicture (panel.getContent()).getTopLeft();
    const auto stripColour = optionsStyle::panelBackground().overlaidWith (optionsStyle::recessedSurface());
    EXPECT_TRUE (hasInk (image, strip.withTrimmedLeft (14).withWidth (80).reduced (0, 8), stripColour)) << "the preview texts";
    // Takes the last 50 px of the strip less 4 at the right end, and leaves out 8 px at the top
    // and bottom, so the strip's border is not mistaken for text.
    EXPECT_TRUE (hasInk (image, strip.withLeft (strip.getRight() - 50).withTrimmedRight (4).reduced (0, 8), stripColour)) << "LIVE";

    window.reset();
    panel.setStatusBarState (false, { true, true, true, true, false, true, true });
    image = picture (8, 760, "status-bar-off");
    // With the bar hidden the strip still holds a line of text at the left, so this area has ink
    // in both pictures and the right end is what tells them apart.
    EXPECT_TRUE (hasInk (image, strip.withTrimmedLeft (14).withWidth (80).reduced (0, 8), stripColour)) << "the hidden line";
    EXPECT_FALSE (hasInk (image, strip.withLeft (strip.getRight() - 50).withTrimmedRight (4).reduced (0, 8), stripColour)) << "no LIVE";
}

TEST_P (DevicesMetronomeStatusAboutPicturesTest, About)
{
    // A folder with a name not yet in use, so that runs side by side do not share the notices file
    // and the deletion at the end removes nothing else.
    const auto folder = juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("about", "");
    folder.createDirectory();
    folder.getChildFile (thirdPartyNoticesFileName).replaceWithText ("notices");
    auto& about = page<AboutPage> (9);
    // Set before picture() selects and shows the page, with the notices file already written, so
    // the page finds it when it is drawn.
    about.moduleFolder = folder;
    const auto image = picture (9, 640, "about");
    // Looks at the top 20 px, where the first line of the credits is, so ink further down cannot
    // stand in for it.
    EXPECT_TRUE (hasInk (image, inPicture (about.credits).withHeight (20), cardColour())) << "the credits";
    EXPECT_TRUE (hasInk (image, inPicture (about.noticesButton), cardColour())) << "the notices button";
    folder.deleteRecursively();
}

// Runs every test of the fixture once per theme; the names made here end the test names in "Dark"
// or "Light" instead of an index.
INSTANTIATE_TEST_SUITE_P (Themes, DevicesMetronomeStatusAboutPicturesTest, ::testing::Values (0, 1),
                          [] (const ::testing::TestParamInfo<int>& theme) { return theme.param == 0 ? "Dark" : "Light"; });

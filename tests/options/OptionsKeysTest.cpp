#include "options/OptionsStyle.h"
#include "options/pages/devices/DevicesPage.h"
#include "options/pages/interface/InterfacePage.h"
#include "tests/SavePicture.h"
#include "tests/options/OptionsInAWindow.h"
#include "tests/options/PaintedBoxTexts.h"

// The Options window from the keyboard alone: Tab goes through the sidebar, the page's controls
// in reading order and the footer, each stop showing the ring; Return, Space and the arrows do what
// a click or a drag does; Escape closes the window. Keys go through the window's own key path.

namespace optionskeys
{
using namespace optionstest;

namespace
{
using Key = juce::KeyPress;
const Key tabKey (Key::tabKey), shiftTab (Key::tabKey, juce::ModifierKeys::shiftModifier, 0), returnKey (Key::returnKey),
    space (Key::spaceKey, juce::ModifierKeys(), ' '), escape (Key::escapeKey), up (Key::upKey), down (Key::downKey),
    right (Key::rightKey);

/** The stops that Tab, or Shift+Tab, lands on from the search box, round to it. */
juce::StringArray round (OptionsInAWindow& w, const Key& key)
{
    juce::StringArray names;
    for (int i = 0; i < 200; ++i)
    {
        w.press (key);
        names.add (describe (w.panel, focusedComponent()));
        if (names[names.size() - 1] == "Search" || names[names.size() - 1] == "nothing")
            break;
    }
    return names;
}

const juce::StringArray sidebarStops { "Search", "Devices", "Metronome", "Audio recording", "Video & streaming", "Interface",
                                       "Meter gradient", "Text & notes", "Layout", "Status bar", "About" };
const juce::StringArray footerStops { "Check for updates", "Reveal log", "Cancel", "Done" };

/** Each page's stops as a reader meets them, between the sidebar's and the footer's. */
struct PageStops
{
    int page;
    std::vector<const char*> stops; // UTF-8
};

const PageStops pageStops[] {
    { 0, { "Input", "Driver", "Output", "Rate", "Buffer", "MIDI out", "Reset stuck notes", "Sustain pedal", "list",
           "App audio (synth)", "Track 1", "Track 2", "Track 3", "Track 4", "slider",
           "Desktop audio", "Track 1", "Track 2", "Track 3", "Track 4",
           "Microphone / audio input", "M", "Track 1", "Track 2", "Track 3", "Track 4", "slider" } },
    { 1, { "Tap", "Tempo", "Beats per bar", "Beat unit", "Metronome", "Sound", "Volume", "Subdivision", "Accent downbeat",
           "Play click out loud", "Include in recordings & meters" } },
    { 2, { "Record", "Grab last 15s", "Copy to clipboard when finished", "Clip length", "Format", "Reveal", "Change\xe2\x80\xa6",
           "Capture sync" } },
    { 3, { "Record video", "Resolution", "Frame rate", "Format", "Transparent video (alpha)", "Max size", "Target length", "Reveal",
           "Change\xe2\x80\xa6", "Publish to Spout" } },
    { 4, { "Dark", "Light", "Accent 1", "Accent 2", "Accent 3", "Accent 4", "Accent 5", "Accent 6", "Accent 7", "Accent 8",
           "Custom accent", "No backdrop", "Backdrop 1", "Backdrop 2", "Backdrop 3", "Backdrop 4", "Backdrop 5", "Backdrop 6",
           "Backdrop 7", "Choose...", "Remove", "Fill", "Fit", "Stretch", "Tile", "Dim", "Glow", "Amount", "Transparent background" } },
    { 5, { "Per widget", "Accent", "Magma", "Viridis", "Ice", "Mono", "Neon" } },
    { 6, { "Interface font", "Note / chord font", "S", "M", "L", "English", "Solf\xc3\xa8ge fran\xc3\xa7" "ais", "Solf\xc3\xa8ge English" } },
    { 7, { "Gutter" } },
    { 8, { "Show status bar", "Record", "Grab clip", "Sustain", "MIDI in", "Key", "Metronome", "Player" } },
    { 9, {} },
};

/** The whole round from the search box: the sidebar, the page, the footer and the search box again. */
juce::StringArray roundThrough (const PageStops& page)
{
    auto all = sidebarStops;
    for (const auto* stop : page.stops)
        all.add (juce::String::fromUTF8 (stop));
    all.addArray (footerStops);
    return all;
}

/** Where the ring of the control passes, in the window: a pixel inside the box 3 px round it, kept
    within what shows of each part it lies in, at the middle of the box's left and top edges; a text
    field's own outline, on its edge. */
std::array<juce::Point<int>, 2> ringPoints (juce::Component& window, juce::Component& control)
{
    const auto isField = dynamic_cast<juce::TextEditor*> (&control) != nullptr;
    auto ring = window.getLocalArea (&control, control.getLocalBounds().expanded (isField ? 0 : 3));
    for (auto* part = control.getParentComponent(); part != nullptr && part != &window; part = part->getParentComponent())
        ring = ring.getIntersection (window.getLocalArea (part, part->getLocalBounds()));
    const auto inside = isField ? 0 : 1;
    return { juce::Point<int> (ring.getX() + inside, ring.getCentreY()), juce::Point<int> (ring.getCentreX(), ring.getY() + inside) };
}

/** The window's picture around the control, as it is in the window. */
struct Around
{
    Around (juce::Component& window, juce::Component& control)
        : area (window.getLocalArea (&control, control.getLocalBounds()).expanded (24, 16).getIntersection (window.getLocalBounds())),
          image (window.createComponentSnapshot (area, true, 1.0f))
    {
    }

    bool ringShows (const std::array<juce::Point<int>, 2>& points, int tolerance) const
    {
        return std::all_of (points.begin(), points.end(), [&] (auto p)
                            { return (bool) canvastest::coloursNear (pixel (p), theme().focusRing, tolerance); });
    }

    juce::Colour pixel (juce::Point<int> p) const { return image.getPixelAt (p.x - area.getX(), p.y - area.getY()); }

    juce::Rectangle<int> area;
    juce::Image image;
};

/** Whether the ring shows at the points, in a picture of the window around the control taken
    until it does, for at most five seconds: the ring follows the keyboard through the message
    loop. The last picture is left in `around`. */
::testing::AssertionResult ringShowsAround (juce::Component& window, juce::Component& control,
                                            const std::array<juce::Point<int>, 2>& points, std::optional<Around>& around)
{
    if (testsupport::await ([&]
                            {
                                around.emplace (window, control);
                                return around->ringShows (points, 8);
                            },
                            5000, 20))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "no ring: " << around->pixel (points[0]).toDisplayString (true) << " and "
                                         << around->pixel (points[1]).toDisplayString (true);
}

/** A click at the middle of the component, as the window hands it on. */
void click (juce::Component& window, juce::Component& target)
{
    auto& peer = *window.getPeer();
    const auto at = window.getLocalPoint (&target, target.getLocalBounds().getCentre()).toFloat();
    const auto now = juce::Time::currentTimeMillis();
    peer.handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, at, juce::ModifierKeys::leftButtonModifier,
                           juce::MouseInputSource::defaultPressure, 0.0f, now);
    peer.handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, at, juce::ModifierKeys(),
                           juce::MouseInputSource::defaultPressure, 0.0f, now + 10);
    flushMessages();
}

/** Presses Tab in the window from the search box until the stop of that name has the keyboard. */
bool reach (OptionsInAWindow& w, int page, const juce::String& name)
{
    w.showPage (page);
    for (int tabs = 0; tabs < 80 && describe (w.panel, focusedComponent()) != name; ++tabs)
        w.press (tabKey);
    return describe (w.panel, focusedComponent()) == name;
}
} // namespace

//==============================================================================
// Each page's stops as a reader meets them, in a table: from the search box down the sidebar's
// rows, through the page's controls line by line, each line left to right, along the footer and
// round to the search box; Shift+Tab the other way. Every control of a page is a stop, the parts
// a page paints itself (swatches, tiles, a source's check box and track buttons) included.
TEST (OptionsKeys, TabGoesThroughTheSidebarEachPagesControlsInReadingOrderAndTheFooter)
{
    OptionsInAWindow w (0);
    ASSERT_TRUE (w.focused) << "the window did not get the focus";
    for (const auto& page : pageStops)
    {
        SCOPED_TRACE (optionsPages[(size_t) page.page].title);
        auto forwards = roundThrough (page);
        forwards.remove (0);
        forwards.add ("Search");
        w.showPage (page.page);
        EXPECT_EQ (round (w, tabKey).joinIntoString (" | "), forwards.joinIntoString (" | "));

        auto backwards = roundThrough (page);
        std::reverse (backwards.begin(), backwards.end());
        backwards.remove (backwards.size() - 1);
        backwards.add ("Search");
        w.showPage (page.page);
        EXPECT_EQ (round (w, shiftTab).joinIntoString (" | "), backwards.joinIntoString (" | "));
    }
}


//==============================================================================
// Each stop of every page shows the ring, its outer band in the text colour, while it has the
// keyboard, where none showed without it; the search box shows its own outline. The page scrolls
// to the stop that takes the keyboard, so that its ring shows. A sheet of the rings, page by page,
// in both themes.
TEST (OptionsKeys, EveryStopOfEveryPageShowsTheRing)
{
    constexpr int cellWidth = 220, cellHeight = 90, columns = 8;
    for (const auto mode : { 0, 1 })
    {
        SCOPED_TRACE (mode == 0 ? "dark" : "light");
        OptionsInAWindow w (mode);
        ASSERT_TRUE (w.focused) << "the window did not get the focus";
        int stops = 0;
        for (const auto& page : pageStops)
            stops += (int) roundThrough (page).size();
        auto sheet = canvastest::blankImage (columns * cellWidth, (stops / columns + 1) * cellHeight, optionsStyle::windowBackground());
        juce::Graphics g (sheet);
        int cell = 0;

        for (const auto& page : pageStops)
        {
            SCOPED_TRACE (optionsPages[(size_t) page.page].title);
            const auto names = roundThrough (page);
            w.showPage (page.page);
            for (const auto& name : names)
            {
                SCOPED_TRACE (name.toStdString());
                auto* stop = focusedComponent();
                ASSERT_EQ (describe (w.panel, stop), name);
                const auto points = ringPoints (*w.window, *stop);
                // Without the keyboard, where the page stands now.
                juce::Component::unfocusAllComponents();
                flushMessages();
                EXPECT_FALSE (Around (*w.window, *stop).ringShows (points, 40)) << "a ring without the keyboard";
                stop->grabKeyboardFocus();

                std::optional<Around> around;
                EXPECT_TRUE (ringShowsAround (*w.window, *stop, points, around));

                const juce::Rectangle<int> place ((cell % columns) * cellWidth, (cell / columns) * cellHeight, cellWidth, cellHeight);
                g.drawImage (around->image, place.reduced (4).toFloat(), juce::RectanglePlacement::centred);
                ++cell;
                w.press (tabKey);
            }
        }
        EXPECT_TRUE (testsupport::savePicture (sheet, juce::String ("options-tab-stops-") + (mode == 0 ? "dark" : "light") + ".png"));
    }
}

// Return or Space presses the stop that has the keyboard, as a click does, and the arrow keys move
// in lists, menus and sliders and along the sidebar: a row shows its page, a switch flips, a list
// opens, a tile or swatch is chosen, a source's part is pressed, a keyboard of the list switched
// over, a saved accent offers its menu, the footer closes.
TEST (OptionsKeys, ReturnSpaceAndTheArrowsDoWhatAClickOrADragDoes)
{
    OptionsInAWindow w (0);
    ASSERT_TRUE (w.focused) << "the window did not get the focus";
    auto& panel = w.panel;
    RecordingCallbacks calls (panel);
    juce::StringArray switchedInputs;
    panel.onMidiInputToggle = [&switchedInputs] (const juce::String& identifier, bool) { switchedInputs.add (identifier); };
    panel.setSavedAccents ({ 0xFF123456 });

    using Result = ::testing::AssertionResult;
    const auto check = [] (bool done, const juce::String& what) { return done ? ::testing::AssertionSuccess() : ::testing::AssertionFailure() << what; };
    const auto called = [&calls, &check] (const char* name, int times)
    {
        return [&calls, &check, name, times] { return check (calls.calls[name] == times, juce::String (calls.calls[name]) + " calls of " + name); };
    };
    const auto menuOpened = [&check]
    {
        const auto opened = testsupport::await ([] { return juce::PopupMenu::dismissAllActiveMenus(); }, 5000, 10);
        flushMessages();
        return check (opened, "no menu opened");
    };
    const auto keysOn = [&panel, &check] (const juce::String& name)
    {
        return [&panel, &check, name] { return check (describe (panel, focusedComponent()) == name, "the keyboard is with " + describe (panel, focusedComponent())); };
    };

    struct Case
    {
        int page;
        const char* stop;
        Key key;
        std::function<Result()> pressed;
    };
    const Case cases[] {
        { 0, "Meter gradient", returnKey, [&] { return check (panel.getCurrentPage() == 5, "page " + juce::String (panel.getCurrentPage())); } },
        { 0, "Text & notes", space, [&] { return check (panel.getCurrentPage() == 6, "page " + juce::String (panel.getCurrentPage())); } },
        { 0, "Layout", down, keysOn ("Status bar") },
        { 0, "Layout", up, keysOn ("Text & notes") },
        { 0, "Sustain pedal", space, called ("onSustainPedalToggle", 1) },
        { 0, "MIDI out", space, menuOpened },
        { 0, "Input", returnKey, menuOpened },
        // Taken once the keys rest, as one chosen from its list.
        { 0, "Output", down, [&]
          {
              testsupport::await ([&] { return calls.calls["onOutputDeviceChange"] > 0; });
              return called ("onOutputDeviceChange", 1)();
          } },
        { 0, "list", space, [&] { return check (switchedInputs == juce::StringArray ("keys-1"), switchedInputs.joinIntoString (", ")); } },
        { 0, "list", down, [&]
          {
              w.press (returnKey);
              return check (switchedInputs == juce::StringArray ("keys-1", "pads-1"), switchedInputs.joinIntoString (", "));
          } },
        { 0, "App audio (synth)", returnKey, called ("onSourceToggle", 1) },
        { 0, "Track 2", space, called ("onSourceTracksChange", 1) },
        { 0, "M", space, called ("onSourceMonoChange", 1) },
        { 0, "slider", right, called ("onSourceGainChange", 1) },
        { 1, "Accent downbeat", space, [&] { return check (! w.metronome.accent.load(), "the downbeat is still accented"); } },
        { 1, "Volume", right, [&] { return check (std::abs (w.metronome.volume.load() - 0.71f) < 1.0e-4f, juce::String (w.metronome.volume.load())); } },
        { 1, "Sound", returnKey, menuOpened },
        { 2, "Grab last 15s", space, called ("onGrabClip", 1) },
        { 2, "Record", returnKey, called ("onToggleAudioRecording", 1) },
        { 2, "Capture sync", right, called ("onCaptureSyncChange", 1) },
        { 4, "Light", space, called ("onThemeModeChange", 1) },
        { 4, "Accent 3", space, called ("onAccentColourChange", 1) },
        { 4, "Backdrop 2", returnKey, called ("onBackdropColourChange", 1) },
        { 4, "Saved accent 1", Key (Key::deleteKey), menuOpened },
        { 4, "Dim", Key (Key::leftKey), called ("onBackdropDimChange", 1) },
        { 5, "Ice", space, called ("onColourMapChange", 1) },
        { 6, "Solf\xc3\xa8ge English", returnKey, called ("onNoteNamesChange", 1) },
        { 6, "L", space, called ("onUiSizeChange", 1) },
        { 7, "Gutter", right, called ("onGutterChange", 1) },
        { 8, "Key", space, called ("onStatusBarItemToggle", 1) },
        { 9, "Done", space, called ("onClose", 1) },
        { 9, "Cancel", returnKey, called ("onClose", 2) },
    };

    w.metronome.accent = true;
    w.metronome.volume = 0.7f;
    for (const auto& c : cases)
    {
        const auto name = juce::String::fromUTF8 (c.stop);
        SCOPED_TRACE (name + ", " + c.key.getTextDescription());
        ASSERT_TRUE (reach (w, c.page, name)) << "the keyboard is with " << describe (panel, focusedComponent());
        w.press (c.key);
        EXPECT_TRUE (c.pressed());
    }
}

// Escape closes the window as its close button does, from every kind of stop, also after a click
// in the search box; in a search box that holds a query it first clears the query.
TEST (OptionsKeys, EscapeClosesTheWindowFromEveryStopAndFirstClearsAQuery)
{
    OptionsInAWindow w (0);
    ASSERT_TRUE (w.focused) << "the window did not get the focus";
    const std::pair<int, const char*> stops[] {
        { 0, "Search" }, { 0, "Devices" }, { 0, "MIDI out" }, { 0, "list" }, { 0, "Sustain pedal" }, { 0, "Track 1" },
        { 1, "Tempo" }, { 4, "Accent 2" }, { 4, "Dim" }, { 7, "Gutter" }, { 9, "Done" },
    };
    for (const auto& [page, stop] : stops)
    {
        SCOPED_TRACE (stop);
        const auto closes = w.closes;
        ASSERT_TRUE (reach (w, page, stop)) << "the keyboard is with " << describe (w.panel, focusedComponent());
        w.press (escape);
        EXPECT_EQ (w.closes, closes + 1) << "Escape did not close the window";
    }

    // A click in the search box, a query typed: Escape clears it, the next closes.
    auto& box = w.panel.getSearch().getBox();
    ASSERT_TRUE (reach (w, 4, "Accent 2"));
    click (*w.window, box);
    EXPECT_TRUE (box.hasKeyboardFocus (false));
    for (const auto c : juce::String ("glow"))
        w.press (Key ((int) c, juce::ModifierKeys(), c));
    EXPECT_EQ (w.panel.getSearch().getQuery(), "glow");
    const auto closes = w.closes;
    w.press (escape);
    EXPECT_EQ (w.panel.getSearch().getQuery(), "");
    EXPECT_EQ (w.closes, closes) << "Escape closed the window instead of clearing the query";
    w.press (escape);
    EXPECT_EQ (w.closes, closes + 1);

    // Return on "+" opens the colour call-out, which has the keyboard: Escape closes the call-out,
    // not the window.
    auto& callOut = dynamic_cast<InterfacePage&> (*w.panel.getPage (InterfacePage::pageIndex)).colour.callOut;
    ASSERT_TRUE (reach (w, InterfacePage::pageIndex, "Custom accent"));
    w.press (returnKey);
    ASSERT_TRUE (testsupport::await ([&callOut] { return callOut.getSelector() != nullptr && callOut.getSelector()->isShowing(); }));
    auto* callOutBox = callOut.getSelector()->findParentComponentOfClass<juce::CallOutBox>();
    ASSERT_NE (callOutBox, nullptr);
    ASSERT_TRUE (canvastest::bringToFront (*callOutBox));
    callOutBox->getPeer()->handleKeyPress (escape);
    EXPECT_TRUE (testsupport::await ([&callOut] { return callOut.getSelector() == nullptr; })) << "the call-out stayed";
    EXPECT_EQ (w.closes, closes + 1) << "Escape closed the window under the call-out";
}

// As the window opens, and as it comes back after another window had the keyboard, its first stop,
// the search box, has the keyboard: before, the window itself had it, and Tab went nowhere.
TEST (OptionsKeys, TheSearchBoxHasTheKeyboardAsTheWindowOpens)
{
    OptionsInAWindow w (0);
    ASSERT_TRUE (w.focused) << "the window did not get the focus";
    EXPECT_TRUE (testsupport::await ([&w] { return w.panel.getSearch().getBox().hasKeyboardFocus (false); }))
        << "the keyboard is with " << describe (w.panel, focusedComponent());

    w.window.reset();
    w.window = std::make_unique<OptionsWindow> (w.panel, w.lookAndFeel);
    ASSERT_TRUE (canvastest::bringToFront (*w.window));
    EXPECT_TRUE (testsupport::await ([&w] { return w.panel.getSearch().getBox().hasKeyboardFocus (false); }))
        << "the keyboard is with " << describe (w.panel, focusedComponent());
    w.press (tabKey);
    EXPECT_EQ (describe (w.panel, focusedComponent()), "Devices");
}

// The page scrolls to the stop that takes the keyboard, down and back up, and so does the sidebar
// in a window too short for its rows.
TEST (OptionsKeys, ThePageAndTheSidebarScrollToTheStopThatTakesTheKeyboard)
{
    OptionsInAWindow w (0);
    ASSERT_TRUE (w.focused) << "the window did not get the focus";
    auto& viewport = w.panel.getViewport();
    const auto shows = [&viewport] (juce::Component& stop)
    {
        const auto area = viewport.getLocalArea (&stop, stop.getLocalBounds());
        return viewport.getLocalBounds().contains (area);
    };

    ASSERT_TRUE (reach (w, 0, "Microphone / audio input"));
    flushMessages();
    EXPECT_GT (viewport.getViewPositionY(), 0) << "the Devices page fits: nothing to scroll";
    EXPECT_TRUE (shows (*focusedComponent()));
    for (int i = 0; i < 30 && describe (w.panel, focusedComponent()) != "Input"; ++i)
        w.press (shiftTab);
    ASSERT_EQ (describe (w.panel, focusedComponent()), "Input");
    EXPECT_TRUE (shows (*focusedComponent()));

    w.window->setResizeLimits (400, 300, 1100, 1000);
    w.window->setSize (820, 420);
    const auto list = w.panel.getSidebarArea().withTrimmedTop (46);
    ASSERT_TRUE (reach (w, 0, "About"));
    flushMessages();
    EXPECT_LT (w.panel.getSearch().getScrollOffset(), 0) << "the sidebar fits: nothing to scroll";
    EXPECT_TRUE (list.contains (focusedComponent()->getBounds())) << focusedComponent()->getBounds().toString();
    for (int i = 0; i < 12 && describe (w.panel, focusedComponent()) != "Devices"; ++i)
        w.press (up);
    ASSERT_EQ (describe (w.panel, focusedComponent()), "Devices");
    EXPECT_TRUE (list.contains (focusedComponent()->getBounds())) << focusedComponent()->getBounds().toString();
}

//==============================================================================
// An arrow on a closed combo box changes its value, and the box keeps the keyboard and shows its
// ring, on every combo box of every page, in both themes, with a sheet of them. The program may lay
// the page out again after any change (a font's takes the new look, a device's reaches the page
// through its manager): the window takes its look anew after each arrow. Before, the page's layout
// hid the ring with the controls it had not placed, and no control showed it any more.
TEST (OptionsKeys, AComboBoxKeepsItsRingAfterAnArrowChangesIt)
{
    constexpr int cellWidth = 380, cellHeight = 70, columns = 3;
    for (const auto mode : { 0, 1 })
    {
        SCOPED_TRACE (mode == 0 ? "dark" : "light");
        OptionsInAWindow w (mode);
        ASSERT_TRUE (w.focused) << "the window did not get the focus";
        // Each driver with outputs, rates and sizes to step through, its device opened anew.
        for (auto* type : w.audio.manager.getAvailableDeviceTypes())
            if (auto* fake = dynamic_cast<FakeAudioDeviceType*> (type))
            {
                fake->outputs = type->getTypeName() == "JACK" ? juce::StringArray ("system") : juce::StringArray ("Speakers", "Headphones");
                fake->sampleRates = { 48000.0, 96000.0 };
                fake->bufferSizes = { 512, 256 };
            }
        w.audio.manager.closeAudioDevice();
        ASSERT_EQ (w.audio.open ("Speakers"), "");
        w.panel.setInputDevices ({ "system", "Line in" }, "system");
        w.panel.setMidiOutputs ({ "Synth Out", "Pad Out" }, { "synth-1", "pads-1" }, "synth-1");
        flushMessages();

        juce::StringArray boxes;
        std::vector<juce::Image> pictures;
        for (const auto& page : pageStops)
        {
            SCOPED_TRACE (optionsPages[(size_t) page.page].title);
            w.showPage (page.page);
            for (int stop = 0; stop < 80; ++stop)
            {
                w.press (tabKey);
                auto* box = dynamic_cast<juce::ComboBox*> (focusedComponent());
                if (focusedComponent() == &w.panel.getSearch().getBox())
                    break;
                if (box == nullptr || ! w.panel.getContent().isParentOf (box))
                    continue;

                const auto name = describe (w.panel, box);
                SCOPED_TRACE (name.toStdString());
                const auto before = box->getText();
                w.press (box->getSelectedItemIndex() + 1 < box->getNumItems() ? down : up);
                EXPECT_NE (box->getText(), before) << "the arrow changed nothing";
                w.window->sendLookAndFeelChange();
                flushMessages();

                EXPECT_EQ (focusedComponent(), box) << "the keyboard went to " << describe (w.panel, focusedComponent());
                std::optional<Around> around;
                EXPECT_TRUE (ringShowsAround (*w.window, *box, ringPoints (*w.window, *box), around));
                boxes.add (name);
                pictures.push_back (around->image);
            }
        }
        EXPECT_EQ (boxes.joinIntoString (" | "),
                   "Input | Driver | Output | Rate | Buffer | MIDI out | Sound | Subdivision | Clip length | Format | Resolution | "
                   "Frame rate | Format | Max size | Target length | Interface font | Note / chord font");

        auto sheet = canvastest::blankImage (columns * cellWidth, ((int) pictures.size() / columns + 1) * cellHeight,
                                             optionsStyle::windowBackground());
        juce::Graphics g (sheet);
        for (size_t i = 0; i < pictures.size(); ++i)
        {
            const juce::Rectangle<int> place ((int) i % columns * cellWidth, (int) i / columns * cellHeight, cellWidth, cellHeight);
            g.drawImage (pictures[i], place.reduced (4).toFloat(), juce::RectanglePlacement::centred);
        }
        EXPECT_TRUE (testsupport::savePicture (sheet, juce::String ("options-combo-arrow-rings-") + (mode == 0 ? "dark" : "light") + ".png"));
    }
}

//==============================================================================
// A driver, an output or an input that the arrows step to on its closed box is taken as one chosen
// from its list: the box shows each value as the keys step to it, the value they rest on opens
// (only that one), the rows below show the new device, the box keeps the keyboard and its ring,
// and the next click opens its list. Before, each arrow opened its device at once, before the box
// was painted with it: the window stood still showing the old value while the device opened.
TEST (OptionsKeys, ADeviceSteppedToByTheArrowsIsTakenOnceTheKeysRestAsOneChosenFromItsList)
{
    PaintedBoxTexts painted;
    OptionsInAWindow w (0);
    ASSERT_TRUE (w.focused) << "the window did not get the focus";
    painted.refreshColours();
    w.window->setLookAndFeel (&painted);
    auto& rows = dynamic_cast<DevicesPage&> (*w.panel.getPage (0)).audioRows;
    auto& manager = w.audio.manager;

    // What the program takes, each with what its box showed on the screen then; the output chosen
    // opens, as the program's pin opens it.
    juce::StringArray taken;
    for (auto* type : manager.getAvailableDeviceTypes())
        if (auto* fake = dynamic_cast<FakeAudioDeviceType*> (type))
        {
            fake->outputs = fake->getTypeName() == "JACK" ? juce::StringArray ("system") : juce::StringArray ("Speakers", "Headphones");
            fake->onOpen = [&, fake]
            {
                taken.add ("open " + fake->getTypeName() + " " + manager.getCurrentAudioDevice()->getName() + " (Driver showed "
                           + painted.texts[&rows.driverBox] + ", Output " + painted.texts[&rows.outputBox] + ")");
            };
        }
    w.panel.onOutputDeviceChange = [&w] (const juce::String& name) { w.audio.open (name.isNotEmpty() ? name : "Speakers"); };
    w.panel.onInputDeviceChange = [&] (const juce::String& name)
    {
        taken.add ("input " + name + " (Input showed " + painted.texts[&rows.inputBox] + ")");
        w.panel.setInputDevices ({ "system", "Line in" }, name);
    };
    w.panel.setInputDevices ({ "system", "Line in" }, "system");
    manager.setCurrentAudioDeviceType ("JACK", true);
    flushMessages();
    ASSERT_EQ (rows.driverBox.getText(), "JACK");

    struct Case
    {
        const char* stop;
        std::vector<Key> keys;
        juce::StringArray taken;
        const char* rows; // Input | Driver | Output | Rate | Buffer
    };
    const Case cases[] {
        { "Driver", { up }, { "open ALSA Speakers (Driver showed ALSA, Output System default (system))" },
          "system | ALSA | System default (Speakers) | 48000 Hz | 512 (10.7 ms)" },
        { "Driver", { down }, { "open JACK system (Driver showed JACK, Output System default (Speakers))" },
          "system | JACK | System default (system) | 48000 Hz | 512 (10.7 ms)" },
        // Stepped over: only the value the keys rest on opens.
        { "Driver", { up, down, up }, { "open ALSA Speakers (Driver showed ALSA, Output System default (system))" },
          "system | ALSA | System default (Speakers) | 48000 Hz | 512 (10.7 ms)" },
        { "Output", { down, down }, { "open ALSA Headphones (Driver showed ALSA, Output Headphones)" },
          "system | ALSA | Headphones | 48000 Hz | 512 (10.7 ms)" },
        { "Input", { down }, { "input Line in (Input showed Line in)" }, "Line in | ALSA | Headphones | 48000 Hz | 512 (10.7 ms)" },
        { "Driver", { down, up }, {}, "Line in | ALSA | Headphones | 48000 Hz | 512 (10.7 ms)" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.stop) + " after " + juce::String ((int) c.keys.size()) + " keys");
        ASSERT_TRUE (reach (w, 0, c.stop)) << "the keyboard is with " << describe (w.panel, focusedComponent());
        auto* box = focusedComponent();
        taken.clear();
        for (const auto& key : c.keys)
            w.press (key);
        testsupport::await ([&] { return taken.size() >= c.taken.size(); }, 5000, 10);
        // Long enough for any value the keys passed to have been taken too.
        testsupport::runMessageLoop (DeviceChoiceBox::restMilliseconds * 2);
        EXPECT_EQ (taken.joinIntoString (" | "), c.taken.joinIntoString (" | "));

        juce::StringArray shown;
        for (auto* shownBox : { &rows.inputBox, &rows.driverBox, &rows.outputBox, &rows.rateBox, &rows.bufferBox })
            shown.add (shownBox->getText());
        EXPECT_EQ (shown.joinIntoString (" | "), c.rows);
        EXPECT_EQ (focusedComponent(), box) << "the keyboard went to " << describe (w.panel, focusedComponent());
        std::optional<Around> around;
        EXPECT_TRUE (ringShowsAround (*w.window, *box, ringPoints (*w.window, *box), around));

        // The list's window counts, not whether it stays (a menu closes itself where the display
        // hands the keyboard elsewhere for a moment).
        const auto listsBefore = painted.listsOpened;
        click (*w.window, *box);
        EXPECT_TRUE (testsupport::await ([&] { return painted.listsOpened > listsBefore; })) << "no list opened";
        juce::PopupMenu::dismissAllActiveMenus();
        ASSERT_TRUE (testsupport::await ([box] { return ! dynamic_cast<juce::ComboBox&> (*box).isPopupActive(); })) << "the list stays open";
    }
}
} // namespace optionskeys

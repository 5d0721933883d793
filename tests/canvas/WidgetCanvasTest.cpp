/*
 * Puts a canvas of widget frames through its rules with widgets that record what they are told:
 * how cells turn into pixels, how the app's key, colour map and notes reach the widgets, and how
 * frames are anchored, found, saved and reset. Tests add widgets to the fixture's canvas and then
 * address frames by the order of adding. Cells are the stored position and pixels are derived from
 * them, so a test that changes cells or the gutter lays the canvas out before it reads bounds.
 * Widgets report back through callbacks that the canvas wires up when it adds them.
 */
#include "canvas/layout/LayoutLibrary.h"
#include "tests/canvas/CanvasFixture.h"
#include "tests/engine/devices/midi/FakeMidiDevices.h"

namespace
{
using WidgetCanvasTest = CanvasFixture;

juce::Rectangle<int> bounds (const WidgetFrame& frame) { return frame.getBounds(); }
} // namespace

// The pixel figures in the later tests rest on this 12 by 8 grid: at 1200 by 800 one cell is 100
// px square, at 600 by 400 it is 50 px.
TEST_F (WidgetCanvasTest, StartsWithTwelveByEightCellsNoGutterNoColourMapKeyZeroOutsideEditMode)
{
    EXPECT_EQ (canvas.getCols(), 12);
    EXPECT_EQ (canvas.getRows(), 8);
    EXPECT_EQ (canvas.getGutter(), 0);
    EXPECT_EQ (canvas.appColourMap, -1);
    EXPECT_FALSE (canvas.isInEditMode());
    EXPECT_TRUE (canvas.getFrames().isEmpty());
    EXPECT_FALSE (canvas.anyPoppedOut());
    EXPECT_EQ (canvas.layoutWidth, 0);
    EXPECT_EQ (canvas.layoutHeight, 0);
}

// Half the gutter, in whole pixels, comes off all four sides. With a gutter of 10 the cells 1, 1,
// 2, 3 start at 100 + 5 = 105 and are 200 - 10 = 190 wide; with 9 the half is 4, so the width is
// 200 - 8 = 192. The limit to the canvas size comes after the inset: 13 columns give 1300 - 10 =
// 1290, cut to 1200, while 12 columns give 1190.
TEST_F (WidgetCanvasTest, CellsBecomePixelsWithHalfTheGutterInsetOnEachSide)
{
    struct Case
    {
        int width, height, gutter;
        float gx, gy, gw, gh;
        juce::Rectangle<int> expected;
    };
    // Rounding to even shows at 100 by 80, where a cell is 8.33 by 10 px: a quarter row is 2.5 px
    // and becomes 2. At 1000 wide, half a column is 41.67 px and becomes 42, and 1.3 columns are
    // 108.33 px and become 108.
    const Case cases[] {
        { 1200, 800, 0,  1, 1, 2, 3, { 100, 100, 200, 300 } },
        { 1200, 800, 10, 1, 1, 2, 3, { 105, 105, 190, 290 } },
        { 1200, 800, 9,  1, 1, 2, 3, { 104, 104, 192, 292 } },   // an odd gutter loses a pixel
        { 1200, 800, 24, 0, 0, 0.1f, 0.1f, { 12, 12, 0, 0 } },    // never below zero
        // each value is rounded on its own, halves to even
        { 100, 80, 0, 0.25f, 0.25f, 0.25f, 0.25f, { 2, 2, 2, 2 } },
        { 1000, 800, 0, 0.5f, 0.5f, 1.3f, 1.3f, { 42, 50, 108, 130 } },
        // a zero-sized canvas gives zero-sized frames
        { 0, 0, 0, 3, 2, 4, 4, { 0, 0, 0, 0 } },
        // a cell far off the grid stays far off, but in range
        { 1200, 800, 0, 1.0e30f, -1.0e30f, 2, 2, { 1 << 20, -(1 << 20), 200, 200 } },
        { 1200, 800, 0, -2, -1, -3, 1, { -200, -100, 0, 100 } },
        // no frame is larger than the canvas, however large its cells
        { 1200, 800, 0, 1, 1, 1.0e30f, 1.0e30f, { 100, 100, 1200, 800 } },
        { 1200, 800, 0, -6, 2, 24, 9, { -600, 200, 1200, 800 } },
        { 1200, 800, 10, 0, 0, 13, 9, { 5, 5, 1200, 800 } },
        { 1200, 800, 10, 0, 0, 12, 8, { 5, 5, 1190, 790 } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.width) + "x" + juce::String (c.height) + " gutter " + juce::String (c.gutter) + " cells "
                      + juce::String (c.gx) + ", " + juce::String (c.gy) + ", " + juce::String (c.gw) + ", " + juce::String (c.gh));
        // One canvas serves all the cases, so it is emptied first to make the case's widget frame
        // 0 again.
        canvas.clear();
        canvas.setBounds (0, 0, c.width, c.height);
        canvas.setGutter (c.gutter);
        add ("chordName", c.gx, c.gy, c.gw, c.gh);
        // Needed because adding places the frame without the gutter; only a layout applies the
        // inset.
        canvas.layoutFrames();
        EXPECT_EQ (bounds (frame (0)), c.expected);
    }
}

// Adding a widget and laying out the canvas compute bounds separately. The size limit holds in
// both, but the inset comes with the layout alone, so code that needs final bounds has to lay out
// after adding.
TEST_F (WidgetCanvasTest, ANewFrameTakesItsCellsWithoutTheGutterUntilTheNextLayout)
{
    canvas.setBounds (0, 0, 1200, 800);
    canvas.setGutter (10);
    add ("keyboard", 1, 1, 2, 3);
    EXPECT_EQ (bounds (frame (0)), juce::Rectangle<int> (100, 100, 200, 300));
    canvas.layoutFrames();
    EXPECT_EQ (bounds (frame (0)), juce::Rectangle<int> (105, 105, 190, 290));

    // no larger than the canvas either
    add ("keyboard", 0, 1, 1.0e30f, 3);
    EXPECT_EQ (bounds (frame (1)), juce::Rectangle<int> (0, 100, 1200, 300));
}

TEST_F (WidgetCanvasTest, TheGutterIsKeptWithinZeroToTwentyFourPixels)
{
    // Only the first entry names its type; the compiler deduces the list's element type from it,
    // and the plain braces after it convert to the same pair.
    for (const auto& [asked, stored] : { std::pair { 30, 24 }, { -3, 0 }, { 24, 24 }, { 7, 7 } })
    {
        canvas.setGutter (asked);
        EXPECT_EQ (canvas.getGutter(), stored) << asked;
    }
}

// Covers what a new widget gets on being added: its host, its font, its own uid, its callbacks and
// its place in front.
TEST_F (WidgetCanvasTest, AddWidgetWiresTheWidgetAndGivesItAFreshLowerCaseUuid)
{
    std::vector<int> keysChosen;
    std::vector<juce::String> defaultsKinds;
    canvas.onKeyChosen = [&] (int key) { keysChosen.push_back (key); };
    canvas.onSaveWidgetDefaults = [&] (const juce::String& kind, const juce::XmlElement&) { defaultsKinds.push_back (kind); };

    auto& first = add ("musicStaff", 0, 0, 6, 4, "IBM Plex Mono");
    auto& second = add ("musicStaff", 6, 0, 6, 4);

    EXPECT_EQ (first.host, &canvas);
    EXPECT_EQ (first.getFontFamily(), "IBM Plex Mono");
    EXPECT_EQ (second.getFontFamily(), "");
    EXPECT_NE (first.uid, second.uid);
    for (const auto* widget : { &first, &second })
    {
        const auto& uid = widget->uid;
        EXPECT_EQ (uid.length(), 36) << uid;
        EXPECT_TRUE (uid.containsOnly ("0123456789abcdef-")) << uid;
        EXPECT_EQ (juce::StringArray::fromTokens (uid, "-", {}).size(), 5) << uid;
        // A UUID has groups of 8, 4, 4, 4 and 12 digits, 36 characters with the dashes. Index 14
        // is the first digit of the third group (8 + 1 + 4 + 1), which holds the version.
        EXPECT_EQ (uid[14], '4') << "a version 4 UUID: " << uid;
    }

    // Calling the widget's own callbacks shows that they lead on to the canvas's callbacks set
    // above.
    first.onKeyChosen (5);
    first.onSaveAsDefault (juce::XmlElement ("musicStaff"));
    EXPECT_EQ (keysChosen, std::vector<int> { 5 });
    EXPECT_EQ (defaultsKinds, std::vector<juce::String> { "musicStaff" });

    // the frame: the registry's name and minimum, on top of the others
    EXPECT_EQ (frame (1).name, "Staff");
    EXPECT_EQ (frame (1).minW, 2);
    EXPECT_EQ (frame (1).minH, 1);
    // JUCE paints children from index 0 upwards, so the last index is the frontmost one.
    EXPECT_EQ (canvas.getIndexOfChildComponent (&frame (1)), canvas.getNumChildComponents() - 1);
    EXPECT_TRUE (frame (1).isVisible());
}

// Kinds match by exact case, so "Keyboard" is not "keyboard". The child count is checked beside
// the frame count, so that a refused widget leaves no component behind either.
TEST_F (WidgetCanvasTest, AnUnknownKindAddsNothing)
{
    add ("keyBadge", 0, 0, 2, 1);
    EXPECT_EQ (canvas.addWidget ("Keyboard", 0, 0, 2, 1, {}), nullptr);
    EXPECT_EQ (canvas.addWidget ("", 0, 0, 2, 1, {}), nullptr);
    EXPECT_EQ (canvas.getFrames().size(), 1);
    EXPECT_EQ (canvas.getNumChildComponents(), 1);
}

// The widgets list the maps they are handed, so an empty list means that the canvas left the
// widget's own map alone.
TEST_F (WidgetCanvasTest, ANewWidgetGetsTheAppColourMapOnlyWhenOneIsSetAndTheAppKey)
{
    auto& own = add ("spectrum", 0, 0, 6, 3);
    EXPECT_TRUE (own.colourMaps.empty());
    EXPECT_EQ (own.namingCalls, 1) << "refreshNaming once";

    // An index past the end is held at the last key, 23, and does not wrap round: 99 modulo 24
    // would give 3. Key and map are set before the second widget is added, to show that a newcomer
    // picks up both.
    canvas.setKeyIndex (99);
    canvas.setColourMap (3);
    EXPECT_EQ (own.colourMaps, std::vector<int> { 3 });
    EXPECT_EQ (own.getKeyIndex(), 23);

    auto& mapped = add ("spectrum", 0, 3, 6, 3);
    EXPECT_EQ (mapped.colourMaps, std::vector<int> { 3 });
    EXPECT_EQ (mapped.getKeyIndex(), 23);

    // -1: every widget keeps its own map
    canvas.setColourMap (-1);
    EXPECT_EQ (canvas.appColourMap, -1);
    // Still one entry: -1 is stored on the canvas but not passed on to the widgets.
    EXPECT_EQ (own.colourMaps, std::vector<int> { 3 });
}

TEST_F (WidgetCanvasTest, SettingTheKeyRespellsOnlyTheWidgetsWhoseKeyChanges)
{
    auto& a = add ("chordName", 0, 0, 4, 2);
    auto& b = add ("chordName", 4, 0, 4, 2);
    b.setKeyIndex (7);
    // Counted after the setup, since adding the widgets and giving b its key already cause naming
    // calls of their own.
    const auto aCalls = a.namingCalls, bCalls = b.namingCalls;

    canvas.setKeyIndex (7);
    EXPECT_EQ (a.namingCalls, aCalls + 1);
    EXPECT_EQ (b.namingCalls, bCalls);
}

// Frame order decides. The first widget pins nothing and is passed over, so the second one's 4
// wins over the third one's 9; -1 means that no widget pins a key.
TEST_F (WidgetCanvasTest, TheFirstWidgetThatPinsAKeyGivesTheKeyOverride)
{
    EXPECT_EQ (canvas.findKeyOverride(), -1);
    add ("musicStaff", 0, 0, 2, 2);
    auto& second = add ("musicStaff", 0, 0, 2, 2);
    auto& third = add ("musicStaff", 0, 0, 2, 2);
    second.keyOverride = 4;
    third.keyOverride = 9;
    EXPECT_EQ (canvas.findKeyOverride(), 4);
}

// The layout writes the anchor's gx and gw into the follower's stored cells, not just into its
// pixels. The roll's columns 0 and 12 become 2 and 8, which gives 200 px and 800 px.
TEST_F (WidgetCanvasTest, AnAnchoredFrameFollowsItsAnchorsColumnsUntilTheAnchorGoes)
{
    canvas.setBounds (0, 0, 1200, 800);
    auto& keyboard = add ("keyboard", 2, 6, 8, 1);
    auto& roll = add ("pianoRoll", 0, 1, 12, 4);
    roll.anchorUid = keyboard.uid;

    canvas.layoutFrames();
    EXPECT_EQ (frame (1).gx, 2.0f);
    EXPECT_EQ (frame (1).gw, 8.0f);
    EXPECT_EQ (frame (1).gy, 1.0f) << "rows stay";
    EXPECT_EQ (frame (1).gh, 4.0f);
    EXPECT_EQ (bounds (frame (1)), juce::Rectangle<int> (200, 100, 800, 400));

    frame (0).gx = 3;
    frame (0).gw = 6;
    canvas.layoutFrames();
    EXPECT_EQ (frame (1).gx, 3.0f);
    EXPECT_EQ (frame (1).gw, 6.0f);

    // without its anchor the follower keeps its last cells; an unknown uid changes nothing
    canvas.getFrames()[0]->getWidget()->uid = "gone";
    canvas.layoutFrames();
    EXPECT_EQ (frame (1).gx, 3.0f);
    EXPECT_EQ (frame (1).gw, 6.0f);
}

TEST_F (WidgetCanvasTest, TheHostFindsWidgetsByKindAndUid)
{
    auto& badge = add ("keyBadge", 1, 2, 2, 1);
    add ("keyboard", 0, 6, 12, 1);
    auto& secondBadge = add ("keyBadge", 3, 4, 2, 1);
    // Emptied so that the search for an empty uid below has a widget it could match by mistake.
    secondBadge.uid = {};

    const auto badges = canvas.findWidgetsOfKind ("keyBadge");
    ASSERT_EQ (badges.size(), 2);
    EXPECT_EQ (badges[0].widget, &badge);
    EXPECT_EQ (badges[0].uid, badge.uid);
    EXPECT_EQ (badges[0].gx, 1.0f);
    EXPECT_EQ (badges[0].gy, 2.0f);
    EXPECT_EQ (badges[1].widget, &secondBadge);
    EXPECT_EQ (badges[1].gy, 4.0f);

    EXPECT_TRUE (canvas.findWidgetsOfKind ("KeyBadge").isEmpty());
    EXPECT_TRUE (canvas.findWidgetsOfKind ("spectrum").isEmpty());

    EXPECT_EQ (canvas.findWidgetByUid (badge.uid), &badge);
    EXPECT_EQ (canvas.findWidgetByUid ({}), nullptr) << "even though a widget has an empty uid";
    EXPECT_EQ (canvas.findWidgetByUid ("no such uid"), nullptr);
}

// The checks sit inside the callback because only there can the order be seen: column 2 must
// already be 200 px and the file already written. The count afterwards proves that the callback
// ran at all.
TEST_F (WidgetCanvasTest, RequestLayoutLaysOutSavesAndReportsInThatOrder)
{
    canvas.setBounds (0, 0, 1200, 800);
    add ("keyboard", 1, 1, 2, 3);
    frame (0).gx = 2;
    int changes = 0;
    canvas.onLayoutChanged = [&]
    {
        ++changes;
        EXPECT_EQ (bounds (frame (0)).getX(), 200) << "laid out first";
        EXPECT_TRUE (widgetLayoutPath().loadFileAsString().contains ("gx=\"2.0\"")) << "saved before the report";
    };
    canvas.requestLayout();
    EXPECT_EQ (changes, 1);
}

// Ticks and notes follow different rules: ticks go to widgets that are showing, while pushed notes
// also reach hidden ones but skip a widget with a MIDI input of its own.
TEST_F (WidgetCanvasTest, WidgetsTickOnlyWhileShowingAndTakeTheEditorsNotesOnlyWithoutTheirOwnInput)
{
    testsupport::prepareDisplayForWindows();
    // The fakes are local to the test and go when its body ends, before the fixture's canvas does.
    // That is why the canvas is cleared by hand on the last line.
    FakeMidiDevices fakes;
    fakes.addInput ("Pads", "pads-1");
    fakes.install();

    juce::Component window;
    window.setBounds (0, 0, 600, 400);
    window.addAndMakeVisible (canvas);
    canvas.setBounds (0, 0, 600, 400);
    auto& shown = add ("chordName", 0, 0, 4, 2);
    auto& hidden = add ("chordName", 4, 0, 4, 2);
    auto& ownInput = add ("padGrid", 0, 2, 4, 4);
    ownInput.setMidiDevice ("pads-1", "Pads");
    hidden.setVisible (false);

    // a component is showing only on the desktop
    canvas.tickWidgets();
    EXPECT_EQ (shown.ticks, 0) << "off the desktop";
    // JUCE counts a component as showing only if it and its parents are visible and the topmost
    // one is on the desktop.
    window.addToDesktop (0);
    window.setVisible (true);
    canvas.tickWidgets();
    EXPECT_EQ (shown.ticks, 1);
    EXPECT_EQ (hidden.ticks, 0);
    EXPECT_EQ (ownInput.ticks, 1);
    ASSERT_EQ (ownInput.notes.size(), 1u) << "the first poll after choosing the device";
    EXPECT_TRUE (ownInput.notes[0].sounding.isEmpty());

    const auto snapshot = NoteSnapshot::fromNotes (juce::Array<int> { 60, 64, 67 }, juce::Array<int> { 60 });
    canvas.pushNotes (snapshot);
    ASSERT_EQ (shown.notes.size(), 1u);
    EXPECT_EQ (shown.notes[0].sounding, snapshot.sounding);
    EXPECT_EQ (hidden.notes.size(), 1u) << "showing or not";
    // Still the one snapshot from its own poll; the pushed chord did not reach it.
    EXPECT_EQ (ownInput.notes.size(), 1u);
    window.removeFromDesktop();
    canvas.clear();     // the widgets close their inputs before the fakes go
}

// A cell is 50 px square at this size, so the keyboard at row 6.5 and 1.5 rows high lies at y 325
// with a height of 75 and ends at the bottom edge.
TEST_F (WidgetCanvasTest, ResetToDefaultLayoutBuildsTheBuiltInArrangementWithTheKeyboardOnTop)
{
    canvas.setBounds (0, 0, 600, 400);
    // after a layout on a finer grid, as the tall factory layouts have
    const auto twentyByTwenty = juce::parseXML ("<SonolumeLayout cols=\"20\" rows=\"20\"><Widget type=\"spectrum\" gx=\"0\" gy=\"0\" gw=\"3\" gh=\"3\"/></SonolumeLayout>");
    canvas.loadFromXml (*twentyByTwenty, false);
    ASSERT_EQ (canvas.getCols(), 20);
    canvas.resetToDefaultLayout();
    EXPECT_EQ (canvas.getCols(), 12);
    EXPECT_EQ (canvas.getRows(), 8);

    struct Expected { const char* kind; float gx, gy, gw, gh; };
    const Expected expected[] {
        { "keyBadge", 0, 0, 2, 1 }, { "chordName", 3, 0, 6, 2 }, { "circleOfFifths", 0, 2, 4, 4 },
        { "chromaticStrip", 4, 3, 8, 1 }, { "notePills", 4, 4, 8, 1 }, { "keyboard", 0, 6.5f, 12, 1.5f },
    };
    // Must stop the test on a mismatch, because the loop runs over the frames and uses the same
    // index into the expected table.
    ASSERT_EQ (canvas.getFrames().size(), (int) std::size (expected));
    for (int i = 0; i < canvas.getFrames().size(); ++i)
    {
        const auto& f = frame (i);
        const auto& e = expected[i];
        EXPECT_EQ (f.kind, e.kind);
        EXPECT_EQ (juce::Rectangle<float> (f.gx, f.gy, f.gw, f.gh), juce::Rectangle<float> (e.gx, e.gy, e.gw, e.gh)) << e.kind;
        EXPECT_EQ (f.getWidget()->getFontFamily(), "");
    }
    EXPECT_EQ (bounds (frame (5)), juce::Rectangle<int> (0, 325, 600, 75)) << "laid out";
    // The union is the smallest rectangle around all the frames, so gaps between them do not
    // count. An empty rectangle adds nothing to a JUCE union, which makes it a fitting start.
    juce::Rectangle<int> covered;
    for (const auto* f : canvas.getFrames())
        covered = covered.getUnion (f->getBounds());
    EXPECT_EQ (covered.toString(), canvas.getLocalBounds().toString()) << "the arrangement fills the canvas";
}

// The report does not depend on there having been a selection, so a listener must cope with being
// told when nothing was selected.
TEST_F (WidgetCanvasTest, ClearEmptiesTheSelectionAndReportsItEvenWhenNothingWasSelected)
{
    int cleared = 0;
    canvas.onSelectionCleared = [&] { ++cleared; };
    add ("keyBadge", 0, 0, 2, 1);
    canvas.clear();
    EXPECT_EQ (cleared, 1);
    EXPECT_TRUE (canvas.getFrames().isEmpty());
    EXPECT_EQ (canvas.getNumChildComponents(), 0);
}

TEST_F (WidgetCanvasTest, OutsideEditModeTheCanvasPaintsNothing)
{
    canvas.setBounds (0, 0, 120, 96);
    // A JUCE image is a handle to shared pixels, so what is drawn through the graphics context
    // shows up here although the image is const.
    const auto image = canvastest::blankImage (120, 96);
    juce::Graphics g (image);
    canvas.paint (g);
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            ASSERT_EQ (image.getPixelAt (x, y).getAlpha(), 0) << x << ", " << y;
}

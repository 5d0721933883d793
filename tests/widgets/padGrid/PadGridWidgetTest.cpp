/*
 * Drives a pad grid widget through pointers, mouse events, app notes, a fake MIDI device, stored
 * attributes and its settings rows, then checks what comes out. Presses are followed to the shared
 * keyboard state, where a listener records them in order, while light is checked through pad
 * levels, repaint counts and painted pixels. Pad indices count from the bottom left, and a pad's
 * note is the base note plus its index. Most expected values follow from that sum and from the
 * rule that the top pad may not pass note 127, which limits the base to 128 minus the number of
 * pads.
 */
#include "canvas/kit/look/ColourMaps.h"
#include "tests/engine/devices/midi/FakeMidiDevices.h"
#include "tests/widgets/SettingsRows.h"
#include "tests/widgets/WidgetTestSupport.h"
#include "widgets/padGrid/PadGridGeometry.h"
#include "widgets/padGrid/PadGridWidget.h"

#include <gtest/gtest.h>

using namespace widgettest;

namespace
{
// The order in which the grid's attributes are saved. The round-trip test compares by index, so a
// new key has to be added here at the position where it is written.
constexpr const char* padKeyOrder[] = { "padCols", "padRows", "padBase", "padLabels", "padColorMap" };
// The velocity a press is expected to have, about 0.787, whatever the position inside the pad.
constexpr float pressLevel = 100.0f / 127.0f;

/** Every note-on and note-off that reaches a keyboard state: channel, note, velocity. */
struct KeyboardEvents : public juce::MidiKeyboardState::Listener
{
    struct Event
    {
        bool on;
        int channel, note;
        float velocity;
    };

    // Listens from construction to destruction. The keyboard state must outlive this object,
    // because the destructor still calls it; in the tests this is a local while the state belongs
    // to the fixture's harness.
    explicit KeyboardEvents (juce::MidiKeyboardState& stateToWatch) : state (stateToWatch) { state.addListener (this); }
    ~KeyboardEvents() override { state.removeListener (this); }

    void handleNoteOn (juce::MidiKeyboardState*, int channel, int note, float velocity) override { events.push_back ({ true, channel, note, velocity }); }
    void handleNoteOff (juce::MidiKeyboardState*, int channel, int note, float velocity) override { events.push_back ({ false, channel, note, velocity }); }

    /** "+36 -37" style, in order. */
    juce::String summary() const
    {
        // Channel and velocity are left out, so tests that care about them read the events
        // directly.
        juce::StringArray parts;
        for (const auto& e : events)
            parts.add ((e.on ? "+" : "-") + juce::String (e.note));
        return parts.joinIntoString (" ");
    }

    juce::MidiKeyboardState& state;
    std::vector<Event> events;
};

// Gives each test a fresh grid at 367 x 323, with helpers that turn a note into a point to press.
class PadGridWidgetTest : public ::testing::Test
{
protected:
    PadGridWidgetTest() { harness.setSize (367, 323); }

    PadGridWidget& widget() { return harness.as<PadGridWidget>(); }
    // Built anew on each call, so it follows a changed column or row count. The size is fixed to
    // the one set in the constructor, so a test that resizes the harness needs its own geometry.
    PadGridGeometry geometry() { return { 367.0f, 323.0f, widget().getCols(), widget().getRows() }; }

    /** The centre of the pad that plays the note. */
    juce::Point<float> padOf (int note) { return geometry().padSquare (note - widget().getBaseNote()).getCentre(); }

    // Looks at channel 1, the channel on which the grid plays.
    bool isOn (int note) { return harness.services.keyboardState.isNoteOn (1, note); }

    WidgetHarness harness { "padGrid" };
};
} // namespace

TEST_F (PadGridWidgetTest, AFreshGridIsFourByFourFromC2WithoutLabelsOnTheAccent)
{
    EXPECT_EQ (widget().getCols(), 4);
    EXPECT_EQ (widget().getRows(), 4);
    EXPECT_EQ (widget().getBaseNote(), 36);
    EXPECT_TRUE (widget().usesMidiDevice());
    EXPECT_TRUE (widget().hasNoteNameOption());

    juce::XmlElement saved ("Widget");
    widget().saveAttributes (saved);
    // Comparing the whole element as text pins the key order as well as the defaults, and would
    // also show an extra attribute.
    EXPECT_EQ (singleLine (saved), R"(<Widget padCols="4" padRows="4" padBase="36" padLabels="0" padColorMap="0"/>)");
}

TEST_F (PadGridWidgetTest, HitsLandOnPadSquaresOnlyNeverInGapsOrOutside)
{
    // 367 x 323, 4 x 4: cells of 80.75 from (22, 0), gaps of 8.075
    const auto g = geometry();
    // A cell is the smaller of 367 / 4 = 91.75 and 323 / 4 = 80.75, which keeps pads square. The
    // four columns take 323 of the 367 pixels, and the remaining 44 are split into 22 on each
    // side.
    EXPECT_FLOAT_EQ (g.cell, 80.75f);
    EXPECT_EQ (g.origin, juce::Point<float> (22.0f, 0.0f));
    // The remaining measures scale with the cell: the gap is 0.1 of it, the corner 0.14 and the
    // label 0.16.
    EXPECT_FLOAT_EQ (g.gap, 8.075f);
    EXPECT_FLOAT_EQ (g.pad, 80.75f - 8.075f);
    EXPECT_FLOAT_EQ (g.corner, 11.305f);
    EXPECT_FLOAT_EQ (g.labelSize, 12.92f);

    const auto pad0 = g.padSquare (0);
    struct Row { const char* what; juce::Point<float> at; int pad; };
    // A pad includes its top and left edges but not its right and bottom ones. A cell boundary
    // such as x = 22 + 80.75 falls in the gap between two pads. Pad 6 is row 1, column 2, from 1 x
    // 4 + 2.
    const Row rows[] = {
        { "bottom-left centre", pad0.getCentre(), 0 },
        { "top-right centre", g.padSquare (15).getCentre(), 15 },
        { "second row, third column", g.padSquare (6).getCentre(), 6 },
        { "pad's top-left corner point", pad0.getTopLeft(), 0 },
        { "pad's right edge", { pad0.getRight(), pad0.getCentreY() }, -1 },
        { "pad's bottom edge", { pad0.getCentreX(), pad0.getBottom() }, -1 },
        { "gap between columns", { 22.0f + 80.75f, pad0.getCentreY() }, -1 },
        { "gap between rows", { pad0.getCentreX(), 3.0f * 80.75f }, -1 },
        { "left of the grid", { 10.0f, pad0.getCentreY() }, -1 },
        { "right of the grid", { 350.0f, 100.0f }, -1 },
        { "below the grid", { pad0.getCentreX(), 400.0f }, -1 },
        { "above the grid", { pad0.getCentreX(), -1.0f }, -1 },
    };
    for (const auto& row : rows)
        EXPECT_EQ (g.padAt (row.at), row.pad) << row.what;

    // an empty widget has no pads to hit
    EXPECT_EQ (PadGridGeometry (0.0f, 0.0f, 4, 4).padAt ({ 0.0f, 0.0f }), -1);
}

TEST_F (PadGridWidgetTest, PadsRiseToTheRightThenUpwardFromTheBaseNote)
{
    KeyboardEvents events (harness.services.keyboardState);
    const auto g = geometry();
    widget().pointerAt (0, g.padSquare (0).getCentre());
    EXPECT_TRUE (isOn (36));
    widget().pointerUp (0);
    widget().pointerAt (0, g.padSquare (15).getCentre());
    EXPECT_TRUE (isOn (51));
    widget().pointerUp (0);
    widget().pointerAt (0, g.padSquare (4).getCentre());
    EXPECT_TRUE (isOn (40)) << "the second row starts above the first pad";
    widget().pointerUp (0);
    // Each press is lifted before the next, so the notes come in strict on and off pairs: 36 + 0,
    // 36 + 15 and 36 + 4.
    EXPECT_EQ (events.summary(), "+36 -36 +51 -51 +40 -40");

    // every event on channel 1, pressed at 100/127, released at 0
    for (const auto& e : events.events)
    {
        EXPECT_EQ (e.channel, 1);
        EXPECT_FLOAT_EQ (e.velocity, e.on ? pressLevel : 0.0f);
    }

    // 8 x 8 from a stored 100: the base becomes 64 and the top-right pad plays 127
    juce::XmlElement stored ("Widget");
    // 64 pads leave 128 - 64 = 64 as the highest base, so the stored 100 is lowered and pad 63
    // plays 64 + 63 = 127.
    stored.setAttribute ("padCols", 8);
    stored.setAttribute ("padRows", 8);
    stored.setAttribute ("padBase", 100);
    widget().loadAttributes (stored);
    EXPECT_EQ (widget().getBaseNote(), 64);
    // The grid is now 8 x 8, so the 4 x 4 geometry taken above no longer tells where its pads are.
    widget().pointerAt (0, PadGridGeometry (367.0f, 323.0f, 8, 8).padSquare (63).getCentre());
    EXPECT_TRUE (isOn (127));
    EXPECT_EQ (widget().heldNote (0), 127);
}

TEST_F (PadGridWidgetTest, TwoPointersHoldTwoNotesAndDragsPlayLegatoSteps)
{
    KeyboardEvents events (harness.services.keyboardState);
    // The first argument identifies the pointer. Each pointer holds at most one note of its own,
    // which is what lets two fingers sound together.
    widget().pointerAt (0, padOf (36));
    widget().pointerAt (1, padOf (43));
    EXPECT_TRUE (isOn (36));
    EXPECT_TRUE (isOn (43));

    widget().pointerUp (1);
    EXPECT_TRUE (isOn (36)) << "lifting one finger releases only its own note";
    EXPECT_FALSE (isOn (43));

    // the first finger slides to the next pad, then over the same pad, into a gap and back
    widget().pointerAt (0, padOf (37));
    // Three pixels from the centre is still the same pad, so this move must not strike the note
    // again.
    widget().pointerAt (0, padOf (37).translated (3.0f, 3.0f));
    // The boundary between the first two columns, level with the bottom row of pads.
    const auto gap = juce::Point<float> (22.0f + 80.75f, padOf (37).y);
    widget().pointerAt (0, gap);
    // -1 means the pointer holds nothing. Sliding into a gap releases the note although the finger
    // is still down.
    EXPECT_EQ (widget().heldNote (0), -1);
    widget().pointerAt (0, padOf (38));
    widget().pointerUp (0);
    // Lifting a pointer a second time, or one that never pressed, must add no event.
    widget().pointerUp (0);
    widget().pointerUp (5);
    // On a slide the old note is released before the new one starts, so -36 comes before +37.
    EXPECT_EQ (events.summary(), "+36 +43 -43 -36 +37 -37 +38 -38");

    // a press in a gap or off the grid plays nothing
    widget().pointerAt (2, gap);
    // This point is left of the grid, which starts at x = 22. The count stays at the eight events
    // listed above.
    widget().pointerAt (2, { 5.0f, 5.0f });
    EXPECT_EQ (events.events.size(), 8u);
}

TEST_F (PadGridWidgetTest, MouseEventsActForTheirInputSource)
{
    KeyboardEvents events (harness.services.keyboardState);
    const auto at = padOf (40);
    const auto now = juce::Time::getCurrentTime();
    // Built by hand because no real mouse is involved. The widget is both the event's component
    // and its originator, so the position is already in the widget's own coordinates.
    const juce::MouseEvent press { juce::Desktop::getInstance().getMainMouseSource(), at, {}, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                                   &widget(), &widget(), now, at, now, 1, false };
    widget().mouseDown (press);
    // The input source's index serves as the pointer number, so several touches are kept apart in
    // the same way as direct pointerAt calls.
    EXPECT_EQ (widget().heldNote (juce::Desktop::getInstance().getMainMouseSource().getIndex()), 40);
    widget().mouseUp (press);
    EXPECT_EQ (events.summary(), "+40 -40");
}

TEST_F (PadGridWidgetTest, HeldPadsAreReleasedWheneverTheirNotesCouldChange)
{
    FakeMidiDevices fakes;
    fakes.install();

    // Each row names a change and says whether it must let go of held pads. A change that can
    // alter which note a pad plays, or where its notes come from, releases them; one that sets the
    // same value again or alters only the appearance does not.
    struct Row { const char* what; std::function<void (PadGridWidget&)> change; bool releases; };
    // setGridSize (9, 0) is limited to 8 x 1, which differs from 4 x 4 and therefore releases.
    const Row rows[] = {
        { "grid size", [] (PadGridWidget& w) { w.setGridSize (5, 4); }, true },
        { "the same grid size", [] (PadGridWidget& w) { w.setGridSize (4, 4); }, false },
        { "grid size out of range, clamped", [] (PadGridWidget& w) { w.setGridSize (9, 0); }, true },
        { "base note", [] (PadGridWidget& w) { w.setBaseNote (48); }, true },
        { "the same base note", [] (PadGridWidget& w) { w.setBaseNote (36); }, false },
        { "device", [] (PadGridWidget& w) { w.setMidiDevice ("pads-1", "Pads"); }, true },
        { "labels", [] (PadGridWidget& w) { w.setLabels (2); }, false },
        { "colour map", [] (PadGridWidget& w) { w.applyColourMap (2); }, false },
    };
    for (const auto& row : rows)
    {
        // A new widget for each row, so every change starts from 4 x 4 at base 36 with nothing
        // left over from the row before.
        WidgetHarness fresh ("padGrid");
        fresh.setSize (367, 323);
        auto& pads = fresh.as<PadGridWidget>();
        const auto g = PadGridGeometry (367.0f, 323.0f, 4, 4);
        // Two pointers hold pads 0 and 5, notes 36 and 41, to show that a change releases all
        // pointers and not just the first.
        pads.pointerAt (0, g.padSquare (0).getCentre());
        pads.pointerAt (3, g.padSquare (5).getCentre());
        row.change (pads);
        const auto released = ! fresh.services.keyboardState.isNoteOn (1, 36) && ! fresh.services.keyboardState.isNoteOn (1, 41);
        EXPECT_EQ (released, row.releases) << row.what;
        EXPECT_EQ (pads.heldNote (0) < 0, row.releases) << row.what;

        // and nothing is pressed again afterwards
        for (int note = 0; note < 128 && row.releases; ++note)
            EXPECT_FALSE (fresh.services.keyboardState.isNoteOnForChannels (0xffff, note)) << row.what << ", " << note;
    }

    // the widget going away lets go of what it holds
    widgettest::FakeServices services;
    {
        auto widget = createWidget ("padGrid", services.get());
        widget->setBounds (0, 0, 367, 323);
        auto& pads = dynamic_cast<PadGridWidget&> (*widget);
        pads.pointerAt (0, PadGridGeometry (367.0f, 323.0f, 4, 4).padSquare (2).getCentre());
        // Pad 2 plays 36 + 2 = 38. Asserting that it sounds gives the check after the block a
        // meaning, since a note never pressed would also read as off.
        ASSERT_TRUE (services.keyboardState.isNoteOn (1, 38));
    }
    EXPECT_FALSE (services.keyboardState.isNoteOn (1, 38));
}

TEST_F (PadGridWidgetTest, PadsLightWithWhatSoundsAtItsVelocityAndAtLeastOne)
{
    auto& velocities = harness.services.velocities;
    // A note that sounds with velocity 0 still shows as 1/127, so it can be told from a silent
    // pad, which reads 0.
    velocities[60] = 0;
    velocities[64] = 90;
    velocities[67] = 127;
    harness.notes ({ 60, 64, 67 }, {});

    struct Row { int note; float level; };
    for (const auto row : { Row { 60, 1.0f / 127.0f }, Row { 64, 90.0f / 127.0f }, Row { 67, 1.0f }, Row { 62, 0.0f } })
        EXPECT_FLOAT_EQ (widget().padLevel (row.note), row.level) << row.note;

    // a pad held here shows the press, whatever sounds
    widget().setBaseNote (60);
    // Note 64 also sounds at 90, but the press at 100/127 takes precedence while the pad is held.
    widget().pointerAt (0, padOf (64));
    EXPECT_FLOAT_EQ (widget().padLevel (64), pressLevel);

    // the same notes again do not repaint
    auto& counter = RepaintCounter::attach (widget());
    // The same three notes in another order and with a different second list count as unchanged.
    // Dropping to a single note below is a change and costs one repaint.
    harness.notes ({ 67, 60, 64 }, { 60 });
    EXPECT_EQ (counter.whole, 0);
    harness.notes ({ 60 }, {});
    EXPECT_EQ (counter.whole, 1);
}

TEST_F (PadGridWidgetTest, AnOwnDeviceLightsItsNotesAndOneNotThereIsAnnounced)
{
    FakeMidiDevices fakes;
    fakes.addInput ("Pad Controller", "pads-1");
    fakes.install();

    // Sounds before the device is chosen, so the level of 0 afterwards shows that switching to a
    // device also drops app notes that were already lit.
    harness.notes ({ 40 }, {});
    widget().setMidiDevice ("pads-1", "Pad Controller");
    EXPECT_FLOAT_EQ (widget().padLevel (40), 0.0f) << "the app's notes do not light the pads";

    // Attached once the device is set, so the count starts with the ticks that follow.
    auto& counter = RepaintCounter::attach (widget());
    harness.tick();
    EXPECT_EQ (counter.whole, 1) << "the first tick after the change repaints";
    // Nothing arrived since the last tick, so an idle grid must not repaint.
    harness.tick();
    EXPECT_EQ (counter.whole, 1);

    ASSERT_TRUE (fakes.send ("pads-1", juce::MidiMessage::noteOn (1, 45, (juce::uint8) 90)));
    // A device message shows on the next tick: one repaint, with the pad at the velocity that was
    // sent.
    harness.tick();
    EXPECT_EQ (counter.whole, 2);
    EXPECT_FLOAT_EQ (widget().padLevel (45), 90.0f / 127.0f);

    // a device that is not connected: its name and the notice across the top 14 px
    WidgetHarness plain ("padGrid"), waiting ("padGrid");
    for (auto* h : { &plain, &waiting })
        h->setSize (367, 323);
    waiting.widget().setMidiDevice ("gone-2", "Old Pads");
    ASSERT_FALSE (waiting.widget().getMidiInput().isDeviceOpen());
    const auto without = plain.paint(), with = waiting.paint();
    EXPECT_GT (differingPixels (without, with, { 0, 0, 367, 14 }), 100);
    // The remaining 309 rows, 14 + 309 = 323, must match exactly: the notice may not shift or
    // cover the pads further down.
    EXPECT_EQ (differingPixels (without, with, { 0, 14, 367, 309 }), 0);
}

TEST_F (PadGridWidgetTest, ColourMapsTakeTheAppWideIdAndTheAccentFollowsTheTheme)
{
    widget().applyColourMap (3);
    EXPECT_EQ (widget().getColourMap(), 3);
    // Ids run from 0, the accent, to 5, and anything outside is moved to the nearer end.
    widget().applyColourMap (9);
    EXPECT_EQ (widget().getColourMap(), 5);
    widget().applyColourMap (-2);
    EXPECT_EQ (widget().getColourMap(), 0);

    // the canvas's app-wide map replaces the widget's own, on a pad grid there and on one added
    FakeServices services;
    WidgetCanvas canvas ([&] (const juce::String& kind) { return createWidget (kind, services.get()); });
    canvas.setSize (1100, 646);
    auto* first = dynamic_cast<PadGridWidget*> (canvas.addWidget ("padGrid", 0.0f, 0.0f, 4.0f, 4.0f, {}));
    ASSERT_NE (first, nullptr);
    // Gives the first grid a map of its own, so that reading 2 afterwards proves it was replaced.
    first->setColourMap (4);
    canvas.setColourMap (2);
    EXPECT_EQ (first->getColourMap(), 2);
    auto* second = dynamic_cast<PadGridWidget*> (canvas.addWidget ("padGrid", 4.0f, 0.0f, 4.0f, 4.0f, {}));
    ASSERT_NE (second, nullptr);
    // Nothing sets a map on this one directly; it takes the canvas's choice when it is added.
    EXPECT_EQ (second->getColourMap(), 2);

    // a held pad's centre: the panel blended toward the colour by 0.88 v + 0.12
    const auto litCentre = [] (Look look, int mapId)
    {
        WidgetHarness h ("padGrid", look);
        h.setSize (367, 323);
        auto& pads = h.as<PadGridWidget>();
        pads.applyColourMap (mapId);
        const auto at = PadGridGeometry (367.0f, 323.0f, 4, 4).padSquare (5).getCentre();
        pads.pointerAt (0, at);
        return h.paint().getPixelAt ((int) at.x, (int) at.y);
    };
    // For a press this is 0.88 x 0.787 + 0.12 = 0.813, so even the softest lit pad starts above
    // 0.12 and stands out from the panel.
    const auto share = 0.88f * pressLevel + 0.12f;
    // Two accents, so that a fixed colour in the widget could not pass.
    for (const auto accent : { juce::Colour (0xFFFF5B5B), juce::Colour (0xFF3DA5FF) })
    {
        const auto pixel = litCentre ({ .accent = accent, .glow = false }, 0);
        EXPECT_TRUE (canvastest::coloursNear (pixel, theme().controlBackground.interpolatedWith (accent, share), 1)) << accent.toString();
    }
    const auto magma = litCentre ({ .glow = false }, 1);
    // A map other than the accent is also read at a position that depends on velocity: 0.7 x 0.787
    // + 0.3 = 0.851. The colour found there is then blended over the panel with the same share as
    // the accent.
    EXPECT_TRUE (canvastest::coloursNear (magma, theme().controlBackground.interpolatedWith (colourMapColour (1, 0.7f * pressLevel + 0.3f), share), 1));
}

TEST_F (PadGridWidgetTest, LabelsNumberOrNameThePads)
{
    // Everything but the label mode and the naming scheme stays the same, so differing pixels
    // inside pad 0 come from its label.
    const auto paintLabels = [] (int labels, int scheme)
    {
        WidgetHarness h ("padGrid", { .glow = false, .namingScheme = scheme });
        h.setSize (367, 323);
        h.as<PadGridWidget>().setLabels (labels);
        return h.paint();
    };
    const auto none = paintLabels (0, 0), numbers = paintLabels (1, 0), names = paintLabels (2, 0), solfege = paintLabels (2, 1);
    const auto pad0 = PadGridGeometry (367.0f, 323.0f, 4, 4).padSquare (0).getSmallestIntegerContainer();
    EXPECT_GT (differingPixels (none, numbers, pad0), 10);
    EXPECT_GT (differingPixels (numbers, names, pad0), 10);
    EXPECT_GT (differingPixels (names, solfege, pad0), 10) << "names follow the naming scheme";

    WidgetHarness h ("padGrid");
    auto& pads = h.as<PadGridWidget>();
    EXPECT_EQ (pads.namingScheme(), 0);
    // A scheme set on the widget takes the place of the one it had from the app.
    pads.setNoteNames (2);
    EXPECT_EQ (pads.namingScheme(), 2);
}

TEST_F (PadGridWidgetTest, AttributesAreLimitedOnReading)
{
    struct Row
    {
        std::vector<std::pair<const char*, const char*>> attributes;
        const char* key;
        const char* readBack;
    };
    // Columns and rows are limited to 1 to 8, labels to 0 to 2 and maps to 0 to 5. Numbers too
    // large for an int end at the nearer limit instead of wrapping round. "nan" and "inf" leave
    // the default of 4 or 36, while a word such as "sixty" reads as 0. The base depends on the
    // grid: 200 becomes 128 - 16 = 112 on 4 x 4, but a single pad may sit at 127.
    const Row rows[] = {
        { { { "padCols", "0" } }, "padCols", "1" },
        { { { "padCols", "12" } }, "padCols", "8" },
        { { { "padRows", "-3" } }, "padRows", "1" },
        { { { "padRows", "99999999999999999999" } }, "padRows", "8" },
        { { { "padRows", "nan" } }, "padRows", "4" },
        { { { "padBase", "-5" } }, "padBase", "0" },
        { { { "padBase", "200" } }, "padBase", "112" },
        { { { "padBase", "-99999999999999999999" } }, "padBase", "0" },
        { { { "padBase", "inf" } }, "padBase", "36" },
        { { { "padBase", "sixty" } }, "padBase", "0" },
        { { { "padCols", "8" }, { "padRows", "8" }, { "padBase", "100" } }, "padBase", "64" },
        { { { "padCols", "8" }, { "padRows", "8" }, { "padBase", "64" } }, "padBase", "64" },
        { { { "padCols", "1" }, { "padRows", "1" }, { "padBase", "127" } }, "padBase", "127" },
        { { { "padLabels", "3" } }, "padLabels", "2" },
        { { { "padLabels", "-1" } }, "padLabels", "0" },
        { { { "padColorMap", "6" } }, "padColorMap", "5" },
        { { { "padColorMap", "-9" } }, "padColorMap", "0" },
        { { { "padColorMap", "2" } }, "padColorMap", "2" },
    };
    for (const auto& row : rows)
    {
        // A fresh widget for each row, so an attribute that is not given has its default and
        // cannot carry over from an earlier row.
        WidgetHarness fresh ("padGrid");
        juce::XmlElement element ("Widget");
        for (const auto& [name, value] : row.attributes)
            element.setAttribute (name, value);
        fresh.widget().loadAttributes (element);

        juce::XmlElement saved ("Widget");
        // Reading back through a save shows the value the widget kept, not the text it was given.
        fresh.widget().saveAttributes (saved);
        EXPECT_EQ (saved.getStringAttribute (row.key), row.readBack) << singleLine (element) << " -> " << row.key;
    }
}

TEST_F (PadGridWidgetTest, TheFiveKeysRoundTripThroughACanvasLayoutInOrder)
{
    juce::XmlElement element ("Widget");
    // Each value differs from a fresh grid's, so a key lost on the way would show up as its
    // default. The 18 pads allow a base of up to 110, so 48 passes through unchanged.
    for (const auto& [name, value] : { std::pair { "padCols", "6" }, { "padRows", "3" }, { "padBase", "48" }, { "padLabels", "2" },
                                       { "padColorMap", "4" } })
        element.setAttribute (name, value);
    const LayoutRoundTrip trip ("padGrid", element);
    auto* restored = dynamic_cast<PadGridWidget*> (trip.restored);
    ASSERT_NE (restored, nullptr);
    EXPECT_EQ (restored->getCols(), 6);
    EXPECT_EQ (restored->getBaseNote(), 48);

    const auto attributes = kindAttributes (trip.rewrittenWidget());
    // Stops here on a different count, because the loop below indexes both lists together.
    ASSERT_EQ (attributes.size(), std::size (padKeyOrder));
    for (size_t i = 0; i < attributes.size(); ++i)
    {
        EXPECT_EQ (attributes[i].first, padKeyOrder[i]);
        EXPECT_EQ (attributes[i].second, element.getStringAttribute (padKeyOrder[i])) << padKeyOrder[i];
    }
}

TEST_F (PadGridWidgetTest, TheOptionsSizeTheGridAndShowTheBaseNoteInForce)
{
    int changes = 0;
    const auto editor = widget().createSettingsEditor ([&] { ++changes; });
    auto& rows = settingsrows::stackOf (*editor);
    // Captions in square brackets are section headings; the others are rows that can be chosen
    // from.
    EXPECT_EQ (settingsrows::captions (rows).joinIntoString ("|"), "[Grid]|Columns|Rows|Base note|[Look]|Gradient|Pad labels");
    EXPECT_EQ (settingsrows::items (rows, "Columns").joinIntoString ("|"), "1|2|3|4|5|6|7|8");
    EXPECT_EQ (settingsrows::items (rows, "Rows").joinIntoString ("|"), "1|2|3|4|5|6|7|8");
    const auto bases = settingsrows::items (rows, "Base note");
    // The list holds notes 0 to 96, so an item's index is the note number itself: item 60 is C4.
    ASSERT_EQ (bases.size(), 97);
    EXPECT_EQ (bases[0], "C-1");
    EXPECT_EQ (bases[60], "C4");
    EXPECT_EQ (bases[96], "C7");
    EXPECT_EQ (settingsrows::selected (rows, "Base note"), 36);
    EXPECT_EQ (settingsrows::items (rows, "Gradient").joinIntoString ("|"), "Accent|Magma|Viridis|Ice|Mono|Neon");
    EXPECT_EQ (settingsrows::items (rows, "Pad labels").joinIntoString ("|"), "None|Pad numbers|Note names");

    struct Step { const char* row; int index; int cols, rows, base, shownBase; };
    // The steps run in order on one widget, each building on the last. Choosing base 96 on 8 x 8
    // gives 128 - 64 = 64. On 4 x 6 the limit is 128 - 24 = 104, so 96 stays; going to 8 x 6
    // lowers the limit to 128 - 48 = 80 and the base with it.
    const Step steps[] = {
        { "Columns", 7, 8, 4, 36, 36 },
        { "Rows", 7, 8, 8, 36, 36 },
        { "Base note", 96, 8, 8, 64, 64 },   // the highest base of 8 x 8
        { "Base note", 60, 8, 8, 60, 60 },
        { "Rows", 0, 8, 1, 60, 60 },
        { "Base note", 96, 8, 1, 96, 96 },
        { "Columns", 3, 4, 1, 96, 96 },
        { "Rows", 5, 4, 6, 96, 96 },
        { "Columns", 7, 8, 6, 80, 80 },      // a bigger grid lowers the base
    };
    for (const auto& step : steps)
    {
        const auto before = changes;
        settingsrows::choose (rows, step.row, step.index);
        EXPECT_EQ (widget().getCols(), step.cols) << step.row << " " << step.index;
        EXPECT_EQ (widget().getRows(), step.rows) << step.row << " " << step.index;
        EXPECT_EQ (widget().getBaseNote(), step.base) << step.row << " " << step.index;
        // The row has to show the base the widget really uses, also when the choice was limited or
        // when a change of columns lowered it.
        EXPECT_EQ (settingsrows::selected (rows, "Base note"), step.shownBase) << step.row << " " << step.index;
        // One choice reports exactly one change, even where it moves both the grid size and the
        // base note.
        EXPECT_EQ (changes, before + 1) << step.row << " " << step.index;
    }

    settingsrows::choose (rows, "Gradient", 1);
    EXPECT_EQ (widget().getColourMap(), 1);
    settingsrows::choose (rows, "Pad labels", 2);
    EXPECT_EQ (widget().getLabels(), 2);

    // rows of a widget that is gone change nothing
    auto fresh = std::make_unique<WidgetHarness> ("padGrid");
    const auto orphan = fresh->widget().createSettingsEditor ({});
    fresh.reset();
    // These choices have nothing to compare; the test is that they run without touching the
    // destroyed widget.
    settingsrows::choose (settingsrows::stackOf (*orphan), "Rows", 2);
    settingsrows::choose (settingsrows::stackOf (*orphan), "Base note", 50);
}

TEST_F (PadGridWidgetTest, TheBaseNoteRowNamesNotesInTheWidgetsSchemeAndKey)
{
    widget().setNoteNames (1);
    auto editor = widget().createSettingsEditor ({});
    EXPECT_EQ (settingsrows::items (settingsrows::stackOf (*editor), "Base note")[60], "Do4");
    // -1 gives up the widget's own scheme, and the names return to letters.
    widget().setNoteNames (-1);
    widget().setKeyIndex (4);   // E major spells sharps
    // The editor is built again after the change, so its list is made with the new scheme and key.
    // Item 61 is the black key above C4, where the key decides between a sharp and a flat name.
    editor = widget().createSettingsEditor ({});
    EXPECT_EQ (settingsrows::items (settingsrows::stackOf (*editor), "Base note")[61], "C#4");
}

/*
 * Checks the piano roll widget through its public calls: lanes, saved settings, note history,
 * bars, painted pixels, repaints and the settings editor. Time stands still unless a test adds to
 * the fixture's clock, so ages in seconds turn into exact pixels: a plain 350 x 300 roll with its
 * 3 s window moves 100 px a second. A typical test sends a snapshot of sounding notes, moves the
 * clock, then ticks, paints or asks for the bars; pruning of old notes is checked after a tick.
 * Tests about following a keyboard use a canvas holding both widgets, the others a roll alone in
 * its harness.
 */
#include "canvas/kit/look/ColourMaps.h"
#include "canvas/kit/look/Theme.h"
#include "tests/widgets/SettingsRows.h"
#include "tests/widgets/WidgetTestSupport.h"
#include "tests/widgets/pianoRoll/RollFixtures.h"
#include "widgets/common/NoteColours.h"

#include <gtest/gtest.h>

using namespace widgettest;
using namespace rolltest;

namespace
{
// The order in which saveAttributes writes the roll's keys. The round-trip test compares it by
// index and the limits test walks it to find keys that changed by accident, so a new saved key has
// to be added here at the position where it is written.
constexpr const char* rollKeyOrder[] = { "rollAnchor", "rollLow", "rollHigh", "rollDir", "rollSpeed", "rollFade", "rollColor",
                                     "rollBlackDark", "rollBorder", "rollCorner", "showBg", "showGuides" };
} // namespace

//==============================================================================
TEST (PianoRoll, AFreshRollRunsFreeOverC2ToC7AndSavesItsDefaults)
{
    FreeRoll free;
    auto& roll = free.roll();
    EXPECT_TRUE (roll.usesMidiDevice());
    EXPECT_FALSE (roll.hasNoteNameOption());
    EXPECT_TRUE (roll.showsFontAndGlow());
    EXPECT_EQ (roll.getKeyOverride(), -1);
    EXPECT_EQ (roll.getAnchorUid(), "");
    EXPECT_EQ (roll.findAnchorKeyboard(), nullptr);

    // Comparing the whole line pins the attribute order and the number formatting along with the
    // default values, so a layout saved from an untouched roll keeps its exact text.
    juce::XmlElement saved ("Widget");
    roll.saveAttributes (saved);
    EXPECT_EQ (singleLine (saved), R"(<Widget rollAnchor="" rollLow="36" rollHigh="96" rollDir="0" rollSpeed="3" rollFade="0" )"
                                   R"(rollColor="-1" rollBlackDark="1" rollBorder="1" rollCorner="0.35" showBg="1" showGuides="1"/>)");
}

TEST (PianoRoll, FreeLanesFollowAKeyboardStretchedOverTheWidth)
{
    // Expected lane edges in whole pixels. A white key is the width divided by the white keys in
    // the range, and a black key is 0.7 of that. For 36..96 there are 5 x 7 + 1 = 36 white keys,
    // so at 350 px the unit is 9.72; note 60 lies 14 white keys in, at 136.1 to 145.8, which
    // rounds to 136 and 146. Both edges are rounded, not the width, so neighbouring white lanes
    // meet without a gap. A note outside the range, or a roll without width, gets an empty lane at
    // 0.
    struct Row { int width, low, high, note; float x0, x1; };
    const Row rows[] = {
        { 350, 36, 96, 36, 0, 10 },      // unit 350 / 36 white keys
        { 350, 36, 96, 37, 7, 14 },      // round (6.81), round (13.61)
        { 350, 36, 96, 38, 10, 19 },
        { 350, 36, 96, 60, 136, 146 },   // 14 white keys in
        { 350, 36, 96, 96, 340, 350 },
        { 350, 36, 96, 35, 0, 0 },       // below the range
        { 350, 36, 96, 97, 0, 0 },
        { 350, 37, 38, 37, 0, 245 },     // a range from a black key: one white key 350 px wide
        { 0, 36, 96, 60, 0, 0 },         // no width
        { 360, 36, 96, 36, 0, 10 },      // a key unit of exactly 10
        { 100, 60, 72, 61, 9, 18 },      // 8 white keys: unit 12.5; 8.75 and 17.5 round away from 0
        { 100, 60, 72, 72, 88, 100 },
    };
    for (const auto& row : rows)
    {
        FreeRoll free ({}, row.width, 300);
        free.roll().setRange (row.low, row.high);
        const auto lane = free.roll().noteLane (row.note);
        EXPECT_FLOAT_EQ (lane.getStart(), row.x0) << row.width << " px, " << row.low << ".." << row.high << ", note " << row.note;
        EXPECT_FLOAT_EQ (lane.getEnd(), row.x1) << row.width << " px, " << row.low << ".." << row.high << ", note " << row.note;
    }
}

TEST (PianoRoll, RangesAreLimitedAsTheyAreRead)
{
    // A null high means the attribute is left out, so the default 96 takes part in the limiting.
    // Low is held to 0..126, and high is then raised to at least low + 1, which keeps two notes in
    // the range: "127" alone gives 126 and 127, and "60" with "60" gives 60 and 61. A number too
    // large for an int still ends at 127, while "nan" and "inf" leave the defaults.
    struct Row { const char* low; const char* high; int expectedLow, expectedHigh; };
    const Row rows[] = {
        { "127", nullptr, 126, 127 },
        { "130", "10", 126, 127 },
        { "60", "60", 60, 61 },
        { "-4", "99999999999", 0, 127 },
        { "nan", "inf", 36, 96 },
        { "48", "72", 48, 72 },
    };
    for (const auto& row : rows)
    {
        FreeRoll free;
        juce::XmlElement element ("Widget");
        element.setAttribute ("rollLow", row.low);
        if (row.high != nullptr)
            element.setAttribute ("rollHigh", row.high);
        free.roll().loadAttributes (element);
        EXPECT_EQ (free.roll().getLow(), row.expectedLow) << row.low;
        EXPECT_EQ (free.roll().getHigh(), row.expectedHigh) << row.low;
    }
}

TEST (PianoRoll, SettingsAreLimitedOnReadingAndMissingKeysKeepTheirValues)
{
    // The expected value is the text written back, so each row covers reading, limiting and saving
    // in one go. Text that is no number is not treated alike everywhere: "nan" for the speed keeps
    // the default 3, but "Neon" for the colour becomes 0, not the default -1.
    struct Row { const char* key; const char* value; const char* readBack; };
    const Row rows[] = {
        { "rollDir", "2", "1" },         { "rollDir", "-1", "0" },
        { "rollSpeed", "0.1", "0.25" },  { "rollSpeed", "25", "10" },   { "rollSpeed", "nan", "3" },
        { "rollColor", "9", "7" },       { "rollColor", "-5", "-1" },   { "rollColor", "Neon", "0" },
        { "rollCorner", "1.5", "1" },    { "rollCorner", "-1", "0" },   { "rollCorner", "0.5", "0.5" },
        { "rollFade", "1", "1" },        { "rollBlackDark", "0", "0" }, { "rollBorder", "0", "0" },
        { "showBg", "0", "0" },          { "showGuides", "0", "0" },    { "rollAnchor", "k-1", "k-1" },
    };
    for (const auto& row : rows)
    {
        FreeRoll free;
        free.roll().loadAttributes (widgetElement ({ { row.key, row.value } }));
        juce::XmlElement saved ("Widget");
        free.roll().saveAttributes (saved);
        EXPECT_EQ (saved.getStringAttribute (row.key), row.readBack) << row.key << "=" << row.value;

        // every other key kept the default
        juce::XmlElement fresh ("Widget");
        // The temporary roll lives until the end of this full statement, so the reference from
        // roll() is still valid while it saves.
        FreeRoll ().roll().saveAttributes (fresh);
        for (const auto* key : rollKeyOrder)
        {
            // Wrapped in a juce::String so that the text is compared; two const char pointers
            // would compare addresses.
            if (juce::String (key) == row.key)
                continue;
            EXPECT_EQ (saved.getStringAttribute (key), fresh.getStringAttribute (key)) << row.key << " changed " << key;
        }
    }
}

TEST (PianoRoll, TheTwelveKeysRoundTripThroughACanvasLayoutInOrder)
{
    // Each value differs from the default, so a key that was dropped on saving or ignored on
    // loading would come back as its default and fail below.
    const auto element = widgetElement ({ { "rollAnchor", "kb-7" }, { "rollLow", "48" }, { "rollHigh", "84" }, { "rollDir", "1" },
                                          { "rollSpeed", "1.25" }, { "rollFade", "1" }, { "rollColor", "4" },
                                          { "rollBlackDark", "0" }, { "rollBorder", "0" }, { "rollCorner", "0.6" },
                                          { "showBg", "0" }, { "showGuides", "0" } });
    const LayoutRoundTrip trip ("pianoRoll", element);
    ASSERT_NE (dynamic_cast<PianoRollWidget*> (trip.restored), nullptr);

    const auto attributes = kindAttributes (trip.rewrittenWidget());
    // An assertion rather than an expectation, because the loop uses the attribute count to index
    // rollKeyOrder and would run past its end if there were more.
    ASSERT_EQ (attributes.size(), std::size (rollKeyOrder));
    for (size_t i = 0; i < attributes.size(); ++i)
    {
        EXPECT_EQ (attributes[i].first, rollKeyOrder[i]);
        EXPECT_EQ (attributes[i].second, element.getStringAttribute (rollKeyOrder[i])) << rollKeyOrder[i];
    }
    EXPECT_EQ (trip.restored->getAnchorUid(), "kb-7") << "the canvas keeps the roll's frame with that keyboard";
}

TEST (PianoRoll, DefaultsSavedForNewRollsFollowNoKeyboard)
{
    // An anchor names one particular keyboard, which means nothing to rolls created later.
    // removeInstanceAttributes therefore strips it from the element only, and the roll it is
    // called on keeps its own anchor.
    FreeRoll free;
    free.roll().setAnchor ("kb-1");
    juce::XmlElement element ("Widget");
    free.roll().saveAttributes (element);
    free.roll().removeInstanceAttributes (element);
    EXPECT_FALSE (element.hasAttribute ("rollAnchor"));
    EXPECT_EQ (element.getStringAttribute ("rollLow"), "36") << "the rest stays";
    EXPECT_EQ (free.roll().getAnchorUid(), "kb-1") << "the roll itself keeps following";
}

//==============================================================================
TEST (PianoRoll, NotesGetABarFromOnsetToReleaseAndAStruckAgainNoteANewOne)
{
    // Note 64 is in all three snapshots and yet has a single history entry, since a note that
    // keeps sounding goes on with its bar. Note 60 is missing from the second one, which ends its
    // entry at 100.5, so its return at 100.75 opens a new one. Entries stay in order of onset.
    FreeRoll free;
    auto& roll = free.roll();
    free.play ({ 60, 64 });
    free.clock.now += 0.5;
    free.play ({ 64 });             // 60 released
    free.clock.now += 0.25;
    free.play ({ 60, 64 });         // 60 again

    const auto& history = roll.getHistory();
    ASSERT_EQ (history.size(), 3u);
    EXPECT_EQ (history[0].note, 60);
    EXPECT_FALSE (history[0].active);
    EXPECT_DOUBLE_EQ (history[0].start, 100.0);
    EXPECT_DOUBLE_EQ (history[0].end, 100.5);
    EXPECT_EQ (history[1].note, 64);
    EXPECT_TRUE (history[1].active);
    EXPECT_EQ (history[2].note, 60);
    EXPECT_TRUE (history[2].active);
    EXPECT_DOUBLE_EQ (history[2].start, 100.75);

    // two bars in the same lane, with the gap between release and the new onset
    free.clock.now += 0.25;
    // The clock is now at 101.0. The second bar of 60 reaches from the now-line to 25 px, and the
    // first lies from 50 px (release) to 100 px (onset), which leaves 25 px between them for the
    // 0.25 s of silence.
    const auto bars = roll.buildBars (roll.currentLanes(), free.clock.now);
    ASSERT_EQ (bars.size(), 3u);
    EXPECT_FLOAT_EQ (bars[0].x, bars[2].x);
    EXPECT_FLOAT_EQ (bars[2].y + bars[2].height, 25.0f);   // onset 0.25 s ago
    EXPECT_FLOAT_EQ (bars[0].y, 50.0f);                    // released 0.5 s ago
}

TEST (PianoRoll, BarsGrowFromTheNowLineWhileHeldAndScrollAwayAfterRelease)
{
    // A releasedFor of 0 means the note is still held. Downwards, y is the time since release and
    // the bar ends at the time since onset, both times 100 px; upwards the same bar is mirrored in
    // the 300 px height, so 1 s held and 0.5 s released gives 300 - 50 - 100 = 150. Bars that
    // reach beyond the window are cut 4 px outside the roll: held 5 s and released 2 s, the bar
    // runs from 200 to 304, not to 700.
    struct Row { int direction; double heldFor, releasedFor; float y, height; bool active; };
    const Row rows[] = {
        { 0, 1.0, 0.0, 0.0f, 100.0f, true },      // down: the now-line at the top
        { 1, 1.0, 0.0, 200.0f, 100.0f, true },    // up: at the bottom
        { 0, 1.0, 0.5, 50.0f, 100.0f, false },
        { 1, 1.0, 0.5, 150.0f, 100.0f, false },
        { 0, 5.0, 0.0, 0.0f, 304.0f, true },      // older than the window: 4 px past the far edge
        { 1, 5.0, 0.0, -4.0f, 304.0f, true },
        { 0, 5.0, 2.0, 200.0f, 104.0f, false },
    };
    for (const auto& row : rows)
    {
        FreeRoll free;
        auto& roll = free.roll();
        roll.setDirection (row.direction);
        free.play ({ 62 });
        free.clock.now += row.heldFor;
        if (row.releasedFor > 0.0)
        {
            free.play ({});
            free.clock.now += row.releasedFor;
        }
        const auto bars = roll.buildBars (roll.currentLanes(), free.clock.now);
        ASSERT_EQ (bars.size(), 1u);
        EXPECT_FLOAT_EQ (bars[0].y, row.y) << row.direction << ", " << row.heldFor << " + " << row.releasedFor;
        EXPECT_FLOAT_EQ (bars[0].height, row.height) << row.direction << ", " << row.heldFor << " + " << row.releasedFor;
        EXPECT_EQ (bars[0].active, row.active);
        // Note 62 is 15 white keys in: 145.8 to 155.6, rounded to 146 and 156.
        EXPECT_FLOAT_EQ (bars[0].x, 146.0f);
        EXPECT_FLOAT_EQ (bars[0].width, 10.0f);
    }
}

TEST (PianoRoll, AHeldBarKeepsItsNowLineCornersSquareUntilRelease)
{
    for (const int direction : { 0, 1 })
    {
        // Glow, border, backdrop and guides are all off, so the alpha of a pixel comes from the
        // bar alone: 255 inside it, low where a corner is cut away.
        FreeRoll free ({ .glow = false });
        auto& roll = free.roll();
        roll.setDirection (direction);
        roll.setCorner (1.0f);   // radius min (h / 2, 9.72 / 2)
        roll.setBorder (false);
        roll.loadAttributes (widgetElement ({ { "showBg", "0" }, { "showGuides", "0" } }));
        free.play ({ 60 });
        free.clock.now += 1.0;

        // the lane of 60 is x 136..146; the bar covers y 0..100 (down) or 200..300 (up)
        const auto nearY = direction == 0 ? 0 : 299, farY = direction == 0 ? 99 : 200;
        // The square near corners are fully covered, as if the bar came out of the now-line. Pixel
        // rows are counted from 0, so a bar over y 200..300 has its last row at 299.
        const auto held = free.harness.paint();
        EXPECT_EQ (held.getPixelAt (136, nearY).getAlpha(), 255) << direction;
        EXPECT_EQ (held.getPixelAt (145, nearY).getAlpha(), 255) << direction;
        EXPECT_LT (held.getPixelAt (136, farY).getAlpha(), 100) << "the far end is round, " << direction;

        free.play ({});
        free.clock.now += 0.5;   // 50 px away from the now-line
        const auto released = free.harness.paint();
        // After release the bar covers 50..150 going down or 150..250 going up, so its near row is
        // 50 or 249. The centre is sampled one row further in, past the antialiased edge of the
        // curve.
        const auto releasedNearY = direction == 0 ? 50 : 249;
        EXPECT_LT (released.getPixelAt (136, releasedNearY).getAlpha(), 100) << "all four round after release, " << direction;
        EXPECT_EQ (released.getPixelAt (141, releasedNearY + (direction == 0 ? 1 : -1)).getAlpha(), 255) << direction;
    }
}

TEST (PianoRoll, AReleasedNoteIsGoneOneWindowAfterItsRelease)
{
    // The limit is inclusive: a note whose release is exactly one window old is kept and goes only
    // once it is older. These windows, the start time of 100 and the 1 s hold are all exact in
    // binary, so the clock lands precisely on the limit and a further millisecond decides it.
    for (const float window : { 3.0f, 0.25f, 10.0f })
    {
        FreeRoll free;
        auto& roll = free.roll();
        roll.setWindowSeconds (window);
        free.play ({ 60 });
        free.clock.now += 1.0;
        free.play ({});
        free.clock.now += window;
        free.harness.tick();
        EXPECT_EQ (roll.getHistory().size(), 1u) << "still at the far edge, " << window;
        free.clock.now += 0.001;
        free.harness.tick();
        EXPECT_TRUE (roll.getHistory().empty()) << window;
    }

    // a held note never leaves
    FreeRoll held;
    // 60 s is twenty times the default window, but age counts from the release, which a held note
    // does not have yet.
    held.play ({ 60 });
    held.clock.now += 60.0;
    held.harness.tick();
    EXPECT_EQ (held.roll().getHistory().size(), 1u);
}

TEST (PianoRoll, MoreThan512NotesInOneWindowKeepTheNewest512)
{
    FreeRoll free;
    // The 513 notes take about half a second, well inside the 3 s window, so only the limit on the
    // count can remove one. The note numbers wrap at 128 to stay valid, which makes the last one
    // 512 % 128 = 0.
    for (int i = 0; i < 513; ++i)
    {
        free.play ({ i % 128 });   // each releases the one before
        free.clock.now += 0.001;
    }
    const auto& history = free.roll().getHistory();
    ASSERT_EQ (history.size(), 512u);
    EXPECT_EQ (history.front().note, 1) << "the first note went";
    EXPECT_NEAR (history.front().start, 100.001, 1e-9);
    EXPECT_EQ (history.back().note, 512 % 128);
    EXPECT_TRUE (history.back().active);
}

//==============================================================================
TEST (PianoRoll, AttachedLanesAreTheKeyboardsKeysMappedIntoTheRoll)
{
    RollOverKeyboard setup;
    auto& roll = *setup.roll;
    ASSERT_EQ (roll.findAnchorKeyboard(), setup.keyboard);
    // The fixture adds the roll at column 1, 9 columns wide. Anchoring it and laying out the
    // canvas moves it to the keyboard's column 0 and width of 12.
    EXPECT_EQ (setup.frameOf (roll).gx, 0.0f) << "the canvas keeps the roll in its keyboard's columns";
    EXPECT_EQ (setup.frameOf (roll).gw, 12.0f);

    setup.keyboard->setRange (48, 84);
    const auto lanes = roll.currentLanes();
    EXPECT_EQ (lanes.low, 48);
    EXPECT_EQ (lanes.high, 84);
    // Both ends of the range and some black keys. The lanes have to meet the keys' own edges to a
    // thousandth of a pixel, so rounding them to whole pixels as in a free roll could push bars
    // off their keys.
    for (const int note : { 48, 49, 60, 61, 70, 83, 84 })
    {
        const auto key = setup.keyInRoll (note);
        const auto lane = roll.noteLane (note);
        EXPECT_NEAR (lane.getStart(), key.getX(), 1e-3) << note;
        EXPECT_NEAR (lane.getEnd(), key.getRight(), 1e-3) << note;
    }
    EXPECT_TRUE (roll.noteLane (47).isEmpty());
    EXPECT_TRUE (roll.noteLane (85).isEmpty());
    EXPECT_NEAR (lanes.keyUnit, setup.keyboard->getKeyboard().getKeyWidth(), 1e-3) << "the canvas does not scale";
}

TEST (PianoRoll, ARollRunsFreeWhileItsKeyboardIsGonePoppedOutOrCollapsed)
{
    // A way to take the keyboard from the roll and, where there is one, a way to bring it back. A
    // deleted keyboard has no undo, so setup.keyboard must not be used after that change.
    struct Case
    {
        const char* name;
        std::function<void (RollOverKeyboard&)> change, undo;
    };
    const Case cases[] = {
        { "popped out",
          [] (RollOverKeyboard& s) { s.canvas.popOut (&s.frameOf (*s.keyboard)); },
          [] (RollOverKeyboard& s) { s.canvas.popBack (&s.frameOf (*s.keyboard)); } },
        { "0 px wide",
          [] (RollOverKeyboard& s) { s.keyboard->setSize (0, s.keyboard->getHeight()); },
          [] (RollOverKeyboard& s) { s.frameOf (*s.keyboard).resized(); } },
        { "deleted", [] (RollOverKeyboard& s) { s.canvas.removeFrame (&s.frameOf (*s.keyboard)); }, nullptr },
    };
    testsupport::prepareDisplayForWindows();   // popping out opens a window
    for (const auto& c : cases)
    {
        RollOverKeyboard setup;
        auto& roll = *setup.roll;
        // The two ranges differ on purpose. Note 30 is within the keyboard's 21..108 but outside
        // the roll's 36..96, so an empty lane for it shows that the roll has gone back to its own
        // range.
        roll.setRange (36, 96);
        setup.keyboard->setRange (21, 108);
        ASSERT_NE (roll.findAnchorKeyboard(), nullptr) << c.name;

        c.change (setup);
        EXPECT_EQ (roll.findAnchorKeyboard(), nullptr) << c.name;
        const auto lanes = roll.currentLanes();
        EXPECT_EQ (lanes.low, 36) << c.name;
        EXPECT_EQ (lanes.high, 96) << c.name;
        EXPECT_TRUE (roll.noteLane (30).isEmpty()) << "the roll's own range again, " << c.name;
        // Only the lookup fails while the keyboard is away. The stored uid stays, and this is what
        // lets the roll attach again by itself in the undo step.
        EXPECT_NE (roll.getAnchor(), "") << "the attachment is kept, " << c.name;

        if (c.undo != nullptr)
        {
            c.undo (setup);
            EXPECT_EQ (roll.findAnchorKeyboard(), setup.keyboard) << "back with its keyboard, " << c.name;
        }
    }
}

TEST (PianoRoll, AnEmptyRollRepaintsOnlyWhenItsKeyboardsGeometryChanges)
{
    RollOverKeyboard setup;
    auto& roll = *setup.roll;
    // The first tick takes in the geometry left by the setup. Without it, that change would be
    // counted as a repaint in the quiet phase below.
    roll.tick();
    auto& counter = RepaintCounter::attach (roll);

    for (int i = 0; i < 5; ++i)
        roll.tick();
    EXPECT_EQ (counter.whole, 0) << "nothing moves";

    // Two ticks but one repaint: the first notices the new key positions and remembers them, the
    // second finds nothing new.
    setup.keyboard->setRange (36, 96);
    roll.tick();
    roll.tick();
    EXPECT_EQ (counter.whole, 1) << "one repaint for the new keys";

    setup.canvas.setSize (900, 646);
    setup.canvas.layoutFrames();
    // Reset only after the layout, so that repaints caused by resizing the canvas are left out and
    // just the one asked for by tick() is counted.
    counter.reset();
    roll.tick();
    EXPECT_EQ (counter.whole, 1) << "and one for a narrower keyboard";

    // a roll with a bar repaints on every tick, and once more after its last bar has gone
    setup.clock.now = 200.0;
    // Struck and released at the same moment, the note still has an entry in the history, so each
    // tick repaints until it is pruned. The counter is reset after both snapshots to leave out any
    // repaint they cause.
    roll.onNotes (NoteSnapshot::fromNotes ({ 60 }, { 60 }));
    roll.onNotes (NoteSnapshot::fromNotes ({}, {}));
    counter.reset();
    roll.tick();
    roll.tick();
    EXPECT_EQ (counter.whole, 2);
    // The release is now 3.5 s old, past the 3 s window. The first tick removes the note and
    // repaints to clear it from the screen, the second has nothing to do, and so the count goes
    // from 2 to 3.
    setup.clock.now += 3.5;
    roll.tick();
    roll.tick();
    EXPECT_EQ (counter.whole, 3);
}

TEST (PianoRoll, AutoColoursAreTheKeyboardsWhileAttachedAndTheAccentWhileFree)
{
    RollOverKeyboard setup;
    auto& roll = *setup.roll;
    // The roll's own colour mode is still the default -1, which takes colours from the keyboard.
    // Notes 60 and 67 are white keys, so the darkening of black keys plays no part in this loop.
    setup.keyboard->setKeyColourMode (rainbowNoteColours);
    for (const int note : { 60, 67 })
        EXPECT_EQ (roll.noteColour (note, roll.currentLanes()), setup.keyboard->getKeyboard().noteColour (note).withAlpha (1.0f)) << note;

    // a black key's bar is darker unless asked not to be
    const auto sharp = setup.keyboard->getKeyboard().noteColour (61).withAlpha (1.0f);
    EXPECT_EQ (roll.noteColour (61, roll.currentLanes()), scaleColourBrightness (sharp, 0.72f, 1.0f));
    roll.setBlackKeysDarker (false);
    EXPECT_EQ (roll.noteColour (61, roll.currentLanes()), sharp);

    // With the same automatic mode but no keyboard to ask, the accent colour is used. An explicit
    // mode then works without a keyboard, with the roll's own key index: 62 has pitch class 2, the
    // tonic for index 2.
    roll.setAnchor ({});
    EXPECT_EQ (roll.noteColour (60, roll.currentLanes()), theme().accent.withAlpha (1.0f));
    roll.setColourMode (rainbowNoteColours);
    roll.setKeyIndex (2);   // D: its tonic is blue
    EXPECT_EQ (roll.noteColour (62, roll.currentLanes()), fifthsRainbowColour (2, 2, 0.95f, 1.0f, 1.0f));
}

//==============================================================================
TEST (PianoRoll, KeysStartAndAttachRowsMoveTheRangeAndTheAnchor)
{
    RollOverKeyboard setup;
    auto& roll = *setup.roll;
    // The fixture attaches the roll, and the range rows are shown only without an anchor, so it is
    // detached before the editor is built.
    roll.setAnchor ({});
    roll.setRange (36, 96);
    int changes = 0;
    const auto editor = roll.createSettingsEditor ([&changes] { ++changes; });
    auto& rows = settingsrows::stackOf (*editor);

    EXPECT_EQ (settingsrows::captions (rows),
               juce::StringArray ({ "[Source]", "Attach to keyboard", "[Range]", "Keys", "Start", "[Scroll]", "Direction", "Window",
                                    "Fade out", "[Look]", "Note colours", "Black keys darker", "Border", "Corners", "[Backdrop]",
                                    "Background", "Guides" }));
    EXPECT_EQ (settingsrows::items (rows, "Attach to keyboard"), juce::StringArray ({ "Off", "Keyboard 1" }));
    // Entry 3 is 61 keys, which is 36..96. The starts on offer are the Cs that keep the top note
    // at or below 108: C3 gives 48 + 60 = 108, while C4 would reach 120.
    EXPECT_EQ (settingsrows::selected (rows, "Keys"), 3);
    EXPECT_EQ (settingsrows::items (rows, "Start"), juce::StringArray ({ "C1", "C2", "C3" }));
    EXPECT_EQ (settingsrows::selected (rows, "Start"), 1);
    EXPECT_EQ (settingsrows::readout (rows, "Window"), "3.0 s");
    EXPECT_DOUBLE_EQ (settingsrows::value (rows, "Window"), 3.0) << "the default lies on the slider's grid";
    EXPECT_EQ (settingsrows::readout (rows, "Corners"), "35%");

    // 88 keys from C2: 36 + 87 would pass 108, so the range starts at A0
    settingsrows::choose (rows, "Keys", 5);
    EXPECT_EQ (roll.getLow(), 21);
    EXPECT_EQ (roll.getHigh(), 108);
    EXPECT_EQ (settingsrows::items (rows, "Start"), juce::StringArray ({ "A0" }));
    EXPECT_EQ (changes, 1);

    // Entry 0 asks for 25 keys, so the last note is 24 above the start. Entry 4 of the starts,
    // counted from C1 (24), is C5: 72, with 72 + 24 = 96 at the top.
    settingsrows::choose (rows, "Keys", 0);   // 25 keys: A0 is no C, so C3
    settingsrows::choose (rows, "Start", 4);
    EXPECT_EQ (roll.getLow(), 72);
    EXPECT_EQ (roll.getHigh(), 96);

    // attached, the range rows go
    const auto heightFree = rows.getHeight();
    settingsrows::choose (rows, "Attach to keyboard", 1);
    EXPECT_EQ (roll.getAnchor(), setup.keyboard->uid);
    EXPECT_EQ (roll.findAnchorKeyboard(), setup.keyboard);
    for (const auto* caption : { "Range", "Keys", "Start" })
        EXPECT_FALSE (rows.isRowShown (settingsrows::find (rows, caption))) << caption;
    // The hidden rows give up their space: 30 px for the Range heading and 40 px each for Keys and
    // Start, 110 px in all.
    EXPECT_EQ (rows.getHeight(), heightFree - 30 - 2 * 40);

    settingsrows::choose (rows, "Attach to keyboard", 0);
    EXPECT_EQ (roll.getAnchor(), "");
    EXPECT_TRUE (rows.isRowShown (settingsrows::find (rows, "Keys")));
    EXPECT_EQ (rows.getHeight(), heightFree);
}

TEST (PianoRoll, AnAnchorOfNoKeyboardIsOfferedAsMissingAndChoosingItDetaches)
{
    RollOverKeyboard setup;
    auto& roll = *setup.roll;
    // Placed in row 2, above the fixture's keyboard in row 3, although it is added later. This
    // separates numbering by position from numbering by creation.
    const auto second = setup.canvas.addWidget ("keyboard", 0.0f, 2.0f, 6.0f, 1.0f, {});
    roll.setAnchor ("gone");

    const auto editor = roll.createSettingsEditor ({});
    auto& rows = settingsrows::stackOf (*editor);
    EXPECT_EQ (settingsrows::items (rows, "Attach to keyboard"),
               juce::StringArray ({ "Off", "Keyboard 1", "Keyboard 2", "(missing keyboard)" }));
    EXPECT_EQ (settingsrows::selected (rows, "Attach to keyboard"), 3);
    // The range rows follow the stored uid, not the lookup: they stay hidden even though no
    // keyboard is found and the roll uses its own range.
    EXPECT_FALSE (rows.isRowShown (settingsrows::find (rows, "Keys"))) << "the anchor is set";

    // keyboards are numbered by row, then column: the one in row 2 comes first
    settingsrows::choose (rows, "Attach to keyboard", 1);
    EXPECT_EQ (roll.getAnchor(), second->uid);

    // the combo box sends nothing for the item it shows, so pick the missing entry from another
    settingsrows::choose (rows, "Attach to keyboard", 3);
    EXPECT_EQ (roll.getAnchor(), "");
    EXPECT_TRUE (rows.isRowShown (settingsrows::find (rows, "Keys")));
}

TEST (PianoRoll, ScrollAndLookRowsStoreTheirValues)
{
    FreeRoll free;
    auto& roll = free.roll();
    int changes = 0;
    const auto editor = roll.createSettingsEditor ([&changes] { ++changes; });
    auto& rows = settingsrows::stackOf (*editor);

    settingsrows::choose (rows, "Direction", 1);
    EXPECT_EQ (roll.getDirection(), 1);
    settingsrows::slide (rows, "Window", 2.5);
    EXPECT_FLOAT_EQ (roll.getWindowSeconds(), 2.5f);
    EXPECT_EQ (settingsrows::readout (rows, "Window"), "2.5 s");
    settingsrows::flip (rows, "Fade out", true);
    EXPECT_TRUE (roll.getFade());
    settingsrows::choose (rows, "Note colours", 3);   // the Accent map
    // The list has one entry more than there are modes from 0 up, because the automatic mode -1
    // comes first. Entry 3 is therefore mode 2.
    EXPECT_EQ (roll.getColourMode(), 2);
    settingsrows::flip (rows, "Black keys darker", false);
    EXPECT_FALSE (roll.getBlackKeysDarker());
    settingsrows::flip (rows, "Border", false);
    EXPECT_FALSE (roll.getBorder());
    settingsrows::slide (rows, "Corners", 0.8);
    EXPECT_FLOAT_EQ (roll.getCorner(), 0.8f);
    settingsrows::flip (rows, "Guides", false);
    EXPECT_FALSE (roll.getBackdrop().showGuides);
    // One call for each of the eight edits above, so a row that reported twice, or not at all,
    // would show here.
    EXPECT_EQ (changes, 8);
}

//==============================================================================
TEST (PianoRoll, GlowAtKeyUnit10AndAmount1IsThreeLayersOfAbout0Point157)
{
    // unit 10: the lane of 60 is x 140..150; a released bar from y 12.4 to 112.4
    FreeRoll free ({ .glow = true }, 360, 300);
    // The onset is 1.124 s ago and the release 0.124 s ago, at 100 px a second. The odd 0.124 puts
    // the bar's edge inside a pixel row, so the test also sees partly covered rows.
    auto& roll = free.roll();
    roll.setBorder (false);
    roll.loadAttributes (widgetElement ({ { "showBg", "0" }, { "showGuides", "0" } }));
    free.play ({ 60 });
    free.clock.now += 1.0;
    free.play ({});
    free.clock.now += 0.124;
    const auto image = free.harness.paint();

    // spreads 3.5, 2.33 and 1.17 px, each layer the accent at alpha round (255 x 0.157) = 40
    const auto q = 40.0 / 255.0;
    // above is the distance from the bar's edge at y 12.4 to the lower edge of the pixel row, and
    // each layer column is the share of the row that layer covers: its spread minus above, limited
    // to 0..1. For row 10 that is 12.4 - 11 = 1.4, so the 2.33 px layer covers 0.93 of it, the 3.5
    // px layer all of it and the 1.17 px layer nothing.
    struct Row { int y; double above, layer1, layer2, layer3; };
    const Row rows[] = {
        { 9, 2.4, 0.0, 0.0, 1.0 },       // only the widest layer
        { 10, 1.4, 0.0, 0.9333, 1.0 },
        { 11, 0.4, 0.7667, 1.0, 1.0 },
        { 8, 3.4, 0.0, 0.0, 0.1 },
        { 7, 4.4, 0.0, 0.0, 0.0 },       // beyond the glow
    };
    for (const auto& row : rows)
    {
        // Layers painted over each other multiply what they let through. For row 10 this is 1 - (1
        // - 0.146) x (1 - 0.157) = 0.28, an alpha of about 71. The margin of 3 takes up rounding
        // in the renderer, and x 145 is the middle of the lane, away from the corners.
        const auto expected = 1.0 - (1.0 - q * row.layer1) * (1.0 - q * row.layer2) * (1.0 - q * row.layer3);
        EXPECT_NEAR (image.getPixelAt (145, row.y).getAlpha(), 255.0 * expected, 3.0) << "row " << row.y;
    }
    EXPECT_EQ (image.getPixelAt (145, 60).getAlpha(), 255) << "the bar itself";

    // without glow there is nothing above the bar
    FreeRoll plain ({ .glow = false }, 360, 300);
    // The same size, timing and look as above except for the glow, so row 10, which had an alpha
    // of about 71 there, has to be empty here.
    plain.roll().setBorder (false);
    plain.roll().loadAttributes (widgetElement ({ { "showBg", "0" }, { "showGuides", "0" } }));
    plain.play ({ 60 });
    plain.clock.now += 1.0;
    plain.play ({});
    plain.clock.now += 0.124;
    EXPECT_EQ (plain.harness.paint().getPixelAt (145, 10).getAlpha(), 0);
}

TEST (PianoRoll, EveryStandardSizePaintsWithAndWithoutNotes)
{
    for (const auto& size : standardSizes ("pianoRoll"))
    {
        for (const bool withNotes : { false, true })
        {
            FreeRoll free ({}, size.width, size.height);
            if (withNotes)
            {
                // Both ends of the range and white and black neighbours. The second snapshot keeps
                // only 60, so held and released bars are painted together.
                free.play ({ 36, 37, 60, 61, 96 });
                free.clock.now += 1.0;
                free.play ({ 60 });
                free.clock.now += 0.5;
            }
            free.harness.tick();
            const auto image = free.harness.paint();
            // A size of no width is still painted into an image at least 1 px wide.
            EXPECT_EQ (image.getWidth(), juce::jmax (1, size.width)) << size.name;
        }
    }
    EXPECT_EQ (standardSizes ("pianoRoll")[1].width, 153);
    EXPECT_EQ (standardSizes ("pianoRoll")[1].height, 26);
    EXPECT_EQ (standardSizes ("pianoRoll")[2].width, 1100);
    EXPECT_EQ (standardSizes ("pianoRoll")[2].height, 242);
}

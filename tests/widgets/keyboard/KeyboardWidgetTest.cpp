/*
 * Exercises the keyboard widget as a whole: its saved attributes, the header with the sustain
 * button and the note labels, its settings rows, and the notes it lights. Most tests share a
 * fixture that hosts one widget at a fixed size; they feed it notes, setters or attributes and
 * then read the result from the widget or from the keyboard component inside it. State carries
 * over from step to step within a test, so the order of the steps matters. Tests that need another
 * lifetime or a fake MIDI device build their own harness.
 */
#include "engine/theory/ChordDegrees.h"
#include "tests/engine/devices/midi/FakeMidiDevices.h"
#include "tests/widgets/SettingsRows.h"
#include "tests/widgets/WidgetTestSupport.h"
#include "widgets/keyboard/KeyboardWidget.h"

#include <gtest/gtest.h>

using namespace widgettest;

namespace
{
// The attribute names in the order in which they are saved. The round trip compares by index, so a
// new attribute has to be inserted here at the place where it is written.
constexpr const char* keyboardKeyOrder[] = { "kbLow", "kbHigh", "kbStyle", "kbKeyColor", "kbShowSustain", "kbShowNoteNames",
                                     "kbNoteLabelMode", "kbLabelPlacement", "kbShowOctaves", "kbKeyEdge", "kbSustainFade" };

class KeyboardWidgetTest : public ::testing::Test
{
protected:
    // With 52 white keys this width gives 1099 / 52 = 21.1 px a key, and together with the height
    // a header of 33 px when labels stand above the keys. The stacking test uses that 33 as a
    // literal, so changing the size here breaks it.
    KeyboardWidgetTest() { harness.setSize (1100, 81); }

    KeyboardWidget& widget() { return harness.as<KeyboardWidget>(); }
    OndelaKeyboardComponent& keys() { return widget().getKeyboard(); }

    WidgetHarness harness { "keyboard" };
};
} // namespace

TEST_F (KeyboardWidgetTest, AFreshKeyboardHas88ConsoleLightKeysWithNamesAboveAndNoSustainButton)
{
    EXPECT_EQ (keys().getRangeStart(), 21);
    EXPECT_EQ (keys().getRangeEnd(), 108);
    EXPECT_EQ (keys().getSkin().name, "Console Light");
    // -1 leaves the choice of colour to the skin; the modes from 0 up fix it whatever the skin is.
    EXPECT_EQ (keys().getNoteColourMode(), -1);
    EXPECT_EQ (keys().getOctaveForMiddleC(), 4);
    EXPECT_TRUE (keys().getShowOctaveLabels());
    EXPECT_FALSE (widget().getShowSustain());
    EXPECT_TRUE (widget().getShowNoteNames());
    // Placement 0 is above the keys, 1 is on them.
    EXPECT_EQ (widget().getLabelPlacement(), 0);
    EXPECT_EQ (keys().getParentComponent(), &widget());
    EXPECT_EQ (widget().getNumChildComponents(), 1);
    EXPECT_TRUE (widget().usesMidiDevice());
    EXPECT_TRUE (widget().hasNoteNameOption());
    EXPECT_TRUE (widget().showsFontAndGlow());

    juce::XmlElement saved ("Widget");
    // The whole text is compared, so the order of the attributes and the way numbers are written
    // count as well. The hidden button has to be written out as 0, because an element without that
    // attribute turns the button on.
    widget().saveAttributes (saved);
    EXPECT_EQ (singleLine (saved), R"(<Widget kbLow="21" kbHigh="108" kbStyle="Console Light" kbKeyColor="-1" kbShowSustain="0" )"
                                   R"(kbShowNoteNames="1" kbNoteLabelMode="0" kbLabelPlacement="0" kbShowOctaves="1" kbKeyEdge="0" )"
                                   R"(kbSustainFade="0"/>)");

    // reading an element without kbShowSustain shows the button
    widget().loadAttributes (juce::XmlElement ("Widget"));
    EXPECT_TRUE (widget().getShowSustain());
    EXPECT_EQ (keys().getRangeStart(), 21) << "every other key keeps its value";
}

TEST_F (KeyboardWidgetTest, AttributesAreLimitedOnReading)
{
    struct Row
    {
        std::vector<std::pair<const char*, const char*>> attributes;
        const char* key;
        const char* readBack;
    };
    // The low note stops at 126 so that one more key fits below 127, and the high note is at least
    // one above the low: 60 and 60 become 60 and 61. Numbers too large for an int are limited, not
    // wrapped. Range ends that are not finite give 21 and 108, and a key edge of 1e999 gives 0
    // where 2.5 gives 1. Text that is no number reads as colour mode 0. A style name is kept as it
    // is, whether or not a skin has it.
    const Row rows[] = {
        { { { "kbLow", "130" }, { "kbHigh", "10" } }, "kbLow", "126" },
        { { { "kbLow", "130" }, { "kbHigh", "10" } }, "kbHigh", "127" },
        { { { "kbLow", "60" }, { "kbHigh", "60" } }, "kbHigh", "61" },
        { { { "kbLow", "-4" }, { "kbHigh", "99999999999999" } }, "kbLow", "0" },
        { { { "kbLow", "-4" }, { "kbHigh", "99999999999999" } }, "kbHigh", "127" },
        { { { "kbLow", "nan" }, { "kbHigh", "inf" } }, "kbLow", "21" },
        { { { "kbLow", "nan" }, { "kbHigh", "inf" } }, "kbHigh", "108" },
        { { { "kbKeyColor", "9" } }, "kbKeyColor", "7" },
        { { { "kbKeyColor", "-5" } }, "kbKeyColor", "-1" },
        { { { "kbKeyColor", "-inf" } }, "kbKeyColor", "-1" },
        { { { "kbKeyColor", "three" } }, "kbKeyColor", "0" },
        { { { "kbNoteLabelMode", "5" } }, "kbNoteLabelMode", "2" },
        { { { "kbNoteLabelMode", "-2" } }, "kbNoteLabelMode", "0" },
        { { { "kbLabelPlacement", "3" } }, "kbLabelPlacement", "1" },
        { { { "kbKeyEdge", "2.5" } }, "kbKeyEdge", "1" },
        { { { "kbKeyEdge", "-1" } }, "kbKeyEdge", "0" },
        { { { "kbKeyEdge", "0.35" } }, "kbKeyEdge", "0.35" },
        { { { "kbKeyEdge", "nan" } }, "kbKeyEdge", "0" },
        { { { "kbKeyEdge", "1e999" } }, "kbKeyEdge", "0" },
        { { { "kbShowOctaves", "0" } }, "kbShowOctaves", "0" },
        { { { "kbShowNoteNames", "false" } }, "kbShowNoteNames", "0" },
        { { { "kbSustainFade", "yes" } }, "kbSustainFade", "1" },
        { { { "kbShowSustain", "0" } }, "kbShowSustain", "0" },
        { { { "kbStyle", "Velvet & Gold" } }, "kbStyle", "Velvet & Gold" },
        { { { "kbStyle", "" } }, "kbStyle", "" },
    };
    for (const auto& row : rows)
    {
        // A new widget for each row, because an absent kbLow or kbHigh keeps its present value and
        // a shared widget would carry one row's numbers into the next.
        WidgetHarness fresh ("keyboard");
        auto& keyboard = fresh.as<KeyboardWidget>();
        juce::XmlElement element ("Widget");
        for (const auto& [name, value] : row.attributes)
            element.setAttribute (name, value);
        keyboard.loadAttributes (element);

        juce::XmlElement saved ("Widget");
        keyboard.saveAttributes (saved);
        EXPECT_EQ (saved.getStringAttribute (row.key), row.readBack) << singleLine (element) << " -> " << row.key;
    }
}

TEST_F (KeyboardWidgetTest, AStyleOfNoSkinIsKeptButDrawnAndOfferedAsTheFirstSkin)
{
    widget().loadAttributes (widgetElement ({ { "kbStyle", "Velvet" } }));
    // The widget remembers the name it was given, while the keyboard gets the skin that was found
    // for it. Writing the layout again therefore does not replace an unknown name with that of the
    // first skin.
    EXPECT_EQ (widget().getStyleName(), "Velvet");
    EXPECT_EQ (keys().getSkin().name, "Console Light");

    const auto editor = widget().createSettingsEditor ({});
    auto& rows = settingsrows::stackOf (*editor);
    EXPECT_EQ (settingsrows::selected (rows, "Key style"), 0);

    // an exact name draws its skin; case counts
    widget().setStyle ("graphite");
    EXPECT_EQ (keys().getSkin().name, "Console Light");
    widget().setStyle ("Graphite");
    EXPECT_EQ (keys().getSkin().name, "Graphite");
}

TEST_F (KeyboardWidgetTest, TheElevenKeysRoundTripThroughACanvasLayoutInOrder)
{
    // Each value differs from that of a fresh keyboard, so an attribute that is ignored on reading
    // comes back as its default and fails the comparison.
    const auto element = widgetElement ({ { "kbLow", "36" }, { "kbHigh", "96" }, { "kbStyle", "Neon" }, { "kbKeyColor", "5" },
                                          { "kbShowSustain", "1" }, { "kbShowNoteNames", "0" }, { "kbNoteLabelMode", "2" },
                                          { "kbLabelPlacement", "1" }, { "kbShowOctaves", "0" }, { "kbKeyEdge", "0.35" },
                                          { "kbSustainFade", "1" } });
    const LayoutRoundTrip trip ("keyboard", element);
    // Fatal, because the restored widget is dereferenced through a reference cast further down.
    ASSERT_NE (dynamic_cast<KeyboardWidget*> (trip.restored), nullptr);

    const auto attributes = kindAttributes (trip.rewrittenWidget());
    // The count is settled first, since the loop takes its length from the attributes but also
    // indexes keyboardKeyOrder.
    ASSERT_EQ (attributes.size(), std::size (keyboardKeyOrder));
    for (size_t i = 0; i < attributes.size(); ++i)
    {
        EXPECT_EQ (attributes[i].first, keyboardKeyOrder[i]);
        EXPECT_EQ (attributes[i].second, element.getStringAttribute (keyboardKeyOrder[i])) << keyboardKeyOrder[i];
    }

    const auto& restored = dynamic_cast<KeyboardWidget&> (*trip.restored);
    EXPECT_EQ (restored.getKeyboard().getRangeStart(), 36);
    EXPECT_EQ (restored.getKeyboard().getSkin().name, "Neon");
    EXPECT_FLOAT_EQ (restored.getKeyboard().getKeyEdge(), 0.35f);
    EXPECT_TRUE (restored.getKeyboard().getSustainFade());
    EXPECT_FALSE (restored.getKeyboard().getShowOctaveLabels());
}

TEST_F (KeyboardWidgetTest, TheHeaderMakesRoomForTheButtonOrForLabelsAbove)
{
    struct Row { int width, height; bool sustain, names; int placement; int header; };
    // The button rows fit 0.16 of the height, rounded and held between 16 and 44: 200 gives 32,
    // and 400 would give 64 but stops at 44. The rows with labels above fit 2.5 times the label
    // size, at most half the height but never below 24: size 28 gives 70, which a height of 60
    // cuts to 30. Where both are wanted the larger one wins, 33 over 16.
    const Row rows[] = {
        { 1100, 81, false, false, 0, 0 },
        { 1100, 81, false, true, 1, 0 },        // labels on the keys, no button
        { 1100, 81, true, true, 1, 16 },        // round (12.96) is below 16
        { 1100, 200, true, false, 0, 32 },
        { 1100, 400, true, true, 1, 44 },
        { 1100, 81, false, true, 0, 33 },       // size 13.1, round (32.76)
        { 1100, 81, true, true, 0, 33 },        // the button shares the labels' strip
        { 153, 26, false, true, 0, 24 },        // at the smallest labels still get 24
        { 4000, 300, false, true, 0, 70 },      // size 28
        { 4000, 60, false, true, 0, 30 },       // at most half the widget
        { 4000, 40, false, true, 0, 24 },       // half would be below 24
    };
    for (const auto& row : rows)
    {
        harness.setSize (row.width, row.height);
        widget().setShowSustain (row.sustain);
        widget().setShowNoteNames (row.names);
        widget().setLabelPlacement (row.placement);
        EXPECT_EQ (widget().headerHeight(), row.header) << row.width << " x " << row.height;
        // The keys get the full width and whatever height the header leaves, so the two neither
        // overlap nor leave a gap.
        EXPECT_EQ (keys().getBounds(), juce::Rectangle<int> (0, row.header, row.width, row.height - row.header)) << row.width << " x " << row.height;
    }
}

TEST_F (KeyboardWidgetTest, LabelsAboveStackWhereTheyWouldOverlap)
{
    // These notes lie two white keys apart, about 42 px, so their labels fit side by side in lane
    // 0.
    harness.notes ({ 60, 64, 67 }, {});
    auto labels = widget().headerLabels();
    ASSERT_EQ (labels.size(), 3u);
    for (const auto& label : labels)
        EXPECT_EQ (label.lane, 0) << label.text;

    // a semitone pair: the second label's left end lies left of the first's right end
    harness.notes ({ 60, 61 }, {});
    labels = widget().headerLabels();
    ASSERT_EQ (labels.size(), 2u);
    EXPECT_EQ (labels[0].text, "C");
    EXPECT_EQ (labels[0].lane, 0);
    EXPECT_EQ (labels[1].text, "Db");
    EXPECT_EQ (labels[1].lane, 1);

    // Works out the row height again from the key width: 0.62 * 21.1 gives a size of 13.1, and the
    // smaller of 16.5 and 17.1 is 16.5, so two lanes just fill the 33 px header. Lane 1 ends at
    // 16.5, which an integer box cannot hold, hence the tolerance of one pixel.
    const auto size = juce::jlimit (9.0f, 28.0f, 0.62f * keys().getKeyWidth());
    const auto rowHeight = juce::jmin (33.0f / 2.0f, size + 4.0f);
    EXPECT_EQ (labels[0].box.getBottom(), 33) << "lane 0 sits right above the keys";
    EXPECT_NEAR (labels[1].box.getBottom(), 33.0f - rowHeight, 1.0f);
    EXPECT_GE (labels[0].box.getWidth(), 32);

    // labels on the keys go to the keyboard instead
    widget().setLabelPlacement (1);
    // The labels are in one place at a time: when they move onto the keys the header list empties
    // and the keyboard holds the texts by note number, and moving back clears that map. Otherwise
    // the names would show twice.
    EXPECT_TRUE (widget().headerLabels().empty());
    EXPECT_EQ (keys().getKeyLabels(), (std::map<int, juce::String> { { 60, "C" }, { 61, "Db" } }));
    widget().setLabelPlacement (0);
    EXPECT_TRUE (keys().getKeyLabels().empty());
}

TEST_F (KeyboardWidgetTest, LabelsNameNotesInTheKeyOrCountDegreesFromTheChordOrTheTonic)
{
    struct Row { int keyIndex, scheme, mode; juce::Array<int> notes; int note; juce::String text; };
    // The key index decides the spelling, so note 63 is Eb in key 0 but D# in key 4; the scheme
    // decides the naming system. Mode 0 in each row asks for names, not degrees. The accented text
    // goes through fromUTF8 because a juce::String built from a plain char pointer expects ASCII.
    const Row rows[] = {
        { 0, 0, 0, { 63 }, 63, "Eb" },
        { 4, 0, 0, { 63 }, 63, "D#" },          // E major
        { 0, 1, 0, { 62 }, 62, juce::String::fromUTF8 ("R\xc3\xa9") },
        { 0, 2, 0, { 71 }, 71, "Ti" },
    };
    for (const auto& row : rows)
    {
        widget().setKeyIndex (row.keyIndex);
        widget().setNoteNames (row.scheme);
        widget().setNoteLabelMode (row.mode);
        harness.notes (row.notes, {});
        EXPECT_EQ (widget().noteLabelText (row.note), row.text) << row.note;
    }
    // A note number below the MIDI range gives a question mark instead of a name.
    EXPECT_EQ (widget().noteLabelText (-3), "?");

    // degrees without a chord count from the tonic of the widget's key (D major here)
    widget().setNoteNames (0);
    widget().setKeyIndex (2);
    // One note makes no chord, so the count starts at the tonic: note 66 has pitch class 6, the
    // tonic is 2, and the distance is 4 semitones. Mode 1 matches the label made with false as the
    // last argument, mode 2 the one made with true.
    harness.notes ({ 66 }, {});
    widget().setNoteLabelMode (1);
    EXPECT_EQ (widget().noteLabelText (66), degreeLabel (6, 2, noChord, false));
    widget().setNoteLabelMode (2);
    EXPECT_EQ (widget().noteLabelText (66), degreeLabel (6, 2, noChord, true));

    // with a chord (A minor) from its root, with its type
    harness.notes ({ 57, 60, 64 }, {});
    // The expected chord is found from the same three notes without the widget. Root 9 is 57 % 12.
    // From there pitch class 0 lies 3 semitones up, hence "b3". The key is still D major, whose
    // tonic would put the same note 10 semitones up, so the result shows that the chord goes
    // before the key.
    const auto chord = NoteSnapshot::fromNotes ({ 57, 60, 64 }, {}).chord;
    ASSERT_EQ (chord.root, 9);
    EXPECT_EQ (widget().noteLabelText (60), degreeLabel (0, 9, chord.type, true));
    EXPECT_EQ (widget().noteLabelText (60), "b3");

    // the widest possible text sizes the labels on the keys
    struct Sizing { int mode; const char* text; };
    // The sizing text is fixed for each mode, so the size of the labels does not change with the
    // notes that happen to be down.
    for (const auto row : { Sizing { 1, "bVII" }, Sizing { 2, "#11" } })
    {
        widget().setNoteLabelMode (row.mode);
        EXPECT_EQ (keys().getLabelSizingText(), row.text);
    }
    // For names the sizing text depends on the naming scheme and the key, here still 0 and 2 from
    // the steps above.
    widget().setNoteLabelMode (0);
    EXPECT_EQ (keys().getLabelSizingText(), longestNoteName (0, 2));
}

TEST_F (KeyboardWidgetTest, NotesRepaintTheNamesStripOnlyWhenTheyOrTheChordChanged)
{
    // the names above the keys live in the header strip; the keys repaint only the keys that changed
    auto& counter = RepaintCounter::attach (widget());
    // Areas are compared for equality with this rectangle, so a repaint of any other area, such as
    // one key, does not count as a repaint of the strip.
    const juce::Rectangle<int> namesStrip { 0, 0, widget().getWidth(), widget().headerHeight() };
    ASSERT_FALSE (namesStrip.isEmpty());
    const auto stripRepaints = [&] { return std::count (counter.areas.begin(), counter.areas.end(), namesStrip); };

    harness.notes ({ 60, 64 }, { 60, 64 });
    EXPECT_EQ (stripRepaints(), 1);
    // The notes are the same in another order and with a shorter held list. Neither changes a
    // name, so the strip has to stay untouched.
    harness.notes ({ 64, 60 }, { 60 });
    EXPECT_EQ (stripRepaints(), 1) << "only the held keys changed";
    // Hiding the names alters the layout, so whatever that repaints is dropped before measuring.
    // namesStrip still holds the old rectangle, although the header now has no height.
    widget().setShowNoteNames (false);
    counter.reset();
    harness.notes ({ 60, 64, 67 }, {});
    EXPECT_EQ (stripRepaints(), 0) << "no names to redraw";
    EXPECT_EQ (counter.whole, 0) << "nothing repaints the whole widget";
}

TEST_F (KeyboardWidgetTest, KeysAndStartMoveTheRangeAsTheirExamplesSay)
{
    // Notes 36 to 96 are the preset of 61 keys, index 3, and 36 is C2, the second of the starts
    // offered for it.
    widget().setRange (36, 96);
    int changes = 0;
    const auto editor = widget().createSettingsEditor ([&] { ++changes; });
    auto& rows = settingsrows::stackOf (*editor);

    EXPECT_EQ (settingsrows::items (rows, "Keys").joinIntoString ("|"), "25 keys|37 keys|49 keys|61 keys|76 keys|88 keys");
    EXPECT_EQ (settingsrows::selected (rows, "Keys"), 3);
    EXPECT_EQ (settingsrows::items (rows, "Start").joinIntoString ("|"), "C1|C2|C3");
    EXPECT_EQ (settingsrows::selected (rows, "Start"), 1);

    struct Step { const char* row; int index; int low, high; const char* starts; int startShown; };
    // The steps build on each other: each begins with the range the one before left. Choosing a
    // key count also rebuilds the Start list, as its entries depend on how many keys must fit
    // below 108. Going from 49 keys at 48 to start 0 gives 24 to 24 + 48 = 72.
    const Step steps[] = {
        { "Keys", 5, 21, 108, "A0", 0 },           // 36 + 87 would pass 108
        { "Keys", 3, 36, 96, "C1|C2|C3", 1 },       // A0 is not a C: the preset's start
        { "Start", 2, 48, 108, "C1|C2|C3", 2 },
        { "Keys", 2, 48, 96, "C1|C2|C3|C4", 2 },    // C3 still fits
        { "Start", 0, 24, 72, "C1|C2|C3|C4", 0 },
    };
    for (const auto& step : steps)
    {
        const auto before = changes;
        settingsrows::choose (rows, step.row, step.index);
        EXPECT_EQ (widget().getLowNote(), step.low) << step.row << " " << step.index;
        EXPECT_EQ (widget().getHighNote(), step.high) << step.row << " " << step.index;
        EXPECT_EQ (settingsrows::items (rows, "Start").joinIntoString ("|"), step.starts) << step.row << " " << step.index;
        EXPECT_EQ (settingsrows::selected (rows, "Start"), step.startShown) << step.row << " " << step.index;
        // One choice reports one change, even when it refills the Start list as well; that refill
        // must not call back on its own.
        EXPECT_EQ (changes, before + 1) << step.row << " " << step.index;
    }
}

TEST_F (KeyboardWidgetTest, TheOptionsListEveryRowAndApplyThroughTheSetters)
{
    // The element names only the colour mode. The missing kbShowSustain turns the button on, which
    // the flip near the end relies on.
    widget().loadAttributes (widgetElement ({ { "kbKeyColor", "9" } }));
    int changes = 0;
    const auto editor = widget().createSettingsEditor ([&] { ++changes; });
    auto& rows = settingsrows::stackOf (*editor);

    EXPECT_EQ (settingsrows::captions (rows).joinIntoString ("|"),
               "[Range]|Keys|Start|[Look]|Key style|Note colours|Edges|[Labels]|Show note names|Content|Position|"
               "Show octave labels|[Behaviour]|Fade sustained notes|Show sustain button");
    EXPECT_EQ (settingsrows::items (rows, "Key style").joinIntoString ("|"), "Console Light|Classic Ivory|Graphite|Flat Mono|Neon");
    // Nine items cover the modes -1 to 7, so an item's index is its mode plus one: mode 7 shows as
    // item 8, and item 3 sets mode 2.
    EXPECT_EQ (settingsrows::items (rows, "Note colours").size(), 9);
    EXPECT_EQ (settingsrows::selected (rows, "Note colours"), 8) << "a mode of 9 reads as 7, shown as Neon";
    EXPECT_EQ (settingsrows::items (rows, "Content").joinIntoString ("|"), "Note names|Degrees (I bIII V)|Degrees (1 b3 5)");
    EXPECT_EQ (settingsrows::items (rows, "Position").joinIntoString ("|"), "Above the keys|On the keys");
    EXPECT_EQ (settingsrows::readout (rows, "Edges"), "0%");

    settingsrows::choose (rows, "Note colours", 0);
    EXPECT_EQ (widget().getKeyColourMode(), -1);
    settingsrows::choose (rows, "Note colours", 3);
    EXPECT_EQ (widget().getKeyColourMode(), 2) << "the fourth item is the Accent map";
    settingsrows::choose (rows, "Key style", 4);
    EXPECT_EQ (keys().getSkin().name, "Neon");
    settingsrows::slide (rows, "Edges", 0.35);
    EXPECT_FLOAT_EQ (keys().getKeyEdge(), 0.35f);
    EXPECT_EQ (settingsrows::readout (rows, "Edges"), "35%");
    settingsrows::choose (rows, "Content", 2);
    EXPECT_EQ (widget().getNoteLabelMode(), 2);
    settingsrows::choose (rows, "Position", 1);
    EXPECT_EQ (widget().getLabelPlacement(), 1);
    settingsrows::flip (rows, "Show octave labels", false);
    EXPECT_FALSE (keys().getShowOctaveLabels());
    settingsrows::flip (rows, "Fade sustained notes", true);
    EXPECT_TRUE (keys().getSustainFade());
    settingsrows::flip (rows, "Show sustain button", false);
    EXPECT_FALSE (widget().getShowSustain()) << "on since the element had no kbShowSustain";
    // One callback for each of the nine choices, slides and flips above.
    EXPECT_EQ (changes, 9);

    // Content and Position show only while note names do
    EXPECT_TRUE (rows.isRowShown (settingsrows::find (rows, "Content")));
    settingsrows::flip (rows, "Show note names", false);
    EXPECT_FALSE (widget().getShowNoteNames());
    // The two rows are hidden, not removed, so they can still be found by their captions.
    EXPECT_FALSE (rows.isRowShown (settingsrows::find (rows, "Content")));
    EXPECT_FALSE (rows.isRowShown (settingsrows::find (rows, "Position")));
    EXPECT_EQ (changes, 10);
}

TEST_F (KeyboardWidgetTest, OptionsOfAWidgetThatIsGoneChangeNothing)
{
    // A harness apart from the fixture's, so that the widget can be destroyed while its settings
    // editor lives on.
    auto fresh = std::make_unique<WidgetHarness> ("keyboard");
    const auto editor = fresh->widget().createSettingsEditor ({});
    fresh.reset();
    // The handlers behind these rows can run after the widget is gone, so they must notice that
    // and do nothing. Reaching the end is the whole check; the change callback is empty too.
    auto& rows = settingsrows::stackOf (*editor);
    settingsrows::choose (rows, "Keys", 0);
    settingsrows::flip (rows, "Show note names", false);
    settingsrows::slide (rows, "Edges", 1.0);
    SUCCEED();
}

TEST_F (KeyboardWidgetTest, SustainClicksCountOnlyInsideTheButtonArea)
{
    // With the names off, the header height comes from the button alone: 0.16 * 200 = 32.
    harness.setSize (1100, 200);
    widget().setShowNoteNames (false);
    widget().setShowSustain (true);
    harness.paint();
    // Kept as a copy, so the last click can aim at the same spot once the button is hidden.
    const auto area = widget().getSustainButtonArea();
    ASSERT_FALSE (area.isEmpty());
    EXPECT_EQ (area.getPosition(), juce::Point<int> (6, 0));
    EXPECT_EQ (area.getHeight(), 32);

    auto& services = harness.services;
    struct Click { const char* what; int x, y; bool toggles; };
    // The button starts at x = 6, so a click at x = 2 lies in the header but misses it. The two
    // clicks inside must each flip the pedal, and the others must leave both the count and the
    // state alone.
    const Click clicks[] = {
        { "inside", area.getCentreX(), area.getCentreY(), true },
        { "inside again", area.getX() + 1, 1, true },
        { "in the header right of it", area.getRight() + 20, 10, false },
        { "left of it", 2, 10, false },
    };
    for (const auto& click : clicks)
    {
        const auto before = services.sustainToggles;
        const auto wasOn = services.sustainOn;
        widget().mouseDown (clickAt (widget(), click.x, click.y));
        EXPECT_EQ (services.sustainToggles, before + (click.toggles ? 1 : 0)) << click.what;
        EXPECT_EQ (services.sustainOn, click.toggles ? ! wasOn : wasOn) << click.what;
    }

    widget().setShowSustain (false);
    widget().mouseDown (clickAt (widget(), area.getCentreX(), area.getCentreY()));
    // Still the two clicks that hit the button above.
    EXPECT_EQ (services.sustainToggles, 2) << "a hidden button takes no clicks";
}

// Does not use the fixture, whose harness would exist before the test body could install the fake
// devices.
TEST (KeyboardWidgetDevice, WithItsOwnDeviceOnlyThatDevicesNotesLight)
{
    FakeMidiDevices fakes;   // before the widget, which opens its ports
    fakes.addInput ("Keys", "keys-1");
    fakes.install();
    WidgetHarness harness ("keyboard");
    harness.setSize (1100, 81);
    auto& widget = harness.as<KeyboardWidget>();
    auto& keys = widget.getKeyboard();

    // This note stays on in the shared state for the whole test, which lets the later checks tell
    // the two sources apart and see it return at the end.
    harness.services.keyboardState.noteOn (1, 48, 1.0f);
    EXPECT_TRUE (keys.isKeyDown (48));

    widget.setMidiDevice ("keys-1", "Keys");
    EXPECT_FALSE (keys.isKeyDown (48)) << "nothing lights until the device's notes arrive";

    ASSERT_TRUE (fakes.send ("keys-1", juce::MidiMessage::noteOn (1, 62, (juce::uint8) 90)));
    harness.tick();
    EXPECT_TRUE (keys.isKeyDown (62));
    EXPECT_FALSE (keys.isKeyDown (48));

    // the editor's snapshot does not reach it meanwhile; the same device again changes nothing
    widget.setMidiDevice ("keys-1", "Keys");
    EXPECT_TRUE (keys.isKeyDown (62));

    // No tick follows: giving up the device has to bring back the shared notes by itself and drop
    // note 62, which came from the device.
    widget.setMidiDevice ({}, {});
    EXPECT_TRUE (keys.isKeyDown (48)) << "back to the processor's notes at once";
    EXPECT_FALSE (keys.isKeyDown (62));
}

TEST_F (KeyboardWidgetTest, NamingAndFontReachTheKeys)
{
    widget().setNoteNames (2);
    EXPECT_EQ (keys().getNamingScheme(), 2);
    // -1 means that the widget follows the global scheme, and refreshNaming passes a change of
    // that scheme on to the keys.
    widget().setNoteNames (-1);
    setNoteNamingScheme (1);
    widget().refreshNaming();
    EXPECT_EQ (keys().getNamingScheme(), 1);
    // Indices from 12 up are minor keys with the tonic index % 12, so the index has to reach the
    // keys unreduced; 14 and 2 share a tonic but are different keys.
    widget().setKeyIndex (14);
    EXPECT_EQ (keys().getKeyTableIndex(), 14);

    auto& counter = RepaintCounter::attach (keys());
    widget().setFontFamily ("DejaVu Sans");
    EXPECT_EQ (counter.whole, 1) << "the keys' labels take the widget's font";
}

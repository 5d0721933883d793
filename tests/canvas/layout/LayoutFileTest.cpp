/*
 * Feeds layout XML to the canvas and checks what it keeps, then checks the XML it writes back.
 * Text goes through load(), which parses it, hands the root to canvas.loadFromXml and returns the
 * log lines that this added; the way out is canvas.toXml, which written() turns into text. The
 * table tests run their rows on one canvas, so its state carries over: a row replaces it, or the
 * expected value counts on it. Hooks that the owner would set are lambdas here, which record when
 * they run and what they see.
 */
#include "canvas/layout/LayoutLibrary.h"
#include "canvas/layout/LayoutText.h"
#include "engine/support/Log.h"
#include "tests/canvas/CanvasFixture.h"
#include "tests/engine/devices/midi/FakeMidiDevices.h"

// The canvas's part of a layout document: what it writes, and how it reads every case a file may
// hold.

namespace
{
// A load replaces the widgets that were there, so the tables can run row after row without
// clearing the canvas and still expect exact frame counts.
class LayoutFile : public CanvasFixture
{
protected:
    LayoutFile()
    {
        // The log has to be running before load() measures its length, because the tests compare
        // the lines that a load appends.
        ensureLogging();
        // The starting grid has 12 columns, so a cell is 100 pixels wide; the width of 200
        // expected of a two-cell keyBadge further down depends on this size.
        canvas.setBounds (0, 0, 1200, 800);
    }

    /** Reads the text into the canvas; the log lines it wrote, without their time stamps. */
    juce::StringArray load (const juce::String& text, bool restoreWindowSize = true)
    {
        // The log grows at its end, so its length before the load marks where the lines of this
        // load start.
        const auto before = testsupport::readLog().length();
        const auto root = parseLayoutText (text);
        // A fatal ASSERT works only in functions that return void, so this is an EXPECT and the
        // null check is repeated by hand before the root is used.
        EXPECT_NE (root, nullptr) << text;
        if (root != nullptr)
            canvas.loadFromXml (*root, restoreWindowSize);

        juce::StringArray lines;
        // A log line is a time stamp, " | " and the message. Cutting at the first separator keeps
        // a message whole even if it holds another one, and pieces without a separator, such as an
        // empty last line, drop out.
        for (const auto& line : juce::StringArray::fromLines (testsupport::readLog().substring (before)))
            if (line.contains (" | "))
                lines.add (line.fromFirstOccurrenceOf (" | ", false, false));
        return lines;
    }

    // Both parts go in as they are, without escaping, so callers write the attributes with their
    // quotes and the children as complete elements.
    static juce::String layout (const juce::String& rootAttributes, const juce::String& children = {})
    {
        return "<SonolumeLayout " + rootAttributes + ">" + children + "</SonolumeLayout>";
    }

    // The flag is the one that reaches onWriteLayoutExtras as includeInstrument, so this is the
    // full form of the text.
    juce::String written() const { return layoutText (*canvas.toXml (true)); }
};
} // namespace

// Columns are held to 2 to 48 and rows to 2 to 32, each on its own: "-5" by "3" gives 2 by 3.
TEST_F (LayoutFile, TheGridIsReadWithinItsLimits)
{
    struct Case { const char* attributes; int cols, rows; };
    // The long rows of digits are finite, so they go to the limit on their side, 48 and 2, and
    // must not wrap round as integers would. 1e999 is beyond the range of a double and reads as
    // infinity, so it counts as absent. Fractions are cut, not rounded: 4.9 gives 4.
    const Case cases[] {
        { "cols=\"1\" rows=\"0\"", 2, 2 },
        { "cols=\"100\" rows=\"40\"", 48, 32 },
        { "cols=\"48\" rows=\"32\"", 48, 32 },
        { "cols=\"-5\" rows=\"3\"", 2, 3 },
        { "cols=\"99999999999999999999999\" rows=\"-99999999999999999999\"", 48, 2 },
        { "cols=\"seven\" rows=\"4.9\"", 2, 4 },     // text without digits reads as 0
        { "", 20, 20 },                              // absent: the current grid
        { "cols=\"nan\" rows=\"INF\"", 20, 20 },     // not a number: as if absent
        { "cols=\"-inf\" rows=\"1e999\"", 20, 20 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.attributes);
        // Puts the grid back to 20 by 20 before each row. Without it, a row whose values count as
        // absent would show the grid of the row before.
        load (layout ("cols=\"20\" rows=\"20\""));
        load (layout (c.attributes));
        EXPECT_EQ (canvas.getCols(), c.cols);
        EXPECT_EQ (canvas.getRows(), c.rows);
    }
}

// The tag matches in any case but the type must match exactly, so "widget" is read and "KeyBadge"
// is not. Position and size have no limits: only values that are not finite numbers fall back to
// the default, here 0, 0, 2, 1.
TEST_F (LayoutFile, AWidgetElementIsReadWithItsDefaultsAndUnknownKindsAreSkipped)
{
    struct Case { const char* element; bool added; juce::Rectangle<float> cells; };
    const Case cases[] {
        { "<Widget type=\"keyBadge\"/>", true, { 0, 0, 2, 1 } },
        { "<Widget type=\"keyBadge\" gx=\"1.5\" gy=\"2\" gw=\"3\" gh=\"4.25\"/>", true, { 1.5f, 2, 3, 4.25f } },
        { "<widget type=\"keyBadge\" gx=\"1\"/>", true, { 1, 0, 2, 1 } },              // any case
        { "<Widget type=\"keyBadge\" gx=\"-3\" gw=\"-2\"/>", true, { -3, 0, -2, 1 } },  // as is
        { "<Widget type=\"keyBadge\" gx=\"nan\" gy=\"inf\" gw=\"-inf\" gh=\"NaN\"/>", true, { 0, 0, 2, 1 } },
        { "<Widget type=\"keyBadge\" gx=\"1e30\" gy=\"-1e30\"/>", true, { 1.0e30f, -1.0e30f, 2, 1 } },
        { "<Widget type=\"KeyBadge\"/>", false, {} },
        { "<Widget type=\"futureKind\" gx=\"1\"/>", false, {} },
        { "<Widget/>", false, {} },
        { "<Gadget type=\"keyBadge\"/>", false, {} },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.element);
        const auto lines = load (layout ({}, c.element));
        // A skipped element must leave no trace in the log either, so the check covers the rows
        // that add nothing as well.
        EXPECT_TRUE (lines.isEmpty()) << lines.joinIntoString ("\n");
        // Stops the test before frame (0) is used on an empty canvas. The exact count also shows
        // that the widget of the row before has gone.
        ASSERT_EQ (canvas.getFrames().size(), c.added ? 1 : 0);
        if (c.added)
        {
            EXPECT_EQ (juce::Rectangle<float> (frame (0).gx, frame (0).gy, frame (0).gw, frame (0).gh), c.cells);
        }
    }
}

// The ranges are -1 to 1 for glowMode, 0 to 2 for glowAmount and -1 to 2 for noteNames. Values
// outside move to the nearer end, while absent or non-finite ones give the defaults -1, 1.0 and
// -1.
TEST_F (LayoutFile, TheCommonWidgetSettingsAreReadWithinTheirLimits)
{
    struct Case
    {
        const char* attributes;
        int glowMode;
        float glowAmount;
        int noteNames;
        // Null means that the row expects a newly made uid, which can be checked by its length
        // only.
        const char* uid;
        const char* font;
    };
    const Case cases[] {
        { "", -1, 1.0f, -1, nullptr, "" },
        { "glowMode=\"1\" glowAmount=\"0.5\" noteNames=\"2\" uid=\"abc\" font=\"IBM Plex Mono\"", 1, 0.5f, 2, "abc", "IBM Plex Mono" },
        { "glowMode=\"5\" glowAmount=\"3\" noteNames=\"7\"", 1, 2.0f, 2, nullptr, "" },
        { "glowMode=\"-7\" glowAmount=\"-1\" noteNames=\"-5\"", -1, 0.0f, -1, nullptr, "" },
        { "glowMode=\"0\"", 0, 1.0f, -1, nullptr, "" },
        { "glowMode=\"0\" glowAmount=\"nan\" noteNames=\"inf\"", 0, 1.0f, -1, nullptr, "" },
        { "uid=\"\"", -1, 1.0f, -1, nullptr, "" },   // an empty uid keeps the new one
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.attributes);
        const auto lines = load (layout ({}, "<Widget type=\"chordName\" " + juce::String (c.attributes) + "/>"));
        EXPECT_TRUE (lines.isEmpty()) << lines.joinIntoString ("\n");
        const auto& widget = recording (0);
        EXPECT_EQ (widget.getGlowMode(), c.glowMode);
        EXPECT_FLOAT_EQ (widget.getGlowAmount(), c.glowAmount);
        EXPECT_EQ (widget.getNoteNames(), c.noteNames);
        EXPECT_EQ (widget.getFontFamily(), c.font);
        if (c.uid != nullptr)
        {
            EXPECT_EQ (widget.uid, c.uid);
        }
        else
        {
            // The usual text form of a UUID has 32 hex digits and 4 dashes, 36 characters
            // together.
            EXPECT_EQ (widget.uid.length(), 36);
        }
    }
}

// A layout with the old glow flag is judged as a whole. If flags and amounts agree, the widgets go
// to -1, which inherits the app setting, with amount 1.0; if they differ, each keeps its own flag
// as glowMode and its own amount. One log line tells which way it went.
TEST_F (LayoutFile, OldLayoutsGetTheirGlowAsOneLogLineSays)
{
    struct Case
    {
        const char* name;
        juce::StringArray widgets;
        juce::String logLine;
        std::vector<std::pair<int, float>> glows;
    };
    // In the third case the flags agree, but the amounts 0.5 and 9 differ, so the set is mixed,
    // and 9 is then limited to 2. A camera still counts in the number logged, 3 in the fourth
    // case, though it has no say in the outcome; alone it leaves the reference at -1, which is the
    // value the line then prints.
    const Case cases[] {
        { "four alike",
          { "type=\"chordName\" glow=\"1\" glowAmount=\"1.0\"", "type=\"keyboard\" glow=\"1\" glowAmount=\"1.0\"",
            "type=\"spectrum\" glow=\"1\" glowAmount=\"1.0\"", "type=\"musicStaff\" glow=\"1\" glowAmount=\"1.0\"" },
          "Glow: layout has no glowMode; 4 legacy value(s) uniform (1) -> inherit the app setting",
          { { -1, 1.0f }, { -1, 1.0f }, { -1, 1.0f }, { -1, 1.0f } } },
        { "two that differ",
          { "type=\"chordName\" glow=\"1\"", "type=\"keyboard\" glow=\"0\"" },
          "Glow: layout has no glowMode; 2 legacy value(s) MIXED -> kept as per-widget overrides",
          { { 1, 1.0f }, { 0, 1.0f } } },
        { "amounts that differ, limited",
          { "type=\"chordName\" glow=\"1\" glowAmount=\"0.5\"", "type=\"keyboard\" glow=\"1\" glowAmount=\"9\"" },
          "Glow: layout has no glowMode; 2 legacy value(s) MIXED -> kept as per-widget overrides",
          { { 1, 0.5f }, { 1, 2.0f } } },
        // a widget that draws no glow neither sets the reference nor makes the set mixed
        { "a camera among them",
          { "type=\"camera\" glow=\"0\"", "type=\"chordName\" glow=\"1\"", "type=\"keyboard\" glow=\"1\"" },
          "Glow: layout has no glowMode; 3 legacy value(s) uniform (1) -> inherit the app setting",
          { { -1, 1.0f }, { -1, 1.0f }, { -1, 1.0f } } },
        { "only a camera",
          { "type=\"camera\" glow=\"1\"" },
          "Glow: layout has no glowMode; 1 legacy value(s) uniform (-1) -> inherit the app setting",
          { { -1, 1.0f } } },
        // glowMode wins over the old flag, and such a widget is not counted
        { "glowMode beside glow",
          { "type=\"chordName\" glowMode=\"0\" glow=\"1\"", "type=\"keyboard\" glow=\"1\"" },
          "Glow: layout has no glowMode; 1 legacy value(s) uniform (1) -> inherit the app setting",
          { { 0, 1.0f }, { -1, 1.0f } } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        juce::String children;
        for (const auto& widget : c.widgets)
            children << "<Widget " << widget << "/>";
        const auto lines = load (layout ({}, children));
        // Comparing with an array of one line also fails if the load logs anything more.
        EXPECT_EQ (lines, juce::StringArray (c.logLine));
        ASSERT_EQ (canvas.getFrames().size(), (int) c.glows.size());
        for (int i = 0; i < canvas.getFrames().size(); ++i)
        {
            EXPECT_EQ (recording (i).getGlowMode(), c.glows[(size_t) i].first) << i;
            EXPECT_FLOAT_EQ (recording (i).getGlowAmount(), c.glows[(size_t) i].second) << i;
        }
    }

    // without the old flag there is nothing to say
    EXPECT_TRUE (load (layout ({}, "<Widget type=\"chordName\" glowMode=\"1\"/>")).isEmpty());
}

TEST_F (LayoutFile, AWidgetBoundToThePadGridsOlderInputKeysIsWrittenBackWithTheNewOnes)
{
    // The fakes are local to the test while the canvas belongs to the fixture and outlives them,
    // which is why the test has to clear the canvas itself before it ends.
    FakeMidiDevices fakes;
    fakes.addInput ("Pads", "pads-1");
    fakes.install();

    // The first widget has only the older keys. The second has an older and a newer one that name
    // different devices, so it shows which of them counts.
    load (layout ({}, "<Widget type=\"padGrid\" padDeviceId=\"pads-1\" padDeviceName=\"Pads\"/>"
                      "<Widget type=\"padGrid\" midiDeviceId=\"keys-9\" padDeviceId=\"pads-1\"/>"));
    EXPECT_EQ (recording (0).getMidiDeviceId(), "pads-1");
    EXPECT_EQ (recording (0).getMidiDeviceName(), "Pads");
    // One port, although both elements name pads-1: the second widget went to keys-9 and must not
    // open the older device as well.
    EXPECT_EQ (fakes.openPortCount ("pads-1"), 1);
    EXPECT_EQ (recording (1).getMidiDeviceId(), "keys-9") << "the newer key wins";

    const auto root = canvas.toXml (true);
    // getChildByName gives the first match, so this is the widget that was read from the older
    // keys alone.
    const auto* element = root->getChildByName ("Widget");
    EXPECT_EQ (element->getStringAttribute ("midiDeviceId"), "pads-1");
    EXPECT_EQ (element->getStringAttribute ("midiDeviceName"), "Pads");
    EXPECT_FALSE (element->hasAttribute ("padDeviceId"));
    EXPECT_FALSE (element->hasAttribute ("padDeviceName"));
    canvas.clear();     // the widgets close their inputs before the fakes go
}

TEST_F (LayoutFile, EveryWidgetIsWrittenWithItsCommonSettingsThenItsKindsOwn)
{
    // Cells are stored as floats and written with the digits of a double, so 0.7 comes back as
    // 0.699999988079071. The gy value already has the digits of a stored float and comes back
    // unchanged.
    load (layout ("cols=\"20\" rows=\"10\"",
                  "<Widget type=\"keyboard\" gx=\"0.7\" gy=\"6.028241157531738\" gw=\"12\" gh=\"2\" kbLow=\"21\" kbStyle=\"Console Light\"/>"
                  "<Widget type=\"chordName\" uid=\"u-2\" font=\"IBM Plex Sans\" glowMode=\"1\" glowAmount=\"0.25\" noteNames=\"1\"/>"));
    const auto root = canvas.toXml (true);

    EXPECT_EQ (root->getTagName(), "SonolumeLayout");
    juce::StringArray rootKeys;
    for (int i = 0; i < root->getNumAttributes(); ++i)
        rootKeys.add (root->getAttributeName (i));
    EXPECT_EQ (rootKeys, juce::StringArray ({ "schemaVersion", "cols", "rows" })) << "no size without a holder or a size read";
    EXPECT_EQ (root->getStringAttribute ("schemaVersion"), "1");
    EXPECT_EQ (root->getStringAttribute ("cols"), "20");
    EXPECT_EQ (root->getStringAttribute ("rows"), "10");

    ASSERT_EQ (root->getNumChildElements(), 2);
    const auto* keyboard = root->getChildElement (0);
    juce::StringArray keys;
    for (int i = 0; i < keyboard->getNumAttributes(); ++i)
        keys.add (keyboard->getAttributeName (i) + "=" + keyboard->getAttributeValue (i));
    // The comparison is strict about order: type, cells, font, uid, glow, note names and MIDI
    // device come first, then the keys of the kind. Whole floats are written with ".0", and
    // defaults such as glowMode=-1 are written too.
    const juce::StringArray expectedKeys { "type=keyboard", "gx=0.699999988079071", "gy=6.028241157531738", "gw=12.0", "gh=2.0",
                                           "font=", "uid=" + recording (0).uid, "glowMode=-1", "glowAmount=1.0", "noteNames=-1",
                                           "midiDeviceId=", "midiDeviceName=", "kbLow=21", "kbStyle=Console Light" };
    EXPECT_EQ (keys, expectedKeys);

    const auto* chord = root->getChildElement (1);
    EXPECT_EQ (chord->getStringAttribute ("uid"), "u-2");
    EXPECT_EQ (chord->getStringAttribute ("font"), "IBM Plex Sans");
    EXPECT_EQ (chord->getStringAttribute ("glowMode"), "1");
    EXPECT_EQ (chord->getStringAttribute ("glowAmount"), "0.25");
    EXPECT_EQ (chord->getStringAttribute ("noteNames"), "1");

    // the written text reads back into the same text
    const auto first = written();
    // Parsed once just to stop here on null, since the next line dereferences the result.
    ASSERT_NE (parseLayoutText (first), nullptr);
    canvas.loadFromXml (*parseLayoutText (first), false);
    EXPECT_EQ (written(), first);
    // After the declaration come a CRLF and an empty line, which is part of the stored form that
    // the library tests also expect.
    EXPECT_TRUE (first.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<SonolumeLayout"));
}

TEST_F (LayoutFile, TheWindowSizeComesFromTheHolderElseFromTheLastLayoutThatHadOne)
{
    juce::Component holder;
    // no holder, no size read: no keys
    EXPECT_FALSE (canvas.toXml (false)->hasAttribute ("width"));

    std::vector<juce::Point<int>> restored;
    canvas.onRestoreWindowSize = [&] (int w, int h) { restored.push_back ({ w, h }); };

    struct Case { const char* attributes; bool restore; juce::Point<int> layoutSize; bool restored; };
    // The order of the rows matters. The first two store their size, the second without calling
    // the hook because restore is false. The rest lack a usable width or height, so the 900 by 700
    // of the second row stays and the hook is silent.
    const Case cases[] {
        { "width=\"1265\" height=\"821\"", true, { 1265, 821 }, true },
        { "width=\"900\" height=\"700\"", false, { 900, 700 }, false },   // undo keeps the window
        { "width=\"0\" height=\"500\"", true, { 900, 700 }, false },
        { "width=\"640\"", true, { 900, 700 }, false },
        { "width=\"-640\" height=\"-480\"", true, { 900, 700 }, false },
        { "width=\"nan\" height=\"480\"", true, { 900, 700 }, false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.attributes);
        restored.clear();
        load (layout (c.attributes), c.restore);
        EXPECT_EQ (juce::Point<int> (canvas.layoutWidth, canvas.layoutHeight), c.layoutSize);
        EXPECT_EQ (restored.size(), c.restored ? 1u : 0u);
        // The canvas has no parent yet, so the size written here can come only from the last
        // layout that had one.
        const auto root = canvas.toXml (false);
        EXPECT_EQ (root->getIntAttribute ("width"), c.layoutSize.x);
        EXPECT_EQ (root->getIntAttribute ("height"), c.layoutSize.y);
    }

    holder.setSize (1100, 740);
    holder.addAndMakeVisible (canvas);
    EXPECT_EQ (canvas.toXml (false)->getIntAttribute ("width"), 1100);
    // Width and height count only as a pair: with a height of 0 the holder's valid 1100 is passed
    // over too, and the stored 900 is written.
    holder.setSize (1100, 0);
    EXPECT_EQ (canvas.toXml (false)->getIntAttribute ("width"), 900);
}

// Reading runs in a fixed order: the widgets are made, laid out and given the current key, and
// only then does the owner's hook run. The hook may therefore use finished widgets, and its checks
// fail if a step moves behind it.
TEST_F (LayoutFile, TheOwnerAddsItsPartAfterTheWidgetsAndAppliesItOnceTheyExist)
{
    std::vector<bool> flags;
    canvas.onWriteLayoutExtras = [&] (juce::XmlElement& root, bool includeInstrument)
    {
        flags.push_back (includeInstrument);
        EXPECT_EQ (root.getNumChildElements(), 1) << "after the widgets";
        root.createNewChildElement ("Audio");
    };
    int applied = 0;
    // A fatal assertion in here leaves only the lambda, and nothing would fail if the hook were
    // not called at all, so the counter is checked after the load.
    canvas.onApplyLayoutSettings = [&] (const juce::XmlElement& root)
    {
        ++applied;
        EXPECT_EQ (root.getStringAttribute ("themeMode"), "1");
        ASSERT_EQ (canvas.getFrames().size(), 1);
        EXPECT_EQ (frame (0).getWidth(), 200) << "laid out before";
        EXPECT_EQ (recording (0).getKeyIndex(), 5) << "the key given again before";
    };
    int cleared = 0;
    canvas.onSelectionCleared = [&] { ++cleared; };

    // Set while the canvas is still empty, so the widget can get key 5 only from the canvas during
    // the load.
    canvas.setKeyIndex (5);
    load (layout ("themeMode=\"1\"", "<Widget type=\"keyBadge\"/>"));
    EXPECT_EQ (applied, 1);
    EXPECT_GE (cleared, 1) << "the selection display is refreshed";

    const auto root = canvas.toXml (true);
    // The result is dropped; the call is there so that the hook records false after true.
    canvas.toXml (false);
    EXPECT_EQ (flags, (std::vector<bool> { true, false }));
    EXPECT_EQ (root->getChildElement (1)->getTagName(), "Audio");
}

// The root's name is compared whole and without regard to case, so "SonolumeLayouts" is refused
// although it begins with the right name.
TEST_F (LayoutFile, AFileIsALayoutOnlyWithALayoutsRootInAnyCase)
{
    struct Case { const char* text; bool layout; };
    const Case cases[] {
        { "<SonolumeLayout cols=\"20\"/>", true },
        { "<sonolumelayout/>", true },
        { "<SONOLUMELAYOUT><Widget type=\"keyBadge\"/></SONOLUMELAYOUT>", true },
        { "<Foo><Widget type=\"keyBadge\"/></Foo>", false },
        { "<SonolumeState cols=\"20\"/>", false },
        { "<SonolumeLayouts/>", false },
    };
    const auto file = getDataFolder().getChildFile ("roots.xml");
    for (const auto& c : cases)
    {
        ASSERT_TRUE (writeTextFile (file, c.text));
        EXPECT_EQ (readLayoutFile (file) != nullptr, c.layout) << c.text;
    }
    file.deleteFile();
}

// The schema number changes nothing in how a document is read: both 2 and -1 pass, and unknown
// attributes and elements are passed over without a log line.
TEST_F (LayoutFile, AnySchemaIsReadLikeAnyOtherDocument)
{
    for (const auto* text : { "<SonolumeLayout schemaVersion=\"2\" cols=\"20\" futureKey=\"1\"><Widget type=\"keyBadge\"/><Future/></SonolumeLayout>",
                              "<sonolumelayout schemaVersion=\"-1\" cols=\"20\"><WIDGET type=\"keyBadge\"/></sonolumelayout>" })
    {
        SCOPED_TRACE (text);
        const auto lines = load (text);
        EXPECT_TRUE (lines.isEmpty()) << lines.joinIntoString ("\n");
        EXPECT_EQ (canvas.getCols(), 20);
        EXPECT_EQ (canvas.getFrames().size(), 1);
    }
}

TEST_F (LayoutFile, ReadingALayoutWritesNothingUntilItIsRead)
{
    // the owner's settings may set the gutter, which saves; the file must not get half a layout
    canvas.onApplyLayoutSettings = [this] (const juce::XmlElement& root) { canvas.setGutter (root.getIntAttribute ("canvasGutter")); };
    // Known text that no save would produce, so a write during the load would show up as a
    // difference.
    writeTextFile (widgetLayoutPath(), "unchanged");
    load (layout ("canvasGutter=\"10\"", "<Widget type=\"keyBadge\"/>"));
    EXPECT_EQ (canvas.getGutter(), 10);
    EXPECT_EQ (widgetLayoutPath().loadFileAsString(), "unchanged");

    canvas.setGutter (12);
    EXPECT_TRUE (widgetLayoutPath().loadFileAsString().contains ("keyBadge")) << "and saves again afterwards";
}

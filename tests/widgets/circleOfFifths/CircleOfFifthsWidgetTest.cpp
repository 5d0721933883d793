/*
 * Checks the circle of fifths widget from its ring geometry to its saved attributes. Notes or
 * hand-built snapshots go into the widget, and the tests read the result from its chart as lit
 * nodes, joining lines, radii and labels, with painted pixels to confirm some of them. Two
 * numberings are in play: pitch classes count semitones up from C, while positions count steps of
 * a fifth clockwise from the top. The last tests cover the settings rows and the rules for loading
 * and saving the highlight and the accidentals.
 */
#include "tests/widgets/SettingsRows.h"
#include "tests/widgets/WidgetTestSupport.h"
#include "widgets/circleOfFifths/CircleOfFifthsWidget.h"

#include <gtest/gtest.h>

using namespace widgettest;

namespace
{
// GoogleTest builds a new fixture for each test, so a size, key or highlight set in one test does
// not reach the next.
class CircleOfFifthsWidgetTest : public ::testing::Test
{
protected:
    CircleOfFifthsWidgetTest()
    {
        harness.setSize (367, 323);
    }

    CircleOfFifthsWidget& widget() { return harness.as<CircleOfFifthsWidget>(); }
    const CircleOfFifthsChart& chart() { return widget().getChart(); }

    juce::StringArray ringNames()
    {
        juce::StringArray names;
        for (int position = 0; position < 12; ++position)
            names.add (chart().labelAt (position));
        return names;
    }

    WidgetHarness harness { "circleOfFifths" };
};

using Segment = std::pair<juce::Point<float>, juce::Point<float>>;

/** The lines of a path of separate straight segments. */
std::vector<Segment> segmentsOf (const juce::Path& path)
{
    std::vector<Segment> segments;
    juce::Point<float> start;
    // The start point is not moved on after a line, so this is right only for paths with one line
    // per sub-path. In a polyline every segment would seem to begin at the first point.
    for (juce::Path::Iterator it (path); it.next();)
    {
        if (it.elementType == juce::Path::Iterator::startNewSubPath)
            start = { it.x1, it.y1 };
        else if (it.elementType == juce::Path::Iterator::lineTo)
            segments.emplace_back (start, juce::Point<float> (it.x1, it.y1));
    }
    return segments;
}

bool near (juce::Point<float> a, juce::Point<float> b)
{
    // Node centres are computed in floating point, so points are compared by distance and not for
    // equality.
    return a.getDistanceFrom (b) < 1e-3f;
}

// Lets a test state the sounding pitch classes and the root independently of each other, including
// values outside 0 to 11.
NoteSnapshot snapshotOf (juce::Array<int> pitchClasses, int chordRoot)
{
    NoteSnapshot snapshot;
    snapshot.pitchClasses = std::move (pitchClasses);
    snapshot.chordRoot = chordRoot;
    return snapshot;
}
} // namespace

TEST_F (CircleOfFifthsWidgetTest, TheRingAtOneHundredAndFiftyPixels)
{
    EXPECT_EQ (chart().getBounds(), widget().getLocalBounds());
    harness.setSize (210, 150);
    const auto ring = chart().geometry();
    EXPECT_TRUE (ring.drawable);
    // The shorter side, 150, sets the sizes. The root radius is 1.2 times the node radius (10.2 *
    // 1.2 = 12.24), and the ring takes what is left of half the side after that radius and 8 px:
    // 75 - 12.24 - 8 = 54.76. Room for an enlarged root is kept even while the highlight is off.
    EXPECT_FLOAT_EQ (ring.nodeRadius, 10.2f);
    EXPECT_FLOAT_EQ (ring.rootRadius, 12.24f);
    EXPECT_FLOAT_EQ (ring.ringRadius, 54.76f);
    EXPECT_EQ (ring.centre, juce::Point<float> (105.0f, 75.0f));

    // C at the top, then clockwise: G a twelfth of the way round, F# at the bottom, A at the right
    EXPECT_TRUE (near (ring.nodeCentre (0), { 105.0f, 75.0f - 54.76f }));
    EXPECT_TRUE (near (ring.nodeCentre (3), { 105.0f + 54.76f, 75.0f }));
    EXPECT_TRUE (near (ring.nodeCentre (6), { 105.0f, 75.0f + 54.76f }));
    EXPECT_GT (ring.nodeCentre (1).x, 105.0f);
    // The two mappings must undo each other. A fifth is 7 semitones, so a position is the pitch
    // class times 7, modulo 12: G gives 7 * 7 = 49, position 1, and E gives 4 * 7 = 28, position
    // 4.
    for (int pitchClass = 0; pitchClass < 12; ++pitchClass)
        EXPECT_EQ (CircleOfFifthsChart::pitchClassAt (CircleOfFifthsChart::positionOf (pitchClass)), pitchClass);
    EXPECT_EQ (CircleOfFifthsChart::positionOf (7), 1);
    EXPECT_EQ (CircleOfFifthsChart::positionOf (4), 4);
}

TEST_F (CircleOfFifthsWidgetTest, NothingIsDrawnBelowSixtyPixels)
{
    // Both sides must reach 60 px: 77 x 52 fails on its height alone, and 59 against 60 marks the
    // exact limit.
    struct Row { int width, height; bool drawable; };
    for (const auto row : { Row { 59, 200, false }, Row { 200, 59, false }, Row { 60, 60, true }, Row { 0, 0, false }, Row { 77, 52, false } })
    {
        harness.setSize (row.width, row.height);
        harness.notes ({ 60, 64, 67 }, {});
        EXPECT_EQ (chart().geometry().drawable, row.drawable) << row.width << " x " << row.height;
        const auto image = harness.paint();
        const auto inked = countPixels (image, image.getBounds(), [] (juce::Colour c) { return c.getAlpha() != 0; });
        EXPECT_EQ (inked > 0, row.drawable) << row.width << " x " << row.height;
    }

    // at 60 px the ring still has room: radius 9, ring 30 - 10.8 - 8
    harness.setSize (60, 60);
    // A node radius in proportion to the 150 px case would be only 4.08 here, so a small ring is
    // held to a least radius of 9.
    EXPECT_FLOAT_EQ (chart().geometry().ringRadius, 11.2f);
}

TEST_F (CircleOfFifthsWidgetTest, LitNodesAreJoinedInRingOrder)
{
    const auto ring = chart().geometry();
    const auto centre = [&] (int position) { return ring.nodeCentre (position); };

    // C E G: a triangle over positions 0 (C), 1 (G) and 4 (E)
    harness.notes ({ 60, 64, 67 }, {});
    EXPECT_EQ (chart().getPitchClasses(), (std::vector<int> { 0, 4, 7 }));
    // The pitch classes are sorted by semitone (0, 4, 7) but the lines follow positions (0, 1, 4).
    // The first line therefore runs from C to G, not from C to E, and the last one closes the
    // triangle.
    const auto triangle = segmentsOf (chart().getLines());
    ASSERT_EQ (triangle.size(), 3u);
    EXPECT_TRUE (near (triangle[0].first, centre (0)) && near (triangle[0].second, centre (1)));
    EXPECT_TRUE (near (triangle[1].first, centre (1)) && near (triangle[1].second, centre (4)));
    EXPECT_TRUE (near (triangle[2].first, centre (4)) && near (triangle[2].second, centre (0)));
    for (const int position : { 0, 1, 4 })
    {
        EXPECT_TRUE (chart().isLitAt (position));
        EXPECT_TRUE (chart().isStrongAt (position));
    }
    EXPECT_FALSE (chart().isLitAt (2));

    // two nodes: one line; one node or none: no line
    harness.notes ({ 60, 67 }, {});
    // Closing the shape between two nodes would draw the same line twice, so a single segment is
    // expected. Below, 60 and 72 are both C and leave just one node.
    EXPECT_EQ (segmentsOf (chart().getLines()).size(), 1u);
    harness.notes ({ 60, 72 }, {});
    EXPECT_TRUE (chart().getLines().isEmpty());
    harness.notes ({}, {});
    EXPECT_TRUE (chart().getLines().isEmpty());

    // pitch classes are reduced, made distinct and sorted
    widget().onNotes (snapshotOf ({ 19, 4, -5, 7 }, 12));
    // 19 and -5 both reduce to 7 and merge with the 7 already given, so the negative value has to
    // wrap upwards. The root is reduced in the same way, from 12 to 0.
    EXPECT_EQ (chart().getPitchClasses(), (std::vector<int> { 4, 7 }));
    EXPECT_EQ (chart().getRoot(), 0);
}

TEST_F (CircleOfFifthsWidgetTest, AHighlightedRootIsEnlargedEvenWhenItDoesNotSound)
{
    widget().setHighlightRoot (true);
    widget().onNotes (snapshotOf ({ 4, 7 }, 0));   // E and G over an unsounded C
    const auto ring = chart().geometry();
    // Size follows the root alone, while strength also needs the node to sound: C is enlarged here
    // but neither lit nor strong.
    EXPECT_FLOAT_EQ (chart().radiusAt (0), ring.rootRadius);
    EXPECT_FLOAT_EQ (chart().radiusAt (1), ring.nodeRadius);
    EXPECT_FALSE (chart().isLitAt (0));
    EXPECT_FALSE (chart().isStrongAt (0));
    EXPECT_TRUE (chart().isLitAt (1));
    EXPECT_FALSE (chart().isStrongAt (1)) << "the other lit nodes are weak";

    // drawn: the root's node is unlit but larger than its neighbours
    const auto image = harness.paint();
    // Reads the pixel straight above (negative distance) or below a node's centre. The chart fills
    // the widget, so its geometry and the image share coordinates.
    const auto probe = [&] (int position, float distance)
    {
        const auto at = (ring.nodeCentre (position) + juce::Point<float> (0.0f, distance)).roundToInt();
        return image.getPixelAt (at.x, at.y);
    };
    // 0.92 of the root radius is about 1.1 node radii: inside the enlarged node but outside an
    // ordinary one. The same offset at position 11, the F next to it, therefore finds nothing
    // painted.
    EXPECT_EQ (probe (0, -0.92f * ring.rootRadius), theme().controlBackground);
    EXPECT_EQ (probe (11, -0.92f * ring.rootRadius).getAlpha(), 0) << "an ordinary node ends sooner";
    // A weak node is the accent at alpha 0x61, about 38 percent, over the plot background; the
    // tolerance of 2 covers rounding in the blend. The line from G to E leaves G downwards, away
    // from this point.
    EXPECT_TRUE (canvastest::coloursNear (probe (1, -0.8f * ring.nodeRadius), theme().plotBackground.overlaidWith (theme().accent.withAlpha ((juce::uint8) 0x61)), 2));

    // without the highlight every lit node is strong and no node is enlarged
    widget().setHighlightRoot (false);
    EXPECT_FLOAT_EQ (chart().radiusAt (0), ring.nodeRadius);
    EXPECT_TRUE (chart().isStrongAt (1));
    const auto plain = harness.paint();
    // The probe above stays bound to the first image, so the new image is sampled by hand.
    const auto g = (ring.nodeCentre (1) + juce::Point<float> (0.0f, -0.8f * ring.nodeRadius)).roundToInt();
    EXPECT_EQ (plain.getPixelAt (g.x, g.y), theme().accent);
}

TEST_F (CircleOfFifthsWidgetTest, NamesUseTheKeysAccidentalsOrTheChosenOnes)
{
    EXPECT_EQ (ringNames().joinIntoString (" "), "C G D A E B Gb Db Ab Eb Bb F");

    struct Row { int keyIndex, accidentals, scheme; const char* names; };
    // An accidentals value of -1 follows the key, 0 forces flats and 1 forces sharps. When
    // following, only a key with sharps gives sharps; a key without a signature is spelled with
    // flats. Key 21 is 12 + 9, A in the minor half of the numbering. The last string is split
    // before its b because a hex escape would otherwise take that letter as another digit.
    const Row rows[] = {
        { 7, -1, 0, "C G D A E B F# C# G# D# A# F" },     // G major: one sharp
        { 5, -1, 0, "C G D A E B Gb Db Ab Eb Bb F" },     // F major: one flat
        { 21, -1, 0, "C G D A E B Gb Db Ab Eb Bb F" },    // A minor: no signature
        { 7, 0, 0, "C G D A E B Gb Db Ab Eb Bb F" },
        { 0, 1, 0, "C G D A E B F# C# G# D# A# F" },
        { 7, -1, 2, "Do Sol Re La Mi Ti Fa# Do# Sol# Re# La# Fa" },
        { 0, -1, 1, "Do Sol R\xc3\xa9 La Mi Si Solb R\xc3\xa9" "b Lab Mib Sib Fa" },
    };
    for (const auto& row : rows)
    {
        widget().setKeyIndex (row.keyIndex);
        widget().setAccidentals (row.accidentals);
        widget().setNoteNames (row.scheme);
        EXPECT_EQ (ringNames().joinIntoString (" "), juce::String::fromUTF8 (row.names)) << row.keyIndex << " / " << row.accidentals;
    }

    widget().setFontFamily ("DejaVu Sans");
    EXPECT_EQ (chart().getFontFamily(), "DejaVu Sans");
}

TEST_F (CircleOfFifthsWidgetTest, RowsAndLayoutKeepTheHighlightAndTheAccidentals)
{
    EXPECT_TRUE (widget().usesMidiDevice());
    EXPECT_TRUE (widget().hasNoteNameOption());
    bool clicks = false, childClicks = false;
    // JUCE returns both flags through references, so they start as false and the check below can
    // only pass if the chart sets the first one.
    chart().getInterceptsMouseClicks (clicks, childClicks);
    EXPECT_TRUE (clicks) << "clicks stop at the chart";

    int changes = 0;
    const auto editor = widget().createSettingsEditor ([&] { ++changes; });
    // The rows belong to the editor, so the editor has to stay alive as long as this reference is
    // used.
    auto& rows = settingsrows::stackOf (*editor);
    EXPECT_EQ (settingsrows::captions (rows), juce::StringArray ({ "[Display]", "Highlight root", "Accidentals" }));
    EXPECT_EQ (settingsrows::items (rows, "Accidentals"), juce::StringArray ({ "Follow key", "Flats (Gb)", "Sharps (F#)" }));
    EXPECT_EQ (settingsrows::selected (rows, "Accidentals"), 0);
    EXPECT_FALSE (settingsrows::isOn (rows, "Highlight root"));
    settingsrows::flip (rows, "Highlight root", true);
    // Items 0, 1 and 2 stand for the values -1, 0 and 1, so choosing item 2 must give 1, sharps.
    settingsrows::choose (rows, "Accidentals", 2);
    EXPECT_TRUE (widget().getHighlightRoot());
    EXPECT_TRUE (chart().getHighlightRoot());
    EXPECT_EQ (widget().getAccidentals(), 1);
    EXPECT_TRUE (chart().getUseSharps());
    // One flip and one choice: each edit reports exactly one change.
    EXPECT_EQ (changes, 2);

    juce::XmlElement element ("Widget");
    // Both values differ from the defaults, off and -1, so a load that ignored either attribute
    // would fail the checks below.
    element.setAttribute ("cofHighlightRoot", "1");
    element.setAttribute ("cofAccidentals", "0");
    const LayoutRoundTrip trip ("circleOfFifths", element);
    ASSERT_NE (dynamic_cast<CircleOfFifthsWidget*> (trip.restored), nullptr);
    const auto& restored = dynamic_cast<CircleOfFifthsWidget&> (*trip.restored);
    EXPECT_TRUE (restored.getHighlightRoot());
    EXPECT_EQ (restored.getAccidentals(), 0);
    const auto attributes = kindAttributes (trip.rewrittenWidget());
    // This has to stop the test on a wrong count, because the next lines index the list. They also
    // fix the order in which the attributes are written.
    ASSERT_EQ (attributes.size(), 2u);
    EXPECT_EQ (attributes[0], std::make_pair (juce::String ("cofHighlightRoot"), juce::String ("1")));
    EXPECT_EQ (attributes[1], std::make_pair (juce::String ("cofAccidentals"), juce::String ("0")));
}

TEST_F (CircleOfFifthsWidgetTest, AccidentalsAreLimitedAndTheOldSharpsFlagCountsOnlyWithoutThem)
{
    struct Row { std::vector<std::pair<const char*, const char*>> attributes; int current, loaded; };
    // Numbers are limited to -1 to 1, so 5 loads as 1 and -7 as -1. The cofSharps flag is read
    // only when cofAccidentals is absent or not finite: 1 gives sharps, but 0 gives -1, follow the
    // key, and not flats. With neither present the value returns to -1. Other text, such as the
    // word flats, reads as 0 and so selects flats.
    const Row rows[] = {
        { { { "cofAccidentals", "5" } }, -1, 1 },
        { { { "cofAccidentals", "-7" } }, 1, -1 },
        { { { "cofAccidentals", "99999999999999" } }, -1, 1 },
        { { { "cofAccidentals", "0" }, { "cofSharps", "1" } }, -1, 0 },
        { { { "cofSharps", "1" } }, -1, 1 },
        { { { "cofSharps", "0" } }, 1, -1 },
        { { { "cofAccidentals", "nan" }, { "cofSharps", "1" } }, -1, 1 },    // not a number: absent
        { { { "cofAccidentals", "inf" } }, 1, -1 },
        { {}, 1, -1 },
        { { { "cofAccidentals", "flats" } }, 1, 0 },
    };
    for (const auto& row : rows)
    {
        WidgetHarness fresh ("circleOfFifths");
        auto& circle = fresh.as<CircleOfFifthsWidget>();
        // In every row this starting value differs from the expected one, so a load that left it
        // untouched would fail.
        circle.setAccidentals (row.current);
        juce::XmlElement element ("Widget");
        juce::String written;
        for (const auto& [name, value] : row.attributes)
        {
            element.setAttribute (name, value);
            written << name << "=" << value << " ";
        }
        circle.loadAttributes (element);
        EXPECT_EQ (circle.getAccidentals(), row.loaded) << written;

        juce::XmlElement saved ("Widget");
        circle.saveAttributes (saved);
        EXPECT_FALSE (saved.hasAttribute ("cofSharps")) << "never written";
    }

    // the highlight flag keeps its value when absent
    widget().setHighlightRoot (true);
    // This differs from the accidentals, which fall back to -1 when their attributes are missing.
    widget().loadAttributes (juce::XmlElement ("Widget"));
    EXPECT_TRUE (widget().getHighlightRoot());
}

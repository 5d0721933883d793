/*
 * Checks the staff widget from its saved attributes through its key menu and settings rows to the
 * pixels it paints. A key is one index from 0 to 23, with twelve major keys followed by twelve
 * minor ones, so adding 12 to a major key gives the minor key on the same tonic. The key drawn and
 * the key override loaded from a layout are separate values, and several tests tell them apart.
 * The drawing tests compare two pictures that differ in one thing only, inside boxes placed with
 * StaffGeometry. Those boxes fit only while the geometry is built with the harness's size, 550 x
 * 323.
 */
#include "tests/widgets/SettingsRows.h"
#include "tests/widgets/WidgetTestSupport.h"
#include "widgets/musicStaff/MusicStaffWidget.h"
#include "widgets/musicStaff/StaffGeometry.h"

#include <gtest/gtest.h>

using namespace widgettest;

namespace
{
// A music staff widget in its own harness, sized at once so that it can be painted or clicked
// straight away. Two of them side by side give the pictures to compare.
struct Staff
{
    explicit Staff (Look look = {}, int width = 550, int height = 323) : harness ("musicStaff", look)
    {
        harness.setSize (width, height);
    }

    MusicStaffWidget& widget() { return harness.as<MusicStaffWidget>(); }

    WidgetHarness harness;
};
} // namespace

TEST (MusicStaff, AFreshStaffIsAGrandStaffInBravuraThatPinsNoKey)
{
    Staff staff;
    auto& widget = staff.widget();
    EXPECT_EQ (widget.getClef(), 0);
    EXPECT_EQ (widget.getStaffFont(), "");
    // -1 stands for no override, because 0 is a real key, C major.
    EXPECT_EQ (widget.getKeyOverride(), -1);
    EXPECT_TRUE (widget.usesMidiDevice());
    EXPECT_TRUE (widget.hasNoteNameOption());
    EXPECT_TRUE (widget.showsFontAndGlow());
    EXPECT_EQ (widget.getAnchorUid(), "");

    juce::XmlElement saved ("Widget");
    widget.saveAttributes (saved);
    // The key is written although none is pinned, since saving takes the key drawn and not the
    // override.
    EXPECT_EQ (singleLine (saved), R"(<Widget keyIndex="0" staffClef="0"/>)") << "no font while none is chosen";
}

TEST (MusicStaff, AttributesReadAsTheLayoutHoldsThemAndAbsentOnesReset)
{
    struct Row
    {
        std::vector<std::pair<const char*, const char*>> attributes;
        int keyOverride, clef;
        const char* font;
    };
    // Keys and clefs treat bad numbers differently. A key outside 0 to 23 is dropped to -1, while
    // a clef is pulled to the nearest end of 0 to 3, so 7 becomes 3 and -1 becomes 0. A font name
    // is kept as it stands, even an unknown one.
    const Row rows[] = {
        { { { "keyIndex", "5" }, { "staffClef", "2" }, { "staffFont", "Petaluma" } }, 5, 2, "Petaluma" },
        { {}, -1, 0, "" },                                        // absent: reset, not kept
        { { { "keyIndex", "23" } }, 23, 0, "" },
        { { { "keyIndex", "0" } }, 0, 0, "" },
        // a key of no row pins nothing: the editor would take it as the program's key
        { { { "keyIndex", "99" } }, -1, 0, "" },
        { { { "keyIndex", "24" } }, -1, 0, "" },
        { { { "keyIndex", "-3" } }, -1, 0, "" },
        { { { "keyIndex", "nan" } }, -1, 0, "" },
        { { { "staffClef", "7" } }, -1, 3, "" },
        { { { "staffClef", "-1" } }, -1, 0, "" },
        { { { "staffFont", "Comic" } }, -1, 0, "Comic" },
    };
    for (const auto& row : rows)
    {
        // Key 9 appears in none of the rows, so a loaded key that leaked into the drawn one would
        // show.
        Staff staff ({ .keyIndex = 9 });
        auto& widget = staff.widget();
        // Loading values other than the defaults first gives an absent attribute something to
        // reset; on a fresh widget, keeping the old value would look the same.
        widget.loadAttributes (widgetElement ({ { "keyIndex", "4" }, { "staffClef", "3" }, { "staffFont", "Petaluma" } }));
        juce::XmlElement element ("Widget");
        for (const auto& [name, value] : row.attributes)
            element.setAttribute (name, value);
        widget.loadAttributes (element);

        EXPECT_EQ (widget.getKeyOverride(), row.keyOverride) << singleLine (element);
        EXPECT_EQ (widget.getClef(), row.clef) << singleLine (element);
        EXPECT_EQ (widget.getStaffFont(), row.font) << singleLine (element);
        EXPECT_EQ (widget.getKeyIndex(), 9) << "the key drawn stays the canvas's, " << singleLine (element);

        // the key written is the one drawn
        juce::XmlElement saved ("Widget");
        widget.saveAttributes (saved);
        // The loaded override does not come back out here: the row with key 5 also saves 9.
        EXPECT_EQ (saved.getStringAttribute ("keyIndex"), "9");
    }
}

TEST (MusicStaff, TheThreeKeysRoundTripThroughACanvasLayout)
{
    // Key 0 is the telling value for this trip, since code that took 0 for absent would lose it.
    const auto element = widgetElement ({ { "keyIndex", "0" }, { "staffClef", "3" }, { "staffFont", "Petaluma" } });
    const LayoutRoundTrip trip ("musicStaff", element);
    // The pointer is used below, so a failed cast has to end the test here.
    ASSERT_NE (dynamic_cast<MusicStaffWidget*> (trip.restored), nullptr);
    EXPECT_EQ (kindAttributes (trip.rewrittenWidget()),
               (std::vector<std::pair<juce::String, juce::String>> { { "keyIndex", "0" }, { "staffClef", "3" }, { "staffFont", "Petaluma" } }));
    EXPECT_EQ (trip.restored->getKeyOverride(), 0);
}

TEST (MusicStaff, NewNotesRepaintOnlyWhenTheyOrTheChordRootChange)
{
    Staff staff;
    // The counter is attached after the harness has set the size, so repaints from the setup are
    // not counted.
    auto& counter = RepaintCounter::attach (staff.widget());
    // The first list holds the sounding notes and the second the keys held down.
    staff.harness.notes ({ 60, 64, 67 }, { 60, 64, 67 });
    EXPECT_EQ (counter.whole, 1);
    staff.harness.notes ({ 60, 64, 67 }, { 60 });   // only the keys down differ
    EXPECT_EQ (counter.whole, 1);
    // One sounding note moves from 67 to 69, which is enough for a second repaint.
    staff.harness.notes ({ 60, 64, 69 }, {});
    EXPECT_EQ (counter.whole, 2);
    EXPECT_EQ (staff.widget().getSoundingNotes(), (std::vector<int> { 60, 64, 69 }));
    staff.harness.tick (5);
    EXPECT_EQ (counter.whole, 2) << "nothing per frame";
}

//==============================================================================
TEST (MusicStaff, TheKeyMenuOffersEveryKeyByModeWithTheCurrentOneTicked)
{
    // Key 2 is D major, and naming scheme 1 gives the solfège names expected below.
    Staff staff ({ .keyIndex = 2, .namingScheme = 1 });
    auto& widget = staff.widget();
    const auto menu = widget.createKeyMenu();

    juce::StringArray top;
    std::map<juce::String, std::vector<std::tuple<int, juce::String, bool>>> submenus;
    // The iterator stays on the top level, so each submenu is walked by an iterator of its own.
    // The items are gathered under their parent's text.
    for (juce::PopupMenu::MenuItemIterator item (menu); item.next();)
    {
        const auto& entry = item.getItem();
        top.add (entry.text + (entry.isSectionHeader ? " (header)" : ""));
        if (entry.subMenu != nullptr)
            for (juce::PopupMenu::MenuItemIterator sub (*entry.subMenu); sub.next();)
                submenus[entry.text].emplace_back (sub.getItem().itemID, sub.getItem().text, sub.getItem().isTicked);
    }
    EXPECT_EQ (top, juce::StringArray ({ "Key (header)", "Major", "Minor" }));
    // The sizes are asserted before any indexing, because operator[] on the map makes an empty
    // vector for a missing submenu.
    ASSERT_EQ (submenus["Major"].size(), 12u);
    ASSERT_EQ (submenus["Minor"].size(), 12u);
    // An item's ID is its key index plus one, as JUCE menus keep 0 for a dismissal: D major, key
    // 2, has ID 3, and C minor, key 12, has ID 13.
    EXPECT_EQ (submenus["Major"][2], std::make_tuple (3, juce::String (juce::CharPointer_UTF8 ("R\xc3\xa9")), true)) << "D, ticked, in solfège";
    EXPECT_EQ (submenus["Major"][0], std::make_tuple (1, juce::String ("Do"), false));
    EXPECT_EQ (submenus["Minor"][0], std::make_tuple (13, juce::String ("Dom"), false));
    EXPECT_EQ (std::get<0> (submenus["Minor"][11]), 24);

    // a result picks the key for the program and saves; a dismissal does nothing
    std::vector<int> chosen;
    int saves = 0;
    widget.onKeyChosen = [&chosen] (int key) { chosen.push_back (key); };
    widget.onSettingsChanged = [&saves] { ++saves; };
    widget.keyMenuItemChosen (0);
    EXPECT_TRUE (chosen.empty());
    // ID 15 is key 14, D minor. The widget takes the key itself as well as reporting it through
    // onKeyChosen.
    widget.keyMenuItemChosen (15);
    EXPECT_EQ (chosen, std::vector<int> { 14 });
    EXPECT_EQ (widget.getKeyIndex(), 14);
    EXPECT_EQ (saves, 1);
    // The last key has ID 24, so 25 names no key and must not save anything.
    widget.keyMenuItemChosen (25);
    EXPECT_EQ (saves, 1);
}

TEST (MusicStaff, OnlyAPressOnTheCaptionOpensTheKeyMenu)
{
    testsupport::prepareDisplayForWindows();   // the menu opens a window
    Staff staff;
    auto& widget = staff.widget();
    staff.harness.paint();
    const auto area = widget.getKeyLabelArea();
    // "Key: C" at 0.72 x 25 px: about 65 px wide with its 12 px margin
    EXPECT_EQ (area.getPosition(), juce::Point<int> (8, 8));
    EXPECT_EQ (area.getHeight(), 25);
    // The width depends on how the caption's font measures, so it is only bounded loosely, while
    // position and height are exact.
    EXPECT_GT (area.getWidth(), 40);
    EXPECT_LT (area.getWidth(), 90);

    // a menu closes asynchronously, so the press that opens one comes last
    for (const auto& [point, opens] : { std::pair { area.getBottomRight(), false },
                                        std::pair { juce::Point<int> (area.getRight() + 5, area.getCentreY()), false },
                                        std::pair { area.getCentre(), true } })
    {
        // A JUCE rectangle does not contain its right and bottom edges, so the bottom right corner
        // is the nearest point that already misses.
        widget.mouseDown (clickAt (widget, point.x, point.y));
        // The call closes whatever is open and returns whether there was a menu, so it serves as
        // both the check and the cleanup.
        EXPECT_EQ (juce::PopupMenu::dismissAllActiveMenus(), opens) << point.toString();
    }
}

TEST (MusicStaff, OptionRowsChooseTheClefTheKeyByModeAndTonicAndTheFont)
{
    Staff staff ({ .keyIndex = 2 });
    auto& widget = staff.widget();
    std::vector<int> chosen;
    widget.onKeyChosen = [&chosen] (int key) { chosen.push_back (key); };
    int changes = 0;
    const auto editor = widget.createSettingsEditor ([&changes] { ++changes; });
    // The rows belong to the editor, so the editor must outlive this reference.
    auto& rows = settingsrows::stackOf (*editor);

    EXPECT_EQ (settingsrows::captions (rows), juce::StringArray ({ "[Notation]", "Clef", "Mode", "Key", "[Look]", "Staff font" }));
    EXPECT_EQ (settingsrows::items (rows, "Clef"), juce::StringArray ({ "Grand staff", "Treble", "Bass", "Alto" }));
    EXPECT_EQ (settingsrows::selected (rows, "Mode"), 0);
    EXPECT_EQ (settingsrows::items (rows, "Key"),
               juce::StringArray ({ "C", "Db", "D", "Eb", "E", "F", "F#", "G", "Ab", "A", "Bb", "B" }));
    EXPECT_EQ (settingsrows::selected (rows, "Key"), 2);
    EXPECT_EQ (settingsrows::items (rows, "Staff font"), juce::StringArray ({ "Bravura", "Petaluma" }));

    // "Minor" from D major: D minor, row 14, becomes the program's key
    settingsrows::choose (rows, "Mode", 1);
    // Switching the mode keeps the tonic: 2 + 12 = 14.
    EXPECT_EQ (widget.getKeyIndex(), 14);
    EXPECT_EQ (chosen, std::vector<int> { 14 });
    // The key row is refilled with minor names, while its selection stays on the same tonic.
    EXPECT_EQ (settingsrows::items (rows, "Key")[2], "Dm");
    EXPECT_EQ (settingsrows::selected (rows, "Key"), 2);
    EXPECT_EQ (changes, 1);

    settingsrows::choose (rows, "Key", 9);
    // Row 9 is counted within the current mode, so it gives 12 + 9 = 21.
    EXPECT_EQ (widget.getKeyIndex(), 21) << "A minor";
    settingsrows::choose (rows, "Clef", 3);
    EXPECT_EQ (widget.getClef(), 3);
    settingsrows::choose (rows, "Staff font", 1);
    EXPECT_EQ (widget.getStaffFont(), "Petaluma");
    // Mode, key, clef and font each report one change, but only the first two also report a key.
    EXPECT_EQ (changes, 4);
    EXPECT_EQ (chosen, (std::vector<int> { 14, 21 }));
}

TEST (MusicStaff, AFontOfNoRowIsOfferedAsBravura)
{
    Staff staff;
    // The widget keeps the unknown name, and only the settings row falls back to its first entry.
    staff.widget().setStaffFont ("Comic");
    const auto editor = staff.widget().createSettingsEditor ({});
    EXPECT_EQ (settingsrows::selected (settingsrows::stackOf (*editor), "Staff font"), 0);
}

//==============================================================================
TEST (MusicStaff, TheKeySignatureStandsAtItsClefsSteps)
{
    // D major: sharps on F5 and C5 (steps 38, 35) in the treble staff, F3 and C3 (24, 21) in the bass
    Staff cMajor ({ .keyIndex = 0 }), dMajor ({ .keyIndex = 2 });
    // The two staves differ in their key alone, so a changed pixel at a sign's place comes from
    // the signature.
    const auto plain = cMajor.harness.paint(), sharps = dMajor.harness.paint();
    const StaffGeometry staff (550, 323, staffLayouts[grandStaff], 2);

    // Steps count note letters, seven to the octave: C4 is 28, so C5 is 35 and F5, three letters
    // higher, is 38. Each pair holds the sign's place in the signature and its step, first for the
    // treble staff and then for the bass.
    for (const auto& [k, step] : { std::pair { 0, 38 }, std::pair { 1, 35 }, std::pair { 0, 24 }, std::pair { 1, 21 } })
    {
        const auto x = staff.signatureX + (float) k * 1.7f * staff.h;
        // The box reaches equally far above and below the step, so a sign drawn at a distant step
        // would leave it unchanged.
        const juce::Rectangle<int> around ((int) x, (int) (staff.y (step) - staff.h), (int) staff.h, (int) (2.0f * staff.h));
        EXPECT_GT (differingPixels (plain, sharps, around), 10) << "sign " << k << " at step " << step;
    }
    // and no third sign (G sharp, step 39), clear of the second's right side
    const auto third = staff.signatureX + 2.0f * 1.7f * staff.h + 0.4f * staff.h;
    // The second sign starts at 1.7 times staff.h and this box at 3.8 times, so the second has 2.1
    // times staff.h of width before it could touch the box.
    EXPECT_EQ (differingPixels (plain, sharps, { (int) third, (int) (staff.y (39) - staff.h), (int) staff.h, (int) (2.0f * staff.h) }), 0);
}

TEST (MusicStaff, MiddleCOnTheGrandStaffHasOneLedgerLineFromTheTreble)
{
    Staff silent, middleC;
    middleC.harness.notes ({ 60 }, { 60 });
    // The only difference between the two pictures is the note, that is its head, its ledger line
    // and whatever else is drawn with it.
    const auto without = silent.harness.paint(), with = middleC.harness.paint();
    const StaffGeometry staff (550, 323, staffLayouts[grandStaff], 0);

    // a ledger line reaches 1.2 steps left of the head; the head starts at the notes' column
    const auto ledgerX = juce::roundToInt (staff.notesX - 0.6f * staff.h);
    int rows = 0;
    // Steps grow upwards while y grows downwards, so the scan runs from step 30, the treble's
    // lowest line E4, past middle C at 28 to step 26.
    for (int y = (int) staff.y (30); y < (int) staff.y (26); ++y)
        rows += with.getPixelAt (ledgerX, y).getAlpha() > 128 && without.getPixelAt (ledgerX, y).getAlpha() < 10 ? 1 : 0;
    EXPECT_GE (rows, 1);
    EXPECT_LE (rows, 2) << "one line, " << staff.thickness << " px thick";
    // The box starts at step 29, just above middle C at step 28.
    EXPECT_GT (differingPixels (without, with, { (int) staff.notesX, (int) staff.y (29), (int) (3.0f * staff.h), (int) (2.0f * staff.h) }), 20)
        << "the head";
}

TEST (MusicStaff, EveryStandardSizeAndClefPaintsWithAndWithoutNotes)
{
    for (const auto& size : standardSizes ("musicStaff"))
    {
        for (int clef = 0; clef < 4; ++clef)
        {
            // Key 22 is B flat minor, which brings a signature full of flats into each clef.
            Staff staff ({ .keyIndex = 22 }, size.width, size.height);
            staff.widget().setClef (clef);
            // Notes 21 and 108 are the ends of a piano keyboard, far outside each staff, and 60,
            // 61 and 62 crowd together on neighbouring steps. No key is held down, so the notes
            // are sounding only.
            staff.harness.notes ({ 21, 48, 60, 61, 62, 84, 108 }, {});
            const auto image = staff.harness.paint();
            // The check is mostly that painting gets through at each size; a size of zero still
            // gives an image one pixel wide.
            EXPECT_EQ (image.getWidth(), juce::jmax (1, size.width)) << size.name;
        }
    }
    EXPECT_EQ (standardSizes ("musicStaff")[1].width, 77);
    EXPECT_EQ (standardSizes ("musicStaff")[1].height, 26);
    EXPECT_EQ (standardSizes ("musicStaff")[2].width, 550);
    EXPECT_EQ (standardSizes ("musicStaff")[2].height, 323);
}

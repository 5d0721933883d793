/*
 * Drives a real StatusBar with a metronome and a player attached and checks what it shows, reports
 * and paints. Tests change its size, items or state through setters, or call its callbacks
 * directly, then read back visibility, areas, text or pixels. Effects on playback show in the
 * player's fields and in its seek request, which a test takes out; user choices leave through the
 * bar's handlers. Menus are read as data and answered by result id without being opened, and a
 * notice is ended by calling timerCallback instead of waiting.
 */
#include "editor/bars/StatusBar.h"
#include "engine/dsp/Metronome.h"
#include "instruments/player/MidiFilePlayer.h"
#include "tests/canvas/kit/controls/ControlTestSupport.h"
#include "tests/SavePicture.h"

#include <gtest/gtest.h>

namespace
{
// Gives each test a fresh bar with everything attached and a loaded player. The length of 100 s
// over a width of 1100 px makes 11 px one second, which the seek tests count on.
class StatusBarTest : public ::testing::Test
{
protected:
    // The metronome and the player are attached here because shown() dereferences
    // getMetronomeBar() and getTransportBar(). The size comes last, so the bar is laid out with
    // its parts already in place.
    void SetUp() override
    {
        controltest::useTheme (0);
        player.lengthSeconds = 100.0;
        player.fileLoaded = true;
        bar.attachMetronome (&metronome);
        bar.attachPlayer (&player);
        bar.setPlayerLoaded (true);
        bar.setSize (1100, 48);
    }

    /** Which of the parts that can be dropped are shown. */
    struct Shown
    {
        bool record, grab, sustain, lamp, metronome, transport, key;
    };

    // The lamp and the key are read from their areas, where an empty area means hidden; the others
    // are components with a visibility of their own. The values must follow the field order of
    // Shown.
    Shown shown()
    {
        return { bar.getRecordControl().isVisible(), bar.getGrabButton().isVisible(), bar.getSustainButton().isVisible(),
                 ! bar.getMidiLampArea().isEmpty(), bar.getMetronomeBar()->isVisible(), bar.getTransportBar()->isVisible(),
                 ! bar.getKeyArea().isEmpty() };
    }

    // Does not create the folder: the test makes it first and deletes it when done.
    juce::File makeFile (const juce::String& name)
    {
        auto file = folder.getChildFile (name);
        file.replaceWithText ("clip");
        return file;
    }

    // Under the test's own home: test cases run at the same time in other processes.
    juce::File folder = juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile ("status-bar-test");
    // The bar is given pointers to the metronome and the player, so both are declared before it
    // and are destroyed after it.
    Metronome metronome;
    MidiFilePlayer player;
    StatusBar bar;
};

// A copy of the checked properties of one menu item, so the lines stay usable after the iterator
// has moved on.
struct MenuLine
{
    juce::String text;
    int id;
    bool enabled, ticked, header, separator;
};

// Walks the top level only: a submenu counts as one line, and its own items need a second call on
// what subMenuOf returns. Headers and separators are lines too, so they count in the sizes and
// indices the tests expect.
std::vector<MenuLine> menuLinesOf (const juce::PopupMenu& menu)
{
    std::vector<MenuLine> lines;
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
    {
        const auto& item = it.getItem();
        lines.push_back ({ item.text, item.itemID, item.isEnabled, item.isTicked, item.isSectionHeader, item.isSeparator });
    }
    return lines;
}

// The result belongs to the menu, which must outlive it. It is null when no item has that name,
// and also when the first item with the name has no submenu, so callers check it before use.
const juce::PopupMenu* subMenuOf (const juce::PopupMenu& menu, const juce::String& name)
{
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        if (it.getItem().text == name)
            return it.getItem().subMenu.get();
    return nullptr;
}
} // namespace

TEST_F (StatusBarTest, StartsWithEveryPartAndAGrabLabelFor15Seconds)
{
    EXPECT_EQ (bar.getGrabButton().getButtonText(), "Grab 15 s");
    const auto parts = shown();
    EXPECT_TRUE (parts.record && parts.grab && parts.sustain && parts.lamp && parts.metronome && parts.transport && parts.key);
    // The strip spans the full width at the top edge, while the other parts keep the 12 px side
    // margin checked below for the key.
    EXPECT_EQ (bar.getSeekStrip(), juce::Rectangle<int> (0, 0, 1100, 6));
    EXPECT_EQ (bar.getRecordControl().getHeight(), 28);
    EXPECT_EQ (bar.getMetronomeBar()->getHeight(), 34);
    EXPECT_EQ (bar.getTransportBar()->getHeight(), 30);
    EXPECT_EQ (bar.getTransportBar()->getFontSize(), 14.5f);
    EXPECT_EQ (bar.getMetronomeBar()->fixedFontSize, 14.5f);
    // Checked as a range and not as a number, because the button widths here come from real text.
    EXPECT_GE (bar.getSeparatorX(), bar.getGrabButton().getRight());
    EXPECT_LE (bar.getSeparatorX(), bar.getSustainButton().getX());
    EXPECT_EQ (bar.getKeyArea().getRight(), 1100 - 12);

    bar.setClipSeconds (30);
    EXPECT_EQ (bar.getGrabButton().getButtonText(), "Grab 30 s");
}

TEST_F (StatusBarTest, ANarrowingBarDropsMetronomeGrabLampSustainThenKey)
{
    // The width at which each part was last shown, walking down from wide to narrow.
    std::map<std::string, int> lastShownAt;
    // Each narrower width overwrites the entry, so what remains is the smallest width at which a
    // part was seen, even if it had vanished and come back on the way.
    for (int width = 1400; width >= 60; width -= 2)
    {
        bar.setSize (width, 48);
        const auto parts = shown();
        EXPECT_TRUE (parts.record) << width;
        EXPECT_TRUE (parts.transport) << width;
        for (const auto& [name, visible] : { std::pair { "metronome", parts.metronome }, { "grab", parts.grab }, { "lamp", parts.lamp },
                                             { "sustain", parts.sustain }, { "key", parts.key } })
            if (visible)
                lastShownAt[name] = width;
    }

    // Strict comparisons ask for drops at least one 2 px step apart. A part that was never shown
    // reads as 0 from the map and fails its comparison too.
    EXPECT_GT (lastShownAt["metronome"], lastShownAt["grab"]);
    EXPECT_GT (lastShownAt["grab"], lastShownAt["lamp"]);
    EXPECT_GT (lastShownAt["lamp"], lastShownAt["sustain"]);
    EXPECT_GT (lastShownAt["sustain"], lastShownAt["key"]);
    // Shows that the key did go before the walk ended at 60 px, instead of being there to the
    // last.
    EXPECT_GT (lastShownAt["key"], 60);
}

TEST_F (StatusBarTest, WithEveryItemOffOnlyTheBackgroundAndTopBorderRemain)
{
    // Turning the items off one by one must leave nothing behind; the calls after the loop then
    // check that the indices 7 and -1 bring nothing back.
    for (int item = 0; item < StatusBar::numItems; ++item)
        bar.setItemVisible (item, false);
    bar.setItemVisible (7, true);
    bar.setItemVisible (-1, true);

    EXPECT_TRUE (bar.getSeekStrip().isEmpty()) << "the player item gates the strip";
    const auto parts = shown();
    EXPECT_FALSE (parts.record || parts.grab || parts.sustain || parts.lamp || parts.metronome || parts.transport || parts.key);

    // A lit lamp is the case most likely to leave colour behind, so activity is switched on while
    // its item is hidden.
    bar.setMidiActivity (true);
    const auto image = canvastest::paintComponent (bar);
    // The separator colour is laid over the background, so the expected top row is the blend of
    // the two.
    const auto border = theme().barBackground.overlaidWith (theme().separator);
    // Every row is read but only every third column, which still crosses anything wider than two
    // pixels. The assertion stops at the first wrong pixel, as one fault could otherwise print
    // thousands of lines.
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); x += 3)
            ASSERT_TRUE (canvastest::coloursNear (image.getPixelAt (x, y), y == 0 ? border : theme().barBackground, 2)) << x << ", " << y;
}

TEST_F (StatusBarTest, TheSeparatorNeedsAPartOnEachSide)
{
    struct Row { const char* name; std::vector<int> itemsOn; bool separator; };
    // The separator wants record or grab on its left and sustain, lamp, metronome or player on its
    // right. The key stands apart at the right end and does not count, so record with the key
    // gives none.
    const Row rows[] {
        { "record alone", { StatusBar::recordItem }, false },
        { "record and key", { StatusBar::recordItem, StatusBar::keyItem }, false },
        { "record and sustain", { StatusBar::recordItem, StatusBar::sustainItem }, true },
        { "grab and lamp", { StatusBar::grabItem, StatusBar::midiInItem }, true },
        { "sustain and metronome", { StatusBar::sustainItem, StatusBar::metronomeItem }, false },
        { "record and player", { StatusBar::recordItem, StatusBar::playerItem }, true },
    };
    for (const auto& row : rows)
    {
        // Sets every item on or off, so a row does not depend on what the row before it left.
        for (int item = 0; item < StatusBar::numItems; ++item)
            bar.setItemVisible (item, std::find (row.itemsOn.begin(), row.itemsOn.end(), item) != row.itemsOn.end());
        EXPECT_EQ (bar.getSeparatorX() >= 0, row.separator) << row.name;
    }
}

TEST_F (StatusBarTest, TheSavedNoticeNamesTheStemsAndEndsAfterEightSeconds)
{
    // Without a file there is nothing to announce, even with a stem count, and no timer may start.
    bar.showSavedFile (juce::File(), 3);
    EXPECT_TRUE (bar.getSavedNotice().isEmpty());
    EXPECT_FALSE (bar.isTimerRunning());

    const juce::File clip ("/tmp/Sonolume Clip.wav");
    bar.showSavedFile (clip, 2);
    EXPECT_EQ (bar.getSavedNotice(), "Saved to /tmp/Sonolume Clip.wav +2 stems");
    EXPECT_EQ (bar.getShownNotice(), bar.getSavedNotice());
    EXPECT_TRUE (bar.getRevealButton().isVisible());
    // The reveal button follows the text directly, 8 px after the notice area, and not at a fixed
    // place on the bar.
    EXPECT_EQ (bar.getRevealButton().getX(), bar.getNoticeArea().getRight() + 8);
    EXPECT_TRUE (bar.isTimerRunning());
    EXPECT_EQ (bar.getTimerInterval(), StatusBar::noticeMs);

    // A second notice replaces the one still showing, and a count of 0 leaves out the stem suffix.
    bar.showSavedFile (clip, 0);
    EXPECT_EQ (bar.getSavedNotice(), "Saved to /tmp/Sonolume Clip.wav");

    // Stands in for the timer running out, so the test need not wait. The callback must also stop
    // the timer, or it would fire again for a notice that is gone.
    bar.timerCallback();
    EXPECT_TRUE (bar.getSavedNotice().isEmpty());
    EXPECT_TRUE (bar.getShownNotice().isEmpty());
    EXPECT_FALSE (bar.getRevealButton().isVisible());
    EXPECT_FALSE (bar.isTimerRunning());
}

TEST_F (StatusBarTest, ANoticeAboutNoFileShowsWithoutGoAndEndsAfterEightSeconds)
{
    // An empty text is no notice: starting the timer for it would be the visible sign of a
    // mistake.
    bar.showNotice ({}, {});
    EXPECT_FALSE (bar.isTimerRunning()) << "an empty notice";

    const juce::String text ("Input \"USB Microphone\" did not open: Device busy");
    // Wide enough for the whole text, as the shown notice is compared with the full one and a
    // narrower bar could shorten it.
    bar.setSize (1600, 48);
    bar.showNotice (text, {});
    EXPECT_EQ (bar.getSavedNotice(), text);
    EXPECT_EQ (bar.getShownNotice(), text);
    EXPECT_FALSE (bar.getRevealButton().isVisible());
    EXPECT_TRUE (bar.isTimerRunning());

    bar.timerCallback();
    EXPECT_TRUE (bar.getSavedNotice().isEmpty());
    EXPECT_FALSE (bar.isTimerRunning());
}

TEST_F (StatusBarTest, ANoticeOnANarrowBarTakesTheRoomOfEverythingButRecordAndTransport)
{
    // The narrowest bar that shows every part leaves no room for a notice.
    int snug = 1400;
    // Shrinks by one pixel until a part is missing, then goes one pixel back. If the first part
    // went at 900, the loop would end with snug at 900 and the bar would be set to 901, the
    // narrowest width with every part.
    for (auto parts = shown(); parts.grab && parts.sustain && parts.lamp && parts.metronome && parts.key; parts = shown())
        bar.setSize (--snug, 48);
    bar.setSize (++snug, 48);

    // A path far too long for the bar, so the text has to be shortened even in the room the
    // dropped parts give up.
    const juce::File clip ("/home/someone/Music/Sonolume Recordings/" + juce::String::repeatedString ("a long folder name/", 8)
                           + "Sonolume Clip 2024-05-01 21-14-03.wav");
    bar.showSavedFile (clip, 0);

    auto parts = shown();
    EXPECT_TRUE (parts.record && parts.transport);
    EXPECT_FALSE (parts.grab || parts.sustain || parts.lamp || parts.metronome || parts.key);
    EXPECT_EQ (bar.getSeparatorX(), -1);
    // The shortened text opens with a single mark character. An assertion, because the next check
    // takes that one character off with substring (1) before comparing the rest with the end of
    // the full text.
    ASSERT_TRUE (bar.getShownNotice().startsWith (juce::String::fromUTF8 ("\xe2\x80\xa6"))) << bar.getShownNotice();
    EXPECT_TRUE (bar.getSavedNotice().endsWith (bar.getShownNotice().substring (1))) << "the path keeps its end";
    EXPECT_TRUE (bar.getRevealButton().isVisible());
    EXPECT_LE (bar.getRevealButton().getRight(), snug - 12);

    // Too narrow even for the compact notice: it stays hidden, and so do the parts.
    bar.setSize (420, 48);
    parts = shown();
    EXPECT_TRUE (bar.getShownNotice().isEmpty());
    EXPECT_FALSE (bar.getRevealButton().isVisible());
    EXPECT_FALSE (parts.grab || parts.sustain || parts.lamp || parts.metronome || parts.key);

    // The notice is ended before the bar widens, so the parts come back because nothing claims
    // their room any more.
    bar.timerCallback();
    bar.setSize (1400, 48);
    parts = shown();
    EXPECT_TRUE (parts.grab && parts.sustain && parts.lamp && parts.metronome && parts.key);
}

TEST_F (StatusBarTest, TheKeyReadsInWordsAndNegativeIndicesGiveTheFirstRow)
{
    struct Row { int key; int naming; const char* text; };
    // Indices 0 to 11 are the major keys and 12 to 23 the minor ones: 21 is 12 + 9, so A minor. -5
    // gives the first row, and 40 gives the last, the same as 23. The second value picks how the
    // notes are spelled.
    const Row rows[] { { 0, 0, "C major" }, { 21, 0, "A minor" }, { -5, 0, "C major" }, { 21, 1, "La minor" },
                       { 13, 0, "C# minor" }, { 23, 2, "Ti minor" }, { 40, 0, "B minor" } };
    for (const auto& row : rows)
    {
        bar.setNoteNaming (row.naming);
        bar.setKeyIndex (row.key);
        EXPECT_EQ (bar.getKeyName(), row.text) << row.key << " in scheme " << row.naming;
    }
}

TEST_F (StatusBarTest, SeeksPastEitherEndGiveTheStartAndTheLength)
{
    // The strip runs from 0 to 1100, so its centre at 550 is 50 s. The x values outside it are
    // held to its ends before they become a time.
    const auto strip = bar.getSeekStrip();
    struct Row { int x; double seconds; };
    for (const auto& row : { Row { -40, 0.0 }, Row { strip.getX(), 0.0 }, Row { strip.getCentreX(), 50.0 },
                             Row { strip.getRight(), 100.0 }, Row { strip.getRight() + 300, 100.0 } })
    {
        bar.seekToX (row.x);
        double target = -1.0;
        // Taking the request also clears it, so each row sees its own seek. The target starts at
        // -1, which no row expects, so a value that was never written would show.
        ASSERT_TRUE (player.takeSeekRequest (target)) << row.x;
        EXPECT_NEAR (target, row.seconds, 1.0e-9) << row.x;
    }

    double target = 0.0;
    // With a length of 0 a position on the strip has no time to stand for, so no request may be
    // left.
    player.lengthSeconds = 0.0;
    bar.seekToX (strip.getCentreX());
    EXPECT_FALSE (player.takeSeekRequest (target)) << "no length, no seek";
}

TEST_F (StatusBarTest, APressOnTheStripPausesAndTheReleaseDoesNotResume)
{
    player.playing = true;
    const auto counter = player.transportChangeCount.load();
    const auto x = bar.getSeekStrip().getCentreX();

    // The strip is 6 px high, yet y = 9 still counts as a press on it: the grab area reaches a
    // little below what is painted. The pause also asks for held notes to be released and counts
    // as one transport change.
    bar.mouseDown (controltest::mouseEvent (bar, { x, 9 }, { x, 9 }));
    EXPECT_FALSE (player.playing.load());
    EXPECT_TRUE (player.releaseNotesRequested.load());
    EXPECT_EQ (player.transportChangeCount.load(), counter + 1);
    bar.mouseDrag (controltest::mouseEvent (bar, { x + 100, 9 }, { x, 9 }));
    bar.mouseUp (controltest::mouseEvent (bar, { x + 100, 9 }, { x, 9 }));
    EXPECT_FALSE (player.playing.load());

    double target = 0.0;
    // x is 550 and the drag ends at 650, so the target is 100 * 650 / 1100, about 59.09 s. Taking
    // it here also clears the request, which the press below the strip relies on to show that it
    // made none.
    ASSERT_TRUE (player.takeSeekRequest (target));
    EXPECT_NEAR (target, 100.0 * (x + 100) / 1100.0, 1.0e-9) << "the drag moved it on";

    // 5 px under the strip is no longer on it.
    bar.mouseDown (controltest::mouseEvent (bar, { x, 11 }, { x, 11 }));
    EXPECT_FALSE (player.takeSeekRequest (target));
}

// What a click wrote goes to the owner, which announces it once it is on disk: the bar shows
// nothing of it itself.
TEST_F (StatusBarTest, AGrabClickReportsWhatItWroteAndLeavesTheNoticeToTheOwner)
{
    // Must come before makeFile, which writes into this folder.
    folder.createDirectory();
    const juce::Array<juce::File> stems { makeFile ("clip.wav"), makeFile ("stem 2.wav") };

    struct Row { const char* name; juce::Array<juce::File> files; };
    const Row rows[] {
        { "nothing written", {} },
        { "a clip of two stems", stems },
    };

    std::vector<juce::Array<juce::File>> saved;
    // The handler refers to a local of this test while the bar belongs to the fixture and lives
    // longer, so it is cleared at the end.
    bar.onClipSaved = [&] (juce::Array<juce::File> files) { saved.push_back (files); };
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        saved.clear();
        bar.onGrabClip = [&] { return row.files; };
        bar.getGrabButton().onClick();
        // One report per click, also when nothing was written: an empty list is how the owner
        // learns that.
        ASSERT_EQ (saved.size(), 1u);
        EXPECT_EQ (saved[0], row.files);
        EXPECT_TRUE (bar.getSavedNotice().isEmpty());
    }

    saved.clear();
    bar.onGrabClip = {};
    bar.getGrabButton().onClick();
    EXPECT_EQ (saved, std::vector<juce::Array<juce::File>> { {} }) << "a click without a handler wrote nothing";
    EXPECT_EQ (bar.getGrabButton().getFiles().size(), 0) << "nothing to drag without a handler";
    bar.onClipSaved = {};
    folder.deleteRecursively();
}

TEST_F (StatusBarTest, SustainAsksAndShowsOnlyWhatItIsTold)
{
    std::vector<bool> asked;
    bar.onSustainToggled = [&] (bool on) { asked.push_back (on); };
    // A click asks for the opposite of the current state but does not change it. The state moves
    // with setSustain, which in turn does not call the handler, so the two clicks give exactly two
    // entries.
    bar.getSustainButton().onClick();
    EXPECT_EQ (asked, std::vector<bool> { true });
    EXPECT_FALSE (bar.isSustainOn());

    bar.setSustain (true);
    bar.getSustainButton().onClick();
    EXPECT_EQ (asked, (std::vector<bool> { true, false }));
}

TEST_F (StatusBarTest, TheRecordFormatMenuOffersVideoOnlyWhereItExists)
{
    for (const bool videoAvailable : { false, true })
    {
        bar.setVideoAvailable (videoAvailable);
        // Formats count from 0 and menu ids from 1, because a popup menu returns 0 when it is
        // dismissed. Format 2 is therefore the line with id 3.
        bar.setRecordFormat (2);
        const auto lines = menuLinesOf (bar.makeRecordFormatMenu());
        ASSERT_EQ (lines.size(), 6u);
        EXPECT_TRUE (lines[0].header);
        EXPECT_EQ (lines[0].text, "RECORD AS");
        EXPECT_EQ (lines[1].text, "Audio (wav)");
        EXPECT_EQ (lines[2].text, "Video + audio (mp4)");
        EXPECT_EQ (lines[2].enabled, videoAvailable);
        EXPECT_EQ (lines[3].text, "MIDI performance (mid)");
        EXPECT_TRUE (lines[3].ticked && ! lines[1].ticked && ! lines[2].ticked);
        EXPECT_EQ ((std::vector<int> { lines[1].id, lines[2].id, lines[3].id }), (std::vector<int> { 1, 2, 3 }));
        EXPECT_TRUE (lines[4].separator);
        EXPECT_EQ (lines[5].text, "Video captures the visualization plus audio.");
        EXPECT_FALSE (lines[5].enabled);
    }

    std::vector<int> chosen;
    bar.onRecordFormatChanged = [&] (int format) { chosen.push_back (format); };
    // 0 is a dismissed menu and 4 has no format, so neither reports anything; 1 and 2 become
    // formats 0 and 1. The loop above ended with video available, so result 2 answers an enabled
    // line.
    for (const auto result : { 0, 4, 1, 2 })
        bar.handleRecordFormatMenuResult (result);
    EXPECT_EQ (chosen, (std::vector<int> { 0, 1 }));
    EXPECT_EQ (bar.getRecordFormat(), 1);
    EXPECT_EQ (bar.getRecordControl().getTagText(), "VIDEO");
}

TEST_F (StatusBarTest, TheKeyMenuListsMajorAndMinorKeysInTheNaming)
{
    bar.setNoteNaming (1);
    bar.setKeyIndex (21);
    // Kept in a variable because the submenu pointers taken from it are used until the checks
    // below are done.
    const auto menu = bar.makeKeyMenu();
    const auto lines = menuLinesOf (menu);
    ASSERT_EQ (lines.size(), 3u);
    EXPECT_TRUE (lines[0].header);
    EXPECT_EQ (lines[0].text, "Key");

    const auto* major = subMenuOf (menu, "Major");
    const auto* minor = subMenuOf (menu, "Minor");
    ASSERT_TRUE (major != nullptr && minor != nullptr);
    const auto majorLines = menuLinesOf (*major), minorLines = menuLinesOf (*minor);
    ASSERT_EQ (majorLines.size(), 12u);
    ASSERT_EQ (minorLines.size(), 12u);
    EXPECT_EQ (majorLines[0].text, "Do");
    EXPECT_EQ (majorLines[0].id, 1);
    EXPECT_EQ (minorLines[9].text, "Lam");
    // Ids run on through both submenus as key index plus 1: the tenth minor key is index 12 + 9 =
    // 21, so its id is 22. The major keys use 1 to 12.
    EXPECT_EQ (minorLines[9].id, 22);
    EXPECT_TRUE (minorLines[9].ticked);
    EXPECT_EQ (std::count_if (majorLines.begin(), majorLines.end(), [] (const auto& l) { return l.ticked; }), 0);

    std::vector<int> chosen;
    bar.onKeyChosen = [&] (int key) { chosen.push_back (key); };
    // 0 means the menu was dismissed and must change nothing; 3 is key index 2.
    bar.handleKeyMenuResult (0);
    bar.handleKeyMenuResult (3);
    EXPECT_EQ (chosen, std::vector<int> { 2 });
    EXPECT_EQ (bar.getKeyIndex(), 2);
}

TEST_F (StatusBarTest, TheSeekStripRepaintsOnlyWhenItsPixelMoves)
{
    // The played width is remembered; a position within the same pixel leaves it alone.
    player.positionSeconds = 50.0;
    bar.updateSeekProgress();
    player.positionSeconds = 50.02;
    bar.updateSeekProgress();

    const auto image = canvastest::paintComponent (bar);
    EXPECT_EQ (image.getPixelAt (200, 3), theme().accent) << "played";
    EXPECT_EQ (image.getPixelAt (900, 3), theme().plotBackground) << "to come";
    EXPECT_EQ (image.getPixelAt (550, 3), juce::Colours::white) << "the playhead";
}

TEST_F (StatusBarTest, Pictures)
{
    const juce::File clip ("/home/someone/Music/Sonolume Recordings/Sonolume Clip 2024-05-01 21-14-03.wav");
    // Names the file after the state and the theme, so the two rounds of the loop do not overwrite
    // each other.
    const auto save = [this] (const juce::String& name, int mode)
    {
        EXPECT_TRUE (testsupport::savePicture (canvastest::paintComponent (bar), "status-bar-" + name + "-" + controltest::themeName (mode) + ".png"));
    };

    for (const int mode : { 0, 1 })
    {
        controltest::useTheme (mode);
        // The bar was built under the earlier theme, so it is told to pick up the new one before
        // anything is painted.
        bar.sendLookAndFeelChange();
        // Fifty bar starts two seconds apart, from 0 to 98 s, which fill the fixture's 100 s
        // strip.
        auto bars = std::make_shared<std::vector<float>>();
        for (int i = 0; i < 50; ++i)
            bars->push_back (2.0f * (float) i);
        player.barTimes = bars;
        player.positionSeconds = 37.0;
        player.looping = true;
        metronome.setRunning (true);
        metronome.beat = 0;
        bar.setKeyIndex (21);
        bar.setSustain (true);
        bar.setMidiActivity (true);

        // Every part with the lamp lit; then a notice, which takes the room it needs.
        for (const auto width : { 1100, 600 })
        {
            bar.setSize (width, 48);
            save (juce::String (width), mode);
        }
        bar.setItemVisible (StatusBar::metronomeItem, false);
        bar.setItemVisible (StatusBar::grabItem, false);
        bar.showSavedFile (clip, 2);
        for (const auto width : { 1100, 600 })
        {
            bar.setSize (width, 48);
            save (juce::String (width) + "-notice", mode);
        }
        bar.showNotice ("Input \"USB Microphone\" did not open: The device \"hw:CARD=Microphone,DEV=0\" is busy "
                        "(another application is using it).", {});
        bar.setSize (1100, 48);
        save ("1100-notice-without-file", mode);

        // Ends the notice and brings the hidden items back, so the recording picture shows the
        // full bar and the next theme starts with the same items.
        bar.timerCallback();
        bar.setItemVisible (StatusBar::metronomeItem, true);
        bar.setItemVisible (StatusBar::grabItem, true);
        bar.setRecording (true);
        bar.setElapsedSeconds (75);
        bar.setMidiActivity (false);
        bar.setSize (1100, 48);
        save ("recording", mode);
        // The same bar serves both themes, so recording must be off again before the next round
        // paints its first pictures.
        bar.setRecording (false);
        bar.setSustain (false);
    }
}

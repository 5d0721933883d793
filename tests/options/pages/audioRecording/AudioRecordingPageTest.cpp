/*
 * Tests the Audio recording page from both sides: what the page shows after the editor calls a
 * panel setter, and what the panel reports when the user works a control. The fixture lays the
 * page out at a fixed content width, so positions can be checked as plain numbers. A
 * RecordingCallbacks object counts the panel's callbacks, and a total of 0 proves that setters
 * report nothing. Tests that need the reported values put their own callback in its place. Button
 * clicks are posted as messages and need a flush, while combo boxes and the slider are changed
 * with synchronous notification.
 */
#include "options/pages/audioRecording/AudioRecordingPage.h"
#include "tests/TestSupport.h"
#include "tests/canvas/kit/controls/ControlTestSupport.h"
#include "tests/options/pages/PagesTestSupport.h"

using namespace optionstest;
using namespace pagestest;

namespace
{
using Rect = juce::Rectangle<int>;

using testsupport::utf8;

/** The Audio recording page at a content width of 564, with the settings an editor sends. */
class AudioRecordingPageTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        resetLook();
        folder.createDirectory();
        // Installed before the settings below are sent, so a report caused by them would count in
        // the totals that tests expect to be 0.
        recorded = std::make_unique<RecordingCallbacks> (panel);
        // The panel becomes 564 + 208 + 12 = 784 px wide.
        showPageAt (panel, AudioRecordingPage::pageIndex, 564, 1200);
        panel.setAudioRecordSettings (15, 24, "/home/me/Music/Sonolume");
        panel.setCaptureSync (0);
    }

    void TearDown() override { folder.deleteRecursively(); }

    AudioRecordingPage& page() { return pageOf<AudioRecordingPage> (panel); }
    const OptionsMirrors& mirrors() const { return panel.getMirrors(); }

    /** A file under the test's home whose full path is that long. */
    juce::File fileOfLength (int length, const juce::String& extension = ".wav")
    {
        const auto prefix = folder.getFullPathName() + "/";
        // Fills the name with as many "c" as are missing: for a length of 60, a prefix of 20 and
        // ".wav", that is 36. The length must exceed prefix and extension together. Two calls with
        // the same length and extension give the same file.
        const auto file = juce::File (prefix + juce::String::repeatedString ("c", length - prefix.length() - extension.length()) + extension);
        file.replaceWithText ("clip");
        return file;
    }

    // The change is sent synchronously, so the panel's callback has run when this returns.
    static void choose (juce::ComboBox& box, int id) { box.setSelectedId (id, juce::sendNotificationSync); }

    /** Types into the sync value label as the user's edit would. */
    void typeSync (const juce::String& text)
    {
        auto& label = page().sync.valueLabel;
        label.showEditor();
        ASSERT_NE (label.getCurrentTextEditor(), nullptr);
        // The text is set without a change message. The label takes it over when the editor is
        // hidden.
        label.getCurrentTextEditor()->setText (text, false);
        // False keeps the typed text, where true would discard it.
        label.hideEditor (false);
    }

    juce::File folder = juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile ("clips");
    OptionsPanel panel;
    // Declared after the panel it was built on, so that it is destroyed first.
    std::unique_ptr<RecordingCallbacks> recorded;
};
} // namespace

//==============================================================================
TEST_F (AudioRecordingPageTest, TheThreeCardsAndTheirRows)
{
    auto& p = page();
    juce::StringArray titles;
    for (const auto& section : panel.getPageLayout().getSections())
        titles.add (section.title);
    EXPECT_EQ (titles, juce::StringArray ({ "Capture", "Clip settings", "Sync" }));

    // Capture: Record at the left, the clip button at the right end, the status between them.
    EXPECT_EQ (p.capture.recordButton.getBounds(), Rect (44, 118, 120, 30));
    EXPECT_EQ (p.capture.clipButton.getBounds(), Rect (350, 118, 170, 30));
    EXPECT_EQ (p.capture.statusLabel.getBounds(), Rect (176, 123, 174, 20));
    EXPECT_EQ (p.capture.clipResultLabel.getBounds(), Rect (44, 156, 476, 20));
    EXPECT_EQ (p.capture.summaryLabel.getBounds(), Rect (44, 176, 476, 18));
    EXPECT_TRUE (p.capture.clipboardSwitch.isVisible());
    const auto& capture = panel.getPageLayout().getSections()[0];
    // The divider lies at the lower edge of the summary, 176 + 18 = 194.
    EXPECT_EQ (capture.dividers, std::vector<int> { 194 }) << "one divider, above the clipboard row";

    EXPECT_EQ (p.settings.clipLengthBox.getWidth(), 160);
    EXPECT_EQ (p.settings.formatBox.getWidth(), 160);
    EXPECT_EQ (p.settings.folder.changeButton.getRight(), 520);
    // The 98 px hold the change button and the gap before it.
    EXPECT_EQ (p.settings.folder.revealButton.getRight(), 520 - 98);
    EXPECT_EQ (p.settings.folder.folderLabel.getText(), "/home/me/Music/Sonolume");

    // Sync: the label, the slider ending 10 px before the value at the right end, the hint under it.
    EXPECT_EQ (p.sync.valueLabel.getWidth(), 64);
    EXPECT_EQ (p.sync.valueLabel.getHeight(), 22);
    EXPECT_EQ (p.sync.valueLabel.getRight(), 520);
    EXPECT_EQ (p.sync.slider.getX(), 140);
    // The slider runs from 140 to 446, which leaves 10 px before the 64 px value.
    EXPECT_EQ (p.sync.slider.getRight(), 520 - 64 - 10);
    EXPECT_EQ (p.sync.slider.getMinimum(), -100.0);
    EXPECT_EQ (p.sync.slider.getMaximum(), 200.0);
    // Turning the wheel to scroll the page must not change the value under the pointer.
    EXPECT_FALSE (p.sync.slider.isScrollWheelEnabled());
    // The slider sits 13 px down in a row 46 px high, so its y less 13 is the top of the row and
    // 46 more is where the hint starts.
    EXPECT_EQ (p.sync.hintLabel.getY(), p.sync.slider.getY() - 13 + 46) << "the hint follows the slider's row";
    EXPECT_GE (p.sync.hintLabel.getHeight(), 2 * 15) << "wrapped whole";
}

TEST_F (AudioRecordingPageTest, AChosenClipLengthIsReportedAndShownAtOnce)
{
    std::vector<int> seconds;
    panel.onClipLengthChange = [&] (int s)
    {
        seconds.push_back (s);
        // Runs inside the callback, while the button still shows the old length. This pins the
        // order: report first, then relabel.
        EXPECT_EQ (page().capture.clipButton.getText(), "Grab last 15s") << "reported first";
    };
    choose (page().settings.clipLengthBox, 4);
    EXPECT_EQ (page().settings.clipLengthBox.getText(), "60 s");
    EXPECT_EQ (seconds, std::vector<int> { 60 });
    EXPECT_EQ (page().capture.clipButton.getText(), "Grab last 60s");

    std::vector<int> bits;
    panel.onBitDepthChange = [&] (int b) { bits.push_back (b); };
    // The fixture starts at 24 bits, and a combo box reports only a change. Beginning with id 1
    // makes each of the three choices a change; beginning with id 2 would lose a report.
    for (const int id : { 1, 2, 3 })
        choose (page().settings.formatBox, id);
    EXPECT_EQ (bits, (std::vector<int> { 16, 24, 32 }));
}

TEST_F (AudioRecordingPageTest, TheSettingsSelectTheirItems)
{
    struct Row { int seconds, bits; const char* length; const char* format; const char* button; };
    // A length without an item of its own selects the next longer one, or 60 s when there is none:
    // 20 shows "30 s", 300 shows "60 s". The button keeps the true number of seconds. A bit depth
    // other than 16 or 24 shows as 32-bit float.
    const Row rows[] {
        { 20, 24, "30 s", "24-bit", "Grab last 20s" },
        { 10, 16, "10 s", "16-bit", "Grab last 10s" },
        { 5, 8, "10 s", "32-bit float", "Grab last 5s" },
        { 15, 32, "15 s", "32-bit float", "Grab last 15s" },
        { 31, 0, "60 s", "32-bit float", "Grab last 31s" },
        { 300, 24, "60 s", "24-bit", "Grab last 300s" },
    };
    auto& p = page();
    for (const auto& row : rows)
    {
        panel.setAudioRecordSettings (row.seconds, row.bits, "/music");
        EXPECT_EQ (p.settings.clipLengthBox.getText(), row.length) << row.seconds;
        EXPECT_EQ (p.settings.formatBox.getText(), row.format) << row.bits;
        EXPECT_EQ (p.capture.clipButton.getText(), row.button) << row.seconds;
    }
    // Selecting the items from the setter must not look like a choice by the user.
    EXPECT_EQ (recorded->total(), 0);
}

TEST_F (AudioRecordingPageTest, ATypedSyncValueIsReadAsFarAsItIsANumber)
{
    struct Row { const char* typed; int start; const char* shown; std::optional<int> sent; };
    // Reading stops at the first character that does not fit, so "12-4" gives 12, and the result
    // is held between -100 and 200. Text that is empty, "abc" or "7.5" brings the old value back
    // and sends nothing, while a lone "-" counts as 0. Typing the value already set sends nothing
    // either.
    const Row rows[] {
        { "250", 0, "200 ms", 200 },
        { "abc", 40, "40 ms", std::nullopt },
        { "35ms", 0, "35 ms", 35 },
        { " 35 ms ", 0, "35 ms", 35 },
        { "-150", 0, "-100 ms", -100 },
        { "+7", 0, "7 ms", 7 },
        { "12-4", 0, "12 ms", 12 },
        { "-", 50, "0 ms", 0 },
        { "", 50, "50 ms", std::nullopt },
        { "7.5", 50, "50 ms", std::nullopt },
        { "99999999999999999999", 0, "200 ms", 200 },
        { "40", 40, "40 ms", std::nullopt },
    };
    for (const auto& row : rows)
    {
        panel.setCaptureSync (row.start);
        std::vector<int> sent;
        panel.onCaptureSyncChange = [&] (int ms) { sent.push_back (ms); };
        typeSync (row.typed);
        EXPECT_EQ (page().sync.valueLabel.getText(), row.shown) << '"' << row.typed << '"';
        EXPECT_EQ (sent, row.sent.has_value() ? std::vector<int> { *row.sent } : std::vector<int> {}) << '"' << row.typed << '"';
        // With nothing sent, the slider has to stand where the row started.
        EXPECT_EQ ((int) page().sync.slider.getValue(), row.sent.value_or (row.start)) << '"' << row.typed << '"';
    }
}

TEST_F (AudioRecordingPageTest, TheSliderWritesTheValueAndReportsIt)
{
    std::vector<int> sent;
    panel.onCaptureSyncChange = [&] (int ms) { sent.push_back (ms); };
    page().sync.slider.setValue (-42.0, juce::sendNotificationSync);
    EXPECT_EQ (page().sync.valueLabel.getText(), "-42 ms");
    EXPECT_EQ (sent, std::vector<int> { -42 });

    // The editor's own value moves both the label and the slider, but must not come back to it as
    // a change.
    panel.setCaptureSync (120);
    EXPECT_EQ (page().sync.valueLabel.getText(), "120 ms");
    EXPECT_EQ (page().sync.slider.getValue(), 120.0);
    EXPECT_EQ (sent, std::vector<int> { -42 }) << "the setter reports nothing";
}

TEST_F (AudioRecordingPageTest, TheClipResultShowsWhatWasSaved)
{
    auto& label = page().capture.clipResultLabel;
    // The longer introduction shows only until the first report. After a report without a usable
    // file the line starts at "click to save".
    EXPECT_EQ (label.getText(), utf8 ("Audio only \xc2\xb7 click to save \xc2\xb7 drag into a DAW"));

    const auto sixty = fileOfLength (60);
    panel.setClipSavedFile (sixty, 2);
    // A path of 60 characters is cut to an ellipsis and its last 52 characters.
    EXPECT_EQ (label.getText(), "Saved to " + utf8 ("\xe2\x80\xa6") + sixty.getFullPathName().getLastCharacters (52) + " +2 stems");
    EXPECT_EQ (label.findColour (juce::Label::textColourId), optionsStyle::secondaryText());

    // 52 characters is the longest path this test expects to see whole.
    const auto whole = fileOfLength (52);
    panel.setClipSavedFile (whole, 0);
    EXPECT_EQ (label.getText(), "Saved to " + whole.getFullPathName());

    // A missing file, a folder and an empty File all count as nothing saved, and the stem count of
    // 1 is not shown.
    for (const auto& gone : { folder.getChildFile ("missing.wav"), folder, juce::File() })
    {
        panel.setClipSavedFile (gone, 1);
        EXPECT_EQ (label.getText(), utf8 ("click to save \xc2\xb7 drag into a DAW")) << gone.getFullPathName();
        EXPECT_EQ (label.findColour (juce::Label::textColourId), optionsStyle::dimText());
    }

    // A recording with a stem cut short reads as the status bar says it, highlighted, never as saved.
    const auto cut = fileOfLength (60);
    const auto shortCut = utf8 ("\xe2\x80\xa6") + cut.getFullPathName().getLastCharacters (52);
    struct Row { const char* name; bool clip; juce::File firstSaved; juce::String text; };
    // The first saved file matters only for a clip: with one the clip is "incomplete", without one
    // "not saved". The take passes one too and still reads as a take.
    const Row rows[] {
        { "a take", false, whole, "Take incomplete: " + shortCut + " could not be written in full" },
        { "a clip with a stem saved", true, whole, "Clip incomplete: " + shortCut + " could not be written" },
        { "a clip that saved none", true, juce::File(), "Clip not saved: " + shortCut + " could not be written" },
    };
    for (const auto& row : rows)
    {
        panel.setRecordingIncomplete (cut, row.clip, row.firstSaved, 1);
        EXPECT_EQ (label.getText(), row.text) << row.name;
        EXPECT_EQ (label.findColour (juce::Label::textColourId), optionsStyle::accent()) << row.name;
    }
    // A later success has to replace both the text and the accent colour.
    panel.setClipSavedFile (whole, 0);
    EXPECT_EQ (label.getText(), "Saved to " + whole.getFullPathName());
    EXPECT_EQ (label.findColour (juce::Label::textColourId), optionsStyle::secondaryText());
}

TEST_F (AudioRecordingPageTest, TheSummaryNamesTheRoutedTracks)
{
    struct Row { juce::Array<int> tracks; const char* summary; };
    // The tracks arrive counted from 0 and are shown from T1. An empty list reads like track 0
    // alone, and from two tracks on the text promises one file each.
    const Row rows[] {
        { { 0, 1, 3 }, "3 tracks \xc2\xb7 T1, T2, T4 \xc2\xb7 one file each" },
        { { 0 }, "1 track (T1) \xc2\xb7 one file per take" },
        { { 2 }, "1 track (T3) \xc2\xb7 one file per take" },
        { {}, "1 track (T1) \xc2\xb7 one file per take" },
        { { 1, 2 }, "2 tracks \xc2\xb7 T2, T3 \xc2\xb7 one file each" },
    };
    for (const auto& row : rows)
    {
        panel.setRecordTracks (row.tracks);
        EXPECT_EQ (page().capture.summaryLabel.getText(), utf8 (row.summary)) << row.tracks.size();
    }
}

// The label follows what the editor reports once the clip is on disk, not the click.
TEST_F (AudioRecordingPageTest, AClickOnTheClipButtonReportsTheClipAndLeavesTheLabelToTheEditor)
{
    // Three different lengths give three different files, and none is long enough for its path to
    // be shortened in the label.
    const juce::Array<juce::File> files { fileOfLength (40), fileOfLength (41), fileOfLength (42) };
    int grabs = 0;
    std::vector<juce::Array<juce::File>> saved;
    panel.onGrabClip = [&]
    {
        ++grabs;
        return files;
    };
    panel.onClipSaved = [&] (const juce::Array<juce::File>& list) { saved.push_back (list); };

    auto& button = page().capture.clipButton;
    std::vector<juce::StringArray> dragged;
    // Takes the place of the real file drag, so the test only records the paths that would be
    // dragged.
    button.performFileDrag = [&] (const juce::StringArray& paths) { dragged.push_back (paths); };

    const auto intro = utf8 ("Audio only \xc2\xb7 click to save \xc2\xb7 drag into a DAW");
    controltest::click (button, { 20, 14 });
    EXPECT_EQ (grabs, 1);
    ASSERT_EQ (saved.size(), 1u);
    EXPECT_EQ (saved[0], files);
    EXPECT_EQ (page().capture.clipResultLabel.getText(), intro) << "not labelled before the editor reports it";
    // The panel's record of the saved clip stays empty as well until the editor calls
    // setClipSavedFile.
    EXPECT_FALSE (mirrors().savedClip.has_value());
    panel.setClipSavedFile (files[0], 2);
    EXPECT_EQ (page().capture.clipResultLabel.getText(), "Saved to " + files[0].getFullPathName() + " +2 stems");

    // A drag writes a clip and drags it, and the result stays as it was.
    panel.setClipSavedFile ({}, 0);
    // The drag grabs a second clip, so grabs rises to 2, but it does not go through onClipSaved,
    // whose count stays at 1. The three paths travel together in one drag.
    controltest::drag (button, { 20, 14 }, 8, 0);
    EXPECT_EQ (grabs, 2);
    EXPECT_EQ (saved.size(), 1u);
    ASSERT_EQ (dragged.size(), 1u);
    EXPECT_EQ (dragged[0].size(), 3);
    EXPECT_EQ (page().capture.clipResultLabel.getText(), utf8 ("click to save \xc2\xb7 drag into a DAW"));

    // A click that grabs nothing still reports, and the result keeps what it showed.
    panel.onGrabClip = [&] { return juce::Array<juce::File>(); };
    controltest::click (button, { 20, 14 });
    // The empty list is passed on, so the editor's handler has to cope with a clip of no files.
    EXPECT_EQ (saved.size(), 2u);
    EXPECT_TRUE (saved[1].isEmpty());
    EXPECT_EQ (page().capture.clipResultLabel.getText(), utf8 ("click to save \xc2\xb7 drag into a DAW"));
}

TEST_F (AudioRecordingPageTest, TheTakeButtonStatusAndClipboardSwitch)
{
    auto& capture = page().capture;
    EXPECT_EQ (capture.recordButton.getButtonText(), "Record");
    EXPECT_EQ (capture.statusLabel.getText(), "Idle");
    panel.setAudioRecording (true);
    EXPECT_EQ (capture.recordButton.getButtonText(), "Stop");
    EXPECT_EQ (capture.statusLabel.getText(), utf8 ("Recording\xe2\x80\xa6"));
    panel.setAudioRecording (false);
    EXPECT_EQ (capture.recordButton.getButtonText(), "Record");

    panel.setCopyToClipboard (true);
    EXPECT_TRUE (capture.clipboardSwitch.isOn());
    // Neither the recording state nor the clipboard switch was reported back when it was set from
    // outside.
    EXPECT_EQ (recorded->total(), 0);

    // A press on the row's text flips the switch and reports it.
    std::vector<bool> reports;
    // Replaces the recorder's callback for this switch, so the press below lands in this list.
    panel.onCopyToClipboardToggle = [&] (bool on) { reports.push_back (on); };
    const auto& areas = panel.getPageLayout().getToggleAreas();
    ASSERT_EQ (areas.size(), 1u);
    pressContent (panel, areas[0].bounds.getCentre());
    // The setter above turned the switch on, so the press turns it off and reports false.
    EXPECT_EQ (reports, std::vector<bool> { false });
    EXPECT_FALSE (mirrors().copyToClipboard);

    capture.recordButton.triggerClick();
    page().settings.folder.changeButton.triggerClick();
    page().settings.folder.revealButton.triggerClick();
    // One flush delivers the three posted clicks, and the counts below have to show one call for
    // each.
    flushMessages();
    EXPECT_EQ (recorded->calls["onToggleAudioRecording"], 1);
    EXPECT_EQ (recorded->calls["onChooseAudioFolder"], 1);
    EXPECT_EQ (recorded->calls["onRevealAudioFolder"], 1);
}

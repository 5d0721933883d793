/*
 * Drives the options panel's video and streaming page and checks the layout, texts, enabled states
 * and reports of its two cards. The fixture sets up a standalone program without live output or
 * alpha codecs; a test then changes state through the panel's setters or acts as the user through
 * boxes, switches, buttons and presses. Both ways must leave the cards and the size estimate in
 * agreement, but user actions report while setters stay silent. Codec list, alpha switch and size
 * limit are tied together: alpha fixes the shown format, and a codec without bit-rate control
 * turns the limits off. Tests that make live output available keep a FakeBackEnds object alive for
 * their whole body.
 */
#include "options/pages/videoStreaming/VideoStreamingPage.h"
#include "tests/TestSupport.h"
#include "tests/options/pages/PagesTestSupport.h"
#include "tests/processor/TakesTestSupport.h"

using namespace optionstest;
using namespace pagestest;

namespace
{
using Rect = juce::Rectangle<int>;

using testsupport::utf8;

// The tests rely on the ids in this table: 2 selects the lossless QuickTime Animation, 3 the codec
// whose description warns of dropped frames.
const std::vector<AlphaCodecInfo> bothCodecs (alphaCodecTable.begin(), alphaCodecTable.end());

/** The Video and streaming page of the standalone program at a content width of 564. */
class VideoStreamingPageTest : public ::testing::Test
{
protected:
    // The page starts at window native, 60 fps, .mp4 (format index 1), 25 MB and one minute. Later
    // tests build on these values, for instance on the .mp4 that returns when alpha goes off and
    // on the one-line hint at width 320.
    void SetUp() override
    {
        resetLook();
        recorded = std::make_unique<RecordingCallbacks> (panel);
        showPageAt (panel, VideoStreamingPage::pageIndex, 564, 1600);
        panel.setVideoStandalone (true);
        panel.setVideoSettings (0, 60, 1, "/home/me/Videos/Sonolume");
        panel.setVideoLimits (25, 60);
    }

    VideoStreamingPage& page() { return pageOf<VideoStreamingPage> (panel); }
    VideoTakeCard& video() { return page().video; }
    const OptionsMirrors& mirrors() const { return panel.getMirrors(); }

    juce::StringArray sectionTitles() const
    {
        juce::StringArray titles;
        for (const auto& section : panel.getPageLayout().getSections())
            titles.add (section.title);
        return titles;
    }

    // Finds a toggle row by its exact title. The result is nullptr when the layout has no such
    // row, so callers assert on it before use.
    const OptionsRowItem* toggleRowTitled (const juce::String& title) const
    {
        for (const auto& item : panel.getPageLayout().getItems())
            if (item.kind == OptionsRowItem::toggleRow && item.title == title)
                return &item;
        return nullptr;
    }

    /** A user's choice in a box: the selection with its notification. */
    static void choose (juce::ComboBox& box, int id) { box.setSelectedId (id, juce::sendNotificationSync); }

    OptionsPanel panel;
    std::unique_ptr<RecordingCallbacks> recorded;
};

/** Components keep their alpha in eight bits. */
bool hasAlpha (const juce::Component& component, float alpha)
{
    // The tolerance is half of one 8-bit step, about 0.00196. For example 0.45 * 255 = 114.75 is
    // kept as 115, which reads back as 0.45098 and is off by 0.00098, so an exact comparison would
    // fail.
    return std::abs (component.getAlpha() - alpha) < 0.5f / 255.0f;
}

bool dimmed (const juce::Component& control, const juce::Component& label)
{
    // The label has to fade with its control, but its own enabled state is not looked at.
    return ! control.isEnabled() && hasAlpha (control, 0.45f) && hasAlpha (label, 0.45f);
}

bool lit (const juce::Component& control, const juce::Component& label)
{
    // Stricter than the negation of dimmed: a control that is enabled but still faded, or whose
    // label stayed faded, satisfies neither function.
    return control.isEnabled() && hasAlpha (control, 1.0f) && hasAlpha (label, 1.0f);
}
} // namespace

//==============================================================================
TEST_F (VideoStreamingPageTest, TheStandaloneProgramWithoutLiveOutputShowsTheVideoCardAlone)
{
    auto& v = video();
    EXPECT_EQ (sectionTitles(), juce::StringArray ("Video"));
    // Rows are 46 high from 80 + 30 = 110 on, and a 30 px control sits 8 px down in its row: 118,
    // 164, 210 and so on. The inner right edge is 28 + 508 - 16 = 520, which leaves the status 520
    // - 196 = 324.
    EXPECT_EQ (v.recordButton.getBounds(), Rect (44, 118, 140, 30));
    EXPECT_EQ (v.statusLabel.getBounds(), Rect (196, 123, 324, 20));
    EXPECT_EQ (v.resolutionBox.getBounds(), Rect (140, 164, 160, 30));
    EXPECT_EQ (v.frameRateBox.getBounds(), Rect (140, 210, 120, 30));
    EXPECT_EQ (v.formatBox.getBounds(), Rect (140, 256, 160, 30));
    EXPECT_FALSE (v.alpha.alphaSwitch.isVisible()) << "no codecs, no alpha row";
    EXPECT_EQ (v.limits.maxSizeBox.getBounds(), Rect (140, 302, 160, 30));
    EXPECT_EQ (v.limits.targetBox.getBounds(), Rect (140, 348, 160, 30));
    EXPECT_EQ (v.limits.hintLabel.getBounds(), Rect (44, 386, 476, 20));

    // Save to: Change at the right end, Reveal 8 px to its left, the path up to 12 px before it.
    EXPECT_EQ (v.folder.saveToLabel.getBounds(), Rect (44, 419, 96, 20));
    EXPECT_EQ (v.folder.changeButton.getBounds(), Rect (430, 414, 90, 30));
    EXPECT_EQ (v.folder.revealButton.getBounds(), Rect (332, 414, 90, 30));
    EXPECT_EQ (v.folder.folderLabel.getBounds(), Rect (140, 419, 180, 20));
    EXPECT_EQ (v.folder.folderLabel.getText(), "/home/me/Videos/Sonolume");
    EXPECT_EQ (v.takeNoteLabel.getBounds(), Rect (44, 452, 476, 20));
    EXPECT_EQ (v.takeNoteLabel.getText(), utf8 ("Records this window \xc2\xb7 audio is your Sonolume mix"));

    const auto& section = panel.getPageLayout().getSections().front();
    // The height is 30 for the title, seven rows of 46, two text rows of 20 and 10 at the foot: 30
    // + 322 + 40 + 10 = 402. Dividers stand at the tops of rows two to seven; the 20 px hint
    // follows the target row, so the last divider is at 406 and not at 386.
    EXPECT_EQ (section.bounds, Rect (28, 80, 508, 402));
    EXPECT_EQ (section.dividers, (std::vector<int> { 156, 202, 248, 294, 340, 406 })) << "none above the plain rows";
    EXPECT_FALSE (page().live.liveSwitch.isVisible());
    EXPECT_EQ (v.resolutionBox.getText(), "Window native");
    EXPECT_EQ (v.formatBox.getText(), ".mp4 (H.264)");
}

TEST_F (VideoStreamingPageTest, ThePluginShowsOnlyTheNoteAlsoWhereLiveOutputExists)
{
    const auto note = "Window recording and live output are Standalone features -- in a plugin the host owns the window, "
                      "so there is nothing here to capture.";
    FakeBackEnds fakes;
    // Both passes expect the same result: being a plugin outranks live output being available.
    for (const auto liveAvailable : { false, true })
    {
        panel.setVideoStandalone (false);
        panel.setLiveOutputState (false, liveAvailable && isLiveOutputAvailable(), 0, "Off.");
        SCOPED_TRACE (liveAvailable ? "live output available" : "no live output");

        EXPECT_TRUE (panel.getPageLayout().getSections().empty());
        const auto& items = panel.getPageLayout().getItems();
        ASSERT_EQ (items.size(), 1u);
        EXPECT_EQ (items[0].kind, OptionsRowItem::noteBox);
        EXPECT_EQ (items[0].title, note);
        // The note is an item of the layout and not a child component, so no child may stay
        // visible.
        for (auto* child : panel.getContent().getChildren())
            EXPECT_FALSE (child->isVisible()) << child->getName();
    }
}

TEST_F (VideoStreamingPageTest, TheLiveOutputCardComesAndGoesWithAvailability)
{
    FakeBackEnds fakes;
    ASSERT_TRUE (isLiveOutputAvailable());
    auto& live = page().live;

    // Available but off: the card is there with its switch and credit, and the rows that depend on
    // the switch are left out.
    panel.setLiveOutputState (false, isLiveOutputAvailable(), 0, "Off.");
    EXPECT_EQ (sectionTitles(), juce::StringArray ({ "Video", "Live output" }));
    const auto* row = toggleRowTitled ("Publish to " + getLiveOutputName());
    ASSERT_NE (row, nullptr);
    EXPECT_EQ (row->title, "Publish to Spout");
    EXPECT_TRUE (live.liveSwitch.isVisible());
    EXPECT_FALSE (live.alphaModeBox.isVisible()) << "the alpha rows wait for the switch";
    EXPECT_TRUE (live.creditLabel.isVisible());
    EXPECT_TRUE (live.creditLabel.getText().endsWith (utf8 (" \xc2\xb7 BSD licence, full text in THIRD-PARTY-NOTICES.txt")));

    // The editor turns it on: the alpha rows, the hint, the status and the receivers' note.
    panel.setLiveOutputState (true, true, 2, "Publishing as \"Sonolume\" + \"Sonolume Premultiplied\".");
    // The list's type is spelled out because the addresses are of different component classes,
    // from which a braced list could not deduce one element type.
    for (auto* shown : std::initializer_list<juce::Component*> { &live.alphaLabel, &live.alphaModeBox, &live.hintLabel, &live.statusLabel,
                                                                 &live.receiversLabel, &live.creditLabel })
        EXPECT_TRUE (shown->isVisible());
    EXPECT_EQ (live.alphaLabel.getWidth(), 60);
    EXPECT_EQ (live.alphaModeBox.getWidth(), 260);
    // That is 39 px, three lines of 13; a row left at the usual 20 would cut the text off.
    EXPECT_GE (live.receiversLabel.getHeight(), 3 * 13) << "the note is wrapped whole";
    EXPECT_EQ (live.statusLabel.getText(), "Publishing as \"Sonolume\" + \"Sonolume Premultiplied\".");
    EXPECT_TRUE (live.liveSwitch.isOn());
    EXPECT_EQ (live.alphaModeBox.getText(), "Both (two servers)");

    // Availability outranks the switch: the first argument still says on, yet the whole card has
    // to go.
    panel.setLiveOutputState (true, false, 2, "Not available in this build.");
    EXPECT_EQ (sectionTitles(), juce::StringArray ("Video"));
    EXPECT_FALSE (live.liveSwitch.isVisible());
    EXPECT_EQ (recorded->total(), 0) << "setters report nothing";
}

TEST_F (VideoStreamingPageTest, TheLiveOutputHintFollowsTheAlphaMode)
{
    FakeBackEnds fakes;
    struct Row { int mode; const char* hint; };
    const Row rows[] {
        { 0, "Publishes \"Sonolume\". In TouchDesigner add a Premultiply TOP after the Spout In, or glow blows out to a hot halo." },
        { 1, "Publishes \"Sonolume Premultiplied\". Correct for TouchDesigner and Resolume; a receiver expecting straight alpha shows "
             "glow as a dark shadow." },
        { 2, "Publishes \"Sonolume\" AND \"Sonolume Premultiplied\" off one capture -- pick the matching one in each app. Costs a little "
             "more GPU memory." },
        { 7, "Publishes \"Sonolume\" AND \"Sonolume Premultiplied\" off one capture -- pick the matching one in each app. Costs a little "
             "more GPU memory." }, // clamped to both
    };
    auto& live = page().live;
    for (const auto& row : rows)
    {
        panel.setLiveOutputState (true, true, row.mode, "Off.");
        EXPECT_EQ (live.hintLabel.getText(), row.hint) << row.mode;
    }

    // The user's choice: the mode, the hint at once.
    std::vector<int> modes;
    panel.onLiveOutputAlphaModeChange = [&] (int mode) { modes.push_back (mode); };
    // Box ids are the mode plus one, so id 2 is mode 1. No setter follows the choice, which means
    // the page itself has to update both the hint and the mirror.
    choose (live.alphaModeBox, 2);
    EXPECT_EQ (modes, std::vector<int> { 1 });
    EXPECT_EQ (live.hintLabel.getText(), liveOutputHint (1));
    EXPECT_EQ (mirrors().liveOutputAlphaMode, 1);
}

TEST_F (VideoStreamingPageTest, TheLiveSwitchLaysTheRowsOutBeforeItReports)
{
    FakeBackEnds fakes;
    panel.setLiveOutputState (false, true, 0, "Off.");
    auto& live = page().live;
    // The callback samples the alpha row's visibility at the moment of the report. If the page
    // reported before laying out, the second list would read false for the first press and true
    // for the second.
    std::vector<bool> reports, rowsShownWhenReported;
    panel.onLiveOutputToggle = [&] (bool on)
    {
        reports.push_back (on);
        rowsShownWhenReported.push_back (live.alphaModeBox.isVisible());
    };

    // A press on the row's text flips the switch as a click on it would.
    const auto* row = toggleRowTitled ("Publish to Spout");
    ASSERT_NE (row, nullptr);
    pressContent (panel, row->bounds.getCentre());
    pressContent (panel, row->bounds.getCentre());
    EXPECT_EQ (reports, (std::vector<bool> { true, false }));
    EXPECT_EQ (rowsShownWhenReported, (std::vector<bool> { true, false }));

    // The editor's answer after a failed start: the switch off, the error in the status line.
    live.liveSwitch.setOn (true, true);
    // The switch stands on at this point, as after a click, so the setter has to undo the user's
    // choice and take the alpha rows away again.
    panel.setLiveOutputState (false, true, 0, "Could not start Spout.");
    EXPECT_FALSE (live.liveSwitch.isOn());
    EXPECT_FALSE (live.alphaModeBox.isVisible());
    EXPECT_EQ (live.statusLabel.getText(), "Could not start Spout.");
}

//==============================================================================
TEST_F (VideoStreamingPageTest, TheSizeHintEstimatesRateAndSize)
{
    // Id 1 counts as a codec with bit-rate control, unlike the front entry of bothCodecs, so the
    // size limit stays in force although alpha is on.
    const std::vector<AlphaCodecInfo> bitrateCodec { { 1, "Bit-rate codec", "" } };
    // The limited figures agree with MB * 8000 / seconds * 0.92 - 128 for each audio track, in
    // kbps. 100 MB in a minute gives 13333.3 * 0.92 - 128 = 12138.7, shown as 12.1387 Mbps; 25 MB
    // with two tracks gives 3066.7 - 256 = 2810.7, shown as 2.8 Mbps. An empty track list is
    // charged as one track.
    struct Row
    {
        const char* name;
        int resolution, fps;
        bool alpha;
        std::vector<AlphaCodecInfo> codecs;
        int maxSizeMB, seconds;
        juce::Array<int> tracks;
        const char* hint;
    };
    // The same sum is bounded at both ends: 10 MB in 600 s gives 122.7 - 128, below zero, and
    // shows 200 kbps with a warning; 500 MB in 15 s gives about 245 Mbps and shows 40. Lossless
    // sizes use decimal units: 75.144 Mbps * 60 / 8 = 563.58 MB. The literals are split before a
    // digit because a hex escape takes in every hex digit that follows it, so the 530 would become
    // part of the character.
    const Row rows[] {
        { "lossless, window native, 60 fps", 0, 60, true, bothCodecs, 25, 60, { 0 },
          "No size limit: this codec has no bitrate control. \xe2\x89\x88" "530 Mbps, roughly 4.0 GB per minute at this window size "
          "\xe2\x80\x94 pick 1080p, 30 fps, or the smaller codec if that is too much." },
        { "lossless, 1080p, 30 fps", 1, 30, true, bothCodecs, 0, 60, { 0 },
          "No size limit: this codec has no bitrate control. \xe2\x89\x88" "142.656 Mbps, roughly 1.1 GB per minute." },
        { "lossless, 720p, 30 fps", 2, 30, true, bothCodecs, 0, 60, { 0 },
          "No size limit: this codec has no bitrate control. \xe2\x89\x88" "75.144 Mbps, roughly 563.58 MB per minute." },
        { "10 MB in a minute", 0, 60, false, bothCodecs, 10, 60, { 0 },
          "\xe2\x89\x88" "1.1 Mbps video \xc2\xb7 recording stops at 10 MB" },
        { "10 MB in ten minutes", 0, 60, false, bothCodecs, 10, 600, { 0 },
          "\xe2\x89\x88" "200 kbps video \xc2\xb7 recording stops at 10 MB \xe2\x80\x94 too tight for this length; the take will stop at the cap" },
        { "500 MB in 15 s", 0, 60, false, bothCodecs, 500, 15, { 0 },
          "\xe2\x89\x88" "40 Mbps video \xc2\xb7 recording stops at 500 MB" },
        { "100 MB in a minute", 0, 60, false, bothCodecs, 100, 60, { 0 },
          "\xe2\x89\x88" "12.1387 Mbps video \xc2\xb7 recording stops at 100 MB" },
        { "two tracks, 25 MB in a minute", 0, 60, false, bothCodecs, 25, 60, { 0, 1 },
          "\xe2\x89\x88" "2.8 Mbps video \xc2\xb7 2 audio tracks (256 kbps) \xc2\xb7 recording stops at 25 MB" },
        { "no routed track counts as one", 0, 60, false, bothCodecs, 10, 60, {},
          "\xe2\x89\x88" "1.1 Mbps video \xc2\xb7 recording stops at 10 MB" },
        { "off", 0, 60, false, bothCodecs, 0, 60, { 0 },
          "No size limit \xe2\x80\x94 the encoder picks its own (high) bitrate." },
        { "alpha with a codec of id 1", 0, 60, true, bitrateCodec, 10, 60, { 0 },
          "\xe2\x89\x88" "1.1 Mbps video \xc2\xb7 recording stops at 10 MB \xe2\x80\x94 under-counts: the rate covers the base layer only, "
          "not the alpha layer" },
    };

    for (const auto& row : rows)
    {
        // Tracks, codecs, settings and limits are set anew for each row, so no row depends on the
        // one before. The first row passes a limit of 25 MB that the expected text ignores, since
        // its codec cannot keep to one.
        panel.setRecordTracks (row.tracks);
        panel.setAlphaCodecs (row.alpha, row.codecs.front().id, row.codecs);
        panel.setVideoSettings (row.resolution, row.fps, 0, "/v");
        panel.setVideoLimits (row.maxSizeMB, row.seconds);
        EXPECT_EQ (video().limits.hintLabel.getText(), utf8 (row.hint)) << row.name;
    }
    EXPECT_EQ (recorded->total(), 0);
}

TEST_F (VideoStreamingPageTest, ResolutionAndFrameRateBringTheEstimateUpToDate)
{
    // Alpha with the lossless codec is needed here: its estimate depends on resolution and frame
    // rate, while the limited one follows from size, length and tracks and would not move.
    panel.setAlphaCodecs (true, 2, bothCodecs);
    std::vector<int> reported;
    panel.onVideoResolutionChange = [&] (int resolution) { reported.push_back (resolution); };
    panel.onVideoFrameRateChange = [&] (int fps) { reported.push_back (fps); };

    choose (video().resolutionBox, 2);
    choose (video().frameRateBox, 2);
    // The resolution is reported as an index, id 2 giving 1, but the frame rate as its value, id 2
    // giving 30.
    EXPECT_EQ (reported, (std::vector<int> { 1, 30 }));
    EXPECT_TRUE (video().limits.hintLabel.getText().contains ("142.656 Mbps"));
}

TEST_F (VideoStreamingPageTest, AlphaWithALosslessCodecDisablesFormatAndLimits)
{
    auto& v = video();
    // A codec list with alpha off is the middle state: the switch row is there, the codec row is
    // not yet.
    panel.setAlphaCodecs (false, 2, bothCodecs);
    EXPECT_TRUE (v.alpha.alphaSwitch.isVisible());
    EXPECT_FALSE (v.alpha.codecBox.isVisible());

    std::vector<bool> toggles;
    panel.onVideoAlphaToggle = [&] (bool on) { toggles.push_back (on); };
    v.alpha.alphaSwitch.setOn (true, true);

    EXPECT_EQ (toggles, std::vector<bool> { true });
    EXPECT_TRUE (v.alpha.codecBox.isVisible()) << "the codec row appears";
    EXPECT_TRUE (v.alpha.hintLabel.isVisible());
    EXPECT_EQ (v.alpha.codecBox.getText(), "QuickTime Animation (lossless)");
    // The box shows id 1 while the stored format stays .mp4. That item's text is swapped for the
    // alpha form, so turning alpha off has to restore both the selection and the item's own text.
    EXPECT_EQ (v.formatBox.getSelectedId(), 1);
    EXPECT_EQ (v.formatBox.getText(), ".mov (alpha)");
    EXPECT_TRUE (dimmed (v.formatBox, v.formatLabel));
    EXPECT_TRUE (dimmed (v.limits.maxSizeBox, v.limits.maxSizeLabel));
    EXPECT_TRUE (dimmed (v.limits.targetBox, v.limits.targetLabel));

    v.alpha.alphaSwitch.setOn (false, true);
    EXPECT_EQ (toggles, (std::vector<bool> { true, false }));
    EXPECT_FALSE (v.alpha.codecBox.isVisible());
    EXPECT_EQ (v.formatBox.getSelectedId(), 2) << "the user's .mp4 comes back";
    EXPECT_EQ (v.formatBox.getText(), ".mp4 (H.264)");
    EXPECT_EQ (v.formatBox.getItemText (0), ".mov (H.264)");
    EXPECT_TRUE (lit (v.formatBox, v.formatLabel));
    EXPECT_TRUE (lit (v.limits.maxSizeBox, v.limits.maxSizeLabel));
    EXPECT_TRUE (lit (v.limits.targetBox, v.limits.targetLabel));
    EXPECT_EQ (recorded->calls["onVideoFormatChange"], 0) << "the Format box only shows the alpha form";
}

TEST_F (VideoStreamingPageTest, ACodecWithBitRateControlKeepsTheLimits)
{
    auto& v = video();
    const std::vector<AlphaCodecInfo> codecs { { 1, "Bit-rate codec", "" }, { 2, "QuickTime Animation (lossless)", "" } };
    // Two separate rules meet here: alpha alone locks the format, while the selected codec decides
    // whether the limits can be used.
    panel.setAlphaCodecs (true, 1, codecs);
    EXPECT_TRUE (dimmed (v.formatBox, v.formatLabel)) << "alpha is still a .mov";
    EXPECT_TRUE (lit (v.limits.maxSizeBox, v.limits.maxSizeLabel));
    EXPECT_TRUE (lit (v.limits.targetBox, v.limits.targetLabel));

    std::vector<int> codecIds;
    panel.onAlphaCodecChange = [&] (int id) { codecIds.push_back (id); };
    choose (v.alpha.codecBox, 2);
    EXPECT_EQ (codecIds, std::vector<int> { 2 });
    EXPECT_TRUE (dimmed (v.limits.maxSizeBox, v.limits.maxSizeLabel)) << "the lossless one has no bit-rate control";

    // A selection outside the list is ignored.
    choose (v.alpha.codecBox, 9);
    EXPECT_EQ (codecIds, std::vector<int> { 2 });
    // The mirror holds the position in the list, 1 for the second codec, whereas the callback
    // passed its id, 2. The unknown id 9 must change neither.
    EXPECT_EQ (mirrors().alphaCodecIndex, 1);
}

TEST_F (VideoStreamingPageTest, OffDisablesTheTargetLength)
{
    auto& v = video();
    panel.setVideoLimits (0, 120);
    EXPECT_EQ (v.limits.maxSizeBox.getText(), "Off (unlimited)");
    EXPECT_TRUE (dimmed (v.limits.targetBox, v.limits.targetLabel));
    EXPECT_EQ (v.limits.hintLabel.getText(), utf8 ("No size limit \xe2\x80\x94 the encoder picks its own (high) bitrate."));

    std::vector<int> sizes, lengths;
    panel.onVideoMaxSizeChange = [&] (int mb) { sizes.push_back (mb); };
    panel.onVideoTargetLengthChange = [&] (int seconds) { lengths.push_back (seconds); };
    // Size ids are the megabytes and length ids the seconds. Off has id 1, because a ComboBox
    // keeps 0 for no selection, so choosing id 1 further down is reported as 0 MB.
    choose (v.limits.maxSizeBox, 10);
    EXPECT_TRUE (lit (v.limits.targetBox, v.limits.targetLabel));
    EXPECT_TRUE (v.limits.hintLabel.getText().endsWith ("recording stops at 10 MB"));
    choose (v.limits.targetBox, 600);
    EXPECT_TRUE (v.limits.hintLabel.getText().contains ("200 kbps"));
    choose (v.limits.maxSizeBox, 1);
    EXPECT_EQ (sizes, (std::vector<int> { 10, 0 }));
    EXPECT_EQ (lengths, std::vector<int> { 600 });
    EXPECT_TRUE (dimmed (v.limits.targetBox, v.limits.targetLabel));
}

TEST_F (VideoStreamingPageTest, StoredLimitsThatAreNoItemShowAsOffAndOneMinute)
{
    auto& v = video();
    // Neither 7 MB nor 45 s is an item of its box. The hint follows the Off that is shown and not
    // the stored 7, while the mirrors keep both numbers, so just showing the page does not alter a
    // setting.
    panel.setVideoLimits (7, 45);
    EXPECT_EQ (v.limits.maxSizeBox.getSelectedId(), 1);
    EXPECT_EQ (v.limits.maxSizeBox.getText(), "Off (unlimited)");
    EXPECT_EQ (v.limits.targetBox.getSelectedId(), 60);
    EXPECT_EQ (v.limits.targetBox.getText(), "1 minute");
    EXPECT_EQ (v.limits.hintLabel.getText(), utf8 ("No size limit \xe2\x80\x94 the encoder picks its own (high) bitrate."));
    EXPECT_EQ (mirrors().videoMaxSizeMB, 7) << "the setting stays";
    EXPECT_EQ (mirrors().videoTargetSeconds, 45);
    EXPECT_EQ (recorded->total(), 0) << "and nothing is reported";
}

TEST_F (VideoStreamingPageTest, TheAlphaHintSaysWhatTheTransparencyNeeds)
{
    struct Row { const char* name; bool supported, transparent; const char* tail; bool accent; };
    // The unsupported row has the transparent background off as well, so it also proves the
    // precedence: the advice to turn that background on must not appear where the window cannot
    // render it.
    const Row rows[] {
        { "not supported", false, false,
          "This window can't render a transparent background here, so the alpha channel will come out fully opaque.", true },
        { "transparent background off", true, false,
          "Needs Theme \xe2\x86\x92 Backdrop \xe2\x86\x92 Transparent background, or the alpha channel comes out fully opaque.", true },
        { "transparent background on", true, true,
          "Leave edit mode before recording: the canvas is always opaque while editing. Chrome is still captured, so use focus mode "
          "for a clean take.", false },
    };

    auto& hint = video().alpha.hintLabel;
    panel.setAlphaCodecs (true, 3, bothCodecs);
    for (const auto& row : rows)
    {
        // The setter takes transparent before supported, the reverse of the order in Row.
        panel.setTransparencyState (row.transparent, row.supported);
        EXPECT_EQ (hint.getText(), utf8 ("CPU-only on Windows -- realtime 1080p60 may drop frames. ") + utf8 (row.tail)) << row.name;
        EXPECT_EQ (hint.findColour (juce::Label::textColourId), row.accent ? optionsStyle::accent() : optionsStyle::hintText()) << row.name;
    }

    // A codec without a description gives the warning alone.
    panel.setAlphaCodecs (true, 2, { { 2, "Plain", "" } });
    // The window state is still that of the last row, so its tail is expected, here without a
    // space left over from the empty description.
    EXPECT_EQ (hint.getText(), utf8 (rows[2].tail));
}

TEST_F (VideoStreamingPageTest, AnEmptyCodecListHidesTheAlphaRowAndForcesAlphaOff)
{
    auto& v = video();
    panel.setAlphaCodecs (true, 2, bothCodecs);
    ASSERT_TRUE (v.alpha.codecBox.isVisible());

    // The call asks for alpha on with an empty list. The page has to store it as off, or the
    // format and limits would stay disabled with no visible switch to release them.
    panel.setAlphaCodecs (true, 2, {});
    EXPECT_FALSE (mirrors().alphaOn);
    EXPECT_FALSE (v.alpha.alphaSwitch.isVisible());
    EXPECT_FALSE (v.alpha.codecBox.isVisible());
    EXPECT_EQ (v.alpha.codecBox.getNumItems(), 0);
    EXPECT_TRUE (lit (v.formatBox, v.formatLabel));
    EXPECT_EQ (v.formatBox.getText(), ".mp4 (H.264)");
    EXPECT_EQ (recorded->total(), 0);
}

TEST_F (VideoStreamingPageTest, TheTakeNoteShowsTheSavedTake)
{
    const auto home = juce::File::getSpecialLocation (juce::File::userHomeDirectory);
    const auto folder = home.getChildFile ("takes");
    ASSERT_TRUE (folder.createDirectory());
    const auto prefix = folder.getFullPathName() + "/";

    // A path of 52 characters is the longest shown whole. At 53 the first character gives way to
    // an ellipsis, and at 60 the first eight do.
    struct Row { int length; bool whole; };
    for (const auto& row : { Row { 60, false }, Row { 52, true }, Row { 53, false } })
    {
        // Pads the name until the full path has the wanted length: a prefix of 15 characters gives
        // 52 - 15 - 4 = 33 letters before the extension. A prefix of more than 48 leaves no room
        // in the shortest row and stops at the length assertion.
        const auto file = juce::File (prefix + juce::String::repeatedString ("t", row.length - prefix.length() - 4) + ".mp4");
        ASSERT_EQ (file.getFullPathName().length(), row.length);
        // The file has to exist before the setter is called, since a path without a file leaves
        // the default note, as the second loop shows.
        ASSERT_TRUE (file.replaceWithText ("take"));
        panel.setVideoSavedFile (file);
        const auto path = file.getFullPathName();
        const auto expected = row.whole ? path : utf8 ("\xe2\x80\xa6") + path.getLastCharacters (52);
        EXPECT_EQ (video().takeNoteLabel.getText(), "Saved to " + expected) << row.length;
        EXPECT_EQ (video().takeNoteLabel.findColour (juce::Label::textColourId), optionsStyle::secondaryText());
    }

    // A missing file, a folder and an empty File do not count as a saved take. The first of them
    // also has to clear the path left by the last row, colour included.
    for (const auto& gone : { folder.getChildFile ("missing.mp4"), folder, juce::File() })
    {
        panel.setVideoSavedFile (gone);
        EXPECT_EQ (video().takeNoteLabel.getText(), utf8 ("Records this window \xc2\xb7 audio is your Sonolume mix")) << gone.getFullPathName();
        EXPECT_EQ (video().takeNoteLabel.findColour (juce::Label::textColourId), optionsStyle::dimText());
    }
    folder.deleteRecursively();
}

TEST_F (VideoStreamingPageTest, TheTakeButtonAndStatusFollowTheSetters)
{
    auto& v = video();
    EXPECT_EQ (v.recordButton.getButtonText(), "Record video");
    EXPECT_EQ (v.statusLabel.getText(), "Idle");

    panel.setVideoRecording (true);
    EXPECT_EQ (v.recordButton.getButtonText(), "Stop video");
    EXPECT_EQ (v.statusLabel.getText(), utf8 ("Recording\xe2\x80\xa6"));
    EXPECT_EQ (v.statusLabel.findColour (juce::Label::textColourId), optionsStyle::secondaryText());

    // The second argument marks the text as an error, which is what turns the status to the accent
    // colour.
    panel.setVideoStatusText ("Could not start the encoder.", true);
    EXPECT_EQ (v.statusLabel.getText(), "Could not start the encoder.");
    EXPECT_EQ (v.statusLabel.findColour (juce::Label::textColourId), optionsStyle::accent());

    // Stopping has to reset the colour too, or the next plain status would still look like an
    // error.
    panel.setVideoRecording (false);
    EXPECT_EQ (v.recordButton.getButtonText(), "Record video");
    EXPECT_EQ (v.statusLabel.findColour (juce::Label::textColourId), optionsStyle::secondaryText());

    v.recordButton.triggerClick();
    v.folder.changeButton.triggerClick();
    v.folder.revealButton.triggerClick();
    // triggerClick posts its click as a message, so the counts below stay at zero until the queue
    // has run.
    flushMessages();
    EXPECT_EQ (recorded->calls["onToggleVideoRecording"], 1);
    EXPECT_EQ (recorded->calls["onChooseVideoFolder"], 1);
    EXPECT_EQ (recorded->calls["onRevealVideoFolder"], 1);
}

TEST_F (VideoStreamingPageTest, TheFormatBoxReportsItsIndex)
{
    std::vector<int> formats;
    panel.onVideoFormatChange = [&] (int format) { formats.push_back (format); };
    // Id 1 is chosen first because the fixture starts on id 2 and a ComboBox notifies on a change
    // of selection; starting with id 2 would report nothing. The reported index is the id less
    // one.
    choose (video().formatBox, 1);
    choose (video().formatBox, 2);
    EXPECT_EQ (formats, (std::vector<int> { 0, 1 }));
    EXPECT_EQ (mirrors().videoFormat, 1);
}

TEST_F (VideoStreamingPageTest, AHintRowGrowsWithItsText)
{
    // At 320 the text has 320 - 56 - 32 = 232 px, narrow enough for the long estimate to wrap
    // while the short one still fits.
    showPageAt (panel, VideoStreamingPage::pageIndex, 320);
    auto& hint = video().limits.hintLabel;
    EXPECT_EQ (hint.getHeight(), 20) << "25 MB in a minute fits one line";

    panel.setAlphaCodecs (true, 2, bothCodecs);
    EXPECT_GT (hint.getHeight(), 3 * 13) << "the lossless estimate wraps over four lines";
    const auto folderY = video().folder.changeButton.getY();
    // The 8 px are the button's offset within its 46 px row, as in 386 + 20 + 8 = 414 at the
    // fixture's width.
    EXPECT_EQ (folderY, hint.getBottom() + 8) << "and the rows below move down";

    // Turning alpha off brings the short estimate back, so the row has to shrink as well as grow.
    video().alpha.alphaSwitch.setOn (false, true);
    EXPECT_EQ (hint.getHeight(), 20);
}

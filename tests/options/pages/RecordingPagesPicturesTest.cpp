/*
 * Saves pictures of the Video and streaming page and of the Audio recording page in the dark and
 * the light look, and checks the text or colour that each state should show. A test sets the
 * panel's state and selects the page, then opens a window on the panel and calls savedWindow,
 * which sizes, scrolls, flushes and takes the snapshot. Colour checks do not use that snapshot:
 * showsColour paints the page content anew as a whole, so a component scrolled out of view is
 * still found. The clip files the audio tests need are written into the fixture's folder, which
 * SetUp creates and TearDown deletes.
 */
#include "canvas/kit/look/OndelaLookAndFeel.h"
#include "options/OptionsWindow.h"
#include "options/pages/audioRecording/AudioRecordingPage.h"
#include "options/pages/shared/RecordingTexts.h"
#include "options/pages/videoStreaming/VideoStreamingPage.h"
#include "tests/processor/TakesTestSupport.h"
#include "tests/options/pages/PagesTestSupport.h"
#include "tests/SavePicture.h"

using namespace optionstest;
using namespace pagestest;

namespace
{
/** Pictures of the Video and streaming page and of the Audio recording page, dark and light. */
class RecordingPagesPicturesTest : public ::testing::TestWithParam<int>
{
protected:
    void SetUp() override
    {
        testsupport::prepareDisplayForWindows();
        resetLook (mode());
        lookAndFeel.refreshColours();
        juce::LookAndFeel::setDefaultLookAndFeel (&lookAndFeel);
        panel.sendLookAndFeelChange();
        // The audio tests write their clip files here before they report them to the panel.
        folder.createDirectory();
    }

    void TearDown() override
    {
        juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
        folder.deleteRecursively();
    }

    int mode() const { return GetParam(); }
    juce::String suffix() const { return mode() == 0 ? "dark" : "light"; }

    /** The standalone program's video settings with both alpha codecs. */
    void fillVideo (bool alphaOn, int maxSizeMB)
    {
        // The first flag stays false in this helper, which gives the opaque window that the alpha
        // test is named after.
        panel.setTransparencyState (false, true);
        panel.setVideoStandalone (true);
        panel.setAlphaCodecs (alphaOn, 2, { alphaCodecTable.begin(), alphaCodecTable.end() });
        panel.setVideoSettings (1, 60, 1, "/home/me/Videos/Sonolume");
        panel.setVideoLimits (maxSizeMB, 60);
        panel.setRecordTracks ({ 0 });
        panel.selectPage (VideoStreamingPage::pageIndex);
    }

    /** The window at 820 x 1000 scrolled to y, once settled, saved under the name. */
    juce::Image savedWindow (OptionsWindow& window, const juce::String& name, int scrolledTo = 0)
    {
        window.setSize (820, 1000);
        // The viewport limits the position to the size of its content, so the scroll has to follow
        // the resize that lays the page out.
        panel.getViewport().setViewPosition (0, scrolledTo);
        flushMessages();
        auto image = window.createComponentSnapshot (window.getLocalBounds(), true, 1.0f);
        EXPECT_TRUE (testsupport::savePicture (image, name + "-" + suffix() + ".png")) << name;
        return image;
    }

    /** Some pixel of the component, in the page content painted whole, is near the colour. */
    bool showsColour (juce::Component& component, juce::Colour colour)
    {
        const auto image = paintContent (panel);
        // These bounds are relative to the component's parent, so they fit the image only for a
        // component placed directly in the page content.
        const auto area = component.getBounds();
        // One near pixel is enough, since text covers little of its label. The tolerance of 24
        // also accepts pixels slightly blended with the background.
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                if (canvastest::coloursNear (image.getPixelAt (x, y), colour, 24))
                    return true;
        return false;
    }

    juce::File folder = juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile ("Music/Sonolume");
    OndelaLookAndFeel lookAndFeel;
    OptionsPanel panel;
};
} // namespace

TEST_P (RecordingPagesPicturesTest, VideoWithAlphaOverAnOpaqueWindow)
{
    fillVideo (true, 0);
    OptionsWindow window (panel, lookAndFeel);
    savedWindow (window, "options-video-alpha");

    auto& hint = pageOf<VideoStreamingPage> (panel).video.alpha.hintLabel;
    // The colour search reads the label's area whether or not the label is shown, so its
    // visibility is settled first.
    ASSERT_TRUE (hint.isVisible());
    EXPECT_TRUE (showsColour (hint, optionsStyle::accent())) << "the warning is in the accent colour";
}

TEST_P (RecordingPagesPicturesTest, VideoWithATenMegabyteLimit)
{
    // The alpha test passes 0 as the size limit. With 10 the target box has to be enabled.
    fillVideo (false, 10);
    OptionsWindow window (panel, lookAndFeel);
    savedWindow (window, "options-video-10mb");
    EXPECT_TRUE (pageOf<VideoStreamingPage> (panel).video.limits.targetBox.isEnabled());
}

TEST_P (RecordingPagesPicturesTest, ThePluginsNote)
{
    // fillVideo is left out here because it would turn the standalone flag on.
    panel.setVideoStandalone (false);
    panel.selectPage (VideoStreamingPage::pageIndex);
    OptionsWindow window (panel, lookAndFeel);
    savedWindow (window, "options-video-plugin");
    // The layout holds a single item, the note, instead of the cards that the standalone program
    // gets.
    EXPECT_EQ (panel.getPageLayout().getItems().size(), 1u);
}

TEST_P (RecordingPagesPicturesTest, TheLiveOutputCard)
{
    // Declared first, so that it outlives the window below and already exists when
    // isLiveOutputAvailable is asked.
    FakeBackEnds fakes;
    fillVideo (false, 25);
    panel.setLiveOutputState (true, isLiveOutputAvailable(), 2, "Publishing as \"Sonolume\" + \"Sonolume Premultiplied\".");
    OptionsWindow window (panel, lookAndFeel);
    auto& live = pageOf<VideoStreamingPage> (panel).live;
    ASSERT_TRUE (live.liveSwitch.isVisible());
    // Scrolls to 120 px above the switch, so that what stands over it is in the picture too: a
    // switch at y 900 gives a scroll position of 780.
    savedWindow (window, "options-video-live", live.liveSwitch.getY() - 120);
    EXPECT_TRUE (live.liveSwitch.isOn());
}

TEST_P (RecordingPagesPicturesTest, AudioRecordingWithASavedClipAndThreeTracks)
{
    juce::Array<juce::File> clips;
    for (const auto* name : { "Sonolume clip 2024-05-01 21-14-03 T1.wav", "Sonolume clip 2024-05-01 21-14-03 T2.wav",
                              "Sonolume clip 2024-05-01 21-14-03 T4.wav" })
    {
        clips.add (folder.getChildFile (name));
        // The result line names a clip as saved only when its file exists, so the files are really
        // written. Their content does not matter and is plain text.
        clips.getLast().replaceWithText ("clip");
    }

    panel.setAudioRecordSettings (30, 24, folder.getFullPathName());
    // Track numbers count from 0, so 0, 1 and 3 are the T1, T2 and T4 of the file names.
    panel.setRecordTracks ({ 0, 1, 3 });
    panel.setCopyToClipboard (true);
    panel.setCaptureSync (35);
    // The number counts the files besides the first: three clips give 2, which the label shows as
    // " +2 stems".
    panel.setClipSavedFile (clips.getFirst(), clips.size() - 1);
    panel.selectPage (AudioRecordingPage::pageIndex);
    OptionsWindow window (panel, lookAndFeel);
    savedWindow (window, "options-audio-recording");

    auto& capture = pageOf<AudioRecordingPage> (panel).capture;
    EXPECT_TRUE (capture.clipResultLabel.getText().endsWith (" +2 stems"));
    EXPECT_TRUE (showsColour (capture.clipButton, optionsStyle::primaryText())) << "the clip button's text";
}

// A clip of two stems whose second could not be written whole: the first stays, the result reads
// incomplete in the accent colour, as a video take's error does.
TEST_P (RecordingPagesPicturesTest, AudioRecordingWithAClipCutShort)
{
    const auto saved = folder.getChildFile ("Sonolume Clip 2024-05-01 21-14-03_T1.wav");
    const auto cut = folder.getChildFile ("Sonolume Clip 2024-05-01 21-14-03_T2.wav");
    // Only the first stem is written to disk. The cut one stays a mere path, and the result line
    // still has to name it.
    saved.replaceWithText ("clip");

    panel.setAudioRecordSettings (15, 32, folder.getFullPathName());
    panel.setRecordTracks ({ 0, 1 });
    // The flag marks a clip rather than a take. Because a first saved file is given, the text
    // reads "Clip incomplete" and not "Clip not saved".
    panel.setRecordingIncomplete (cut, true, saved, 0);
    panel.selectPage (AudioRecordingPage::pageIndex);
    OptionsWindow window (panel, lookAndFeel);
    savedWindow (window, "options-audio-recording-clip-cut");

    auto& capture = pageOf<AudioRecordingPage> (panel).capture;
    // The expected path goes through shortenedPath as well, so the check holds however long the
    // home folder's path is.
    EXPECT_EQ (capture.clipResultLabel.getText(), "Clip incomplete: " + shortenedPath (cut) + " could not be written");
    EXPECT_TRUE (showsColour (capture.clipResultLabel, optionsStyle::accent())) << "highlighted";
}

// The names replace the bare parameter in the test's name, so a failure tells which look it
// belongs to.
INSTANTIATE_TEST_SUITE_P (Themes, RecordingPagesPicturesTest, ::testing::Values (0, 1),
                          [] (const ::testing::TestParamInfo<int>& theme) { return theme.param == 0 ? "Dark" : "Light"; });

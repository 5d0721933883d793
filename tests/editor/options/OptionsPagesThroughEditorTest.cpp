/*
 * Controls on the pages of a real options panel are operated, and their effect is checked where it
 * has to arrive: in the processor's settings, in the XML files on disk, in pictures of the editor
 * and in the status bar. The fixture builds a standalone editor on fake MIDI devices and offers
 * page to reach a page by type, snapshot to draw the editor and play to feed it sound. The tests
 * open the options before they touch a page, since opening copies the current state into the
 * panel, so values a page should show must be set earlier. The last test swaps the editor for a
 * plug-in one.
 */
#include "canvas/WidgetCanvas.h"
#include "canvas/kit/glow/GlowSetting.h"
#include "canvas/kit/look/Theme.h"
#include "capture/video/ffmpeg/AlphaCodecs.h"
#include "capture/video/ffmpeg/FfmpegProbe.h"
#include "options/pages/audioRecording/AudioRecordingPage.h"
#include "options/pages/devices/DevicesPage.h"
#include "options/pages/interface/InterfacePage.h"
#include "options/pages/statusBar/StatusBarPage.h"
#include "options/pages/videoStreaming/VideoStreamingPage.h"
#include "tests/AwaitMessages.h"
#include "tests/SavePicture.h"
#include "tests/Xmllint.h"
#include "tests/canvas/kit/controls/ControlTestSupport.h"
#include "tests/editor/EditorHarness.h"
#include "tests/engine/devices/midi/FakeMidiDevices.h"

#include <gtest/gtest.h>

// The options pages' own controls, worked through the editor that owns the panel: what they
// change reaches the files, the canvas and the status bar.

namespace
{
// Has to match the page's place in the panel; if the pages are reordered, the cast in page fails
// and the test reports it.
constexpr int statusBarPageIndex = 8;

juce::String xmlAttribute (const juce::File& file, const juce::String& root, const juce::String& name)
{
    // Asks for string(/root/@name) in the file on disk, so a match shows that the value was really
    // saved. XPath gives an empty string for an absent attribute too, so an empty result does not
    // tell absent from empty. The trim removes the line end that xmllint prints.
    return testsupport::runXmllint ({ "--xpath", "string(/" + root + "/@" + name + ")", file.getFullPathName() }).trim();
}

/** Pixels close to pure magenta, as a magenta picture under some dim draws them. */
int countMagentaPixels (const juce::Image& image)
{
    // Looks at every second pixel in both directions, so the count is about a quarter of the real
    // area.
    int count = 0;
    for (int y = 0; y < image.getHeight(); y += 2)
        for (int x = 0; x < image.getWidth(); x += 2)
        {
            const auto c = image.getPixelAt (x, y);
            // A dim lowers red and blue together and leaves green at zero, so half-dimmed magenta
            // (128, 0, 128) still counts. White fails on green, and dark pixels fail on red.
            if (c.getRed() > 60 && std::abs ((int) c.getRed() - (int) c.getBlue()) < 8 && c.getGreen() < 8)
                ++count;
        }
    return count;
}

/** The number of pixels in which two images of one size differ. */
int countDifferentPixels (const juce::Image& a, const juce::Image& b)
{
    // The comparison is exact: one step in one channel makes a pixel differ. The loop takes its
    // bounds from the first image, so the glow test gives both editors the same size.
    int count = 0;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                ++count;
    return count;
}

class OptionsPagesThroughEditor : public ::testing::Test
{
public:
    void SetUp() override
    {
        startFromScratch();
        midi.install();
        harness = std::make_unique<EditorHarness> (juce::AudioProcessor::wrapperType_Standalone);
    }

    void TearDown() override
    {
        // The editor is destroyed while the encoder check is still set. The check is then cleared,
        // as one test installs its own.
        harness.reset();
        setAlphaEncoderCheck (nullptr);
        testsupport::runMessageLoop (20);
    }

    // These three look through harness at each call, so after a test swaps the editor they give
    // the new one. A reference kept from before the swap is no longer valid.
    AudioPluginAudioProcessorEditor& editor() { return *harness->editor; }
    AudioPluginAudioProcessor& processor() { return *harness->processor; }
    OptionsPanel& panel() { return editor().options.panel; }

    template <typename Page>
    Page& page (int index)
    {
        // The cast gives null both for a missing page and for a page of another type. An exception
        // is used because ASSERT macros need a function that returns void; GoogleTest reports it
        // as a failure of the test.
        auto* found = dynamic_cast<Page*> (panel().getPage (index));
        if (found == nullptr)
            throw std::runtime_error ("no such page");
        return *found;
    }

    // At scale 1 a pixel of the picture is a pixel of the editor, so counts from two pictures can
    // be compared.
    juce::Image snapshot() { return editor().createComponentSnapshot (editor().getLocalBounds(), true, 1.0f); }

    /** Blocks of a 1 kHz sine at half scale as the processor's input. */
    void play (int blocks)
    {
        // Must agree with the block size of 256 and the rate of 48000 that the recording tests
        // pass to prepareToPlay.
        constexpr int frames = 256;
        juce::AudioBuffer<float> audio (2, frames);
        juce::MidiBuffer noMidi;
        for (int block = 0; block < blocks; ++block)
        {
            // The phase counts on across blocks. One period is 48 samples and 256 is no multiple
            // of 48, so starting each block at zero would put a jump at the block edges. The
            // buffer is refilled each time because processBlock may write its output into it.
            for (int i = 0; i < frames; ++i)
                audio.setSample (0, i, 0.5f * (float) std::sin (juce::MathConstants<double>::twoPi * 1000.0 * (double) (block * frames + i) / 48000.0));
            audio.copyFrom (1, 0, audio, 0, 0, frames);
            processor().processBlock (audio, noMidi);
        }
    }

    FakeMidiDevices midi; // before the editor, which opens its devices
    std::unique_ptr<EditorHarness> harness;
};
} // namespace

//==============================================================================
TEST_F (OptionsPagesThroughEditor, APictureAndItsFitChosenOnThePageReachLayoutXmlAndTheCanvasBackdrop)
{
    const auto folder = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("options-pages-picture");
    // Removes what an earlier run may have left behind, so the picture found later is the one
    // written here.
    folder.deleteRecursively();
    folder.createDirectory();
    const auto pictureFile = folder.getChildFile ("stage.png");
    {
        juce::Image picture (juce::Image::RGB, 64, 48, false);
        picture.clear (picture.getBounds(), juce::Colour (0xffff00ff));
        // The stream lives in this inner block, so the file is written out and closed before the
        // editor loads it.
        juce::FileOutputStream stream (pictureFile);
        ASSERT_TRUE (juce::PNGImageFormat().writeImageToStream (picture, stream));
    }
    editor().options.showOptions();
    auto& rows = page<InterfacePage> (InterfacePage::pageIndex).colour.picture;
    // Taken before a picture is chosen, so magenta that the widgets draw themselves is not
    // credited to the picture.
    const auto before = countMagentaPixels (snapshot());

    rows.pictureChosen (folder);
    rows.pictureChosen (juce::File());
    EXPECT_EQ (processor().settings.canvasBgImage, "") << "a folder or a cancel changes nothing";

    rows.pictureChosen (pictureFile);
    rows.fitControl.setSelectedIndex (2, true);
    EXPECT_EQ (processor().settings.canvasBgImage, pictureFile.getFullPathName());
    EXPECT_EQ (processor().settings.canvasBgFit, 2);

    const auto layout = widgetLayoutPath();
    EXPECT_EQ (xmlAttribute (layout, "SonolumeLayout", "canvasBgImage"), pictureFile.getFullPathName()) << layout.getFullPathName();
    EXPECT_EQ (xmlAttribute (layout, "SonolumeLayout", "canvasBgFit"), "2");

    const auto withPicture = snapshot();
    testsupport::savePicture (withPicture, "editor-backdrop-picture-stretch.png");
    const auto after = countMagentaPixels (withPicture);
    // The picture is 64 by 48, so drawn once at its own size it could add at most 32 x 24 = 768
    // sampled pixels. A rise of more than 1000 therefore needs it to be enlarged.
    EXPECT_GT (after, before + 1000) << "the stretched picture shows between the widgets (" << before << " before)";

    rows.removeButton.onClick();
    EXPECT_EQ (processor().settings.canvasBgImage, "");
    EXPECT_EQ (xmlAttribute (layout, "SonolumeLayout", "canvasBgImage"), "");
    // The count has to come back to exactly the first one, so no trace of the picture may stay on
    // the canvas.
    EXPECT_EQ (countMagentaPixels (snapshot()), before);
    editor().options.closeOptions();
    folder.deleteRecursively();
}

// The call-out itself is the page's (its tests open it); here its two reports reach the editor.
TEST_F (OptionsPagesThroughEditor, TheCallOutsColoursBecomeTheAccentAndOnlyTheColourAtClosingIsSavedToPrefsXml)
{
    editor().options.showOptions();
    const auto prefs = AudioPluginAudioProcessor::getGlobalPrefsFile();
    // Two colours in a row stand for a drag through the call-out: each must take effect, yet
    // neither may be added to the saved accents.
    for (const juce::uint32 argb : { 0xff111111u, 0xff223344u })
    {
        panel().onAccentColourChange (argb);
        EXPECT_EQ (processor().settings.accentColour.getARGB(), argb);
        EXPECT_EQ (theme().accent.getARGB(), argb) << "the editor takes each change at once";
        EXPECT_TRUE (processor().settings.savedAccents.isEmpty()) << "nothing saved while it is open";
        EXPECT_EQ (xmlAttribute (prefs, "SonolumePrefs", "savedAccents"), "");
    }
    // The file holds the colour as an unsigned decimal number, so 0xff223344 is stored as
    // 4280431428. It is the second colour, as the later change replaces the earlier one.
    EXPECT_EQ (xmlAttribute (widgetLayoutPath(), "SonolumeLayout", "accentColour"), juce::String (0xff223344u));

    // This is the report made at closing, and the first one that changes the saved accents, in the
    // settings as well as in the file.
    panel().onSavedAccentsChange ({ 0xff223344u });
    EXPECT_EQ (processor().settings.savedAccents, juce::Array<juce::Colour> (juce::Colour (0xff223344u)));
    EXPECT_EQ (xmlAttribute (prefs, "SonolumePrefs", "savedAccents"), juce::String (0xff223344u));
    editor().options.closeOptions();
}

TEST_F (OptionsPagesThroughEditor, GlowOffOnThePageRepaintsEveryWidgetAsAnEditorWithoutGlowDraws)
{
    // A fixed size, repeated for the second editor below, because the pictures are compared pixel
    // by pixel.
    editor().setSize (1100, 740);
    editor().options.showOptions();
    auto& glow = page<InterfacePage> (InterfacePage::pageIndex).glow;
    // If the glow were off from the start, switching it off would change nothing and the
    // comparison would be empty.
    ASSERT_TRUE (glow.glowSwitch.isOn());
    const auto withGlow = snapshot();

    glow.glowSwitch.setOn (false, true);
    EXPECT_FALSE (appGlowSetting().enabled);
    EXPECT_FALSE (processor().settings.glowEnabled);
    EXPECT_EQ (xmlAttribute (AudioPluginAudioProcessor::getGlobalPrefsFile(), "SonolumePrefs", "glowEnabled"), "0");
    // Taken from the editor that was drawn with glow a moment ago, so a widget that failed to
    // repaint would still show it here.
    const auto switchedOff = snapshot();
    editor().options.closeOptions();
    // The first editor is gone before the second is made, so the second can learn that glow is off
    // from the saved file.
    harness.reset();

    useNoLayouts();
    EditorHarness fresh (juce::AudioProcessor::wrapperType_Standalone);
    ASSERT_FALSE (fresh.processor->settings.glowEnabled) << "read back from prefs.xml";
    fresh.editor->setSize (1100, 740);
    const auto withoutGlow = fresh.editor->createComponentSnapshot (fresh.editor->getLocalBounds(), true, 1.0f);

    // This gives the next check its weight: had the glow not been visible in the first picture,
    // two equal pictures would prove nothing.
    EXPECT_GT (countDifferentPixels (withGlow, switchedOff), 0) << "the glow showed before";
    EXPECT_EQ (countDifferentPixels (switchedOff, withoutGlow), 0);
    // Turns the glow back on in the three places where the test switched it off: the settings, the
    // setting shared by the whole program, and the preferences file.
    fresh.processor->settings.glowEnabled = true;
    appGlowSetting() = { true, fresh.processor->settings.glowAmount };
    fresh.processor->saveGlobalPrefs();
}

//==============================================================================
TEST_F (OptionsPagesThroughEditor, ShowOptionsFillsBothRecordingPagesWithTheProbedCodecs)
{
    // Uses the real probe, so this test depends on the ffmpeg installed on the machine.
    setAlphaEncoderCheck (isAlphaCodecAvailable);
    const auto codecs = getAlphaCodecs();
    ASSERT_EQ (codecs.size(), 2u) << "Debian's ffmpeg writes both alpha codecs";
    processor().settings.videoAlpha = true;
    // The second codec is chosen so that the selected index of 1 differs from the first entry,
    // which a box might show by itself. This and the clip length are set before showOptions
    // because the pages are filled as the window opens.
    processor().settings.videoAlphaCodec = codecs[1].id;
    processor().takes.recorder->recClipSeconds = 20;
    editor().options.showOptions();

    auto& video = page<VideoStreamingPage> (VideoStreamingPage::pageIndex).video;
    ASSERT_EQ (video.alpha.codecBox.getNumItems(), 2);
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ (video.alpha.codecBox.getItemText (i), codecs[(size_t) i].name) << "item " << i;
    EXPECT_EQ (video.alpha.codecBox.getSelectedItemIndex(), 1);
    EXPECT_TRUE (video.alpha.alphaSwitch.isOn());

    auto& audio = page<AudioRecordingPage> (AudioRecordingPage::pageIndex);
    EXPECT_EQ (audio.capture.recordButton.getButtonText(), "Record");
    EXPECT_EQ (audio.capture.clipButton.getText(), "Grab last 20s");
    editor().options.closeOptions();
}

TEST_F (OptionsPagesThroughEditor, RecordOnTheAudioPageMakesAWavTakeThatTheStatusBarShows)
{
    const auto folder = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("options-pages-takes");
    // The folder is removed and not made again here, so the recording code itself has to create
    // it.
    folder.deleteRecursively();
    processor().prepareToPlay (48000.0, 256);
    editor().options.audioFolderChosen (folder);
    editor().options.showOptions();
    auto& button = page<AudioRecordingPage> (AudioRecordingPage::pageIndex).capture.recordButton;

    // In JUCE, triggerClick posts a message instead of clicking at once, so the test has to run
    // the message loop until the take has started.
    button.triggerClick();
    ASSERT_TRUE (testsupport::await ([&] { return processor().takes.recorder->takeRunning.load(); }));
    // The status bar takes up the recorder's state on a tick, so the tick must come before the
    // check.
    harness->tick();
    EXPECT_TRUE (editor().getStatusBar().getRecordControl().isRecording());

    // 100 blocks of 256 frames are 25600 samples, about 0.53 seconds at 48 kHz, fed as fast as the
    // loop runs.
    play (100);
    button.triggerClick();
    ASSERT_TRUE (testsupport::await ([&] { return ! processor().takes.recorder->takeRunning; }));
    // A stopped take is not yet a finished file, so the saved files are read only after this
    // succeeds.
    ASSERT_TRUE (harness->tickOnceClosed());
    EXPECT_FALSE (editor().getStatusBar().getRecordControl().isRecording());
    const auto files = processor().takes.recorder->getLastSavedFiles();
    // Stops the test here, because getFirst on an empty array gives a default File and the checks
    // below would then mislead.
    ASSERT_FALSE (files.isEmpty());
    EXPECT_EQ (files.getFirst().getFileExtension(), ".wav");
    EXPECT_TRUE (files.getFirst().isAChildOf (folder));
    EXPECT_TRUE (editor().getStatusBar().getSavedNotice().startsWith ("Saved to " + files.getFirst().getFullPathName()));

    editor().options.closeOptions();
    processor().releaseResources();
    folder.deleteRecursively();
}

TEST_F (OptionsPagesThroughEditor, AClickOnTheClipButtonWritesTheClipShowsItAndRevealsIt)
{
    const auto folder = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("options-pages-clips");
    folder.deleteRecursively();
    juce::Array<juce::File> revealed;
    // Replaces the call that would open the system's file browser and records the file instead.
    editor().options.revealInFileBrowser = [&] (const juce::File& file) { revealed.add (file); };
    processor().prepareToPlay (48000.0, 256);
    editor().options.audioFolderChosen (folder);
    editor().options.showOptions();
    // The click below goes to a position on the button, so its page has to be the one on show.
    panel().selectPage (AudioRecordingPage::pageIndex);
    auto& button = page<AudioRecordingPage> (AudioRecordingPage::pageIndex).capture.clipButton;
    ASSERT_TRUE (button.isVisible());

    // No take is running: the clip is cut from sound already played. 200 blocks give 51200
    // samples, a little over one second.
    play (200);
    controltest::click (button, { 20, 15 });
    ASSERT_TRUE (harness->tickOnceClosed());
    const auto files = processor().takes.recorder->getLastSavedFiles();
    ASSERT_FALSE (files.isEmpty());
    EXPECT_TRUE (files.getFirst().isAChildOf (folder));
    EXPECT_EQ (files.getFirst().getFileExtension(), ".wav");
    // Comparing whole arrays also shows that the file was revealed once and nothing else was.
    EXPECT_EQ (revealed, juce::Array<juce::File> { files.getFirst() });
    EXPECT_TRUE (editor().getStatusBar().getSavedNotice().startsWith ("Saved to " + files.getFirst().getFullPathName()));
    EXPECT_TRUE (page<AudioRecordingPage> (AudioRecordingPage::pageIndex).capture.clipResultLabel.getText().startsWith ("Saved to "));

    editor().options.closeOptions();
    processor().releaseResources();
    folder.deleteRecursively();
}

//==============================================================================
TEST_F (OptionsPagesThroughEditor, AStatusBarSwitchOnThePageReachesTheBar)
{
    editor().options.showOptions();
    auto& statusPage = page<StatusBarPage> (statusBarPageIndex);
    auto& bar = editor().getStatusBar();
    for (int item = 0; item < 7; ++item)
    {
        // Checked at the start of each round, so it also shows that switching the earlier items
        // did not hide this one.
        ASSERT_TRUE (bar.isItemVisible (item)) << "item " << item;
        statusPage.itemSwitches[(size_t) item].setOn (false, true);
        EXPECT_FALSE (bar.isItemVisible (item)) << "item " << item;
        EXPECT_FALSE (processor().settings.statusBarItems[(size_t) item]) << "item " << item;
        // Switching back on tests the other direction and leaves the bar complete for the next
        // round.
        statusPage.itemSwitches[(size_t) item].setOn (true, true);
        EXPECT_TRUE (bar.isItemVisible (item)) << "item " << item;
    }
    editor().options.closeOptions();
}

TEST_F (OptionsPagesThroughEditor, TheMidiOutBoxOpensTheFakePortAndTheStateKeepsIt)
{
    // The ports are added after the editor was made but before the options open, so the box can
    // list them only if it is filled on opening.
    midi.addOutput ("Synth Out", "synth-1");
    midi.addOutput ("Drum Module", "drums-1");
    editor().options.showOptions();
    auto& box = page<DevicesPage> (0).midiOutBox;
    ASSERT_EQ (box.getNumItems(), 2);
    EXPECT_EQ (box.getItemText (1), "Drum Module");

    // The synchronous notification runs the page's handler before this call returns, so the checks
    // below need no waiting.
    box.setSelectedItemIndex (1, juce::sendNotificationSync);
    EXPECT_EQ (midi.timesOpened ("drums-1"), 1);
    EXPECT_EQ (processor().soundSources.hardwareMidiOutId, "drums-1");
    // Goes through the same saved state that a host would store, so the choice is shown to outlast
    // the session and not just to sit in a field.
    juce::MemoryBlock state;
    processor().getStateInformation (state);
    const auto xml = juce::AudioProcessor::getXmlFromBinary (state.getData(), (int) state.getSize());
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getStringAttribute ("hardwareMidiOutId"), "drums-1");
    editor().options.closeOptions();
}

TEST_F (OptionsPagesThroughEditor, ThePlugInsEditorShowsNoCaptureSectionTheVideoNoteAndOnlyTheMidiRows)
{
    // Reset first, because assigning directly would build the new editor while the old one still
    // exists.
    harness.reset();
    useNoLayouts();
    harness = std::make_unique<EditorHarness> (juce::AudioProcessor::wrapperType_VST3);
    editor().options.showOptions();
    // Collects the visible children afresh at each call, since selecting a page changes them. They
    // keep the order of the panel's child list, and the comparison at the end depends on it.
    const auto shownChildren = [&]
    {
        juce::Array<juce::Component*> shown;
        for (auto* child : panel().getContent().getChildren())
            if (child->isVisible())
                shown.add (child);
        return shown;
    };

    panel().selectPage (InterfacePage::pageIndex);
    EXPECT_FALSE (page<InterfacePage> (InterfacePage::pageIndex).capture.transparentSwitch.isVisible());
    for (const auto& section : panel().getPageLayout().getSections())
        EXPECT_NE (section.title, "Capture");

    panel().selectPage (VideoStreamingPage::pageIndex);
    const auto& items = panel().getPageLayout().getItems();
    // The single item is checked before it is indexed, as items[0] of an empty vector would be
    // undefined.
    ASSERT_EQ (items.size(), 1u);
    EXPECT_EQ (items[0].kind, OptionsRowItem::noteBox);
    EXPECT_TRUE (items[0].title.startsWith ("Window recording and live output are Standalone features -- "));
    // The note is an item of the layout and not a child component, so the page has a row to show
    // but no visible children.
    EXPECT_TRUE (shownChildren().isEmpty());

    panel().selectPage (0);
    auto& devices = page<DevicesPage> (0);
    // An exact list, so an audio device row still visible in the plug-in would fail here just as a
    // missing MIDI row would.
    EXPECT_EQ (shownChildren(), (juce::Array<juce::Component*> { &devices.midiOutLabel, &devices.midiOutBox, &devices.stuckNotesLabel,
                                                                 &devices.resetStuckNotes, &devices.sustainSwitch }));
    editor().options.closeOptions();
}

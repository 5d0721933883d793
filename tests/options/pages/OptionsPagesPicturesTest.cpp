/*
 * Renders the options window in the dark and the light look, saves the pictures through
 * savePicture and checks a few sizes and colours in them. Each test first fills the panel through
 * its setters, then puts an OptionsWindow on that same panel and flushes the message queue before
 * it takes a snapshot. The test parameter, 0 or 1, picks both the look and the file suffix, so the
 * two runs write different files. SetUp installs the look and feel as the default one and TearDown
 * takes it out again while the fixture still exists.
 */
#include "canvas/kit/look/OndelaLookAndFeel.h"
#include "options/OptionsWindow.h"
#include "tests/options/pages/PagesTestSupport.h"
#include "tests/SavePicture.h"

using namespace optionstest;
using namespace pagestest;

namespace
{
using canvastest::coloursNear;

/** Pictures of the four pages and of the colour call-out, dark and light, at 820 and 660 px wide. */
class OptionsPagesPicturesTest : public ::testing::TestWithParam<int>
{
protected:
    void SetUp() override
    {
        testsupport::prepareDisplayForWindows();
        resetLook (mode());
        // The look and feel was constructed with the fixture, before resetLook chose the mode, so
        // it has to refresh before the panel is told of the change.
        lookAndFeel.refreshColours();
        juce::LookAndFeel::setDefaultLookAndFeel (&lookAndFeel);
        panel.sendLookAndFeelChange();
        writePicture();
    }

    void TearDown() override
    {
        // JUCE does not own the default look and feel, so the pointer has to be cleared before
        // this member is destroyed.
        juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
    }

    int mode() const { return GetParam(); }
    juce::String suffix() const { return mode() == 0 ? "dark" : "light"; }

    /** A small picture file for the backdrop row. */
    void writePicture()
    {
        juce::Image image (juce::Image::RGB, 8, 8, true);
        image.clear (image.getBounds(), juce::Colours::teal);
        juce::FileOutputStream out (picture);
        // The stream opens an existing file at its end. Without the rewind and the truncation, a
        // later run would append its picture behind the old one.
        out.setPosition (0);
        out.truncate();
        juce::PNGImageFormat().writeImageToStream (image, out);
    }

    /** The state an editor would show: saved colours, a picture, the standalone program. */
    void fillInterface()
    {
        panel.setSavedAccents ({ 0xFF7FDBFF, 0xFFFFFFFF, 0xFF8E44AD, 0xFF2ECC71 });
        panel.setTheme (mode(), 0xFF8E44AD);
        panel.setBackdropColour (0xFF1D1D24);
        panel.setTransparencyState (true, true);
        panel.setBackdropImage (picture.getFullPathName(), 1, 0.35f);
        panel.setGlow (true, 0.6f);

        // The editor's answer to an accent: the theme follows it.
        applyTheme (mode(), juce::Colour (0xFF8E44AD));
        lookAndFeel.refreshColours();
        panel.sendLookAndFeelChange();
    }

    void fillTheRest()
    {
        panel.setColourMap (-1);
        panel.setInterfaceFont (embeddedSansFamilyName());
        panel.setNoteFont (embeddedMonoFamilyName());
        panel.setNoteNames (1);
        panel.setUiSize (1);
        panel.setGutter (8);
    }

    /** The window at that width, 1000 high (the page whole where it fits), once settled. */
    juce::Image windowPicture (OptionsWindow& window, int width)
    {
        window.setSize (width, 1000);
        // Work that the resize left in the message queue runs here, so that the snapshot shows the
        // finished layout.
        flushMessages();
        return window.createComponentSnapshot (window.getLocalBounds(), true, 1.0f);
    }

    // Declared before the panel so that it is destroyed after it.
    OndelaLookAndFeel lookAndFeel;
    OptionsPanel panel;
    juce::File picture { juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile ("options-backdrop.png") };
};
} // namespace

TEST_P (OptionsPagesPicturesTest, EveryPageAtBothWidths)
{
    fillInterface();
    fillTheRest();
    OptionsWindow window (panel, lookAndFeel);

    struct Row { int page; const char* name; };
    // The name goes into the file name alone: page 4 at 820 px in mode 0 is saved as
    // "options-page-interface-820-dark.png". Four pages at two widths make eight pictures for each
    // look.
    const Row rows[] { { 4, "interface" }, { 5, "meter-gradient" }, { 6, "text-notes" }, { 7, "layout" } };
    for (const auto& row : rows)
    {
        panel.selectPage (row.page);
        for (const int width : { 820, 660 })
        {
            const auto image = windowPicture (window, width);
            const auto name = "options-page-" + juce::String (row.name) + "-" + juce::String (width) + "-" + suffix() + ".png";
            EXPECT_TRUE (testsupport::savePicture (image, name)) << name;
            // The snapshot is taken at scale 1, so this fails if the window refuses one of the
            // widths, such as 660.
            EXPECT_EQ (image.getWidth(), width);
        }
    }
}

// The call-out is a desktop window of its own and is missing from a snapshot of the options
// window. The test therefore takes two snapshots and paints them into one image at their distance
// on the screen.
TEST_P (OptionsPagesPicturesTest, TheOpenColourCallOut)
{
    fillInterface();
    OptionsWindow window (panel, lookAndFeel);
    panel.selectPage (InterfacePage::pageIndex);
    window.setSize (820, 640);
    flushMessages();

    auto& page = pageOf<InterfacePage> (panel);
    pressContent (panel, page.colour.getSwatches().plusCell().getCentre());
    flushMessages();
    const auto boxes = desktopWindowsOf<juce::CallOutBox>();
    ASSERT_EQ (boxes.size(), 1u);

    // The window with the call-out over it, as the screen shows them.
    auto image = window.createComponentSnapshot (window.getLocalBounds(), true, 1.0f);
    const auto box = boxes.front();
    const auto offset = box->getScreenPosition() - window.getScreenPosition();
    // The canvas grows to the right and downwards when the call-out reaches past the window: a box
    // 250 wide at offset 700 makes it 950 wide instead of 820.
    auto combined = juce::Image (juce::Image::ARGB, juce::jmax (image.getWidth(), offset.x + box->getWidth()),
                                 juce::jmax (image.getHeight(), offset.y + box->getHeight()), true);
    {
        juce::Graphics g (combined);
        g.fillAll (juce::Colour (0xFF5A6470)); // the desktop around the window
        g.drawImageAt (image, 0, 0);
        g.drawImageAt (box->createComponentSnapshot (box->getLocalBounds(), true, 1.0f), offset.x, offset.y);
    }
    EXPECT_TRUE (testsupport::savePicture (combined, "options-colour-callout-" + suffix() + ".png"));

    // The selector's own background, in the call-out beside the "+" cell.
    auto* selector = page.colour.callOut.getSelector();
    ASSERT_NE (selector, nullptr);
    // The window was painted at 0, 0, so a distance from its screen position is also a position in
    // the combined image. The 2 px keep the sample off the selector's very edge.
    const auto selectorCorner = selector->getScreenPosition() - window.getScreenPosition() + juce::Point<int> (2, 2);
    EXPECT_TRUE (coloursNear (combined.getPixelAt (selectorCorner.x, selectorCorner.y), optionsStyle::calloutBackground(), 4));
    // The selector and the page are in different windows, so the two are compared in screen
    // coordinates.
    EXPECT_GT (selector->getScreenPosition().x, panel.getContent().localPointToGlobal (page.colour.getSwatches().plusCell().getTopRight()).x)
        << "right of the \"+\" cell";

    // The dismissal is carried out through the message queue, so the box is gone after the flush
    // and must not be used from here on.
    box->dismiss();
    flushMessages();
    EXPECT_TRUE (desktopWindowsOf<juce::CallOutBox>().empty());
}

INSTANTIATE_TEST_SUITE_P (Themes, OptionsPagesPicturesTest, ::testing::Values (0, 1),
                          [] (const ::testing::TestParamInfo<int>& theme) { return theme.param == 0 ? "Dark" : "Light"; });

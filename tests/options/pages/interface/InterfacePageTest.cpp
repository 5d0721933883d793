#include "options/ColourPresets.h"
#include "tests/options/pages/PagesTestSupport.h"

using namespace optionstest;
using namespace pagestest;

namespace
{
using Rect = juce::Rectangle<int>;

/** The Interface page at a content width of 564 in a panel that is not on the desktop. */
class InterfacePageTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        testsupport::prepareDisplayForWindows();
        resetLook();
        panel.onAccentColourChange = [this] (juce::uint32 argb) { accents.push_back (argb); };
        panel.onSavedAccentsChange = [this] (const std::vector<juce::uint32>& saved) { savedReports.push_back (saved); };
        showPageAt (panel, InterfacePage::pageIndex, 564);
    }

    void TearDown() override
    {
        juce::PopupMenu::dismissAllActiveMenus();
        for (auto* box : desktopWindowsOf<juce::CallOutBox>())
            box->dismiss();
        flushMessages();
    }

    const InterfaceSwatches& swatches() { return page().colour.getSwatches(); }
    InterfacePage& page() { return pageOf<InterfacePage> (panel); }
    const OptionsMirrors& mirrors() const { return panel.getMirrors(); }

    /** Presses "+" and returns the open call-out's selector. */
    juce::ColourSelector* openCallOut()
    {
        pressContent (panel, swatches().plusCell().getCentre());
        flushMessages();
        return page().colour.callOut.getSelector();
    }

    static void closeCallOuts()
    {
        for (auto* box : desktopWindowsOf<juce::CallOutBox>())
            box->dismiss();
        flushMessages();
    }

    /** The open popup menu's window, or null. */
    static juce::Component* openMenuWindow()
    {
        auto& desktop = juce::Desktop::getInstance();
        for (int i = 0; i < desktop.getNumComponents(); ++i)
            if (auto* window = desktop.getComponent (i); juce::String (typeid (*window).name()).contains ("MenuWindow"))
                return window;
        return nullptr;
    }

    /** Right-clicks saved colour j; then, when asked, chooses the menu's one item by keyboard. */
    void rightClickSaved (int j, const std::function<void()>& beforeChoosing = {})
    {
        pressContent (panel, swatches().savedCells[(size_t) j].getCentre(), true);
        flushMessages();
        auto* menu = openMenuWindow();
        ASSERT_NE (menu, nullptr);
        if (beforeChoosing)
            beforeChoosing();
        menu->keyPressed (juce::KeyPress (juce::KeyPress::downKey));
        menu->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
        flushMessages();
    }

    OptionsPanel panel;
    std::vector<juce::uint32> accents;
    std::vector<std::vector<juce::uint32>> savedReports;
};

/** The bottom of a swatch row: its last cell's row of the 34 px pitch ends 8 px under the cell. */
int rowBottom (const std::vector<Rect>& cells)
{
    return cells.back().getY() + 34;
}

bool hasSection (const OptionsPanel& panel, const juce::String& title)
{
    for (const auto& section : panel.getPageLayout().getSections())
        if (section.title == title)
            return true;
    return false;
}
} // namespace

//==============================================================================
TEST_F (InterfacePageTest, SwatchRowsWrapAndPictureButtonsMoveLeftInNarrowCards)
{
    // Content width, saved colours; the "+" cell, the first and last saved cells, the hint's top,
    // the first backdrop cell and the Choose... button.
    struct Row { int width; int saved; Rect plus, firstSaved, lastSaved; int hintY; Rect firstBackdrop, choose; };
    const Row rows[] {
        // 4 columns: nine accent cells in three rows, "+" alone in the third
        { 320, 0, { 140, 232, 26, 26 }, {}, {}, 266, { 140, 292, 26, 26 }, { 98, 373, 110, 20 } },
        { 320, 5, { 140, 232, 26, 26 }, { 140, 274, 26, 26 }, { 140, 308, 26, 26 }, 342, { 140, 368, 26, 26 }, { 98, 449, 110, 20 } },
        // 11 columns: one accent row, twelve saved in two
        { 564, 0, { 412, 164, 26, 26 }, {}, {}, 198, { 140, 224, 26, 26 }, { 140, 271, 110, 20 } },
        { 564, 12, { 412, 164, 26, 26 }, { 140, 206, 26, 26 }, { 140, 240, 26, 26 }, 274, { 140, 300, 26, 26 }, { 140, 347, 110, 20 } },
        // 20 columns
        { 880, 12, { 412, 164, 26, 26 }, { 140, 206, 26, 26 }, { 514, 206, 26, 26 }, 240, { 140, 266, 26, 26 }, { 140, 313, 110, 20 } },
        // 220 px right of the label is room enough; one pixel less rounds the half to nothing
        { 404, 0, { 208, 198, 26, 26 }, {}, {}, 232, { 140, 258, 26, 26 }, { 140, 339, 110, 20 } },
        { 402, 0, { 208, 198, 26, 26 }, {}, {}, 232, { 140, 258, 26, 26 }, { 139, 339, 110, 20 } },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (juce::String (row.width) + " px, " + juce::String (row.saved) + " saved");
        std::vector<juce::uint32> saved;
        for (int i = 0; i < row.saved; ++i)
            saved.push_back (0xFF102030 + (juce::uint32) i);
        panel.setSavedAccents (saved);
        panel.setBackdropImage ({}, 0, 0.0f);
        showPageAt (panel, InterfacePage::pageIndex, row.width);

        const auto& cells = swatches();
        ASSERT_EQ (cells.accentCells.size(), 9u);
        EXPECT_EQ (cells.plusCell(), row.plus);
        EXPECT_EQ (cells.accentCells.front(), Rect (140, 164, 26, 26));
        ASSERT_EQ (cells.savedCells.size(), (size_t) row.saved);
        if (row.saved > 0)
        {
            EXPECT_EQ (cells.savedCells.front(), row.firstSaved);
            EXPECT_EQ (cells.savedCells.back(), row.lastSaved);
        }
        EXPECT_EQ (page().colour.savedLabel.isVisible(), row.saved > 0);

        const auto hint = page().colour.hintLabel.getBounds();
        EXPECT_EQ (hint, Rect (44, row.hintY, row.width - 56 - 32, 18));
        EXPECT_EQ (hint.getY(), rowBottom (row.saved > 0 ? cells.savedCells : cells.accentCells)) << "right under the row above";
        ASSERT_EQ (cells.backdropCells.size(), 8u);
        EXPECT_EQ (cells.backdropCells.front(), row.firstBackdrop);

        const auto& colourCard = panel.getPageLayout().getSections().front();
        EXPECT_EQ (colourCard.title, "Colour");
        EXPECT_TRUE (std::find (colourCard.dividers.begin(), colourCard.dividers.end(), row.hintY) == colourCard.dividers.end())
            << "no divider above the hint";
        EXPECT_EQ (page().colour.picture.chooseButton.getBounds(), row.choose);
        EXPECT_EQ (page().colour.picture.pictureLabel.getBounds(), Rect (44, row.choose.getY(), 96, 20));
        EXPECT_FALSE (page().colour.picture.removeButton.isVisible());

        panel.setBackdropImage ("/pictures/a.png", 0, 0.0f);
        EXPECT_EQ (page().colour.picture.removeButton.getBounds(), row.choose.translated (116, 0).withWidth (104));
        EXPECT_TRUE (page().colour.picture.removeButton.isVisible());
    }
}

//==============================================================================
TEST_F (InterfacePageTest, SwatchClicksReportTheirColours)
{
    std::vector<juce::uint32> backdrops;
    panel.onBackdropColourChange = [&backdrops] (juce::uint32 argb) { backdrops.push_back (argb); };
    panel.setSavedAccents ({ 0xFF123456, 0xFF654321 });
    const auto cells = swatches();

    struct Row { const char* name; Rect cell; juce::uint32 accent; juce::uint32 backdrop; int backdropIndex; };
    const Row rows[] {
        { "first preset", cells.accentCells[0], accentPresets[0], 0xDEAD, -1 },
        { "eighth preset", cells.accentCells[7], accentPresets[7], 0xDEAD, -1 },
        { "second saved colour", cells.savedCells[1], 0xFF654321, 0xDEAD, -1 },
        { "\"none\" reports 0", cells.backdropCells[0], 0xDEAD, 0, 0 },
        { "the green screen", cells.backdropCells[6], 0xDEAD, 0xFF00B140, 6 },
    };

    for (const auto& row : rows)
    {
        accents.clear();
        backdrops.clear();
        pressContent (panel, row.cell.getCentre());
        if (row.accent != 0xDEAD)
        {
            EXPECT_EQ (accents, std::vector<juce::uint32> { row.accent }) << row.name;
            EXPECT_EQ (mirrors().accent, row.accent) << row.name;
        }
        else
        {
            EXPECT_TRUE (accents.empty()) << row.name;
            EXPECT_EQ (backdrops, std::vector<juce::uint32> { row.backdrop }) << row.name;
            EXPECT_EQ (mirrors().backdropIndex, row.backdropIndex) << row.name;
        }
    }

    // Between the cells and beside them nothing happens.
    accents.clear();
    backdrops.clear();
    pressContent (panel, cells.accentCells[0].getTopRight().translated (4, 10));
    pressContent (panel, { 60, cells.accentCells[0].getCentreY() });
    EXPECT_TRUE (accents.empty());
    EXPECT_TRUE (backdrops.empty());
    EXPECT_TRUE (savedReports.empty()) << "choosing a colour saves nothing";
}

//==============================================================================
TEST_F (InterfacePageTest, TheCallOutReportsEveryChangeAndSavesTheColourItClosesOn)
{
    std::vector<juce::uint32> twelve;
    for (juce::uint32 i = 0; i < 12; ++i)
        twelve.push_back (0xFF000100 + i);

    // Saved before; the accent when opening; the colours set in the call-out; the saved list after
    // closing, none when nothing is reported.
    struct Row
    {
        const char* name;
        std::vector<juce::uint32> savedBefore;
        juce::uint32 accentBefore;
        std::vector<juce::uint32> chosen;
        std::optional<std::vector<juce::uint32>> savedAfter;
    };
    const Row rows[] {
        { "a new colour is saved", {}, 0xFFFF5B5B, { 0xFF123456 }, std::vector<juce::uint32> { 0xFF123456 } },
        { "only the last of a drag", { 0xFFABCDEF }, 0xFFFF5B5B, { 0xFF111111, 0xFF222222, 0xFF333333 },
          std::vector<juce::uint32> { 0xFF333333, 0xFFABCDEF } },
        { "a preset never", {}, 0xFFFF5B5B, { 0xFF5B8CFF }, std::nullopt },
        { "the current colour again adds nothing", { 0xFFABCDEF }, 0xFFABCDEF, { 0xFF777777, 0xFFABCDEF }, std::nullopt },
        { "a thirteenth pushes out the oldest", twelve, 0xFFFF5B5B, { 0xFF00FF00 },
          [&twelve] { std::vector<juce::uint32> v { 0xFF00FF00 }; v.insert (v.end(), twelve.begin(), twelve.end() - 1); return v; }() },
        { "alpha is dropped", {}, 0xFFFF5B5B, { 0x80123456 }, std::vector<juce::uint32> { 0xFF123456 } },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        panel.setSavedAccents (row.savedBefore);
        panel.setTheme (0, row.accentBefore);
        accents.clear();
        savedReports.clear();

        auto* selector = openCallOut();
        ASSERT_NE (selector, nullptr);
        EXPECT_EQ (selector->getCurrentColour(), juce::Colour (row.accentBefore)) << "it opens on the current accent";
        const auto boxes = desktopWindowsOf<juce::CallOutBox>();
        ASSERT_EQ (boxes.size(), 1u);
        EXPECT_TRUE (boxes[0]->getScreenBounds().intersects (panel.getContent().localAreaToGlobal (swatches().plusCell()).expanded (30)))
            << "it points at the \"+\" cell";
        EXPECT_EQ (selector->getWidth(), 280);
        EXPECT_EQ (selector->getHeight(), 300);

        std::vector<juce::uint32> expectedAccents;
        for (const auto colour : row.chosen)
        {
            selector->setCurrentColour (juce::Colour (colour), juce::sendNotification);
            flushMessages();
            expectedAccents.push_back (colour | 0xFF000000);
        }
        EXPECT_EQ (accents, expectedAccents) << "every change is an accent";
        EXPECT_TRUE (savedReports.empty()) << "nothing is saved while it is open";

        closeCallOuts();
        EXPECT_EQ (page().colour.callOut.getSelector(), nullptr);
        if (row.savedAfter.has_value())
        {
            ASSERT_EQ (savedReports.size(), 1u);
            EXPECT_EQ (savedReports[0], *row.savedAfter);
            EXPECT_EQ (mirrors().savedAccents, *row.savedAfter);
            EXPECT_EQ (swatches().savedCells.size(), row.savedAfter->size()) << "the Saved row shows it";
        }
        else
        {
            EXPECT_TRUE (savedReports.empty());
        }
        EXPECT_EQ (mirrors().accent, expectedAccents.back());
    }
}

//==============================================================================
TEST_F (InterfacePageTest, RemovingASavedColourKeepsTheCurrentAccent)
{
    panel.setSavedAccents ({ 0xFF111111, 0xFF222222, 0xFF333333 });
    panel.setTheme (0, accentPresets[3]);

    rightClickSaved (1);
    ASSERT_EQ (savedReports.size(), 1u);
    EXPECT_EQ (savedReports[0], (std::vector<juce::uint32> { 0xFF111111, 0xFF333333 }));
    EXPECT_EQ (mirrors().savedAccents, savedReports[0]);
    EXPECT_EQ (swatches().savedCells.size(), 2u);
    EXPECT_EQ (mirrors().accent, accentPresets[3]);
    EXPECT_TRUE (accents.empty()) << "a right-click chooses no accent";

    // Removing the current accent leaves it current.
    panel.setTheme (0, 0xFF333333);
    rightClickSaved (1);
    EXPECT_EQ (mirrors().savedAccents, std::vector<juce::uint32> { 0xFF111111 });
    EXPECT_EQ (mirrors().accent, 0xFF333333u);

    // The menu's answer for a colour that is gone by then removes nothing.
    panel.setSavedAccents ({ 0xFF111111, 0xFF222222 });
    savedReports.clear();
    rightClickSaved (1, [this] { panel.setSavedAccents ({ 0xFF111111 }); });
    EXPECT_TRUE (savedReports.empty());
    EXPECT_EQ (mirrors().savedAccents, std::vector<juce::uint32> { 0xFF111111 });

    // Without saved colours the Saved row goes; the hint follows the accents again.
    rightClickSaved (0);
    EXPECT_TRUE (mirrors().savedAccents.empty());
    EXPECT_FALSE (page().colour.savedLabel.isVisible());
    EXPECT_EQ (page().colour.hintLabel.getY(), rowBottom (swatches().accentCells));
}

//==============================================================================
TEST_F (InterfacePageTest, RemoveDropsFitAndDimAndKeepsTheScroll)
{
    std::vector<juce::String> pictures;
    panel.onBackdropImageChange = [&pictures] (const juce::String& path) { pictures.push_back (path); };
    panel.setTransparencyState (true, true);
    panel.setBackdropImage ("/pictures/a.png", 2, 0.4f);
    showPageAt (panel, InterfacePage::pageIndex, 564, 300);
    auto& picture = page().colour.picture;
    EXPECT_TRUE (picture.fitLabel.isVisible() && picture.fitControl.isVisible());
    EXPECT_TRUE (picture.dimLabel.isVisible() && picture.dimSlider.isVisible());
    EXPECT_EQ (picture.fitControl.getSelectedIndex(), 2);
    EXPECT_DOUBLE_EQ (picture.dimSlider.getValue(), 0.4);

    const auto heightBefore = panel.getContent().getHeight();
    panel.getViewport().setViewPosition (0, 150);
    picture.removeButton.triggerClick();
    flushMessages();

    EXPECT_EQ (pictures, std::vector<juce::String> { juce::String() });
    EXPECT_TRUE (mirrors().backdropImage.isEmpty());
    EXPECT_FALSE (picture.fitControl.isVisible());
    EXPECT_FALSE (picture.dimSlider.isVisible());
    EXPECT_FALSE (picture.removeButton.isVisible());
    EXPECT_EQ (panel.getContent().getHeight(), heightBefore - 2 * 46);
    EXPECT_EQ (panel.getViewport().getViewPositionY(), 150);
}

TEST_F (InterfacePageTest, TheChoosersCompletionTakesOnlyAnExistingFile)
{
    std::vector<juce::String> pictures;
    panel.onBackdropImageChange = [&pictures] (const juce::String& path) { pictures.push_back (path); };
    const auto folder = juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile ("backdrop-choice");
    ASSERT_TRUE (folder.createDirectory());
    const auto file = folder.getChildFile ("picture.png");
    ASSERT_TRUE (file.replaceWithText ("not even a picture: it stays chosen, the canvas draws nothing"));
    auto& picture = page().colour.picture;

    for (const auto& nothing : { folder, juce::File(), folder.getChildFile ("gone.png") })
    {
        picture.pictureChosen (nothing);
        EXPECT_TRUE (pictures.empty()) << nothing.getFullPathName();
        EXPECT_TRUE (mirrors().backdropImage.isEmpty()) << nothing.getFullPathName();
        EXPECT_FALSE (picture.removeButton.isVisible()) << nothing.getFullPathName();
    }

    picture.pictureChosen (file);
    EXPECT_EQ (pictures, std::vector<juce::String> { file.getFullPathName() });
    EXPECT_EQ (mirrors().backdropImage, file.getFullPathName());
    EXPECT_TRUE (picture.removeButton.isVisible());
    EXPECT_TRUE (picture.fitControl.isVisible());

    // A later cancel keeps the picture.
    picture.pictureChosen ({});
    EXPECT_EQ (pictures.size(), 1u);
    EXPECT_EQ (mirrors().backdropImage, file.getFullPathName());
    folder.deleteRecursively();
}

// Without zenity or kdialog JUCE shows its own chooser, which takes a typed path.
TEST_F (InterfacePageTest, ChooseOpensJucesDialogAndItsChoiceBecomesThePicture)
{
    ASSERT_FALSE (juce::FileChooser::isPlatformDialogAvailable()) << "this machine has a desktop chooser";
    std::vector<juce::String> pictures;
    panel.onBackdropImageChange = [&pictures] (const juce::String& path) { pictures.push_back (path); };
    const auto file = juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile ("chosen-backdrop.png");
    ASSERT_TRUE (file.replaceWithText ("x"));

    for (const bool open : { false, true })
    {
        page().colour.picture.chooseButton.triggerClick();
        testsupport::runMessageLoop (100);
        const auto boxes = desktopWindowsOf<juce::FileChooserDialogBox>();
        ASSERT_EQ (boxes.size(), 1u);
        EXPECT_EQ (boxes[0]->getName(), "Choose a backdrop picture");
        auto* browser = findChild<juce::FileBrowserComponent> (*boxes[0]);
        ASSERT_NE (browser, nullptr);

        browser->setFileName (file.getFullPathName());
        auto* button = findChild<juce::TextButton> (*boxes[0], [open] (auto& b) { return b.getButtonText() == (open ? "Open" : "Cancel"); });
        ASSERT_NE (button, nullptr);
        button->triggerClick();
        testsupport::runMessageLoop (200);
        EXPECT_TRUE (desktopWindowsOf<juce::FileChooserDialogBox>().empty());
        EXPECT_EQ (pictures.size(), open ? 1u : 0u) << (open ? "Open" : "Cancel");
    }
    EXPECT_EQ (mirrors().backdropImage, file.getFullPathName());
    file.deleteFile();
}

//==============================================================================
TEST_F (InterfacePageTest, NoCaptureSectionInThePlugIn)
{
    auto& capture = page().capture;
    panel.setTransparencyState (false, false);
    EXPECT_FALSE (hasSection (panel, "Capture"));
    EXPECT_FALSE (capture.transparentSwitch.isVisible());

    panel.setTransparencyState (false, true);
    EXPECT_TRUE (hasSection (panel, "Capture"));
    EXPECT_TRUE (capture.transparentSwitch.isVisible());
    EXPECT_FALSE (capture.focusButton.isVisible()) << "focus mode only while transparent";

    panel.setTransparencyState (true, true);
    EXPECT_TRUE (capture.transparentSwitch.isOn());
    EXPECT_TRUE (capture.focusButton.isVisible());

    panel.setTransparencyState (true, false);
    EXPECT_FALSE (hasSection (panel, "Capture"));
    EXPECT_FALSE (capture.focusButton.isVisible());
}

TEST_F (InterfacePageTest, ARefusedTransparencyLeavesTheSwitchOffWithoutASecondReport)
{
    panel.setTransparencyState (false, true);
    auto& capture = page().capture;
    const auto toggleText = [this, &capture]
    {
        for (const auto& area : panel.getPageLayout().getToggleAreas())
            if (area.toggle == &capture.transparentSwitch)
                return area.bounds.getCentre();
        return juce::Point<int>();
    };

    // Refused, as without a compositing window manager: the editor answers "off".
    std::vector<bool> reports;
    bool refuse = true;
    panel.onTransparentBackgroundChange = [&] (bool on)
    {
        reports.push_back (on);
        panel.setTransparencyState (on && ! refuse, true);
    };
    pressContent (panel, toggleText());
    EXPECT_EQ (reports, std::vector<bool> { true });
    EXPECT_FALSE (capture.transparentSwitch.isOn());
    EXPECT_FALSE (mirrors().transparentBackground);
    EXPECT_FALSE (capture.focusButton.isVisible()) << "no focus mode row for a refused transparency";

    // Accepted: the focus mode row comes, and its button reports.
    refuse = false;
    reports.clear();
    pressContent (panel, toggleText());
    EXPECT_EQ (reports, std::vector<bool> { true });
    EXPECT_TRUE (capture.transparentSwitch.isOn());
    EXPECT_TRUE (capture.focusButton.isVisible());

    int focusModes = 0;
    panel.onFocusMode = [&focusModes] { ++focusModes; };
    capture.focusButton.triggerClick();
    flushMessages();
    EXPECT_EQ (focusModes, 1);
}

//==============================================================================
TEST_F (InterfacePageTest, ControlsReportWhatTheUserChanges)
{
    panel.setBackdropImage ("/pictures/a.png", 0, 0.0f);
    RecordingCallbacks recorded (panel);
    std::vector<float> dims, amounts;
    std::vector<int> modes, fits;
    std::vector<bool> glows;
    panel.onThemeModeChange = [&modes] (int mode) { modes.push_back (mode); };
    panel.onBackdropFitChange = [&fits] (int fit) { fits.push_back (fit); };
    panel.onBackdropDimChange = [&dims] (float dim) { dims.push_back (dim); };
    panel.onGlowToggle = [&glows] (bool on) { glows.push_back (on); };
    panel.onGlowAmountChange = [&amounts] (float amount) { amounts.push_back (amount); };

    auto& colour = page().colour;
    auto& glow = page().glow;
    colour.modeControl.mouseUp (canvastest::mouseUpAt (colour.modeControl, 120.0f, 10.0f));
    colour.picture.fitControl.mouseUp (canvastest::mouseUpAt (colour.picture.fitControl, 230.0f, 10.0f));
    colour.picture.dimSlider.setValue (0.3, juce::sendNotificationSync);
    glow.amountSlider.setValue (0.5, juce::sendNotificationSync);
    EXPECT_EQ (modes, std::vector<int> { 1 });
    EXPECT_EQ (fits, std::vector<int> { 3 });
    EXPECT_EQ (dims, std::vector<float> { 0.3f });
    EXPECT_EQ (amounts, std::vector<float> { 0.5f });

    // Glow off drops the Amount row; a setter turning it on brings it back, silently.
    EXPECT_TRUE (glow.amountSlider.isVisible());
    glow.glowSwitch.mouseUp (canvastest::mouseUpAt (glow.glowSwitch, 10.0f, 10.0f));
    EXPECT_EQ (glows, std::vector<bool> { false });
    EXPECT_FALSE (glow.amountSlider.isVisible());
    panel.setGlow (true, 0.7f);
    EXPECT_TRUE (glow.amountSlider.isVisible());
    EXPECT_DOUBLE_EQ (glow.amountSlider.getValue(), 0.7);
    EXPECT_EQ (glows.size(), 1u);

    // What the user chose stays through the next showing of the mirrors.
    panel.setSustainPedal (true);
    EXPECT_EQ (colour.modeControl.getSelectedIndex(), 1);
    EXPECT_EQ (colour.picture.fitControl.getSelectedIndex(), 3);
    EXPECT_EQ (recorded.total(), 0) << "only the counted callbacks above were called";
}

//==============================================================================
TEST (InterfacePageLifetime, ACallOutMenuOrChooserOutlivingThePanelReachesNothing)
{
    testsupport::prepareDisplayForWindows();
    resetLook();
    int reports = 0;
    juce::ColourSelector* selector = nullptr;
    juce::Component* menu = nullptr;
    {
        OptionsPanel panel;
        showPageAt (panel, InterfacePage::pageIndex, 564);
        panel.onAccentColourChange = [&reports] (juce::uint32) { ++reports; };
        panel.onSavedAccentsChange = [&reports] (const std::vector<juce::uint32>&) { ++reports; };
        panel.onBackdropImageChange = [&reports] (const juce::String&) { ++reports; };
        panel.setSavedAccents ({ 0xFF111111 });
        auto& colour = pageOf<InterfacePage> (panel).colour;

        pressContent (panel, colour.getSwatches().plusCell().getCentre());
        flushMessages();
        selector = colour.callOut.getSelector();
        ASSERT_NE (selector, nullptr);

        colour.picture.chooseButton.triggerClick();
        testsupport::runMessageLoop (100);
        ASSERT_EQ (desktopWindowsOf<juce::FileChooserDialogBox>().size(), 1u);

        pressContent (panel, colour.getSwatches().savedCells[0].getCentre(), true);
        flushMessages();
        auto& desktop = juce::Desktop::getInstance();
        for (int i = 0; i < desktop.getNumComponents(); ++i)
            if (juce::String (typeid (*desktop.getComponent (i)).name()).contains ("MenuWindow"))
                menu = desktop.getComponent (i);
        ASSERT_NE (menu, nullptr);
    }

    EXPECT_TRUE (desktopWindowsOf<juce::FileChooserDialogBox>().empty()) << "the chooser goes with its page";
    menu->keyPressed (juce::KeyPress (juce::KeyPress::downKey));
    menu->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
    selector->setCurrentColour (juce::Colour (0xFF123456), juce::sendNotification);
    flushMessages();
    for (auto* box : desktopWindowsOf<juce::CallOutBox>())
        box->dismiss();
    flushMessages();
    EXPECT_TRUE (desktopWindowsOf<juce::CallOutBox>().empty());
    EXPECT_EQ (reports, 0);
}

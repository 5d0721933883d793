/*
 * Drives a WidgetInspector through its controls and public calls, then checks heights, visible
 * rows, summary text and what reaches its callbacks. Each fixture test starts from a reset look
 * and two fake MIDI inputs, shows a widget and acts on the controls reached through parts. The
 * callbacks only record, so a summary that changes after a choice comes from the inspector's
 * controls, not from the widget. Expected heights add up 24 px, the settings editor, the inherited
 * block (46 px closed, 70 px plus 32 per row open) and 166 px for header and footer. The last test
 * covers RefreshingComboBox alone.
 */
#include "canvas/kit/look/Fonts.h"
#include "canvas/kit/controls/ToggleSwitch.h"
#include "tests/canvas/inspector/InspectorTestSupport.h"
#include "tests/engine/devices/midi/FakeMidiDevices.h"

#include <gtest/gtest.h>

using namespace inspectortest;

namespace
{
// Stands between the setting names in the expected summaries. Its bytes are not ASCII, so they go
// through fromUTF8 and not the plain char constructor.
const juce::String dot = juce::String::fromUTF8 (" \xc2\xb7 ");

class WidgetInspectorTest : public ::testing::Test
{
protected:
    // The members already exist when this body runs, so the fakes have to be in place before the
    // first show, not before the inspector is built. Look settings are global and tests change
    // them, hence the reset for every test. The order of the inputs matters too: Keys gets item id
    // 2 in the MIDI list and Pads gets 3.
    WidgetInspectorTest()
    {
        canvastest::resetLook();
        fakes.addInput ("Keys", "keys-1");
        fakes.addInput ("Pads", "pads-1");
        fakes.install();
        inspector.setSize (360, 700);
    }

    // Ownership of the editor moves to the inspector, while the widget goes in as a plain pointer
    // and stays the test's own. Without an editor the inherited block starts at the top of the
    // body.
    void show (VizWidget& widget, const juce::String& title = "Keyboard", std::unique_ptr<SettingsEditorBase> editor = {})
    {
        inspector.setWidget (title, widget.getFontFamily(), std::move (editor), &widget);
    }

    // Declared before the inspector, so it is destroyed after it.
    FakeMidiDevices fakes;
    WidgetInspector inspector;
    // Built from the inspector, so it must stay below it in the declaration order.
    inspectortest::Parts parts { inspector };
};

/** Opens a combo box's popup as a click would, on a display without a window manager. */
void openPopup (juce::ComboBox& box)
{
    testsupport::prepareDisplayForWindows();
    box.showPopup();
}

/** Closes the popup a combo box opened and lets its windows go. */
void closeMenus()
{
    // A menu closes through posted messages, so the loop has to run for a moment before the next
    // popup opens or the test ends.
    juce::PopupMenu::dismissAllActiveMenus();
    testsupport::runMessageLoop (20);
}

/** A settings editor of a fixed height. */
std::unique_ptr<SettingsEditorBase> editorOfHeight (int height)
{
    // Only the height counts for the sums in the tests; the layout test shows an editor being
    // given a width of 332 px in a 360 px panel.
    auto editor = std::make_unique<SettingsEditorBase>();
    editor->setSize (300, height);
    return editor;
}
} // namespace

// The ideal height is the content's height, cut to the available height but never below 236, which
// is 24 + 46 + 166 for a closed block without an editor.
TEST_F (WidgetInspectorTest, IdealHeightFollowsTheContentWithinTheAvailableHeight)
{
    enum Kind { plain, device, camera };
    // A glowMode of -1 follows the app, 0 is off and 1 is on. An editorHeight of 0 means no
    // editor.
    struct Case { const char* name; Kind kind; int glowMode; int editorHeight; bool clickHeader; int available; int expected; };
    // The 150 px editor gives 24 + 150 + 46 + 166 = 386. The glow-on rows need no header click,
    // because an overridden setting opens the block by itself; their 420 px are cut to 300 when
    // 300 are available, and 100 available still gives 236.
    const Case cases[] = {
        { "no settings editor, block closed", plain, -1, 0, false, 1000, 236 },
        { "a settings editor of 150 px", plain, -1, 150, false, 1000, 386 },
        { "open block with four rows", device, -1, 0, true, 1000, 24 + 4 * 32 + 70 + 166 },
        { "open block with five rows (glow on)", device, 1, 0, false, 1000, 24 + 5 * 32 + 70 + 166 },
        { "open block of a camera: the Font row only", camera, -1, 0, true, 1000, 24 + 32 + 70 + 166 },
        { "capped by the available height", device, 1, 0, false, 300, 300 },
        { "never capped below 236", device, 1, 0, false, 100, 236 },
        { "no available height at all", plain, -1, 0, false, 0, 236 },
    };

    for (const auto& c : cases)
    {
        DeviceWidget deviceWidget;
        CameraLikeWidget cameraWidget;
        VizWidget plainWidget;
        // The casts give the branches one common type, which the conditional operator needs to
        // yield a reference. All three widgets are built on every pass, but only the chosen one is
        // shown.
        VizWidget& widget = c.kind == device ? (VizWidget&) deviceWidget : c.kind == camera ? (VizWidget&) cameraWidget : plainWidget;
        widget.setGlow (c.glowMode, 0.8f);

        show (widget, "Widget", c.editorHeight > 0 ? editorOfHeight (c.editorHeight) : nullptr);
        if (c.clickHeader)
            parts.clickInheritedHeader (c.editorHeight);
        EXPECT_EQ (inspector.getIdealHeight (c.available), c.expected) << c.name;
    }
}

TEST_F (WidgetInspectorTest, EachKindOfWidgetGetsItsOwnInheritedRows)
{
    // Holds a factory and not a widget, so that each pass shows a fresh one with nothing
    // overridden and the block therefore starts closed.
    struct Case { const char* name; std::function<std::unique_ptr<VizWidget>()> make; bool glow, midi, names; };
    const Case cases[] = {
        { "plain", [] { return std::make_unique<VizWidget>(); }, true, false, false },
        { "own MIDI and names", [] { return std::make_unique<DeviceWidget>(); }, true, true, true },
        { "like the camera", [] { return std::make_unique<CameraLikeWidget>(); }, false, false, false },
    };

    for (const auto& c : cases)
    {
        auto widget = c.make();
        show (*widget);
        EXPECT_FALSE (parts.blockOpen()) << c.name;
        EXPECT_FALSE (parts.glow->isVisible()) << c.name << ": rows show only in the open block";

        // The argument is the height of the editor above the header, from which the click position
        // follows; there is none here.
        parts.clickInheritedHeader (0);
        ASSERT_TRUE (parts.blockOpen()) << c.name;
        EXPECT_TRUE (parts.labelOf ("Font")->isVisible()) << c.name << ": the Font row is offered to every widget";
        EXPECT_EQ (parts.glow->isVisible(), c.glow) << c.name;
        EXPECT_EQ (parts.labelOf ("Glow")->isVisible(), c.glow) << c.name;
        // Amt belongs to an overridden glow that is on. These widgets follow the app, so it stays
        // hidden even where the Glow row shows.
        EXPECT_FALSE (parts.amount->isVisible()) << c.name;
        EXPECT_EQ (parts.midi->isVisible(), c.midi) << c.name;
        EXPECT_EQ (parts.names->isVisible(), c.names) << c.name;

        parts.clickInheritedHeader (0);
        EXPECT_FALSE (parts.blockOpen()) << c.name;
    }
}

// The block opens on its own exactly when the summary names an override, so every case checks both
// together.
TEST_F (WidgetInspectorTest, TheSummaryNamesWhatIsOverriddenElseWhatFollowsTheApp)
{
    // Any family but the default entry would do; the test needs at least two choices in the list.
    const auto secondFamily = fontFamilyChoices()[1];
    // For glowMode and names, -1 follows the app. A glowMode of 0 is a choice of its own and
    // counts as overridden.
    struct Case { const char* name; bool camera; juce::String font; int glowMode; juce::String device; int names; juce::String summary; bool open; };
    const Case cases[] = {
        { "everything follows", false, {}, -1, {}, -1, "Font" + dot + "Glow" + dot + "MIDI" + dot + "Note names -- following app settings", false },
        { "glow only", false, {}, 1, {}, -1, "Glow -- overridden", true },
        { "glow off counts too", false, {}, 0, {}, -1, "Glow -- overridden", true },
        { "font and names", false, secondFamily, -1, {}, 1, "Font" + dot + "Note names -- overridden", true },
        { "an unknown font shows as the default", false, "No Such Family", -1, {}, -1,
          "Font" + dot + "Glow" + dot + "MIDI" + dot + "Note names -- following app settings", false },
        { "a device of its own", false, {}, -1, "pads-1", -1, "MIDI -- overridden", true },
        { "a disconnected device", false, {}, -1, "gone-1", -1, "MIDI -- overridden", true },
        { "the camera lists the font only", true, {}, -1, {}, -1, "Font -- following app settings", false },
    };

    for (const auto& c : cases)
    {
        DeviceWidget device;
        CameraLikeWidget camera;
        VizWidget& widget = c.camera ? (VizWidget&) camera : device;
        widget.setFontFamily (c.font);
        widget.setGlow (c.glowMode, 1.0f);
        widget.setNoteNames (c.names);
        // The name, such as "Device pads-1", matches no fake input, so only the identifier can
        // find the device. An empty identifier gets an empty name, which means following the app.
        widget.setMidiDevice (c.device, c.device.isEmpty() ? juce::String() : "Device " + c.device);

        show (widget);
        EXPECT_EQ (inspector.getInheritedSummary(), c.summary) << c.name;
        EXPECT_EQ (parts.blockOpen(), c.open) << c.name;
    }
}

TEST_F (WidgetInspectorTest, ChoosingGlowOnShowsTheAmountRowAndReportsTheNewHeight)
{
    DeviceWidget widget;
    show (widget);
    parts.clickInheritedHeader (0);
    // Four rows are open at this point: 24 + 4 * 32 + 70 + 166 = 388.
    const int before = inspector.getIdealHeight (1000);

    std::vector<int> heightsReported;
    std::vector<std::pair<int, float>> glows;
    // Asks for the height inside the callback, which proves that the layout is already updated
    // when the report arrives: 388 + 32 = 420 with the Amt row.
    inspector.onHeightChanged = [&] { heightsReported.push_back (inspector.getIdealHeight (1000)); };
    inspector.onGlowChanged = [&] (int mode, float amount) { glows.emplace_back (mode, amount); };

    // The segments are Auto, Off and On, so the mode sent is the index minus one: index 2 sends 1.
    // The second argument asks for the callback.
    parts.glow->setSelectedIndex (2, true);
    EXPECT_TRUE (parts.amount->isVisible());
    EXPECT_TRUE (parts.labelOf ("Amt")->isVisible());
    EXPECT_EQ (heightsReported, std::vector<int> { before + 32 }) << "the reported height already holds the Amt row";
    // The widget still follows the app here, as the callback did not write to it; the summary
    // reads the control.
    EXPECT_EQ (inspector.getInheritedSummary(), "Glow -- overridden");

    // Going from On to Off removes the Amt row and makes the second report. Off to Auto leaves the
    // same four rows, so no third one follows.
    parts.glow->setSelectedIndex (1, true);
    parts.glow->setSelectedIndex (0, true);
    EXPECT_FALSE (parts.amount->isVisible());
    EXPECT_EQ (heightsReported.size(), 2u) << "Off to Auto changes no height";

    // The amount stays at 1 throughout, the app's value after resetLook, which the control took
    // over while the widget was inheriting.
    const std::vector<std::pair<int, float>> expected { { 1, 1.0f }, { 0, 1.0f }, { -1, 1.0f } };
    EXPECT_EQ (glows, expected);
}

TEST_F (WidgetInspectorTest, TheAmountStartsFromTheAppWhileInheritingAndStaysWithinItsRange)
{
    struct Case { int mode; float widgetAmount; float appAmount; double shown; };
    // Mode -1 ignores the widget's 0.3 and shows the app's 0.6. Modes 0 and 1 use the widget's own
    // amount held between 0.2 and 1: 1.5 shows as 1.0, and 0.0 as 0.2 even though glow is off.
    for (const auto& c : { Case { -1, 0.3f, 0.6f, 0.6 }, Case { 1, 1.5f, 0.6f, 1.0 }, Case { 0, 0.0f, 0.6f, 0.2 },
                           Case { 1, 0.45f, 0.9f, 0.45 } })
    {
        appGlowSetting().amount = c.appAmount;
        DeviceWidget widget;
        widget.setGlow (c.mode, c.widgetAmount);
        show (widget);
        // The tolerance covers the step from float to double, as 0.6f is not exactly 0.6.
        EXPECT_NEAR (parts.amount->getValue(), c.shown, 1e-6) << c.mode << " / " << c.widgetAmount;
    }

    std::vector<float> sent;
    inspector.onGlowChanged = [&] (int, float amount) { sent.push_back (amount); };
    // The last case left 0.45 on the slider, so both values are real changes and both notify; 7.0
    // arrives as 1.0.
    parts.amount->setValue (0.5, juce::sendNotificationSync);
    parts.amount->setValue (7.0, juce::sendNotificationSync);
    ASSERT_EQ (sent.size(), 2u);
    EXPECT_FLOAT_EQ (sent[0], 0.5f);
    EXPECT_FLOAT_EQ (sent[1], 1.0f);
    EXPECT_FALSE (parts.amount->isScrollWheelEnabled());
}

TEST_F (WidgetInspectorTest, TheMidiListFindsTheWidgetsDeviceByIdentifierThenName)
{
    struct Case { const char* name; juce::String id, deviceName; int selectedId; juce::String text; };
    // Item 1 is the shared input, and the device at index i gets id i + 2, so Pads at index 1 has
    // 3. Id 900 is an extra entry for a device that is not found. The identifier wins over the
    // name, and the text shows the connected device's present name, "Pads" and not "Old name".
    const Case cases[] = {
        { "follows the shared input", {}, {}, 1, "All devices" },
        { "a name without an identifier follows too", {}, "Pads", 1, "All devices" },
        { "by identifier", "pads-1", "Old name", 3, "Pads" },
        { "by name when the identifier changed", "pads-2", "Pads", 3, "Pads" },
        { "neither: kept as disconnected", "drums-1", "Drums", 900, "Drums (disconnected)" },
    };

    for (const auto& c : cases)
    {
        DeviceWidget widget;
        widget.setMidiDevice (c.id, c.deviceName);
        show (widget);
        EXPECT_EQ (parts.midi->getSelectedId(), c.selectedId) << c.name;
        EXPECT_EQ (parts.midi->getText(), c.text) << c.name;
        // All devices, Keys and Pads make 3 items; the disconnected entry is the fourth.
        EXPECT_EQ (parts.midi->getNumItems(), c.selectedId == 900 ? 4 : 3) << c.name;
    }
}

TEST_F (WidgetInspectorTest, DevicesWithoutANameKeepTheNumberingOfTheOthers)
{
    // Has to come before show, which reads the device list.
    fakes.inputs.clear();
    fakes.addInput ("", "hidden-1");
    fakes.addInput ("Keys", "keys-1");
    DeviceWidget widget;
    widget.setMidiDevice ("keys-1", "Keys");
    show (widget);

    // The nameless input at index 0 gets no item but still uses up id 2, so Keys at index 1 keeps
    // id 3. Numbering by visible items instead would make a choice send the wrong device.
    EXPECT_EQ (parts.midi->getNumItems(), 2);
    EXPECT_EQ (parts.midi->getSelectedId(), 3);

    std::vector<juce::String> sent;
    inspector.onMidiDeviceChanged = [&] (const juce::String& id, const juce::String&) { sent.push_back (id); };
    // Item 3 is already selected, and a combo box does not notify when the selection stays the
    // same, so the test moves to 1 first.
    parts.midi->setSelectedId (1, juce::sendNotificationSync);
    parts.midi->setSelectedId (3, juce::sendNotificationSync);
    EXPECT_EQ (sent, (std::vector<juce::String> { "", "keys-1" }));
}

TEST_F (WidgetInspectorTest, EachMidiChoiceSendsItsDeviceAndTheDisconnectedEntryNothing)
{
    DeviceWidget widget;
    widget.setMidiDevice ("drums-1", "Drums");
    show (widget);

    std::vector<std::pair<juce::String, juce::String>> sent;
    inspector.onMidiDeviceChanged = [&] (const juce::String& id, const juce::String& name) { sent.emplace_back (id, name); };

    struct Case { int id; std::vector<std::pair<juce::String, juce::String>> expected; };
    // Each id differs from the one selected before it, starting from 900, because choosing the
    // same item again would send nothing. Going back to 900 is a real change and must still stay
    // silent.
    const Case cases[] = {
        { 2, { { "keys-1", "Keys" } } },
        { 900, {} },
        { 1, { { "", "" } } },
        { 3, { { "pads-1", "Pads" } } },
    };
    for (const auto& c : cases)
    {
        sent.clear();
        parts.midi->setSelectedId (c.id, juce::sendNotificationSync);
        EXPECT_EQ (sent, c.expected) << "id " << c.id;
    }
    // Pads was chosen last, so the summary names MIDI although the widget itself still holds
    // "drums-1".
    EXPECT_EQ (inspector.getInheritedSummary(), "MIDI -- overridden");
}

TEST_F (WidgetInspectorTest, OpeningTheMidiListReadsTheDevicesAgain)
{
    DeviceWidget widget;
    widget.setMidiDevice ("drums-1", "Drums");
    show (widget);
    EXPECT_EQ (parts.midi->getSelectedId(), 900);

    // The inputs change behind the inspector's back; its list still holds Keys and the
    // disconnected entry until the popup opens.
    fakes.addInput ("Drums", "drums-1");
    fakes.removeInput ("keys-1");
    openPopup (*parts.midi);
    closeMenus();

    // All devices, Pads and Drums. The disconnected entry goes away once its device is found.
    EXPECT_EQ (parts.midi->getNumItems(), 3);
    EXPECT_EQ (parts.midi->getText(), "Drums") << "a device plugged in later is found without choosing the widget again";
    EXPECT_EQ (parts.midi->getItemText (1), "Pads");
}

TEST_F (WidgetInspectorTest, FontAndNamesChoicesSendWhatEachItemMeans)
{
    DeviceWidget widget;
    show (widget);
    const auto families = fontFamilyChoices();

    std::vector<juce::String> fonts;
    inspector.onFontChanged = [&] (const juce::String& family) { fonts.push_back (family); };
    // Item 1 is the default and sends an empty family; family i has id i + 2, so 3 sends
    // families[1]. The box starts on 1, so 3 goes first to make every step a change.
    parts.font->setSelectedId (3, juce::sendNotificationSync);
    parts.font->setSelectedId (1, juce::sendNotificationSync);
    parts.font->setSelectedId (2, juce::sendNotificationSync);
    EXPECT_EQ (fonts, (std::vector<juce::String> { families[1], "", families[0] }));
    EXPECT_EQ (parts.font->getItemText (0), "Default (global)");

    std::vector<int> schemes;
    inspector.onNoteNamesChanged = [&] (int scheme) { schemes.push_back (scheme); };
    // The scheme is the id minus two, with id 1 giving -1 for following the app. Id 1 comes last
    // because it is selected at the start and would not notify.
    for (const int id : { 2, 3, 4, 1 })
        parts.names->setSelectedId (id, juce::sendNotificationSync);
    EXPECT_EQ (schemes, (std::vector<int> { 0, 1, 2, -1 }));
    // The literal is split before "ais" because a hex escape takes in every hex digit that
    // follows, and the a would become part of it.
    EXPECT_EQ (parts.names->getItemText (2), juce::String::fromUTF8 ("Solf\xc3\xa8ge (fran\xc3\xa7" "ais)"));
}

TEST_F (WidgetInspectorTest, AWidgetsSettingsShowWithoutSendingAnything)
{
    // The callbacks are set before show, so any notification sent while the controls are being
    // filled would be counted.
    int calls = 0;
    inspector.onFontChanged = [&] (const juce::String&) { ++calls; };
    inspector.onGlowChanged = [&] (int, float) { ++calls; };
    inspector.onMidiDeviceChanged = [&] (const juce::String&, const juce::String&) { ++calls; };
    inspector.onNoteNamesChanged = [&] (int) { ++calls; };

    DeviceWidget widget;
    widget.setFontFamily (fontFamilyChoices()[1]);
    widget.setGlow (1, 0.4f);
    widget.setNoteNames (2);
    widget.setMidiDevice ("keys-1", "Keys");
    show (widget);

    EXPECT_EQ (calls, 0);
    EXPECT_EQ (parts.font->getSelectedId(), 3);
    EXPECT_EQ (parts.glow->getSelectedIndex(), 2);
    EXPECT_EQ (parts.names->getSelectedId(), 4);
    EXPECT_EQ (parts.midi->getSelectedId(), 2);
}

TEST_F (WidgetInspectorTest, FooterButtonsAndTheCloseCrossCallTheirCallbacks)
{
    VizWidget widget;
    show (widget, "Piano Roll");
    ASSERT_NE (parts.button ("Save as default"), nullptr);
    // The title goes into the button text in lower case.
    EXPECT_EQ (parts.button ("Save as default")->getButtonText(), "Save as default for new piano roll widgets");

    std::vector<juce::String> calls;
    inspector.onSaveAsDefault = [&] { calls.push_back ("save"); };
    inspector.onDuplicate = [&] { calls.push_back ("duplicate"); };
    inspector.onRemove = [&] { calls.push_back ("remove"); };
    inspector.onClose = [&] { calls.push_back ("close"); };

    // Calls the handlers directly, so the order of the recorded calls is the order of this list.
    for (const auto* text : { "Duplicate", "Remove", "Save as default" })
        parts.button (text)->onClick();
    // The cross is hit at x = 337. The release at x = 320 must do nothing, which is why "close" is
    // expected only once.
    inspector.mouseUp (canvastest::mouseUpAt (inspector, 360 - 32 + 9, 24));   // the cross
    inspector.mouseUp (canvastest::mouseUpAt (inspector, 360 - 40, 24));        // beside it
    EXPECT_EQ (calls, (std::vector<juce::String> { "duplicate", "remove", "save", "close" }));
}

TEST_F (WidgetInspectorTest, ThePanelIsLaidOutAsHeaderBodyAndFooter)
{
    VizWidget widget;
    show (widget);

    // The header takes 62 px and the footer 104, leaving 534 for the viewport. In the footer, 14
    // px margins and an 8 px gap split the width: 14 + 162 + 8 = 184, and 184 + 162 = 346. The
    // body fills the viewport even though its content is only 70 px high.
    struct Case { const char* name; juce::Rectangle<int> actual, expected; };
    const Case cases[] = {
        { "viewport", parts.viewport->getBounds(), { 0, 62, 360, 700 - 62 - 104 } },
        { "save as default", parts.button ("Save as default")->getBounds(), { 14, 700 - 104 + 13, 332, 34 } },
        { "duplicate", parts.button ("Duplicate")->getBounds(), { 14, 700 - 104 + 55, 162, 34 } },
        { "remove", parts.button ("Remove")->getBounds(), { 184, 700 - 104 + 55, 162, 34 } },
        { "body", parts.body->getBounds().withZeroOrigin(), { 0, 0, 360, 700 - 62 - 104 } },
    };
    for (const auto& c : cases)
        EXPECT_EQ (c.actual, c.expected) << c.name;

    inspector.setSize (360, 250);   // 70 px of content fit the 84 px viewport
    EXPECT_EQ (parts.body->getWidth(), 360);
    inspector.setSize (360, 200);   // a 34 px viewport: room for the scroll bar
    EXPECT_EQ (parts.body->getWidth(), 352);
    EXPECT_EQ (parts.body->getHeight(), 70);
}

TEST_F (WidgetInspectorTest, TheSettingsEditorSitsAboveTheBlockAndItsHeightChangesAreReported)
{
    StackWidget widget;
    show (widget, "Spectrum", widget.createSettingsEditor ([] {}));
    // The inspector adds the settings editor as the last child of the body, which is how the test
    // reaches it.
    auto* stack = dynamic_cast<SettingsStack*> (parts.body->getChildComponent (parts.body->getNumChildComponents() - 1));
    ASSERT_NE (stack, nullptr);
    EXPECT_EQ (stack->getBounds(), juce::Rectangle<int> (14, 12, 332, 260));
    EXPECT_EQ (inspector.getIdealHeight (2000), 24 + 260 + 46 + 166);

    for (int row = 0; row < stack->getNumRows(); ++row)
    {
        if (auto* slider = dynamic_cast<juce::Slider*> (stack->getRow (row).control))
        {
            EXPECT_FALSE (slider->isScrollWheelEnabled()) << "the wheel scrolls the panel";
        }
    }

    int reports = 0;
    inspector.onHeightChanged = [&] { ++reports; };
    // Turning this switch off shortens the editor from 260 to 220 px, which must reach the
    // inspector as exactly one height report.
    dynamic_cast<ToggleSwitch*> (stack->getRow (2).control)->setOn (false, true);
    EXPECT_EQ (reports, 1);
    EXPECT_EQ (inspector.getIdealHeight (2000), 24 + 220 + 46 + 166);
    // The click is placed for an editor of 220 px, so it hits the header only if the block was
    // laid out again.
    parts.clickInheritedHeader (220);
    EXPECT_TRUE (parts.blockOpen()) << "the header moved up with the shorter editor";
}

TEST_F (WidgetInspectorTest, AnotherWidgetOrClearingDestroysTheSettingsEditor)
{
    StackWidget first;
    show (first, "Spectrum", first.createSettingsEditor ([] {}));
    // A SafePointer turns null when its component is deleted, so it tells destruction from mere
    // removal out of the body.
    juce::Component::SafePointer<juce::Component> editor (parts.body->getChildComponent (parts.body->getNumChildComponents() - 1));
    ASSERT_NE (editor.getComponent(), nullptr);

    StackWidget second;
    show (second, "Spectrum", second.createSettingsEditor ([] {}));
    EXPECT_EQ (editor.getComponent(), nullptr);

    editor = parts.body->getChildComponent (parts.body->getNumChildComponents() - 1);
    // Set to On without a notification, so that clearing has to hide the Amt row whatever the glow
    // control says.
    parts.glow->setSelectedIndex (2, false);
    // Components start out invisible, so without this line the later check that clearing hides the
    // panel would prove nothing.
    inspector.setVisible (true);
    inspector.clearWidget();
    EXPECT_EQ (editor.getComponent(), nullptr);
    EXPECT_FALSE (inspector.isVisible());
    EXPECT_FALSE (parts.midi->isVisible());
    EXPECT_FALSE (parts.names->isVisible());
    EXPECT_FALSE (parts.amount->isVisible());
    EXPECT_EQ (inspector.getIdealHeight (2000), 236);
}

TEST_F (WidgetInspectorTest, WithoutAWidgetOnlyTitleFontAndEditorChange)
{
    DeviceWidget widget;
    widget.setGlow (1, 0.5f);
    show (widget);

    // With a null widget the glow controls are left as they were, and since they say On the block
    // is open with its Amt row. The MIDI and names rows drop out, which leaves three: 24 + 40 + 96
    // + 70 + 166 = 396.
    inspector.setWidget ("Layout", {}, editorOfHeight (40), nullptr);
    EXPECT_EQ (parts.glow->getSelectedIndex(), 2) << "the glow controls keep their values";
    EXPECT_NEAR (parts.amount->getValue(), 0.5, 1e-6);
    EXPECT_EQ (inspector.getInheritedSummary(), "Glow -- overridden");
    EXPECT_EQ (parts.button ("Save as default")->getButtonText(), "Save as default for new layout widgets");
    EXPECT_EQ (inspector.getIdealHeight (2000), 24 + 40 + 3 * 32 + 70 + 166) << "Font, Glow and Amt rows";
}

TEST (RefreshingComboBox, RefillsBeforeItsPopupOpens)
{
    RefreshingComboBox box;
    box.setSize (200, 30);
    int fills = 0;
    // Clears the list and fills it again without notifying. If the old items were kept, the first
    // item would still read "Fill 1" after the second opening.
    box.onBeforePopup = [&]
    {
        ++fills;
        box.clear (juce::dontSendNotification);
        box.addItem ("Fill " + juce::String (fills), 1);
    };

    openPopup (box);
    closeMenus();
    openPopup (box);
    closeMenus();
    EXPECT_EQ (fills, 2);
    EXPECT_EQ (box.getItemText (0), "Fill 2");

    // An empty callback is allowed: the popup opens with the items it has.
    box.onBeforePopup = nullptr;
    openPopup (box);
    closeMenus();
    EXPECT_EQ (fills, 2);
}

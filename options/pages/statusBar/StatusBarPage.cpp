/*
 * Runs the page's switches and keeps them, the mirrors and the painted mock-up in step. A user's
 * change goes from the switch into the mirrors, then to a repaint, and last to the panel's
 * callback; showMirrors brings values the other way without notification. Painting reads the
 * switches through itemsOn(), not the mirrors. layOut stores the rows and the strip that paint
 * draws in, and both are empty before the first layout.
 */
#include "options/pages/statusBar/StatusBarPage.h"
#include "options/OptionsPanel.h"
#include "options/pages/shared/RowLabels.h"

namespace
{
constexpr int itemRowHeight = 42, switchWidth = 38, switchHeight = 21, itemLabelWidth = 140;
constexpr int previewGap = 2 + 18, previewHeight = 36, previewBottomGap = 4;
constexpr float hiddenAlpha = 0.45f;

const juce::String showHint ("The slim readout above the keyboard.");
} // namespace

StatusBarPage::StatusBarPage (OptionsPanel& owner, OptionsMirrors& mirrorsToEdit)
    : panel (owner), mirrors (mirrorsToEdit)
{
    auto& content = panel.getContent();
    showSwitch.onChange = [this] (bool shown) { showToggled (shown); };
    content.addChildComponent (showSwitch);

    for (int i = 0; i < numStatusBarItems; ++i)
    {
        auto& label = itemLabels[(size_t) i];
        label.setText (statusBarItemTexts[(size_t) i].label, juce::dontSendNotification);
        styleRowLabel (label);
        content.addChildComponent (label);

        itemSwitches[(size_t) i].onChange = [this, i] (bool on) { itemToggled (i, on); };
        content.addChildComponent (itemSwitches[(size_t) i]);
    }
}

StatusBarPage::~StatusBarPage() = default;

//==============================================================================
void StatusBarPage::layOut (OptionsPageLayout& layout)
{
    auto& cursor = layout.cursor;
    cursor.beginSection ({});
    const auto rowWidth = cursor.getArea().getWidth() - 32;
    layout.addToggleRow (cursor.takeRow (OptionsPageLayout::toggleRowHeight (showHint, rowWidth)), "Show status bar", showHint, showSwitch);
    cursor.endSection();

    followShowSwitch();
    cursor.beginSection ("Shown items");
    for (size_t i = 0; i < itemRows.size(); ++i)
    {
        auto& label = itemLabels[i];
        auto& toggle = itemSwitches[i];
        const auto row = itemRows[i] = cursor.takeRow (itemRowHeight);
        layout.placeControl (toggle, { row.getRight() - switchWidth, row.getCentreY() - switchHeight / 2, switchWidth, switchHeight });
        // A row narrower than 38 + 140 = 178 moves the label left by half of what is missing: a
        // row of 160 is 18 short, so the label starts 9 px left of the row.
        const auto shortfall = juce::jmax (0, switchWidth + itemLabelWidth - row.getWidth());
        layout.placeControl (label, { row.getX() - shortfall / 2, row.getCentreY() - OptionsPageLayout::rowLabelHeight / 2, itemLabelWidth, OptionsPageLayout::rowLabelHeight });
    }
    cursor.endSection();

    // This 20 px gap holds the "PREVIEW" heading, which paintStatusBarPreview draws from 16 px
    // above the strip.
    cursor.advance (previewGap);
    previewStrip = cursor.getArea().withHeight (previewHeight);
    cursor.advance (previewHeight + previewBottomGap);
}

void StatusBarPage::paint (juce::Graphics& g)
{
    paintStatusBarTags (g, itemRows, itemsOn(), showSwitch.isOn());
    paintStatusBarPreview (g, previewStrip, itemsOn(), showSwitch.isOn());
}

void StatusBarPage::showMirrors (const OptionsMirrors& shown)
{
    // Compared before setOn replaces the old state. The tags and the mock-up are painted on the
    // content rather than by the switches, so a changed switch needs the content repainted too.
    auto changed = showSwitch.isOn() != shown.statusBarShown;
    showSwitch.setOn (shown.statusBarShown, false);
    for (size_t i = 0; i < itemSwitches.size(); ++i)
    {
        changed = changed || itemSwitches[i].isOn() != shown.statusBarItems[i];
        itemSwitches[i].setOn (shown.statusBarItems[i], false);
    }
    followShowSwitch();
    if (changed)
        panel.getContent().repaint();
}

void StatusBarPage::applyColours()
{
    for (auto& label : itemLabels)
        colourRowLabel (label);
}

//==============================================================================
void StatusBarPage::showToggled (bool shown)
{
    // The mirror is written first, so that a showing of the mirrors set off by a later step finds
    // the user's choice and not the old value.
    mirrors.statusBarShown = shown;
    panel.relayoutKeepingScroll();
    followShowSwitch();
    panel.getContent().repaint();
    callIfSet (panel.onStatusBarToggle, shown);
}

void StatusBarPage::itemToggled (int item, bool on)
{
    mirrors.statusBarItems[(size_t) item] = on;
    panel.getContent().repaint();
    callIfSet (panel.onStatusBarItemToggle, item, on);
}

void StatusBarPage::followShowSwitch()
{
    // The item switches keep their on or off state while disabled, so the same items are back when
    // the bar is shown again.
    const auto shown = showSwitch.isOn();
    const auto alpha = shown ? 1.0f : hiddenAlpha;
    for (size_t i = 0; i < itemSwitches.size(); ++i)
    {
        itemSwitches[i].setEnabled (shown);
        itemSwitches[i].setAlpha (alpha); // repaints only when it changes
        itemLabels[i].setAlpha (alpha);
    }
}

StatusBarItems StatusBarPage::itemsOn() const
{
    StatusBarItems on {};
    for (size_t i = 0; i < on.size(); ++i)
        on[i] = itemSwitches[i].isOn();
    return on;
}

#pragma once
#include "canvas/kit/controls/ToggleSwitch.h"
#include "options/pages/shared/OptionsPage.h"
#include "options/pages/statusBar/StatusBarPreview.h"

class OptionsPanel;

// The Status bar page (page 8): shows or hides the editor's status bar and each of its seven
// optional items, with a mock-up under the switches that follows them at once. The switches
// report through the panel's callbacks and keep the mirrors they change. Message thread only.
class StatusBarPage : public OptionsPage
{
public:
    /** Adds the switches and labels to the panel's content. */
    StatusBarPage (OptionsPanel& panel, OptionsMirrors& mirrors);
    ~StatusBarPage() override;

    void layOut (OptionsPageLayout& layout) override;
    void paint (juce::Graphics& g) override;
    /** The switches show the mirrors, the item switches enabled only while the bar is shown. */
    void showMirrors (const OptionsMirrors& shown) override;
    void applyColours() override;

    const std::array<juce::Rectangle<int>, numStatusBarItems>& getItemRows() const noexcept { return itemRows; }
    juce::Rectangle<int> getPreviewStrip() const noexcept { return previewStrip; }

    //==============================================================================
    ToggleSwitch showSwitch;
    std::array<juce::Label, numStatusBarItems> itemLabels;
    std::array<ToggleSwitch, numStatusBarItems> itemSwitches;

private:
    void showToggled (bool shown);
    void itemToggled (int item, bool on);
    /** Enables the item switches while the bar is shown; the items dim when it is hidden. */
    void followShowSwitch();
    StatusBarItems itemsOn() const;

    OptionsPanel& panel;
    OptionsMirrors& mirrors;
    std::array<juce::Rectangle<int>, numStatusBarItems> itemRows;
    juce::Rectangle<int> previewStrip;

    JUCE_DECLARE_NON_COPYABLE (StatusBarPage)
};

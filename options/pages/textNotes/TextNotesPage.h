#pragma once
#include "canvas/kit/controls/SegmentedControl.h"
#include "options/pages/shared/OptionsPage.h"
#include "options/pages/shared/OptionsPageHost.h"
#include "options/pages/shared/TileStops.h"

// The options panel's Text and notes page: the interface and note font lists, the UI size and
// three painted tiles, each a stop of Tab, that choose how notes are named. The font list is read
// once, when the page is made. Message thread only.
class TextNotesPage : public OptionsPage
{
public:
    static constexpr int pageIndex = 6;

    explicit TextNotesPage (OptionsPageHost host);

    //==============================================================================
    void layOut (OptionsPageLayout& layout) override;
    void paint (juce::Graphics& g) override;
    /** A press on a naming tile chooses it, also when it is chosen already. */
    bool contentPressed (const juce::MouseEvent& event) override;
    void showMirrors (const OptionsMirrors& mirrors) override;
    void applyColours() override;

    /** The naming tiles of the last layout; none before the first. */
    const std::vector<juce::Rectangle<int>>& getNamingTiles() const noexcept { return namingTiles; }
    const juce::StringArray& getFamilies() const noexcept { return families; }

    //==============================================================================
    juce::Label interfaceFontLabel { {}, "Interface font" }, noteFontLabel { {}, "Note / chord font" }, uiSizeLabel { {}, "UI size" };
    juce::ComboBox interfaceFontBox, noteFontBox;
    SegmentedControl uiSizeControl;

private:
    /** Reports the family the user picked in the box, when it is one of the list. */
    void familyPicked (juce::ComboBox& box, juce::String& mirror, const std::function<void (const juce::String&)>& report);
    void showFamily (juce::ComboBox& box, const juce::String& family);
    void chooseNaming (int scheme);

    OptionsPageHost host;
    const juce::StringArray families;
    std::vector<juce::Rectangle<int>> namingTiles;
    TileStops namingStops;
};

#pragma once
#include "canvas/musicControls/MetronomeBar.h"
#include "canvas/kit/controls/ToggleSwitch.h"
#include "options/pages/shared/OptionsPage.h"

#include <array>
#include <atomic>

class OptionsPanel;

// The Metronome page (page 1): a full-size metronome bar and the click's sound, volume,
// subdivision, accent and where it is heard. Unlike the other pages it writes the processor's
// metronome directly, which the audio thread reads at its next block; until one is attached it
// only says the metronome is starting. Message thread only.
class MetronomePage : public OptionsPage
{
public:
    /** Adds the controls to the panel's content. */
    explicit MetronomePage (OptionsPanel& panel);
    ~MetronomePage() override;

    void layOut (OptionsPageLayout& layout) override;
    /** Makes the bar for an attached metronome and shows its settings, without notification. */
    void showMirrors (const OptionsMirrors& shown) override;
    void applyColours() override;

    /** The page's bar, once a metronome is attached. */
    MetronomeBar* getMetronomeBar() const noexcept { return bar.get(); }

    //==============================================================================
    juce::Label soundLabel { {}, "Sound" }, volumeLabel { {}, "Volume" }, subdivisionLabel { {}, "Subdivision" };
    juce::ComboBox soundBox, subdivisionBox;
    juce::Slider volumeSlider { juce::Slider::LinearHorizontal, juce::Slider::NoTextBox };
    ToggleSwitch accentSwitch, audibleSwitch, inCaptureSwitch, hostSyncSwitch;

private:
    /** Each switch with the metronome flag it shows and sets. */
    std::array<std::pair<ToggleSwitch*, std::atomic<bool> Metronome::*>, 4> switchFlags();

    OptionsPanel& panel;
    Metronome* metronome = nullptr;
    bool isPlugin = false;
    std::unique_ptr<MetronomeBar> bar;
    /** The metronome the bar was made for. */
    Metronome* barMetronome = nullptr;

    JUCE_DECLARE_NON_COPYABLE (MetronomePage)
};

#pragma once
#include "canvas/kit/controls/TabStop.h"
#include "options/AudioSourceRow.h"

#include <array>
#include <juce_gui_basics/juce_gui_basics.h>

/** Where the pieces of an audio source row go: from the right the gain slider, the four track
    buttons and the "M" button (its place kept when the row has none), from the left the check box
    and the name, which takes the rest. */
struct SourceRowLayout
{
    juce::Rectangle<int> slider;
    std::array<juce::Rectangle<int>, 4> tracks;
    juce::Rectangle<int> mono, checkBox, name;
};

/** The pieces of a row of that size, inset 6 px at the sides and 2 px at the top and bottom; a
    piece that does not fit gets what is left, centred on its place. */
SourceRowLayout sourceRowLayout (int width, int height);

// One row of the audio source list: a check box and name that switch the source, a gain slider,
// four record-track buttons and, for the input, the "M" button that folds it to mono. It paints
// and reports through its callbacks; the list's model keeps the record. Each part is a stop of
// Tab, which Return or Space presses as a click does. Message thread only.
class SourceRowComponent : public juce::Component
{
public:
    SourceRowComponent();
    ~SourceRowComponent() override;

    /** Shows the record: the slider without notification, enabled only for an enabled and
        available source. */
    void setRow (const AudioSourceRow& newRow);
    const AudioSourceRow& getRow() const noexcept { return row; }

    juce::Slider& getGainSlider() noexcept { return gain; }
    const SourceRowLayout& getLayout() const noexcept { return layout; }

    std::function<void()> onToggle;
    std::function<void (float)> onGain;
    /** Track index 0 to 3. */
    std::function<void (int)> onTracks;
    std::function<void (bool)> onMono;

    //==============================================================================
    /** A click (not a drag) on a track button, on the "M" button, or anywhere else to toggle. */
    void mouseUp (const juce::MouseEvent& event) override;
    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    void pressTrack (int track);
    void pressMono();
    void pressSwitch();
    /** The stops over the parts the row shows and may press. */
    void placeStops();
    void paintSmallButton (juce::Graphics& g, juce::Rectangle<int> button, const juce::String& text, bool selected,
                           float opacity) const;

    AudioSourceRow row;
    juce::Slider gain { juce::Slider::LinearHorizontal, juce::Slider::NoTextBox };
    TabStop switchStop { "Source" }, monoStop { "M" };
    std::array<TabStop, 4> trackStops { TabStop { "Track 1" }, TabStop { "Track 2" }, TabStop { "Track 3" }, TabStop { "Track 4" } };
    SourceRowLayout layout;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SourceRowComponent)
};

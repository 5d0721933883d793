#pragma once
#include "canvas/kit/controls/TabStop.h"

// A row of mutually exclusive segments, in a plain style (optionally with a "REC" mark on one
// segment) or a boxed style (padded or joined segments). Tab stops at each segment, which Return
// or Space selects. Message thread only.
class SegmentedControl : public juce::Component
{
public:
    SegmentedControl() = default;

    //==============================================================================
    void addSegment (const juce::String& label);
    int getNumSegments() const noexcept { return segments.size(); }

    /** Clamps to the segments (0 when there are none); a change repaints and, with notify, calls onChange. */
    void setSelectedIndex (int index, bool notify);
    int getSelectedIndex() const noexcept { return selected; }

    /** Turns the boxed style on; the argument chooses note-font labels. */
    void setMonoStyle (bool noteFontLabels);
    void setJoinedSegments();
    void setAccentSelection();

    std::function<void (int)> onChange;

    /** The segment that carries a "REC" mark (-1 none) and whether it shows as a badge; the
        recording controls set them and repaint. */
    int recSegment = -1;
    bool badgeStyle = false;

    //==============================================================================
    void mouseUp (const juce::MouseEvent& event) override;
    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    void paintPlain (juce::Graphics& g);
    void paintBoxed (juce::Graphics& g);

    juce::StringArray segments;
    std::vector<std::unique_ptr<TabStop>> stops;
    int selected = 0;
    bool boxed = false;
    bool noteFontLabels = false;
    bool joined = false;
    bool accentSelection = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SegmentedControl)
};

#pragma once
#include "canvas/VizWidget.h"
#include "canvas/musicControls/MetronomeBar.h"

// The canvas widget of kind "metronome": a frame around the same metronome control that the
// status bar shows, inset by a twelfth of its height (at least 2 px). The bar paints, polls and
// edits the metronome itself. Message thread only.
class MetronomeStripWidget : public VizWidget
{
public:
    /** The bar controls the processor's metronome, which outlives the widget. */
    explicit MetronomeStripWidget (Metronome& metronome);
    ~MetronomeStripWidget() override;

    MetronomeBar& getBar() noexcept { return bar; }

    //==============================================================================
    void paint (juce::Graphics&) override {}
    void resized() override;

private:
    MetronomeBar bar;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MetronomeStripWidget)
};

/** The metronome strip the widget factory makes, controlling the processor's metronome. */
std::unique_ptr<VizWidget> makeMetronomeStripWidget (Metronome& metronome);

/*
 * Frames one MetronomeBar, handing it the given metronome and, on each resize, the widget's area
 * less an inset.
 */
#include "widgets/metronome/MetronomeStripWidget.h"
#include "canvas/kit/layers/ComponentPicture.h"

MetronomeStripWidget::MetronomeStripWidget (Metronome& metronome)
    : bar (metronome)
{
    addAndMakeVisible (bar);
    ComponentPicture::attach (*this);
}

MetronomeStripWidget::~MetronomeStripWidget() = default;

std::unique_ptr<VizWidget> makeMetronomeStripWidget (Metronome& metronome)
{
    return std::make_unique<MetronomeStripWidget> (metronome);
}

void MetronomeStripWidget::resized()
{
    const auto inset = juce::jmax (2, getHeight() / 12);
    // A widget 3 px wide with an inset of 2 gives the bar width 0, not -1.
    bar.setBounds (inset, inset, juce::jmax (0, getWidth() - 2 * inset), juce::jmax (0, getHeight() - 2 * inset));
}

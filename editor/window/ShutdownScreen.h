#pragma once
#include <juce_gui_basics/juce_gui_basics.h>

namespace ShutdownScreen
{
// The borderless "Shutting down..." panel put over the standalone window while the editor and the
// processor are torn down. At most one per process; it stays up until JUCE itself shuts down.
// Message thread only.
class Panel : public juce::Component,
              private juce::DeletedAtShutdown
{
public:
    Panel();

    void paint (juce::Graphics& g) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Panel)
};
} // namespace ShutdownScreen

/** Shows the panel over the screen area and paints it at once; does nothing for an empty area,
    while another program is in front, or when the panel already exists. */
void showShutdownPanel (juce::Rectangle<int> screenArea);

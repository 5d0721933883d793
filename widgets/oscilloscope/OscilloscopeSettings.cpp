/*
 * Builds the inspector rows that show the oscilloscope's current settings and write each choice
 * back through its setters.
 */
#include "canvas/inspector/SettingsStack.h"
#include "widgets/common/ChoiceItems.h"
#include "widgets/common/SettingsRowAction.h"
#include "widgets/oscilloscope/OscilloscopeWidget.h"

// The oscilloscope's rows in the inspector: display and look.

namespace
{
constexpr float windowValues[] = { 5.0f, 10.0f, 20.0f, 50.0f, 100.0f };   // milliseconds
} // namespace

std::unique_ptr<SettingsEditorBase> OscilloscopeWidget::createSettingsEditor (std::function<void()> onChanged)
{
    auto stack = makeSettingsStack();
    auto* rows = stack.get();
    // onChanged is copied here rather than moved, because the backdrop rows at the end need it
    // too.
    const auto apply = settingsRowAction (*this, onChanged);

    juce::StringArray windows;
    for (const auto ms : windowValues)
        windows.add (juce::String ((int) ms) + " ms");

    rows->addSection ("Display");
    rows->addChoice ("Window", windows, itemOfWholePart (timeMs, windowValues), apply ([] (OscilloscopeWidget& w, int item)
    {
        // The item doubles as the index into windowValues, so item 2 sets 20 ms; an index outside
        // the table leaves the window as it is.
        if (juce::isPositiveAndBelow (item, (int) std::size (windowValues)))
            w.setTimeMs (windowValues[item]);
    }));
    rows->addToggle ("Trigger", trigger, apply ([] (OscilloscopeWidget& w, bool on) { w.setTrigger (on); }));

    rows->addSection ("Look");
    // The item is the colour mode itself: 0 the accent, 1 the bands, and from 2 on a colour map,
    // so Magma is mode 2 and map 1.
    rows->addChoice ("Gradient", { "Accent", "Multi-band", "Magma", "Viridis", "Ice", "Mono", "Neon" }, colourMode,
                     apply ([] (OscilloscopeWidget& w, int item) { w.setColourMode (item); }));
    rows->addBackdropRows (backdrop, *this, onChanged, true);
    return stack;
}

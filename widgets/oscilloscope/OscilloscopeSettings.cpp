#include "canvas/inspector/SettingsStack.h"
#include "widgets/common/SettingsBinding.h"
#include "widgets/oscilloscope/OscilloscopeWidget.h"

// The oscilloscope's rows in the inspector: display and look.

namespace
{
constexpr int windowValues[] = { 5, 10, 20, 50, 100 };   // milliseconds

int windowItem (float timeMs)
{
    const auto whole = std::trunc (timeMs);
    for (int i = 0; i < (int) std::size (windowValues); ++i)
        if (whole == (float) windowValues[i])
            return i;
    return 0;
}
} // namespace

std::unique_ptr<SettingsEditorBase> OscilloscopeWidget::createSettingsEditor (std::function<void()> onChanged)
{
    auto stack = makeSettingsStack();
    auto* rows = stack.get();
    const auto apply = bindSetting (*this, onChanged);

    juce::StringArray windows;
    for (const auto ms : windowValues)
        windows.add (juce::String (ms) + " ms");

    rows->addSection ("Display");
    rows->addChoice ("Window", windows, windowItem (timeMs), apply ([] (OscilloscopeWidget& w, int item)
    {
        if (juce::isPositiveAndBelow (item, (int) std::size (windowValues)))
            w.setTimeMs ((float) windowValues[item]);
    }));
    rows->addToggle ("Trigger", trigger, apply ([] (OscilloscopeWidget& w, bool on) { w.setTrigger (on); }));

    rows->addSection ("Look");
    rows->addChoice ("Gradient", { "Accent", "Multi-band", "Magma", "Viridis", "Ice", "Mono", "Neon" }, colourMode,
                     apply ([] (OscilloscopeWidget& w, int item) { w.setColourMode (item); }));
    rows->addBackdropRows (backdrop, *this, onChanged, true);
    return stack;
}

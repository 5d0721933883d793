#include "canvas/inspector/SettingsStack.h"
#include "widgets/common/SettingsRowAction.h"
#include "widgets/waveform/WaveformWidget.h"

// The waveform's rows in the inspector: the two sources, how fast the history scrolls, the
// gradient and the backdrop.

namespace
{
// Half-columns per tick of "Off", "Fast" and "Slow".
constexpr int historyHalfColumns[] = { 8, 4, 2 };

int historyRow (float speed)
{
    const auto halves = std::lround (speed * 2.0f);
    const auto found = std::find (std::begin (historyHalfColumns), std::end (historyHalfColumns), halves);
    return found == std::end (historyHalfColumns) ? 0 : (int) std::distance (std::begin (historyHalfColumns), found);
}
} // namespace

std::unique_ptr<SettingsEditorBase> WaveformWidget::createSettingsEditor (std::function<void()> onChanged)
{
    auto stack = makeSettingsStack();
    const auto bind = settingsRowAction (*this, onChanged);

    stack->addSection ("Source");
    stack->addChoice ("Channel 1", { "Left", "Right", "Mid", "Side" }, juce::jlimit (0, 3, wfSource1 - 1),
                      bind ([] (WaveformWidget& w, int row) { w.setFirstSource (row + 1); }));
    stack->addChoice ("Channel 2", { "None", "Left", "Right", "Mid", "Side" }, juce::jlimit (0, 4, wfSource2),
                      bind ([] (WaveformWidget& w, int row) { w.setSecondSource (row); }));

    stack->addSection ("Display");
    stack->addChoice ("History", { "Off", "Fast", "Slow" }, historyRow (speed), bind ([] (WaveformWidget& w, int row)
    {
        if (juce::isPositiveAndBelow (row, (int) std::size (historyHalfColumns)))
            w.setSpeed ((float) historyHalfColumns[row] * 0.5f);
    }));

    stack->addSection ("Look");
    // a mode outside the list draws as Accent, so the row shows Accent
    stack->addChoice ("Gradient", { "Accent", "Multi-band", "Magma", "Viridis", "Ice", "Mono", "Neon" },
                      juce::isPositiveAndNotGreaterThan (colorMode, 6) ? colorMode : 0,
                      bind ([] (WaveformWidget& w, int row) { w.setColourMode (row); }));
    stack->addBackdropRows (backdrop, *this, onChanged, true);
    return stack;
}

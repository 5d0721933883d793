/*
 * Builds the inspector rows that edit one spectrum widget. Each row starts from the widget's
 * current value and hands a new one to the matching setter. Choices and toggles go through an
 * action that carries the change callback, while sliders act live and pass that callback to the
 * row separately.
 */
#include "canvas/inspector/SettingsStack.h"
#include "canvas/kit/look/ColourMaps.h"
#include "widgets/common/SettingsRowAction.h"
#include "widgets/spectrum/SpectrumWidget.h"

// The spectrum's rows in the inspector: analysis, look and readouts.

namespace
{
// "FFT size": Auto, then the orders 10 to 13.
constexpr int firstListedOrder = 10;
constexpr int lastListedOrder = 13;

// The "Smoothing" slider runs against the fall: 0 falls 4 dB a sixtieth, 1 the least.
constexpr float fastestFall = 4.0f;
constexpr float fallPerStep = 3.6f;

int spectrumSizeItem (bool automatic, int order)
{
    // Auto hides the order behind it. Otherwise order 11 is item 2, and an order outside the list
    // shows as item 1 while the analyser keeps its own.
    if (automatic)
        return 0;
    return order >= firstListedOrder && order <= lastListedOrder ? order - firstListedOrder + 1 : 1;
}

/** The scale as drawn: values other than Mel and Linear draw as Log. */
int drawnScale (int scale)
{
    return scale == 1 || scale == 2 ? scale : 0;
}
} // namespace

std::unique_ptr<SettingsEditorBase> SpectrumWidget::createSettingsEditor (std::function<void()> onChanged)
{
    auto stack = makeSettingsStack();
    auto* rows = stack.get();
    const auto apply = settingsRowAction (*this, onChanged);
    const auto live = settingsRowAction (*this, {});   // a slider reports its change when it commits

    rows->addSection ("Analysis");
    rows->addChoice ("FFT size", { "Auto", "1024", "2048", "4096", "8192" }, spectrumSizeItem (autoFft, analyser.order),
                     apply ([] (SpectrumWidget& w, int item)
                     {
                         // A listed size also switches Auto off, as the next tick would otherwise
                         // replace the chosen order. Item 1 sets order 10, which is 1024 samples.
                         w.setAutoFft (item == 0);
                         if (item > 0)
                             w.setFftOrder (firstListedOrder + item - 1);
                     }));
    rows->addChoice ("Scale", { "Log", "Mel", "Linear" }, drawnScale (scale), apply ([] (SpectrumWidget& w, int item) { w.setScale (item); }));
    rows->addChoice ("Mode", { "Color Bars", "FFT", "Both" }, shape, apply ([] (SpectrumWidget& w, int item) { w.setShape (item); }));
    // A fall of 2.4 shows as (4 - 2.4) / 3.6 = 0.44, and the far end of the slider gives 0.4. A
    // fall outside 0.4 to 4 shows at the nearer end and changes only once the slider is moved.
    rows->addSlider ("Smoothing", 0.0, 1.0, 0.02, juce::jlimit (0.0f, 1.0f, (fastestFall - getFall()) / fallPerStep),
                     live ([] (SpectrumWidget& w, double value)
                     {
                         w.setFall (fastestFall - fallPerStep * (float) value);
                         w.repaint();
                     }),
                     onChanged);
    rows->addSlider ("Slope", -6.0, 9.0, 0.5, slope,
                     live ([] (SpectrumWidget& w, double value)
                     {
                         w.setSlope ((float) value);
                         w.repaint();
                     }),
                     onChanged);

    rows->addSection ("Look");
    rows->addChoice ("Gradient", colourMapNames(), colourMap, apply ([] (SpectrumWidget& w, int item) { w.setColourMap (item); }));
    rows->addBackdropRows (backdrop, *this, onChanged, true);

    rows->addSection ("Readouts");
    rows->addToggle ("Show note", showNote, apply ([] (SpectrumWidget& w, bool on) { w.setShowNote (on); }));
    rows->addToggle ("Ghost (peak hold)", peakHold, apply ([] (SpectrumWidget& w, bool on)
    {
        w.setPeakHold (on);
        w.repaint();
    }));
    // The Highlight row needs the number of the Amount row, which is added after it. The shared
    // value lets the callback read the number later, when this function has already returned.
    const auto amountRow = std::make_shared<int> (-1);
    rows->addChoice ("Highlight", { "Off", "Level", "Contrast" }, highlight.mode, apply ([rows, amountRow] (SpectrumWidget& w, int item)
    {
        w.setHighlight (item);
        // The mode is read back from the widget because the setter limits it. The callback holds a
        // plain pointer to the stack, so it must not run after the stack is gone.
        rows->setRowEnabled (*amountRow, w.getHighlight() != 0);
        w.repaint();
    }));
    *amountRow = rows->addSlider ("Amount", 0.0, 1.0, 0.05, highlightAmount,
                                  live ([] (SpectrumWidget& w, double value)
                                  {
                                      w.setHighlightAmount ((float) value);
                                      w.repaint();
                                  }),
                                  onChanged);
    // Sets the starting state, as the callback runs only on a change.
    rows->setRowEnabled (*amountRow, highlight.mode != 0);
    return stack;
}

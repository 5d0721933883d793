/*
 * Builds the inspector rows through which the user edits a spectrogram. Each row starts from the
 * widget's current state, translated to an item number where needed, and its action translates the
 * chosen item back into a setter call. The two directions must agree, so the item texts, the value
 * tables and the helper functions have to keep the same order.
 */
#include "canvas/inspector/SettingsStack.h"
#include "canvas/kit/look/ColourMaps.h"
#include "widgets/common/ChoiceItems.h"
#include "widgets/common/SettingsRowAction.h"
#include "widgets/spectrogram/SpectrogramWidget.h"

// The spectrogram's rows in the inspector: analysis and look.

namespace
{
constexpr float smoothingValues[] = { 1.0f, 0.75f, 0.5f };   // Off, Light, Medium
constexpr float tiltValues[] = { 0.0f, 3.0f, 6.0f };

// Values within 0.01 of 0.5 or 1 select Medium or Off; anything else, such as 0.9 from a layout,
// shows as Light without being changed.
int smoothingItem (float alpha)
{
    if (std::abs (alpha - 0.5f) <= 0.01f)
        return 2;
    return std::abs (alpha - 1.0f) <= 0.01f ? 0 : 1;
}

// Item 0 is Auto, so the fixed sizes start at 1: with a minOrder of 10, order 12 gives item 3,
// "4096". An order outside the range, such as the -1 before the first analysis, shows item 1.
int spectrogramSizeItem (bool automatic, int order)
{
    if (automatic)
        return 0;
    return order >= SpectrogramAnalyser::minOrder && order <= SpectrogramAnalyser::maxOrder ? order - SpectrogramAnalyser::minOrder + 1 : 1;
}

} // namespace

std::unique_ptr<SettingsEditorBase> SpectrogramWidget::createSettingsEditor (std::function<void()> onChanged)
{
    auto stack = makeSettingsStack();
    auto* rows = stack.get();
    const auto apply = settingsRowAction (*this, onChanged);

    rows->addSection ("Analysis");
    rows->addChoice ("Mode", { "Classic", "Sharp" }, reassign ? 1 : 0, apply ([] (SpectrogramWidget& w, int item) { w.setReassign (item == 1); }));
    rows->addChoice ("Curve", { "Logarithmic", "Linear" }, curve == 1 ? 1 : 0, apply ([] (SpectrogramWidget& w, int item) { w.setCurve (item); }));
    rows->addChoice ("Smoothing", { "Off", "Light", "Medium" }, smoothingItem (smoothAlpha), apply ([] (SpectrogramWidget& w, int item)
    {
        // An item outside the table leaves the setting as it was instead of reading past the
        // array.
        if (juce::isPositiveAndBelow (item, (int) std::size (smoothingValues)))
            w.setSmoothing (smoothingValues[item]);
    }));
    rows->addChoice ("FFT size", { "Auto", "1024", "2048", "4096", "8192", "16384" }, spectrogramSizeItem (autoFft, getOrderInUse()),
                     apply ([] (SpectrogramWidget& w, int item)
                     {
                         if (item == 0)
                         {
                             w.setAutoFft (true);
                             // Must follow setAutoFft, because resized() picks the automatic order
                             // only while the flag is set.
                             w.resized();
                             return;
                         }
                         // Switching Auto off first keeps the chosen order: otherwise the next
                         // resized() would replace it.
                         w.setAutoFft (false);
                         w.setFftOrder (SpectrogramAnalyser::minOrder + item - 1);
                     }));
    rows->addChoice ("Tilt", { "0 dB/oct", "3 dB/oct", "6 dB/oct" }, itemOfWholePart (tilt, tiltValues), apply ([] (SpectrogramWidget& w, int item)
    {
        if (juce::isPositiveAndBelow (item, (int) std::size (tiltValues)))
            w.setTilt (tiltValues[item]);
    }));

    rows->addSection ("Look");
    rows->addChoice ("Orientation", { "Horizontal", "Vertical" }, isVertical() ? 1 : 0,
                     apply ([] (SpectrogramWidget& w, int item) { w.setOrientation (item); }));
    // The item number is stored directly as the map id, so the names must be listed in id order.
    rows->addChoice ("Gradient", colourMapNames(), colourMap, apply ([] (SpectrogramWidget& w, int item) { w.setColourMap (item); }));
    // Brightness colours only lines written from the next tick on; those already in the picture
    // keep their colours.
    rows->addSlider ("Brightness", 0.0, 1.0, 0.02, boost,
                     settingsRowAction (*this, {}) ([] (SpectrogramWidget& w, double value)
                     {
                         w.setBoost ((float) value);
                         w.repaint();
                     }),
                     onChanged);
    rows->addBackdropRows (backdrop, *this, onChanged, false);
    return stack;
}

/*
 * Builds the stereometer's inspector panel: a choice row starts at the position that matches the
 * widget's current state and carries an action that writes the picked row back through one of the
 * widget's setters. For Mode and Gradient a table ties the text of a row to the value it stores:
 * textsOf supplies the list shown, rowOf goes from value to row and valueOf from row to value. All
 * three read the same table, so moving or adding an entry there keeps text and value together.
 */
#include "canvas/inspector/SettingsStack.h"
#include "widgets/common/SettingsRowAction.h"
#include "widgets/stereometer/StereometerWidget.h"

// The stereometer's rows in the inspector. The Mode and Gradient rows list their values in an
// order of their own, so each row maps to its stored value through a table.

namespace
{
struct ChoiceValue
{
    const char* text;
    int value;
};

constexpr ChoiceValue modeChoices[] = {
    { "Scaled", StereometerWidget::scaledMode },
    { "Linear", StereometerWidget::linearMode },
    { "Lissajous", StereometerWidget::lissajousMode },
    { "Correlation", StereometerWidget::correlationMode },
};

// The position in this table is only the row: Magma is row 3 but stores 2.
constexpr ChoiceValue gradientChoices[] = {
    { "Static", StereometerWidget::staticDots },
    { "RGB", StereometerWidget::rgbDots },
    { "Multiband", StereometerWidget::multibandDots },
    { "Magma", 2 },
    { "Viridis", 3 },
    { "Ice", 4 },
    { "Mono", 5 },
    { "Neon", 6 },
};

template <size_t count>
juce::StringArray textsOf (const ChoiceValue (&choices)[count])
{
    juce::StringArray texts;
    for (const auto& choice : choices)
        texts.add (choice.text);
    return texts;
}

/** The row that stores the value; the first row for a value no row stores. */
template <size_t count>
int rowOf (const ChoiceValue (&choices)[count], int value)
{
    // The first match wins, so if two entries held the same value the earlier row would be shown.
    const auto found = std::find_if (std::begin (choices), std::end (choices), [value] (const ChoiceValue& c) { return c.value == value; });
    return found == std::end (choices) ? 0 : (int) std::distance (std::begin (choices), found);
}

template <size_t count>
int valueOf (const ChoiceValue (&choices)[count], int row)
{
    // Limiting the row keeps the index inside the table: row -1 gives the first entry's value, and
    // a row past the end gives the last one's.
    return choices[(size_t) juce::jlimit (0, (int) count - 1, row)].value;
}
} // namespace

std::unique_ptr<SettingsEditorBase> StereometerWidget::createSettingsEditor (std::function<void()> onChanged)
{
    auto stack = makeSettingsStack();
    const auto bind = settingsRowAction (*this, onChanged);

    stack->addSection ("Display");
    stack->addChoice ("Mode", textsOf (modeChoices), rowOf (modeChoices, mode),
                      bind ([] (StereometerWidget& w, int row) { w.setMode (valueOf (modeChoices, row)); }));
    stack->addChoice ("Polarity", { "Unipolar", "Bipolar" }, stereoUnipolar ? 0 : 1,
                      bind ([] (StereometerWidget& w, int row) { w.setUnipolar (row == 0); }));
    // Gain has no table: the row number itself is stored, so these texts must stay in the order of
    // the gain values. The limit to 0..4 keeps the starting row on the list.
    stack->addChoice ("Gain", { "Auto", "1x", "2x", "4x", "8x" }, juce::jlimit (0, 4, stereoGain),
                      bind ([] (StereometerWidget& w, int row) { w.setGain (row); }));
    // The row is passed on as the style value, so the order of the texts matters here too.
    stack->addChoice ("Style", { "Dots", "Lines" }, style == lineStyle ? 1 : 0,
                      bind ([] (StereometerWidget& w, int row) { w.setStyle (row); }));

    stack->addSection ("Look");
    stack->addChoice ("Gradient", textsOf (gradientChoices), rowOf (gradientChoices, dotMode),
                      bind ([] (StereometerWidget& w, int row) { w.setDotMode (valueOf (gradientChoices, row)); }));
    stack->addToggle ("Correlation bar", stereoCorrBar, bind ([] (StereometerWidget& w, bool on) { w.setCorrelationBar (on); }));
    stack->addBackdropRows (backdrop, *this, onChanged, true);
    return stack;
}

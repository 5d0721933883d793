/*
 * Draws a tool button's icon as three filled bars from a constant table, over a rounded background
 * while the button is hovered or pressed.
 */
#include "canvas/editing/EditBar.h"
#include "canvas/kit/look/Theme.h"

namespace
{
struct Bar
{
    float x, y, w, h;
    bool labelColour; // drawn in textLabel instead of iconColour
};

// Each icon as bars relative to its origin: (gx, gy) = (width / 2 - 6.5, height / 2 - 5) for
// icons 0..3, (width / 2 - 4, height / 2 - 6.5) for icon 4.
constexpr std::array<std::array<Bar, 3>, 5> iconBars { {
    { { { 0, 0, 2, 10, false }, { 2, 0, 8, 3, false }, { 2, 5, 5, 3, false } } },         // align left
    { { { 5.5f, 0, 2, 10, false }, { 1, 1, 11, 3, true }, { 3, 6, 7, 3, true } } },        // align centres
    { { { 11, 0, 2, 10, false }, { 3, 0, 8, 3, false }, { 6, 5, 5, 3, false } } },         // align right
    { { { 0, 2, 3, 6, false }, { 5, 2, 3, 6, false }, { 10, 2, 3, 6, false } } },          // distribute horizontally
    { { { 0, 0, 8, 3, false }, { 0, 5, 8, 3, false }, { 0, 10, 8, 3, false } } },          // distribute vertically
} };
// This icon is 8 wide and 13 tall while the others are laid out in 13 by 10, hence its own origin.
constexpr int verticalIcon = 4;
} // namespace

EditBar::ToolButton::ToolButton (int iconNumber)
    : juce::Button (juce::String()), icon (iconNumber)
{
}

void EditBar::ToolButton::paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown)
{
    if (shouldDrawButtonAsHighlighted || shouldDrawButtonAsDown)
    {
        g.setColour (theme().controlHover.withAlpha (shouldDrawButtonAsDown ? 0.9f : 0.5f));
        // The jmax keeps a button under 2 pixels from giving a negative size.
        g.fillRoundedRectangle (1.0f, 1.0f, (float) juce::jmax (getWidth() - 2, 0), (float) juce::jmax (getHeight() - 2, 0), 5.0f);
    }

    // A number outside the table still gets the background but no bars.
    if (icon < 0 || icon >= (int) iconBars.size())
        return;

    const auto w = (float) getWidth(), h = (float) getHeight();
    // Half the icon's size is taken off the button's middle: in a 26 by 24 button icon 0 starts at
    // (6.5, 7) and icon 4 at (9, 5.5).
    const auto ox = icon == verticalIcon ? w / 2 - 4 : w / 2 - 6.5f;
    const auto oy = icon == verticalIcon ? h / 2 - 6.5f : h / 2 - 5;
    for (const auto& bar : iconBars[(size_t) icon])
    {
        g.setColour (bar.labelColour ? theme().textLabel : theme().iconColour);
        g.fillRect (ox + bar.x, oy + bar.y, bar.w, bar.h);
    }
}

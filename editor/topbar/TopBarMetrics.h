#pragma once

// The top bar's measures and the editor widths at which its controls change form.
namespace TopBarMetrics
{
constexpr int height = 46;
constexpr int controlHeight = 28;
constexpr int rightMargin = 12;    // right of the rightmost control
constexpr int narrowWidth = 620;    // below it the wordmark gives way to the controls
constexpr int compactWidth = 1040;  // below it the buttons show only their icon or dot
} // namespace TopBarMetrics

#pragma once
#include "tests/widgets/WidgetTestSupport.h"

// What the camera widget's pictures are checked with.
namespace widgettest
{
/** The widget painted over the canvas background of its look. */
inline juce::Image paintOnCanvas (WidgetHarness& h)
{
    applyLook (h.look);
    return h.paint (theme().canvasBackground);
}

/** A pattern's bar as painted: bilinear sampling keeps a bar's colour away from its edges. */
inline bool isNear (juce::Colour painted, juce::Colour expected)
{
    return std::abs (painted.getRed() - expected.getRed()) < 8 && std::abs (painted.getGreen() - expected.getGreen()) < 8
           && std::abs (painted.getBlue() - expected.getBlue()) < 8;
}
} // namespace widgettest

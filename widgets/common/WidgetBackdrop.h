#pragma once
#include "widgets/common/StaticLayer.h"

// The backdrop that widgets with a "Background" row draw while it is on: a rounded panel-coloured
// rectangle, translucent over the canvas. Message thread, while painting.

/** Fills the area with the theme's panel colour at alpha 89 (0.35), corner radius 4; on whole
    pixels only the rounded ends cost an outline. Into a picture that is still clear over the area
    (a kept layer being made), the rows between the ends are written rather than blended. */
void fillWidgetBackdrop (juce::Graphics& g, juce::Rectangle<float> area, bool ontoClearPicture = false);

/** The backdrop's plain middle on whole pixels, the rows between its rounded ends, for a kept
    layer to fill itself; unset off whole pixels or where the area is too low to have one. */
std::optional<StaticLayer::Plain> widgetBackdropPlain (juce::Rectangle<float> area);

/** Fills all of the backdrop but its plain middle (all of it where it has none). */
void fillWidgetBackdropEnds (juce::Graphics& g, juce::Rectangle<float> area);

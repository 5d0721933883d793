#pragma once
#include <juce_graphics/juce_graphics.h>

// The backdrop that widgets with a "Background" row draw while it is on: a rounded panel-coloured
// rectangle, translucent over the canvas. Message thread, while painting.

/** Fills the area with the theme's panel colour at alpha 89 (0.35), corner radius 4; on whole
    pixels only the rounded ends cost an outline. Into a picture that is still clear over the area
    (a kept layer being made), the rows between the ends are written rather than blended. */
void fillWidgetBackdrop (juce::Graphics& g, juce::Rectangle<float> area, bool ontoClearPicture = false);

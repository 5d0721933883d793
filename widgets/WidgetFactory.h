#pragma once
#include "canvas/VizWidget.h"
#include "widgets/WidgetServices.h"

/** A new widget of the kind with exactly this id, made with what it needs of the services; empty
    for an unknown id. The editor hands the canvas a factory that calls this with its services.
    Message thread only. */
std::unique_ptr<VizWidget> createWidget (const juce::String& kind, const WidgetServices& services);

#pragma once
#include <juce_core/juce_core.h>

#include <array>

/** One kind of widget: the identifier layouts store, the name people see, and its size on the
    grid in cells when new and at the smallest. */
struct WidgetKindInfo
{
    const char* id;
    const char* displayName;
    int defaultW, defaultH;
    int minW, minH;
};

// The registry of the nineteen widget kinds, in the order the program lists them. Constant data;
// read on the message thread.

/** Every kind, in order. */
const std::array<WidgetKindInfo, 19>& widgetKinds();

/** The row whose id is exactly this text (case and spaces count), or null. */
const WidgetKindInfo* findWidgetKind (const juce::String& kind);

/*
 * Decodes a factory layout's embedded bytes as UTF-8; a resource that is not found gives an empty
 * text.
 */
#include "canvas/layout/FactoryLayouts.h"

#include <BinaryData.h>

juce::String factoryLayoutText (const FactoryLayout& layout)
{
    int size = 0;
    const auto* data = BinaryData::getNamedResource (layout.resource, size);
    jassert (data != nullptr);
    return data != nullptr ? juce::String::fromUTF8 (data, size) : juce::String();
}

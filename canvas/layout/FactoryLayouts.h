#pragma once
#include <juce_core/juce_core.h>

#include <array>

/** One layout the program carries: its library name and its embedded text. */
struct FactoryLayout
{
    const char* name;
    const char* resource;   // the BinaryData name of resources/<file>.xml
};

// The four factory layouts, in seeding order. Constant data.
constexpr std::array<FactoryLayout, 4> factoryLayouts {{
    { "Wide Layout",     "WideLayout_xml" },
    { "Meter Layout",    "MeterLayout_xml" },
    { "Mobile Layout",   "MobileLayout_xml" },
    { "Teaching Layout", "TeachingLayout_xml" },
}};

/** The layout's embedded text, exactly as stored in the program. */
juce::String factoryLayoutText (const FactoryLayout& layout);

#include "instruments/scanning/InstrumentBundle.h"

#include <algorithm>
#include <array>

namespace
{
constexpr juce::int64 largestModuleInfo = 4 * 1024 * 1024;
constexpr std::array<const char*, 2> instrumentWords { "\"Instrument", "\"Synth" };

juce::File moduleInfoOf (const juce::File& bundle)
{
    const auto contents = bundle.getChildFile ("Contents");
    const auto inResources = contents.getChildFile ("Resources").getChildFile ("moduleinfo.json");
    return inResources.existsAsFile() ? inResources : contents.getChildFile ("moduleinfo.json");
}
} // namespace

bool isInstrumentBundle (const juce::String& bundlePath)
{
    const auto info = moduleInfoOf (juce::File (bundlePath));
    if (! info.existsAsFile() || info.getSize() > largestModuleInfo)
        return true;

    const auto text = info.loadFileAsString();
    return text.isEmpty()
        || std::any_of (instrumentWords.begin(), instrumentWords.end(), [&text] (const char* word) { return text.contains (word); });
}

#include "instruments/scanning/InstrumentBundle.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace
{
constexpr juce::int64 largestModuleInfo = 4 * 1024 * 1024;
constexpr std::array<std::string_view, 2> instrumentWords { "\"Instrument", "\"Synth" };

juce::File moduleInfoOf (const juce::File& bundle)
{
    const auto contents = bundle.getChildFile ("Contents");
    const auto inResources = contents.getChildFile ("Resources").getChildFile ("moduleinfo.json");
    return inResources.existsAsFile() ? inResources : contents.getChildFile ("moduleinfo.json");
}

bool namesAnInstrument (std::string_view text)
{
    return text.empty()
        || std::any_of (instrumentWords.begin(), instrumentWords.end(), [text] (std::string_view word) { return text.find (word) != text.npos; });
}
} // namespace

bool isInstrumentBundle (const juce::String& bundlePath)
{
    const auto info = moduleInfoOf (juce::File (bundlePath));
    juce::MemoryBlock bytes;
    if (! info.existsAsFile() || info.getSize() > largestModuleInfo || ! info.loadFileAsData (bytes))
        return true;

    // Module information is UTF-8, where the words are their ASCII bytes; searched as bytes, a
    // large file takes a tenth of the time that JUCE's strings need. Text in UTF-16 is read as
    // JUCE reads text files.
    const auto* start = bytes.getData();
    if (bytes.getSize() >= 2
        && (juce::CharPointer_UTF16::isByteOrderMarkBigEndian (start) || juce::CharPointer_UTF16::isByteOrderMarkLittleEndian (start)))
        return namesAnInstrument (info.loadFileAsString().toStdString());

    std::string_view text (static_cast<const char*> (start), bytes.getSize());
    if (text.size() >= 3 && juce::CharPointer_UTF8::isByteOrderMark (text.data()))
        text.remove_prefix (3);
    return namesAnInstrument (text);
}

#include "engine/settings/XmlReading.h"

#include <limits>
#include <string_view>

const juce::XmlElement* findChildIgnoringCase (const juce::XmlElement& parent, juce::StringRef tag)
{
    // JUCE's own lookup asserts on a match in another case; here any case is fine.
    for (const auto* child : parent.getChildIterator())
        if (child->getTagName().equalsIgnoreCase (tag))
            return child;
    return nullptr;
}

bool isSafeToParse (const char* text, size_t numBytes)
{
    const auto checked = (int) juce::jmin (numBytes, (size_t) std::numeric_limits<int>::max());
    if (! juce::CharPointer_UTF8::isValidString (text, checked))
        return false;

    const std::string_view view (text, numBytes);

    // The first tag that is not a declaration, an instruction, a comment or a DTD opens the
    // root element; from there on an instruction is refused.
    for (auto at = view.find ('<'); at != std::string_view::npos && at + 1 < view.size(); at = view.find ('<', at + 1))
        if (view[at + 1] != '?' && view[at + 1] != '!')
            return view.find ("<?", at) == std::string_view::npos;
    return true;
}

std::unique_ptr<juce::XmlElement> parseXmlFile (const juce::File& file)
{
    juce::MemoryBlock bytes;
    if (! file.existsAsFile() || ! file.loadFileAsData (bytes))
        return nullptr;

    const auto* text = static_cast<const char*> (bytes.getData());
    if (! isSafeToParse (text, bytes.getSize()))
        return nullptr;

    return juce::XmlDocument (juce::String::fromUTF8 (text, (int) bytes.getSize())).getDocumentElement();
}

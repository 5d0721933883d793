#include "canvas/layout/LayoutText.h"
#include "engine/settings/XmlReading.h"

#include <limits>

juce::String layoutText (const juce::XmlElement& root)
{
    return root.toString();
}

std::unique_ptr<juce::XmlElement> parseLayoutText (const char* utf8, size_t numBytes)
{
    if (utf8 == nullptr)
        return {};

    // a byte-order mark that another editor may have added is not part of the text
    if (numBytes >= 3 && juce::CharPointer_UTF8::isByteOrderMark (utf8))
    {
        utf8 += 3;
        numBytes -= 3;
    }

    if (! isSafeToParse (utf8, numBytes))
        return {};
    return juce::XmlDocument::parse (juce::String::fromUTF8 (utf8, (int) juce::jmin (numBytes, (size_t) std::numeric_limits<int>::max())));
}

std::unique_ptr<juce::XmlElement> parseLayoutText (const juce::String& text)
{
    return parseLayoutText (text.toRawUTF8(), text.getNumBytesAsUTF8());
}

std::unique_ptr<juce::XmlElement> readLayoutFile (const juce::File& file)
{
    juce::MemoryBlock bytes;
    if (! file.existsAsFile() || ! file.loadFileAsData (bytes))
        return {};
    return parseLayoutText (static_cast<const char*> (bytes.getData()), bytes.getSize());
}

bool writeTextFile (const juce::File& file, const juce::String& text)
{
    juce::MemoryOutputStream bytes;
    bytes.writeText (text, false, false, "\r\n");

    // Unbuffered, so that a short write (a full disk, a size limit) is seen here: a buffered
    // stream writes its last block as it closes, where the result is lost.
    const juce::TemporaryFile temporary (file, juce::TemporaryFile::useHiddenFile);
    {
        juce::FileOutputStream out (temporary.getFile(), 0);
        if (out.failedToOpen())
            return false;
        if (bytes.getDataSize() > 0 && ! out.write (bytes.getData(), bytes.getDataSize()))
            return false;
        if (out.getStatus().failed())
            return false;
    }
    return temporary.overwriteTargetFileWithTemporary();
}

juce::String readTrimmedTextFile (const juce::File& file)
{
    return file.existsAsFile() ? file.loadFileAsString().trim() : juce::String();
}

void removeAudioElements (juce::XmlElement& root)
{
    for (auto* child = root.getFirstChildElement(); child != nullptr;)
    {
        auto* next = child->getNextElement();
        if (child->getTagName().equalsIgnoreCase ("Audio"))
            root.removeChildElement (child, true);
        child = next;
    }
}

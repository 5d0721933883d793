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
    auto root = parseLayoutText (static_cast<const char*> (bytes.getData()), bytes.getSize());
    // tags are matched in any case; JUCE's hasTagName would complain about another case
    if (root == nullptr || ! root->getTagName().equalsIgnoreCase (layoutRootTag))
        return {};
    return root;
}

namespace
{
/** Every byte, or the reason why not: a write that stops short is tried on, and the next one
    says why (a full disk, a size limit). */
juce::Result writeAll (juce::FileOutputStream& out, const juce::MemoryOutputStream& bytes)
{
    const auto* data = static_cast<const char*> (bytes.getData());
    for (size_t done = 0; done < bytes.getDataSize();)
    {
        const auto before = out.getPosition();
        out.write (data + done, bytes.getDataSize() - done);
        if (out.getStatus().failed())
            return out.getStatus();
        const auto written = (size_t) (out.getPosition() - before);
        if (written == 0)
            return juce::Result::fail ("nothing more could be written");
        done += written;
    }
    return juce::Result::ok();
}
} // namespace

juce::Result writeTextFile (const juce::File& file, const juce::String& text)
{
    juce::MemoryOutputStream bytes;
    bytes.writeText (text, false, false, "\r\n");

    // Named apart from the target, whose name may be as long as a file name can be: JUCE's own
    // temporary name adds to it. Unbuffered, so that a short write is seen here: a buffered stream
    // writes its last block as it closes, where the result is lost.
    const auto hidden = "." + juce::String::toHexString (juce::Random::getSystemRandom().nextInt()) + ".tmp";
    const juce::TemporaryFile temporary (file, file.getSiblingFile (hidden));
    {
        juce::FileOutputStream out (temporary.getFile(), 0);
        if (out.failedToOpen())
            return out.getStatus();
        if (const auto written = writeAll (out, bytes); written.failed())
            return written;
    }
    return temporary.overwriteTargetFileWithTemporary() ? juce::Result::ok() : juce::Result::fail ("the old file could not be replaced");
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

/*
 * Writes the plug-in types found as one XML document and reads them back, keeping only those that
 * match the request's file and format.
 */
#include "instruments/scanning/ScanReply.h"
#include "engine/settings/XmlReading.h"

juce::MemoryBlock makeScanReply (const juce::OwnedArray<juce::PluginDescription>& types)
{
    juce::XmlElement root ("PLUGINS");
    // The root element takes ownership of each child and deletes it, hence the release.
    for (const auto* type : types)
        root.addChildElement (type->createXml().release());

    const auto text = root.toString();
    return { text.toRawUTF8(), text.getNumBytesAsUTF8() };
}

std::unique_ptr<juce::XmlElement> parseScanReply (const juce::MemoryBlock& message)
{
    return parseXmlText (static_cast<const char*> (message.getData()), message.getSize());
}

juce::Array<juce::PluginDescription> typesAnswering (const ScanRequest& request, const juce::XmlElement* reply)
{
    juce::Array<juce::PluginDescription> types;
    if (reply == nullptr)
        return types;

    for (const auto* child : reply->getChildIterator())
    {
        // The exact tag: JUCE's own check accepts any case and asserts on it.
        juce::PluginDescription type;
        // The order matters: loadFromXml fills the type that isAnsweredBy then compares with the
        // request.
        if (child->getTagName() == "PLUGIN" && type.loadFromXml (*child) && request.isAnsweredBy (type))
            types.add (type);
    }
    return types;
}

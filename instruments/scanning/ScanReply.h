#pragma once
#include "instruments/scanning/ScanRequest.h"

// A scanner helper's reply to one request: the UTF-8 text of one XML document whose children
// are the plug-in types found, as juce::PluginDescription::createXml writes them. Any thread.

/** The reply holding the types. */
juce::MemoryBlock makeScanReply (const juce::OwnedArray<juce::PluginDescription>& types);

/** The reply's document; null when the text is not safe to parse or does not parse, which
    counts as a reply with no types. */
std::unique_ptr<juce::XmlElement> parseScanReply (const juce::MemoryBlock& message);

/** The types of the reply that answer the request; none for a null reply. Children that are not
    "PLUGIN" elements, or that juce::PluginDescription refuses, are left out. */
juce::Array<juce::PluginDescription> typesAnswering (const ScanRequest& request, const juce::XmlElement* reply);

/*
 * Turns the hosted instrument into XML, retries a restore that had to wait, and reads and writes
 * the plug-in list. An element that was not restored waits in unrestored under stateLock:
 * createStateXml returns it in preference to the live instance, and changeListenerCallback may
 * offer it to restoreFromXml again once the list names its plug-in.
 */
#include "engine/settings/XmlReading.h"
#include "engine/support/Log.h"
#include "instruments/hosting/ExternalInstrument.h"
#include "instruments/hosting/PluginFiles.h"

// The hosted instrument's saved state ("ExternalInstrument" element) and the plug-in list file.

std::unique_ptr<juce::XmlElement> ExternalInstrument::createStateXml() const
{
    const juce::ScopedLock sl (stateLock);
    if (unrestored != nullptr)
        return std::make_unique<juce::XmlElement> (*unrestored);

    auto element = std::make_unique<juce::XmlElement> ("ExternalInstrument");
    if (instance == nullptr)
        return element;

    const auto description = instance->getPluginDescription();
    element->addChildElement (description.createXml().release());
    try
    {
        juce::MemoryBlock state;
        instance->getStateInformation (state);
        // Set only after the plug-in has returned its state, so one that throws leaves the
        // description without this attribute.
        element->setAttribute ("pluginState", state.toBase64Encoding());
    }
    catch (...)
    {
        logLine ("Saving the state of '" + description.name + "' failed: the plug-in threw -- saving it without state");
    }
    return element;
}

void ExternalInstrument::keepUnrestored (const juce::XmlElement& element, bool untilListed)
{
    auto copy = std::make_unique<juce::XmlElement> (element);
    // An element handed over under another tag is saved under this one.
    copy->setTagName ("ExternalInstrument");

    const juce::ScopedLock sl (stateLock);
    unrestored = std::move (copy);
    restoreWhenListed = untilListed;
}

void ExternalInstrument::forgetUnrestored()
{
    const juce::ScopedLock sl (stateLock);
    unrestored.reset();
    restoreWhenListed = false;
}

void ExternalInstrument::changeListenerCallback (juce::ChangeBroadcaster*)
{
    // The list changed (a scan found plug-ins): a restore refused for an unlisted plug-in goes
    // ahead, once, as soon as the list names it.
    std::unique_ptr<juce::XmlElement> element;
    {
        const juce::ScopedLock sl (stateLock);
        if (! restoreWhenListed || unrestored == nullptr)
            return;
        // Working on a copy lets the lock go before restoreFromXml and keeps its argument alive if
        // unrestored is replaced meanwhile.
        element = std::make_unique<juce::XmlElement> (*unrestored);
    }

    juce::PluginDescription description;
    const auto* saved = element->getFirstChildElement();
    // Returning here leaves restoreWhenListed set, so the next change of the list tries again.
    if (saved == nullptr || ! description.loadFromXml (*saved) || ! isListed (description))
        return;

    restoreFromXml (*element, sampleRate, blockSize);
}

//==============================================================================
void ExternalInstrument::savePluginList (bool completed)
{
    const auto xml = knownPlugins.createXml();
    if (xml == nullptr)
        return;

    xml->setAttribute ("sonolumeScanCompleted", completed ? 1 : 0);
    scanCompleted = completed;
    xml->writeTo (pluginListFile());
}

void ExternalInstrument::loadPluginList()
{
    const auto xml = parseXmlFile (pluginListFile());
    // Without a readable file scanCompleted keeps its value, which starts as false.
    if (xml == nullptr)
        return;

    knownPlugins.recreateFromXml (*xml);
    // A list written before the flag existed counts as the result of a completed scan.
    scanCompleted = xml->getBoolAttribute ("sonolumeScanCompleted", true);
}

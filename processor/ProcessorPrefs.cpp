#include "engine/support/Log.h"
#include "processor/Processor.h"
#include "processor/SettingTables.h"
#include "engine/settings/XmlReading.h"

// The machine-wide preferences in "prefs.xml", shared by the standalone program and every plug-in
// instance without locking (the last write wins). Read at construction and on every state
// restore, so they win over a project's values; written after each change. Message thread (or
// the host's thread).

juce::File AudioPluginAudioProcessor::getGlobalPrefsFile()
{
    const auto folder = getDataFolder();
    folder.createDirectory();
    return folder.getChildFile ("prefs.xml");
}

void AudioPluginAudioProcessor::loadGlobalPrefs()
{
    const auto file = getGlobalPrefsFile();
    if (! file.existsAsFile())
    {
        saveGlobalPrefs();
        return;
    }

    const auto xml = parseXmlFile (file);
    if (xml == nullptr || ! xml->getTagName().equalsIgnoreCase ("SonolumePrefs"))
        return;

    for (const auto& setting : prefsAttributes())
        setting.read (*xml, *this);
    if (! xml->hasAttribute ("audioOutputDevicePin"))
        adoptOutputPinPending = true;

    if (const auto* defaults = findChildIgnoringCase (*xml, "WidgetDefaults"))
        widgetDefaults = std::make_unique<juce::XmlElement> (*defaults);

    // Written by older builds; it wins over a keyboard entry of the defaults.
    if (const auto* keyboard = findChildIgnoringCase (*xml, "KeyboardDefaults"))
        setWidgetDefaults ("keyboard", *keyboard);
}

void AudioPluginAudioProcessor::saveGlobalPrefs()
{
    juce::XmlElement root ("SonolumePrefs");
    for (const auto& setting : prefsAttributes())
        setting.write (root, *this);

    // An empty pin in the file would end the adoption before the editor could make it.
    if (adoptOutputPinPending)
        root.removeAttribute ("audioOutputDevicePin");

    if (widgetDefaults != nullptr)
        root.addChildElement (new juce::XmlElement (*widgetDefaults));

    root.writeTo (getGlobalPrefsFile());
}

void AudioPluginAudioProcessor::setWidgetDefaults (const juce::String& kind, const juce::XmlElement& settings)
{
    // Copied first: the settings may be the entry that is replaced.
    auto copy = std::make_unique<juce::XmlElement> (settings);
    copy->setTagName (kind);

    if (widgetDefaults == nullptr)
        widgetDefaults = std::make_unique<juce::XmlElement> ("WidgetDefaults");
    if (const auto* previous = findChildIgnoringCase (*widgetDefaults, kind))
        widgetDefaults->removeChildElement (const_cast<juce::XmlElement*> (previous), true);
    widgetDefaults->addChildElement (copy.release());
}

const juce::XmlElement* AudioPluginAudioProcessor::getWidgetDefaults (const juce::String& kind) const
{
    return widgetDefaults != nullptr ? findChildIgnoringCase (*widgetDefaults, kind) : nullptr;
}

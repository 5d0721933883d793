#include "engine/support/Log.h"
#include "processor/Processor.h"
#include "processor/SettingTables.h"
#include "engine/settings/XmlReading.h"

// The processor state: every setting of this instance as one "SonolumeState" element, which the
// host keeps with its project and the standalone wrapper in its settings file. Any thread: the
// message thread is held while the state is read or written.

namespace
{
constexpr int schemaVersion = 1;

void readAttributes (const juce::XmlElement& xml, AudioPluginAudioProcessor& processor, SettingAttribute::Pass pass)
{
    for (const auto& setting : stateAttributes())
        if (setting.attribute.pass == pass)
            setting.read (xml, processor);
}

void logNewerSchema (const juce::XmlElement& xml)
{
    if (! xml.hasAttribute ("schemaVersion"))
        return;

    const auto version = SettingAttribute::parseInteger (xml.getStringAttribute ("schemaVersion"));
    if (version > schemaVersion)
        logLine ("Processor state was written by a newer Sonolume (schema " + juce::String (version) + " > "
                 + juce::String (schemaVersion) + "); reading what is understood and ignoring the rest.");
}

/** The player's file goes last, after the player and metronome settings it may change. */
void restorePlayerFile (const juce::XmlElement& xml, AudioPluginAudioProcessor& processor)
{
    const auto saved = xml.getStringAttribute ("playerFile");
    if (saved.isEmpty())
        return;

    // What kind of file it is, and whether it answers at all, is for the read to find out.
    if (const auto file = SettingAttribute::checkSavedPath (saved); file != juce::File())
        processor.filePlayback.restoreMidiFile (file);
    else
        logLine ("MidiFilePlayer: could not restore " + saved + juce::String::fromUTF8 (" \xe2\x80\x94 file missing"));
}
} // namespace

void AudioPluginAudioProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    // The settings are the message thread's; a host saves from whichever thread it likes.
    const juce::MessageManagerLock messageThread;
    juce::XmlElement root ("SonolumeState");
    root.setAttribute ("schemaVersion", schemaVersion);
    for (const auto& setting : stateAttributes())
        setting.write (root, *this);

    // The standalone program keeps its hosted instrument with the layout instead.
    if (! isStandalone())
        if (auto instrument = soundSources.createExternalInstrumentXml())
            root.addChildElement (instrument.release());

    copyXmlToBinary (root, destData);
}

void AudioPluginAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    // copyXmlToBinary's header: its magic number, then the text's length; the text follows. The
    // text read is the one checked, so a length that cuts a character in two is refused.
    constexpr juce::uint32 binaryXmlMagic = 0x21324356;
    const auto* bytes = static_cast<const char*> (data);
    if (bytes == nullptr || sizeInBytes <= 8 || juce::ByteOrder::littleEndianInt (bytes) != binaryXmlMagic)
        return;
    const auto textLength = juce::jmin (sizeInBytes - 8, (int) juce::ByteOrder::littleEndianInt (bytes + 4));
    if (textLength <= 0)
        return;

    const auto xml = parseXmlText (bytes + 8, (size_t) textLength);
    if (xml == nullptr || ! xml->getTagName().equalsIgnoreCase ("SonolumeState"))
        return;

    // The settings, the instruments and the player are the message thread's, and a host that
    // restores a project expects the state in place when this returns.
    const juce::MessageManagerLock messageThread;
    logNewerSchema (*xml);
    readAttributes (*xml, *this, SettingAttribute::firstPass);

    // The preferences follow the machine and win over the project's values; a missing file is
    // first made from them.
    loadGlobalPrefs();
    saveGlobalPrefs();

    readAttributes (*xml, *this, SettingAttribute::secondPass);
    restorePlayerFile (*xml, *this);

    if (const auto* instrument = findChildIgnoringCase (*xml, "ExternalInstrument"))
        soundSources.restoreExternalInstrument (*instrument);
    else
        soundSources.restoreExternalInstrument();

    applyRecordTracks();
}

#pragma once
#include "engine/settings/SettingAttribute.h"

#include <span>

class AudioPluginAudioProcessor;

// The settings of the processor state ("SonolumeState") and of the preferences file
// ("SonolumePrefs"), each in the order in which they are written: each an XML attribute and the
// processor's accessors. Message thread (or the host's thread).
struct ProcessorSetting
{
    using Getter = juce::var (*) (const AudioPluginAudioProcessor&);
    using Setter = void (*) (AudioPluginAudioProcessor&, const juce::var&);

    SettingAttribute attribute;
    Getter get;
    Setter set;

    void write (juce::XmlElement& xml, const AudioPluginAudioProcessor& processor) const;
    /** Sets what the attribute gives; an absent attribute that keeps the current value sets nothing. */
    void read (const juce::XmlElement& xml, AudioPluginAudioProcessor& processor) const;
};

std::span<const ProcessorSetting> stateAttributes();
std::span<const ProcessorSetting> prefsAttributes();

// Writes and checks the processor state that the standalone wrapper keeps under "filterState" in
// its settings file, in the wrapper's own form (JUCE's base64 of the binary state).
//   SonolumeSettingsStateTool write FILE   a short state with a few settings off their defaults
//   SonolumeSettingsStateTool check FILE   exit 0 when the file holds a full state with those settings
#include "processor/SettingTables.h"

#include <array>
#include <iostream>
#include <juce_audio_processors/juce_audio_processors.h>

namespace
{
struct Setting
{
    const char* name;
    const char* value;
};

// None of these is also a global preference, which would win over the state when it is read, or
// a layout setting, which the layout that the editor opens at start would set.
constexpr std::array<Setting, 5> changedSettings { { { "metroNum", "7" },
                                                     { "videoFps", "30" },
                                                     { "sustainEnabled", "1" },
                                                     { "recClipSeconds", "42" },
                                                     { "metroBpm", "93" } } };

std::unique_ptr<juce::PropertiesFile> openSettings (const juce::File& file)
{
    juce::PropertiesFile::Options options;
    options.millisecondsBeforeSaving = -1;
    return std::make_unique<juce::PropertiesFile> (file, options);
}

int write (const juce::File& file)
{
    juce::XmlElement state ("SonolumeState");
    for (const auto& setting : changedSettings)
        state.setAttribute (setting.name, setting.value);

    juce::MemoryBlock binary;
    juce::AudioProcessor::copyXmlToBinary (state, binary);

    file.getParentDirectory().createDirectory();
    auto settings = openSettings (file);
    settings->setValue ("filterState", binary.toBase64Encoding());
    return settings->save() ? 0 : 1;
}

int check (const juce::File& file)
{
    juce::MemoryBlock binary;
    if (! binary.fromBase64Encoding (openSettings (file)->getValue ("filterState")) || binary.isEmpty())
    {
        std::cout << "no \"filterState\" in " << file.getFullPathName() << "\n";
        return 1;
    }

    const auto state = juce::AudioProcessor::getXmlFromBinary (binary.getData(), (int) binary.getSize());
    if (state == nullptr || ! state->hasTagName ("SonolumeState"))
    {
        std::cout << "\"filterState\" is not a processor state\n";
        return 1;
    }

    int faults = 0;
    // The state written here is short: a full one was written by the program.
    for (const auto& setting : stateAttributes())
        if (! state->hasAttribute (setting.attribute.name))
        {
            std::cout << "the state lacks " << setting.attribute.name << "\n";
            ++faults;
        }

    for (const auto& setting : changedSettings)
        if (state->getDoubleAttribute (setting.name) != juce::String (setting.value).getDoubleValue())
        {
            std::cout << setting.name << " is " << state->getStringAttribute (setting.name) << ", not " << setting.value << "\n";
            ++faults;
        }

    return faults == 0 ? 0 : 1;
}
} // namespace

int main (int argc, char* argv[])
{
    const juce::ScopedJuceInitialiser_GUI juce;
    const juce::String command (argc == 3 ? argv[1] : "");
    const juce::File file (juce::File::getCurrentWorkingDirectory().getChildFile (argc == 3 ? argv[2] : ""));

    if (command == "write")
        return write (file);
    if (command == "check")
        return check (file);

    std::cout << "usage: SonolumeSettingsStateTool write|check FILE\n";
    return 2;
}

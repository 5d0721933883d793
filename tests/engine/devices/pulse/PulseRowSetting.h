#pragma once
#include "engine/devices/pulse/PulseServerSockets.h"
#include "tests/engine/devices/pulse/ScopedPulseVariables.h"

#include <juce_core/juce_core.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

// A table row's own folder with its files and the sound server's client library's variables: HOME
// in the folder, no client configuration, and a runtime folder of its own, unless the row says
// otherwise (a null value unsets the variable). In names and texts, $F stands for the folder, $ID
// for this machine, $NUL for a zero byte and $WIDE for more spaces than the library's line buffer
// holds; a file whose text is "@folder" is a folder, and one whose text starts with "@link:" a
// symbolic link to the rest. Made and used on one thread.
class PulseRowSetting
{
public:
    using Texts = std::vector<std::pair<const char*, const char*>>;

    /** The system's socket, the last that the library tries by default. */
    static constexpr const char* systemSocket = "/var/run/pulse/native";

    PulseRowSetting (const Texts& rowVariables, const Texts& files)
    {
        // Made at once and short: the socket paths in it must fit a socket address.
        char pattern[] = "/tmp/sonolume-sockets-XXXXXX";
        folder = juce::File (juce::String (mkdtemp (pattern)));

        variables.clear();
        Texts all { { "HOME", "$F/home" }, { "PULSE_CLIENTCONFIG", "$F/none.conf" }, { "PULSE_RUNTIME_PATH", "$F/runtime" } };
        all.insert (all.end(), rowVariables.begin(), rowVariables.end());
        for (const auto& [name, value] : all)
            ScopedPulseVariables::set (name, value != nullptr ? expand (value).toRawUTF8() : nullptr);

        for (const auto& [path, text] : files)
            make (expand (path), expandBytes (text));
    }

    ~PulseRowSetting() { folder.deleteRecursively(); }

    juce::String expand (const juce::String& text) const
    {
        return text.replace ("$F", folder.getFullPathName()).replace ("$ID", PulseServerSockets::machineId());
    }

    /** The expanded text as bytes, with its zero bytes. */
    std::string expandBytes (const juce::String& text) const
    {
        auto bytes = expand (text).replace ("$WIDE", juce::String::repeatedString (" ", 5000)).toStdString();
        for (auto at = bytes.find ("$NUL"); at != std::string::npos; at = bytes.find ("$NUL", at + 1))
            bytes.replace (at, 4, 1, '\0');
        return bytes;
    }

    juce::File getFolder() const { return folder; }

    juce::String socketPath() const { return expand ("$F/native"); }

private:
    void make (const juce::String& path, const std::string& text) const
    {
        const auto file = folder.getChildFile (path);
        file.getParentDirectory().createDirectory();
        if (text == "@folder")
            file.createDirectory();
        else if (text.rfind ("@link:", 0) == 0)
            ::symlink (text.substr (6).c_str(), file.getFullPathName().toRawUTF8());
        else
            std::ofstream (file.getFullPathName().toStdString(), std::ios::binary) << text;
    }

    juce::File folder;
    ScopedPulseVariables variables;
};

#pragma once
#include <juce_core/juce_core.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// The variables from which the sound server's client library finds its server list, changed for
// a while: each one is put back as it was when the object ends. Made and used on one thread.
class ScopedPulseVariables
{
public:
    ScopedPulseVariables()
    {
        for (const auto* name : names)
        {
            const auto* value = std::getenv (name);
            saved.emplace_back (name, value != nullptr ? std::optional<std::string> (value) : std::nullopt);
        }
    }

    ~ScopedPulseVariables()
    {
        for (const auto& [name, value] : saved)
            set (name, value.has_value() ? value->c_str() : nullptr);
    }

    /** Sets the variable, or unsets it for a null value. */
    static void set (const char* name, const char* value)
    {
        if (value != nullptr)
            setenv (name, value, 1);
        else
            unsetenv (name);
    }

    /** Unsets every one of them. */
    void clear() const
    {
        for (const auto* name : names)
            unsetenv (name);
    }

private:
    static constexpr const char* names[] = { "PULSE_SERVER", "PULSE_CLIENTCONFIG", "PULSE_CONFIG_PATH", "PULSE_RUNTIME_PATH",
                                             "XDG_RUNTIME_DIR", "XDG_CONFIG_HOME", "HOME" };
    std::vector<std::pair<const char*, std::optional<std::string>>> saved;

    JUCE_DECLARE_NON_COPYABLE (ScopedPulseVariables)
};

#pragma once
#include <juce_core/juce_core.h>

#include <string>
#include <vector>

// The argument list of a program a test starts with posix_spawn: the arguments kept as strings,
// and the null-ended array of pointers into them that posix_spawn takes. Any thread.
namespace testsupport
{
class SpawnArguments
{
public:
    /** The leading arguments (the program first), then the rest. */
    explicit SpawnArguments (std::vector<std::string> leading, const juce::StringArray& rest = {})
        : strings (std::move (leading))
    {
        for (const auto& argument : rest)
            strings.push_back (argument.toStdString());
        for (auto& argument : strings)
            pointers.push_back (argument.data());
        pointers.push_back (nullptr);
    }

    const char* program() const { return strings.front().c_str(); }
    char* const* argv() const { return pointers.data(); }

private:
    std::vector<std::string> strings;
    std::vector<char*> pointers;   // into strings, hence not copied

    JUCE_DECLARE_NON_COPYABLE (SpawnArguments)
};
} // namespace testsupport

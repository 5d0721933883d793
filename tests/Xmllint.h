#pragma once
#include <juce_core/juce_core.h>

// xmllint, the independent reader that the tests check written XML files with.
namespace testsupport
{
/** Runs xmllint with the arguments; its standard output, or an empty string when it failed. */
inline juce::String runXmllint (const juce::StringArray& arguments)
{
    juce::StringArray command { "xmllint" };
    command.addArray (arguments);
    juce::ChildProcess process;
    if (! process.start (command, juce::ChildProcess::wantStdOut))
        return {};
    const auto output = process.readAllProcessOutput();
    return process.waitForProcessToFinish (10000) && process.getExitCode() == 0 ? output : juce::String();
}

/** The attribute names of the file's root element in document order, as xmllint reads them. */
inline juce::StringArray rootAttributeNamesByXmllint (const juce::File& file, const juce::String& root)
{
    juce::StringArray names;
    for (const auto& line : juce::StringArray::fromLines (runXmllint ({ "--xpath", "/" + root + "/@*", file.getFullPathName() })))
        if (line.trim().isNotEmpty())
            names.add (line.trim().upToFirstOccurrenceOf ("=", false, false));
    return names;
}
} // namespace testsupport

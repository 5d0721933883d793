#pragma once
#include "tests/TestSupport.h"

/** The texts of the log lines written since it was made, without their time stamps. */
class LogWatch
{
public:
    LogWatch() : start (testsupport::readLog().length()) {}

    juce::StringArray newLines() const
    {
        juce::StringArray lines;
        for (const auto& line : newStampedLines())
            lines.add (line.fromFirstOccurrenceOf (" | ", false, false));
        return lines;
    }

    /** The new lines whole, each with its time stamp. */
    juce::StringArray newStampedLines() const
    {
        juce::StringArray lines;
        for (const auto& line : juce::StringArray::fromLines (testsupport::readLog().substring (start)))
            if (line.contains (" | "))
                lines.add (line);
        return lines;
    }

    /** The new lines that start with the prefix, in order. */
    juce::StringArray newLinesStartingWith (const juce::String& prefix) const
    {
        juce::StringArray matching;
        for (const auto& line : newLines())
            if (line.startsWith (prefix))
                matching.add (line);
        return matching;
    }

private:
    int start;
};

namespace juce
{
/** Log lines in a failed expectation, one a line. */
inline void PrintTo (const StringArray& lines, std::ostream* out)
{
    *out << "\n    " << lines.joinIntoString ("\n    ").toStdString();
}
} // namespace juce

#pragma once
#include <juce_audio_processors/juce_audio_processors.h>

#include <optional>

/** The id that the program and the scanner helper share on the helper's command line. */
inline constexpr const char* scannerWorkerId = "quillarnpluginscan";

// One request to a scanner helper: load this file with the format of this name, within this
// budget. On the pipe: the format name and the file identifier in UTF-8, each followed by a 0
// byte, then the budget in milliseconds as a signed 32-bit little-endian number, left out by
// requests without one. Any thread.
struct ScanRequest
{
    juce::String formatName;
    juce::String identifier;
    std::optional<int> budgetMs;

    juce::MemoryBlock toMessage() const;

    /** The request in the message; none when the message is not one: names that are empty or
        not strict UTF-8 (an overlong form could make the helper load another file than the one
        the program named), a negative budget, or anything more. */
    static std::optional<ScanRequest> fromMessage (const juce::MemoryBlock& message);

    /** Whether the description is of the requested file in the requested format. Anything else
        in a reply is not the helper's answer: the pipe is open to other local processes. */
    bool isAnsweredBy (const juce::PluginDescription& description) const;
};

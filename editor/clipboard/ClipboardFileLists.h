#pragma once
#include <juce_core/juce_core.h>

#include <string>
#include <string_view>
#include <vector>

// What a clipboard owner answers for a list of files, one byte string per selection target: the
// percent-encoded file URIs as a URI list (CR LF after each) and as a file manager's copied-files
// list ("copy", then one URI a line), and the plain paths, one a line, in UTF-8 and, when every
// path fits Latin-1, as STRING. Made by the copying thread, then only read, by the owner thread.
class ClipboardFileLists
{
public:
    /** The paths must be absolute; their order is kept. */
    explicit ClipboardFileLists (const juce::StringArray& paths);

    //==============================================================================
    /** The targets answered, in order of preference. */
    std::vector<std::string_view> targets() const;

    /** The answer for the target, or nullptr when it is not offered. */
    const std::string* answerFor (std::string_view target) const;

private:
    //==============================================================================
    struct Answer
    {
        std::string_view target;
        std::string bytes;
    };

    std::vector<Answer> answers;
};

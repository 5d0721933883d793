/*
 * The constructor renders every answer in one pass over the paths, and the two lookups then read
 * the stored strings without building anything. An answer's place in the vector is its rank, so
 * targets() reports the order in which the constructor pushed them.
 */
#include "editor/clipboard/ClipboardFileLists.h"
#include "editor/clipboard/FileUri.h"

#include <algorithm>
#include <optional>

namespace
{
// String literals live as long as the program, so the views kept in the answers and returned by
// targets() cannot dangle.
constexpr std::string_view uriListTarget = "text/uri-list";
constexpr std::string_view copiedFilesTarget = "x-special/gnome-copied-files";
constexpr std::string_view utf8Target = "UTF8_STRING";
constexpr std::string_view latin1Target = "STRING";

/** The text in Latin-1, or nothing when a character lies beyond it. */
std::optional<std::string> latin1Of (const juce::String& text)
{
    std::string bytes;
    for (const auto character : text)
    {
        if (character > 0xff)
            return {};
        bytes += (char) character;
    }
    return bytes;
}
} // namespace

ClipboardFileLists::ClipboardFileLists (const juce::StringArray& paths)
{
    std::string uriList, copiedFiles ("copy"), plain;
    // Starts engaged and empty; disengaged means that some path did not fit.
    std::optional<std::string> latin1 (std::in_place);

    for (int i = 0; i < paths.size(); ++i)
    {
        const auto uri = fileUriForPath (paths[i]).toStdString();
        uriList += uri + "\r\n";
        copiedFiles += "\n" + uri;

        const auto separator = i > 0 ? std::string ("\n") : std::string();
        plain += separator + paths[i].toStdString();
        const auto pathInLatin1 = latin1Of (paths[i]);
        // One misfit drops the whole STRING answer for good: "é" (0xe9) fits in one byte, "ł"
        // (0x142) does not, and later paths cannot bring it back.
        if (latin1 && pathInLatin1)
            *latin1 += separator + *pathInLatin1;
        else
            latin1.reset();
    }

    answers.push_back ({ uriListTarget, std::move (uriList) });
    answers.push_back ({ copiedFilesTarget, std::move (copiedFiles) });
    answers.push_back ({ utf8Target, std::move (plain) });
    if (latin1)
        answers.push_back ({ latin1Target, std::move (*latin1) });
}

std::vector<std::string_view> ClipboardFileLists::targets() const
{
    std::vector<std::string_view> names;
    for (const auto& answer : answers)
        names.push_back (answer.target);
    return names;
}

const std::string* ClipboardFileLists::answerFor (std::string_view target) const
{
    const auto found = std::find_if (answers.begin(), answers.end(),
                                     [target] (const Answer& answer) { return answer.target == target; });
    // The pointer leads into this object and is valid only as long as it lives.
    return found != answers.end() ? &found->bytes : nullptr;
}

#include "editor/clipboard/ClipboardFileLists.h"

#include <gtest/gtest.h>

namespace
{
std::string answer (const ClipboardFileLists& lists, std::string_view target)
{
    const auto* bytes = lists.answerFor (target);
    return bytes != nullptr ? *bytes : "(not offered)";
}
} // namespace

// The URI list ends every line with CR LF as its format asks; the copied-files list and the plain
// text put a line feed between entries and none after the last.
TEST (ClipboardFileLists, EachTargetHoldsTheListInItsOwnForm)
{
    const ClipboardFileLists lists (juce::StringArray { "/rec/a.wav", juce::String::fromUTF8 ("/rec/b 100% caf\xc3\xa9.wav") });

    const struct
    {
        std::string_view target;
        std::string bytes;
    } rows[] = {
        { "text/uri-list", "file:///rec/a.wav\r\nfile:///rec/b%20100%25%20caf%C3%A9.wav\r\n" },
        { "x-special/gnome-copied-files", "copy\nfile:///rec/a.wav\nfile:///rec/b%20100%25%20caf%C3%A9.wav" },
        { "UTF8_STRING", "/rec/a.wav\n/rec/b 100% caf\xc3\xa9.wav" },
        { "STRING", "/rec/a.wav\n/rec/b 100% caf\xe9.wav" },
        { "TIMESTAMP", "(not offered)" },
        { "image/png", "(not offered)" },
    };

    for (const auto& row : rows)
        EXPECT_EQ (answer (lists, row.target), row.bytes) << row.target;

    const std::vector<std::string_view> offered { "text/uri-list", "x-special/gnome-copied-files", "UTF8_STRING", "STRING" };
    EXPECT_EQ (lists.targets(), offered);
}

// STRING is Latin-1: a path beyond it would come out as another path, so STRING is not offered.
TEST (ClipboardFileLists, StringIsOfferedOnlyWhenEveryPathFitsLatin1)
{
    const struct
    {
        const char* secondPath;
        bool offered;
    } rows[] = {
        { "/rec/plain.wav", true },
        { "/rec/\xc3\xbf-last-latin1.wav", true },
        { "/rec/\xc5\x93uvre.wav", false },
        { "/rec/\xe6\x97\xa5.wav", false },
    };

    for (const auto& row : rows)
    {
        const ClipboardFileLists lists (juce::StringArray { "/rec/a.wav", juce::String::fromUTF8 (row.secondPath) });
        EXPECT_EQ (lists.answerFor ("STRING") != nullptr, row.offered) << row.secondPath;
        EXPECT_EQ (lists.targets().size(), row.offered ? 4u : 3u) << row.secondPath;
        EXPECT_EQ (answer (lists, "UTF8_STRING"), "/rec/a.wav\n" + std::string (row.secondPath)) << row.secondPath;
    }
}

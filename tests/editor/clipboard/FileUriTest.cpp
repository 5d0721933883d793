#include "editor/clipboard/FileUri.h"

#include <gtest/gtest.h>

// Clipboard readers split URI lists at line ends and decode each "%XX": every byte that could
// confuse them goes out encoded, and nothing else does.
TEST (FileUri, EncodesEveryByteAReaderCouldMisread)
{
    const struct
    {
        const char* path;
        const char* uri;
    } rows[] = {
        { "/tmp/take.wav", "file:///tmp/take.wav" },
        { "/tmp/take 1.wav", "file:///tmp/take%201.wav" },
        { "/tmp/100%.wav", "file:///tmp/100%25.wav" },
        { "/tmp/caf\xc3\xa9.wav", "file:///tmp/caf%C3%A9.wav" },
        { "/tmp/\xe6\x97\xa5\xe6\x9c\xac.wav", "file:///tmp/%E6%97%A5%E6%9C%AC.wav" },
        { "/tmp/a#b?c&d=e+f.wav", "file:///tmp/a%23b%3Fc%26d%3De%2Bf.wav" },
        { "/tmp/line\nbreak\r.wav", "file:///tmp/line%0Abreak%0D.wav" },
        { "/tmp/quote\"'<>\\.wav", "file:///tmp/quote%22%27%3C%3E%5C.wav" },
        { "/home/u~s-e_r/A.Z0-9", "file:///home/u~s-e_r/A.Z0-9" },
    };

    for (const auto& row : rows)
        EXPECT_EQ (fileUriForPath (juce::String::fromUTF8 (row.path)), juce::String (row.uri)) << row.path;
}

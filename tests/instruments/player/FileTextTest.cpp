#include "instruments/player/FileText.h"

#include <gtest/gtest.h>

// A text file read as its editor saved it: UTF-16 after its mark, UTF-8 after its mark or
// without one, and each word that is no UTF-8 as Latin-1. What UTF-8 forbids (overlong forms,
// surrogates, code points past U+10FFFF), which JUCE's own check lets pass, is no UTF-8.
TEST (FileText, IsReadInTheEncodingItWasSavedIn)
{
    struct Row { const char* name; std::string bytes; const char* utf8; };
    const Row rows[] {
        { "UTF-8 with a mark", "\xef\xbb\xbf<region>", "<region>" },
        { "UTF-8 stops at a zero", std::string ("a\0b", 3), "a" },
        { "each word as UTF-8 or Latin-1", "Pian\xc3\xa9 caf\xe9\r\nFl\xc3\xbbte", "Pian\xc3\xa9 caf\xc3\xa9\r\nFl\xc3\xbbte" },
        { "an overlong form", "x\xc0\x80 y", "x\xc3\x80\xc2\x80 y" },
        { "a surrogate", "\xed\xa0\x80", "\xc3\xad\xc2\xa0\xc2\x80" },
        { "past U+10FFFF", "\xf4\x90\x80\x80", "\xc3\xb4\xc2\x90\xc2\x80\xc2\x80" },
        { "a lead byte at the end", "ok x\xf0", "ok x\xc3\xb0" },
        { "UTF-16 LE", std::string ("\xff\xfe" "a\0\xe9\0", 6), "a\xc3\xa9" },
        { "UTF-16 BE with a pair", std::string ("\xfe\xff\xd8\x3d\xde\x00", 6), "\xf0\x9f\x98\x80" },
        { "UTF-16 with a lone surrogate", std::string ("\xff\xfe\x00\xd8" "a\0", 6), "\xef\xbf\xbd" "a" },
        { "UTF-16 with an odd byte at the end", std::string ("\xff\xfe" "a\0b", 5), "a" },
        { "UTF-16 stops at a zero", std::string ("\xfe\xff\0a\0\0\0b", 8), "a" },
    };
    for (const auto& row : rows)
        EXPECT_EQ (decodeFileText (reinterpret_cast<const juce::uint8*> (row.bytes.data()), row.bytes.size()).toStdString(),
                   std::string (row.utf8))
            << row.name;
}

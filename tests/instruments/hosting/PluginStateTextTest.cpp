/*
 * Checks that decodePluginState reads the text JUCE makes of a memory block, a byte count, a "."
 * and characters of six bits each, and refuses a count that is malformed or larger than the
 * characters can fill.
 */
#include "instruments/hosting/PluginStateText.h"

#include <gtest/gtest.h>

TEST (PluginStateText, DecodesOnlyACountItsAlphabetCharactersCanHold)
{
    constexpr int refused = -1;
    const struct
    {
        juce::String text;
        int size;
    } cases[] {
        { "0.", 0 },
        { "3.ZZZZ", 3 },
        { "3.ZZZZZZ", 3 },                      // more characters than needed
        { "AAAA", refused },                    // no "."
        { ".AAAA", refused },                   // no count
        { "-1.", refused },                     // JUCE would ask for 2^64 - 1 bytes
        { "-1.AAAA", refused },
        { "+2.AAAA", refused },
        { "2 .AAAA", refused },
        { "4.AAAA", refused },                  // 32 bits asked of 24
        { "2147483647.AA", refused },
        { "99999999999999999999.AA", refused },
        { "1.A=", refused },                    // outside the alphabet
        { "1.A A", refused },
        { "1.A\n", refused },
        { juce::String::fromUTF8 ("1.A\xc3\xa9"), refused },
    };

    for (const auto& c : cases)
    {
        // Starts with nine bytes in it, so the size check shows that old content goes in both
        // outcomes: a refusal leaves 0 bytes, a success exactly the count.
        juce::MemoryBlock state ("left over", 9);
        EXPECT_EQ (decodePluginState (c.text, state), c.size != refused) << c.text;
        EXPECT_EQ ((int) state.getSize(), juce::jmax (0, c.size)) << c.text;
    }
}

TEST (PluginStateText, ReadsWhatJuceWrote)
{
    // Three bytes fill four characters exactly; sizes such as 1, 2, 4 and 5 end in a character
    // that is only partly used.
    for (const auto size : { 1, 2, 3, 4, 5, 64, 1000 })
    {
        juce::MemoryBlock original ((size_t) size);
        for (int i = 0; i < size; ++i)
            original[i] = (char) (i * 37 + 11);

        juce::MemoryBlock decoded;
        ASSERT_TRUE (decodePluginState (original.toBase64Encoding(), decoded)) << size;
        EXPECT_EQ (decoded, original) << size;
    }
}

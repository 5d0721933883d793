/*
 * Checks FontCoverage against fc-query for two embedded fonts. Each font is written from the
 * binary data to a temporary file for fc-query, while FontCoverage reads the same bytes from
 * memory. The two answers are then compared character by character. The fc-query program must be
 * installed, or the test fails at its check on the number of ranges.
 */
#include "canvas/kit/text/FontCoverage.h"

#include "BinaryData.h"

#include <gtest/gtest.h>

// The characters an embedded font holds, against fc-query's reading of the same font file.

namespace
{
/** The ranges of characters fc-query lists for the font file, as "first-last" or "single" in hex. */
std::vector<std::pair<juce::uint32, juce::uint32>> rangesByFcQuery (const juce::File& font)
{
    juce::ChildProcess process;
    std::vector<std::pair<juce::uint32, juce::uint32>> ranges;
    // Only standard output is captured, which keeps warnings from being parsed as ranges. Every
    // failure returns an empty list, and the caller checks for that.
    if (! process.start (juce::StringArray { "fc-query", "--format", "%{charset}", font.getFullPathName() }, juce::ChildProcess::wantStdOut))
        return ranges;
    const auto output = process.readAllProcessOutput();
    if (! process.waitForProcessToFinish (10000) || process.getExitCode() != 0)
        return ranges;

    for (const auto& range : juce::StringArray::fromTokens (output, " \n", ""))
        if (range.isNotEmpty())
        {
            // "20-7e" gives 0x20 and 0x7e, while a lone "a0" has no dash and becomes a range from
            // 0xa0 to itself.
            const auto first = (juce::uint32) range.upToFirstOccurrenceOf ("-", false, false).getHexValue64();
            const auto last = range.contains ("-") ? (juce::uint32) range.fromFirstOccurrenceOf ("-", false, false).getHexValue64() : first;
            ranges.emplace_back (first, last);
        }
    return ranges;
}

bool listed (const std::vector<std::pair<juce::uint32, juce::uint32>>& ranges, juce::uint32 c)
{
    for (const auto& [first, last] : ranges)
        if (c >= first && c <= last)
            return true;
    return false;
}
} // namespace

TEST (FontCoverage, AnEmbeddedFontHoldsWhatFcQueryListsForItsFile)
{
    for (const auto* resource : { "IBMPlexSansRegular_ttf", "IBMPlexMonoSemiBold_ttf" })
    {
        SCOPED_TRACE (resource);
        int size = 0;
        const auto* data = BinaryData::getNamedResource (resource, size);
        ASSERT_NE (data, nullptr);
        // The file is deleted when this object goes out of scope, so it has to outlive the query
        // below.
        const juce::TemporaryFile file (".ttf");
        ASSERT_TRUE (file.getFile().replaceWithData (data, (size_t) size));
        const auto ranges = rangesByFcQuery (file.getFile());
        // Without this an fc-query that failed would show up as a mismatch for each character the
        // font holds.
        ASSERT_GT (ranges.size(), 10u) << "fc-query read the font";

        const auto coverage = FontCoverage::ofFontData (data, (size_t) size);
        int held = 0, mismatches = 0;
        // Covers the first two planes, 0 to 0x1FFFF. Of the characters asked for one by one below,
        // 0xf0001 lies beyond this range.
        for (juce::uint32 c = 0; c < 0x20000; ++c)
        {
            const bool holds = coverage.holds ((juce::juce_wchar) c);
            held += holds ? 1 : 0;
            // The count goes up only when the two disagree, because the right side of && is
            // evaluated only then. The first five are reported one by one and the rest are just
            // counted, so a broken reader doesn't flood the log.
            if (holds != listed (ranges, c) && ++mismatches <= 5)
                ADD_FAILURE() << "U+" << juce::String::toHexString ((int) c) << (holds ? " held" : " not held") << ", fc-query says otherwise";
        }
        EXPECT_EQ (mismatches, 0);
        // Agreement alone would also be reached by two readers that find almost nothing.
        EXPECT_GT (held, 200);
        for (const auto c : { 0x5d0, 0x540d, 0x266a, 0xf0001, 0x1f3b5 })
            EXPECT_FALSE (coverage.holds ((juce::juce_wchar) c)) << "U+" << juce::String::toHexString (c);
    }
    // A coverage made from no data, or from bytes that are not a font, holds nothing and does not
    // fail. The 10 is the length of the text without its closing zero.
    EXPECT_FALSE (FontCoverage().holds ('A'));
    EXPECT_FALSE (FontCoverage::ofFontData ("not a font", 10).holds ('A'));
}

/*
 * Checks which parts of the status bar stay and where they land as the content width changes,
 * using plain numbers. everyPart builds the input, Layout::withEveryPart or
 * Layout::withNoticeFirst turns it into a layout, and shownParts writes the kept parts as one
 * string, so a failure reads as a list of names. Expected positions are sums of margin, width and
 * gap, so a changed width in everyPart has to be carried into them.
 */
#include "editor/bars/StatusBarLayout.h"

#include <gtest/gtest.h>

// Where the status bar's parts go, worked out without a bar: each part asks for a width, the
// room decides what stays.

namespace
{
using Layout = StatusBarLayout;

/** Every part wanted, at the widths a 1100 px bar measures (about), in a 48 px bar under a strip. */
Layout::Input everyPart (int contentWidth)
{
    Layout::Input input;
    input.content = { 12, 6, contentWidth, 42 };
    input.controlHeight = 28;
    input.metronomeHeight = 34;
    input.transportHeight = 30;
    input.parts[Layout::record] = { true, 90 };
    input.parts[Layout::grab] = { true, 100 };
    input.parts[Layout::sustain] = { true, 90 };
    input.parts[Layout::lamp] = { true, 70 };
    input.parts[Layout::metronome] = { true, 200 };
    input.parts[Layout::transport] = { true, 150 };
    input.parts[Layout::key] = { true, 80 };
    return input;
}

juce::String shownParts (const Layout& layout)
{
    // Indexed by part number, so the names must follow the order of Layout's part constants, with
    // one entry for each of numParts.
    const char* names[] = { "record", "grab", "sustain", "lamp", "metronome", "transport", "key" };
    juce::StringArray shown;
    for (int part = 0; part < Layout::numParts; ++part)
        if (layout.shown[(size_t) part])
            shown.add (names[part]);
    return shown.joinIntoString (" ");
}
} // namespace

TEST (StatusBarLayout, PartsDropWholeInTheirOrderUntilTheRestFits)
{
    // Needed with every part: 80 + 24 for the key, then each part's width and an 8 px gap.
    constexpr int all = 104 + 98 + 108 + 98 + 78 + 208 + 158;
    struct Case { int width; const char* shown; };
    // The sum is 852. At 851 the metronome goes and the rest needs 852 - 208 = 644, so 643 also
    // costs the grab button, 535 the lamp and 457 sustain. At 100 record and transport stay,
    // although their 98 + 158 = 256 px do not fit.
    const Case cases[] = {
        { all, "record grab sustain lamp metronome transport key" },
        { all - 1, "record grab sustain lamp transport key" },
        { all - 208, "record grab sustain lamp transport key" },
        { all - 209, "record sustain lamp transport key" },
        { all - 208 - 108 - 1, "record sustain transport key" },
        { all - 208 - 108 - 78 - 1, "record transport key" },
        { 100, "record transport" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (shownParts (Layout::withEveryPart (everyPart (c.width))), c.shown) << c.width << " px";
}

TEST (StatusBarLayout, PlacesFromTheLeftWithTheKeyAtTheRightAndTheSeparatorBetweenTheGroups)
{
    const auto layout = Layout::withEveryPart (everyPart (1076));
    // Heights are centred in the 42 px content: 28 px leaves 14, so y is 6 + 7 = 13. The lamp and
    // the key take the full height.
    EXPECT_EQ (layout.bounds[Layout::record], juce::Rectangle<int> (12, 13, 90, 28));
    EXPECT_EQ (layout.bounds[Layout::grab], juce::Rectangle<int> (110, 13, 100, 28));
    // Grab ends at 210 and its gap at 218; the separator stands 8 px on, and sustain starts 8 px
    // after that.
    EXPECT_EQ (layout.separatorX, 218 + 8);
    EXPECT_EQ (layout.bounds[Layout::sustain], juce::Rectangle<int> (234, 13, 90, 28));
    EXPECT_EQ (layout.bounds[Layout::lamp], juce::Rectangle<int> (332, 6, 70, 42));
    EXPECT_EQ (layout.bounds[Layout::metronome], juce::Rectangle<int> (410, 10, 200, 34));
    EXPECT_EQ (layout.bounds[Layout::transport], juce::Rectangle<int> (618, 12, 150, 30));
    EXPECT_EQ (layout.bounds[Layout::key], juce::Rectangle<int> (1088 - 80, 6, 80, 42));
    // The room between the last gap (776) and the gap before the key (1000), less 4 px at each
    // end.
    EXPECT_EQ (layout.noticeRoom, juce::Rectangle<int> (776 + 4, 6, (1000 - 776) - 8, 42));
}

TEST (StatusBarLayout, TheSeparatorNeedsARecordingPartAndAnotherPart)
{
    // The key stays wanted throughout, so the third case also shows that the key does not count as
    // the other part.
    struct Case { bool record, grab, other; bool separator; };
    for (const auto& c : { Case { true, true, true, true }, Case { false, true, true, true }, Case { true, false, false, false },
                           Case { false, false, true, false } })
    {
        auto input = everyPart (1076);
        input.parts[Layout::record].wanted = c.record;
        input.parts[Layout::grab].wanted = c.grab;
        for (const auto part : { Layout::sustain, Layout::lamp, Layout::metronome, Layout::transport })
            input.parts[part].wanted = c.other;
        EXPECT_EQ (Layout::withEveryPart (input).separatorX >= 0, c.separator)
            << "record " << c.record << ", grab " << c.grab << ", others " << c.other;
    }
}

TEST (StatusBarLayout, ANoticeFirstLeavesOnlyTheRecordControlAndTheTransport)
{
    // At 500 px withEveryPart would keep sustain and the key too, since those four need 458.
    const auto layout = Layout::withNoticeFirst (everyPart (500));
    EXPECT_EQ (shownParts (layout), "record transport");
    EXPECT_EQ (layout.separatorX, -1);
    EXPECT_EQ (layout.bounds[Layout::transport].getX(), 12 + 90 + 8);
    EXPECT_EQ (layout.noticeRoom.getX(), 12 + 98 + 158 + 4);
}

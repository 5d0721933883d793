/*
 * Computes places from widths alone and keeps no state between calls. Both entry points move a
 * Cursor from left to right: place() records a part's bounds and advances the cursor by the part
 * and a gap, and what remains at the end becomes the notice's room. withEveryPart() first drops
 * parts until the sum fits and sets the key aside at the right; withNoticeFirst() skips both
 * steps.
 */
#include "editor/bars/StatusBarLayout.h"

namespace
{
using Part = StatusBarLayout::Part;
constexpr int partGap = 8;
constexpr int separatorAdvance = 16;
constexpr int keyRoom = 24, emptyRoom = 16;    // what the key, or the bar without it, keeps free
constexpr int noticeInset = 4;

/** A part laid out from the left: it takes what it asks for within the room, then a gap. */
struct Cursor
{
    int x, remaining;

    int take (int width)
    {
        // Neither width nor gap goes past the room: with 30 left, a part of 25 takes 25, its gap
        // the last 5, and the next part gets 0.
        const auto taken = juce::jmin (width, remaining);
        x += taken;
        remaining -= taken;
        const auto gap = juce::jmin (partGap, remaining);
        x += gap;
        remaining -= gap;
        return taken;
    }
};

/** What a part takes from the row: a control of its width and the control height centred on the
    room it got, the lamp the whole height, the bars their own height. */
juce::Rectangle<int> room (Cursor& row, Part part, int width, const StatusBarLayout::Input& input)
{
    const auto top = input.content.getY(), h = input.content.getHeight();
    // Read before take(), which moves the cursor on to the next part.
    const auto x = row.x;
    const auto taken = row.take (width);
    switch (part)
    {
        case StatusBarLayout::lamp:      return { x, top, taken, h };
        case StatusBarLayout::metronome: return { x, top + (h - input.metronomeHeight) / 2, taken, input.metronomeHeight };
        case StatusBarLayout::transport: return { x, top + (h - input.transportHeight) / 2, taken, input.transportHeight };
        case StatusBarLayout::record:
        case StatusBarLayout::grab:
        case StatusBarLayout::sustain:
        case StatusBarLayout::key:
        case StatusBarLayout::numParts:  break;
    }
    // A control keeps its full width even when it got less: 100 wanted and 60 taken puts it 20 px
    // out on both sides of its room.
    return { x + (taken - width) / 2, top + (h - input.controlHeight) / 2, width, input.controlHeight };
}

void place (StatusBarLayout& layout, Cursor& row, Part part, const StatusBarLayout::Input& input)
{
    layout.shown[part] = true;
    layout.bounds[part] = room (row, part, input.parts[part].width, input);
}

juce::Rectangle<int> noticeRoomRightOf (const Cursor& row, const juce::Rectangle<int>& content)
{
    // The inset comes off both ends: 100 px left give a notice 92 wide, and 8 or less give 0.
    return { row.x + noticeInset, content.getY(), juce::jmax (0, row.remaining - 2 * noticeInset), content.getHeight() };
}
} // namespace

StatusBarLayout StatusBarLayout::withEveryPart (const Input& input)
{
    auto parts = input.parts;
    const auto& content = input.content;
    const auto neededWidth = [&]
    {
        // The 24 px beside the key equal the 8 px gap before it plus the 16 px of the separator.
        // Without a key just the 16 remain.
        auto needed = parts[key].wanted ? parts[key].width + keyRoom : emptyRoom;
        for (const auto part : { record, grab, sustain, lamp, metronome, transport })
            if (parts[part].wanted)
                needed += parts[part].width + partGap;
        return needed;
    };

    // The sum is taken anew after each drop. With 400 px, record 100, Grab 90, metronome 150 and
    // key 60 need 448; without the metronome they need 290, so nothing else goes.
    for (const auto part : { metronome, grab, lamp, sustain, key })
        if (content.getWidth() < neededWidth())
            parts[part].wanted = false;

    StatusBarLayout layout;
    auto contentWidth = content.getWidth();
    // The key takes its room first, from the right, so the row cannot run into it.
    if (parts[key].wanted)
    {
        const auto taken = juce::jmin (contentWidth, parts[key].width);
        layout.shown[key] = true;
        layout.bounds[key] = { content.getRight() - taken, content.getY(), taken, content.getHeight() };
        contentWidth -= taken;
        contentWidth -= juce::jmin (partGap, contentWidth);
    }

    Cursor row { content.getX(), contentWidth };
    for (const auto part : { record, grab })
        if (parts[part].wanted)
            place (layout, row, part, input);

    const auto recordingParts = parts[record].wanted || parts[grab].wanted;
    // A separator needs a part on both sides. It adds up to 16 px after the last gap, with the
    // line in the middle, 8 px in.
    if (recordingParts && (parts[sustain].wanted || parts[lamp].wanted || parts[metronome].wanted || parts[transport].wanted))
    {
        const auto advance = juce::jmin (separatorAdvance, row.remaining);
        layout.separatorX = row.x + advance / 2;
        row.x += advance;
        row.remaining -= advance;
    }

    for (const auto part : { sustain, lamp, metronome, transport })
        if (parts[part].wanted)
            place (layout, row, part, input);

    layout.noticeRoom = noticeRoomRightOf (row, content);
    return layout;
}

StatusBarLayout StatusBarLayout::withNoticeFirst (const Input& input)
{
    StatusBarLayout layout;
    // The row gets the whole width, as no key is placed. The parts not named here stay hidden and
    // separatorX stays -1.
    Cursor row { input.content.getX(), input.content.getWidth() };
    for (const auto part : { record, transport })
        if (input.parts[part].wanted)
            place (layout, row, part, input);

    layout.noticeRoom = noticeRoomRightOf (row, input.content);
    return layout;
}

#pragma once
#include <juce_graphics/juce_graphics.h>

#include <array>

// Where the status bar's parts go, worked out from the room and what each part asks for: a pure
// computation, so that the bar only measures its parts and applies the result. Any thread.
struct StatusBarLayout
{
    enum Part { record, grab, sustain, lamp, metronome, transport, key, numParts };

    struct Request
    {
        bool wanted = false;
        int width = 0;
    };

    struct Input
    {
        /** The room for the parts, inside the side margins and below the seek strip. */
        juce::Rectangle<int> content;
        std::array<Request, numParts> parts;
        int controlHeight = 28, metronomeHeight = 0, transportHeight = 0;
    };

    /** Every wanted part that fits from the left, the key at the right. Parts drop whole, in a
        fixed order (metronome, Grab, lamp, sustain, key) until the rest fits; the record control
        and the transport stay. */
    static StatusBarLayout withEveryPart (const Input& input);
    /** The record control and the transport alone, for a notice that needs the room. */
    static StatusBarLayout withNoticeFirst (const Input& input);

    /** The parts placed, and their bounds: controls are their wanted width and the control
        height, centred on the room they took, which may be less; the lamp and the key readout
        are the room itself. Empty for a part left out. */
    std::array<bool, numParts> shown {};
    std::array<juce::Rectangle<int>, numParts> bounds;
    /** The x of the bar between the recording parts and the rest; -1 for none. */
    int separatorX = -1;
    /** What is left right of the parts for the "Saved to" notice. */
    juce::Rectangle<int> noticeRoom;
};

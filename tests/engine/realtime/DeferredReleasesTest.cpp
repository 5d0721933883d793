/*
 * Hands missed MIDI blocks to DeferredReleases and checks what midiFor puts in front of the next
 * block. prepare comes first, then keepReleasesOf for each missed block, then midiFor; what was
 * kept stays until clear. Blocks are compared as text, so position, order and content all count.
 */
#include "engine/realtime/DeferredReleases.h"

#include <gtest/gtest.h>

namespace
{
juce::MidiBuffer blockOf (std::initializer_list<juce::MidiMessage> messages)
{
    juce::MidiBuffer block;
    int sample = 0;
    // Events land at samples 10, 20 and so on, never at 0, so a release moved to sample 0 can be
    // told apart.
    for (const auto& message : messages)
        block.addEvent (message, sample += 10);
    return block;
}

juce::String describe (const juce::MidiBuffer& midi)
{
    juce::StringArray lines;
    for (const auto event : midi)
        lines.add (juce::String (event.samplePosition) + " " + event.getMessage().getDescription());
    return lines.joinIntoString (" | ");
}
} // namespace

TEST (DeferredReleases, KeepsTheReleasesOfAMissedBlockForSampleZeroOfTheNext)
{
    using M = juce::MidiMessage;
    struct Case { const char* name; juce::MidiBuffer missed; juce::MidiBuffer expectedBefore; };
    // Releases come out in one plain form: note-offs with velocity 0, and a pedal value of 10,
    // which is below 64 and so means up, as 0. All sound off (120) precedes all notes off (123)
    // whatever order they came in.
    const Case cases[] = {
        { "note-off", blockOf ({ M::noteOn (1, 60, 0.5f), M::noteOff (1, 60, 0.3f) }),
          blockOf ({ M::noteOff (1, 60, (juce::uint8) 0) }) },
        { "velocity-0 note-on", blockOf ({ M::noteOn (3, 61, (juce::uint8) 0) }),
          blockOf ({ M::noteOff (3, 61, (juce::uint8) 0) }) },
        { "pedal up, not down", blockOf ({ M::controllerEvent (2, 64, 127), M::controllerEvent (2, 64, 10) }),
          blockOf ({ M::controllerEvent (2, 64, 0) }) },
        { "all sound off and all notes off", blockOf ({ M::controllerEvent (16, 123, 0), M::controllerEvent (16, 120, 0) }),
          blockOf ({ M::controllerEvent (16, 120, 0), M::controllerEvent (16, 123, 0) }) },
        { "nothing to release", blockOf ({ M::noteOn (1, 60, 0.5f), M::controllerEvent (1, 64, 127), M::pitchWheel (1, 100) }),
          {} },
    };

    for (const auto& c : cases)
    {
        DeferredReleases releases;
        releases.prepare (1024);
        releases.keepReleasesOf (c.missed);

        auto next = blockOf ({ M::noteOn (1, 72, 0.5f) });
        juce::MidiBuffer expected;
        for (const auto event : c.expectedBefore)
            expected.addEvent (event.getMessage(), 0);
        // A length of -1 takes every event of the block, at its own position after the releases.
        expected.addEvents (next, 0, -1, 0);

        EXPECT_EQ (describe (releases.midiFor (next)), describe (expected)) << c.name;
        // Asked after midiFor, so reading the releases does not remove them.
        EXPECT_EQ (releases.isEmpty(), c.expectedBefore.isEmpty()) << c.name;
    }
}

TEST (DeferredReleases, GivesTheBlockItselfWhenNothingWaitsAndForgetsOnClear)
{
    DeferredReleases releases;
    releases.prepare (1024);
    auto block = blockOf ({ juce::MidiMessage::noteOn (1, 60, 0.5f) });
    // Compares addresses: with nothing waiting, the caller's own block comes back without a copy.
    EXPECT_EQ (&releases.midiFor (block), &block);

    releases.keepReleasesOf (blockOf ({ juce::MidiMessage::noteOff (1, 60) }));
    EXPECT_NE (&releases.midiFor (block), &block);
    releases.clear();
    EXPECT_EQ (&releases.midiFor (block), &block);
}

TEST (DeferredReleases, GathersEveryMissedBlockUntilDelivered)
{
    DeferredReleases releases;
    releases.prepare (1024);
    // 128 different notes spread over the 16 channels, each from its own missed block.
    for (int note = 0; note < 128; ++note)
        releases.keepReleasesOf (blockOf ({ juce::MidiMessage::noteOff (1 + note % 16, note) }));
    // Note 0 on channel 1 was already the loop's first, so the count stays at 128.
    releases.keepReleasesOf (blockOf ({ juce::MidiMessage::noteOff (1, 0) })); // again: still one

    // The next block may be empty; the releases must come out all the same.
    juce::MidiBuffer empty;
    EXPECT_EQ (releases.midiFor (empty).getNumEvents(), 128);
}

/*
 * Compares helpers that write MIDI events into a buffer with JUCE's own addEvent and addEvents,
 * which serve as the reference. Appending is compared byte for byte, merging by the position and
 * description of each event in order. Random blocks exercise the merge, and a fixed case covers a
 * scratch buffer that is too small.
 */
#include "engine/realtime/MidiBytes.h"

#include <gtest/gtest.h>

namespace
{
using M = juce::MidiMessage;

std::vector<std::string> textsOf (const juce::MidiBuffer& midi)
{
    std::vector<std::string> texts;
    for (const auto event : midi)
        texts.push_back (std::to_string (event.samplePosition) + " " + event.getMessage().getDescription().toStdString());
    return texts;
}

juce::MidiBuffer randomBlock (juce::Random& random, int count)
{
    juce::MidiBuffer block;
    for (int i = 0; i < count; ++i)
    {
        // Eight positions for up to twelve events make shared positions frequent, and the order of
        // events at one position is what a merge can get wrong.
        const auto sample = random.nextInt (8);
        switch (random.nextInt (3))
        {
            case 0: block.addEvent (M::noteOn (1 + random.nextInt (16), random.nextInt (128), (juce::uint8) 64), sample); break;
            case 1: block.addEvent (M::programChange (1, random.nextInt (128)), sample); break;
            default: block.addEvent (M::createSysExMessage ("\x7e\x7f\x09\x01", 4), sample); break;
        }
    }
    return block;
}
} // namespace

TEST (MidiBytes, AppendedEventsReadBackAsJuceWroteThem)
{
    juce::MidiBuffer appended, added;
    // The raw lengths differ: 3, 2, 1, 6 and 3 bytes, the SysEx gaining its F0 and F7 around the
    // four given.
    const M messages[] { M::noteOn (3, 60, (juce::uint8) 99), M::channelPressureChange (2, 40), M::midiClock(),
                         M::createSysExMessage ("\x7e\x7f\x09\x01", 4), M::noteOff (16, 127) };
    int sample = 0;
    for (const auto& message : messages)
    {
        midibytes::appendEvent (appended, message.getRawData(), message.getRawDataSize(), sample);
        added.addEvent (message, sample);
        sample += 7;
    }
    // The helper counts channels from 0 and JUCE from 1, so 4 here matches 5 below.
    midibytes::appendNoteOff (appended, 4, 61, sample);
    added.addEvent (M::noteOff (5, 61, (juce::uint8) 0), sample);

    EXPECT_EQ (appended.data, added.data);
    EXPECT_EQ (textsOf (appended).size(), 6u);
}

TEST (MidiBytes, AMergePutsTheAddedEventsAfterTheBlocksOwnAsJuceDoes)
{
    juce::Random random (12);
    juce::MidiBuffer scratch;
    scratch.ensureSize (8192);
    for (int round = 0; round < 50; ++round)
    {
        // The block may be empty, while the added events number at least one.
        auto block = randomBlock (random, random.nextInt (12));
        const auto added = randomBlock (random, 1 + random.nextInt (12));
        auto expected = block;
        expected.addEvents (added, 0, -1, 0);

        // The scratch is not cleared between rounds, so events left from one merge must not show
        // up in the next.
        midibytes::mergeEvents (block, added, scratch, 8192);
        EXPECT_EQ (textsOf (block), textsOf (expected)) << round;
    }

    // without room the merge is JUCE's own
    juce::MidiBuffer small, block, added;
    block.addEvent (M::noteOn (1, 60, (juce::uint8) 64), 3);
    added.addEvent (M::noteOn (1, 62, (juce::uint8) 64), 3);
    added.addEvent (M::noteOn (1, 64, (juce::uint8) 64), 0);
    // Eight bytes cannot hold even one of these notes with its position and length, and the
    // scratch has to stay untouched.
    midibytes::mergeEvents (block, added, small, 8);
    EXPECT_EQ (textsOf (block), (std::vector<std::string> { "0 " + M::noteOn (1, 64, (juce::uint8) 64).getDescription().toStdString(),
                                                            "3 " + M::noteOn (1, 60, (juce::uint8) 64).getDescription().toStdString(),
                                                            "3 " + M::noteOn (1, 62, (juce::uint8) 64).getDescription().toStdString() }));
    EXPECT_TRUE (small.isEmpty());
}

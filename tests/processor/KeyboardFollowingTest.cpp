#include "processor/Processor.h"
#include "tests/processor/MakeProcessor.h"
#include "tests/TestSupport.h"

#include <gtest/gtest.h>

using M = juce::MidiMessage;

namespace
{
struct Outcome
{
    /** "sample:bytes" of the block's events after processing, but for the SysEx. */
    std::vector<std::string> events;
    int sysExes = 0;
    /** Whether the keyboard shows 1/60, 2/64 and 1/72. */
    std::vector<bool> shown;
};

/** A block with notes (and, when asked, a SysEx of 8000 bytes) after a key was clicked on screen. */
Outcome playBlock (bool withSysEx)
{
    auto processor = testsupport::makeProcessor (juce::AudioProcessor::wrapperType_VST3);
    processor->prepareToPlay (48000.0, 512);
    juce::AudioBuffer<float> audio (2, 512);
    juce::MidiBuffer midi;
    processor->processBlock (audio, midi); // the panic that every preparation raises

    std::vector<juce::uint8> sysEx (8000, 0x22);
    sysEx.front() = 0xf0;
    sysEx.back() = 0xf7;

    processor->keyboardState.noteOn (1, 72, 0.5f);
    midi.clear();
    midi.addEvent (M::noteOn (1, 60, (juce::uint8) 100), 0);
    if (withSysEx)
        midi.addEvent (sysEx.data(), (int) sysEx.size(), 10);
    midi.addEvent (M::noteOn (2, 64, (juce::uint8) 90), 20);
    midi.addEvent (M::noteOff (1, 60), 300);
    processor->processBlock (audio, midi);

    Outcome outcome;
    for (const auto event : midi)
    {
        if (event.numBytes == (int) sysEx.size())
            ++outcome.sysExes;
        else
            outcome.events.push_back ((juce::String (event.samplePosition) + ":"
                                       + juce::String::toHexString (event.data, event.numBytes)).toStdString());
    }
    for (const auto& [channel, note] : { std::pair (1, 60), std::pair (2, 64), std::pair (1, 72) })
        outcome.shown.push_back (processor->keyboardState.isNoteOn (channel, note));
    return outcome;
}
} // namespace

// JUCE's keyboard state would allocate for a long event: a block holding one still shows its
// notes on the keyboard, takes the clicked notes, and keeps the long event for the host.
TEST (KeyboardFollowing, ALongSysExInTheBlockChangesNothingForTheKeyboard)
{
    const auto plain = playBlock (false);
    const auto withSysEx = playBlock (true);

    EXPECT_EQ (plain.shown, (std::vector<bool> { false, true, true }));
    EXPECT_EQ (withSysEx.shown, plain.shown);
    ASSERT_EQ (plain.events.size(), 4u) << "the block's three events and the clicked note";
    EXPECT_EQ (withSysEx.events, plain.events);
    EXPECT_EQ (withSysEx.sysExes, 1);
}

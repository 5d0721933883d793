/*
 * Drives a NoteTracker with no processor around it. `follow` runs the tracker's steps over one
 * block in their fixed order and returns the buffer, since a panic adds events to it; the tests
 * then compare the held notes, the sounding notes and the keyboard state. Notes kept on by the
 * sustain pedal count as sounding but not as held.
 */
#include "processor/NoteTracker.h"

#include <gtest/gtest.h>

// The note tracker on its own, as the audio thread runs its steps block by block.

namespace
{
using M = juce::MidiMessage;

juce::Array<int> noteArray (std::initializer_list<int> list) { return juce::Array<int> (list); }

/** The tracker's MIDI steps over one block of the messages, at sample 0. */
juce::MidiBuffer follow (NoteTracker& tracker, std::initializer_list<M> messages)
{
    juce::MidiBuffer midi;
    for (const auto& message : messages)
        midi.addEvent (message, 0);
    // The order counts: a panic puts its releases into the buffer before the later steps read it,
    // and the masks are stored once the notes have been updated.
    tracker.releaseAllOnPanic (midi);
    tracker.takeDeviceVelocities (midi);
    tracker.followBlockOnKeyboard (midi, 256);
    tracker.updateNoteState (midi);
    tracker.showSustainedNotesOnKeyboard (256);
    tracker.storeMasks();
    return midi;
}

juce::Array<int> keysShown (const juce::MidiKeyboardState& keyboard)
{
    juce::Array<int> shown;
    for (int note = 0; note < 128; ++note)
        if (keyboard.isNoteOnForChannels (0xffff, note))
            shown.add (note);
    return shown;
}
} // namespace

TEST (NoteTracker, FollowsHeldAndSustainedNotesAndShowsBothOnTheKeyboard)
{
    struct Case
    {
        const char* name;
        bool sustain;
        std::initializer_list<M> block;
        juce::Array<int> held, sounding;
    };
    const Case cases[] = {
        { "two keys down", false, { M::noteOn (1, 60, 0.5f), M::noteOn (2, 64, 0.5f) }, noteArray ({ 60, 64 }), noteArray ({ 60, 64 }) },
        { "a key let go", false, { M::noteOn (1, 60, 0.5f), M::noteOff (1, 60) }, {}, {} },
        { "the pedal holds a key let go", true,
          { M::controllerEvent (1, 64, 127), M::noteOn (1, 67, 0.5f), M::noteOff (1, 67), M::noteOn (1, 72, 0.5f) },
          noteArray ({ 72 }), noteArray ({ 67, 72 }) },
        { "the pedal without sustain holds nothing", false,
          { M::controllerEvent (1, 64, 127), M::noteOn (1, 67, 0.5f), M::noteOff (1, 67) }, {}, {} },
    };

    for (const auto& c : cases)
    {
        // A fresh tracker for each case, so no note or pedal carries over.
        NoteTracker tracker;
        tracker.prepare();
        tracker.sustainEnabled = c.sustain;
        follow (tracker, c.block);

        EXPECT_EQ (tracker.getHeldNotes(), c.held) << c.name;
        EXPECT_EQ (tracker.getSoundingNotes(), c.sounding) << c.name;
        EXPECT_EQ (keysShown (tracker.keyboardState), c.sounding) << c.name;
    }
}

TEST (NoteTracker, APanicReleasesTheSoundingNotesBeforeTheBlockAndForgetsThem)
{
    NoteTracker tracker;
    tracker.prepare();
    tracker.sustainEnabled = true;
    // Note 60 stays down while 62 sounds through the pedal alone, so the panic meets both kinds.
    follow (tracker, { M::noteOn (1, 60, 0.5f), M::controllerEvent (1, 64, 127), M::noteOn (1, 62, 0.5f), M::noteOff (1, 62) });
    ASSERT_EQ (tracker.getSoundingNotes(), noteArray ({ 60, 62 }));

    tracker.panicRequested = true;
    const auto midi = follow (tracker, { M::noteOn (1, 48, (juce::uint8) 90) });

    // 16 channels of note-offs for each of the two notes, then the pedal and all-notes-off on each
    // channel, then the block's own note
    std::vector<M> events;
    for (const auto event : midi)
        events.push_back (event.getMessage());
    // 32 + 32 + 1 = 65 events; the assertion also guards `front` and `back`, which need a
    // non-empty vector.
    ASSERT_EQ (events.size(), (size_t) (2 * 16 + 2 * 16 + 1));
    EXPECT_TRUE (events.front().isNoteOff());
    EXPECT_TRUE (events.back().isNoteOn());
    EXPECT_EQ (events.back().getNoteNumber(), 48);

    EXPECT_FALSE (tracker.panicRequested.load());
    // Counts notes, not the 32 note-offs sent for them.
    EXPECT_EQ (tracker.panicReleasedCount.load(), 2u);
    EXPECT_EQ (tracker.getSoundingNotes(), noteArray ({ 48 }));
    EXPECT_EQ (tracker.getNoteVelocity (48), 90);
}

#pragma once
#include <juce_audio_basics/juce_audio_basics.h>

#include "engine/realtime/RealtimePrimitives.h"

#include <array>
#include <atomic>

// Follows the notes of each block: the keys down and sustained, their velocities, the held and
// sounding masks, the on-screen keyboard's state and a panic's releases. The MIDI steps run on the
// audio thread; other threads read the masks, velocities and counters and raise a panic.
class NoteTracker
{
public:
    /** Message thread, while the audio thread is stopped: reserves the steps' MIDI buffers. */
    void prepare();

    //==============================================================================
    // Audio thread, in processBlock's order.

    /** When a panic was asked for, puts a release of every note that sounds and of the pedals
        before the block's events, and forgets the notes. */
    void releaseAllOnPanic (juce::MidiBuffer& midi);
    /** The note-on velocities of the device's events, counted as MIDI input activity. */
    void takeDeviceVelocities (const juce::MidiBuffer& midi);
    /** Shows the block's notes on the keyboard state and adds the on-screen keyboard's to it. */
    void followBlockOnKeyboard (juce::MidiBuffer& midi, int numSamples);
    void updateNoteState (const juce::MidiBuffer& midi);
    /** Keeps sustained notes down on the keyboard state; the instruments never see these. */
    void showSustainedNotesOnKeyboard (int numSamples);
    /** Publishes the keys down and the notes sounding (down or sustained) as the masks. */
    void storeMasks() noexcept;

    //==============================================================================
    /** Any thread: the notes sounding and the keys down, ascending. */
    juce::Array<int> getSoundingNotes() const { return soundingMask.notes(); }
    juce::Array<int> getHeldNotes() const { return heldMask.notes(); }

    /** The last note-on velocity of the note, 100 outside 0 to 127. */
    int getNoteVelocity (int note) const noexcept;

    //==============================================================================
    /** The notes the on-screen keyboard and the widgets play and show. */
    juce::MidiKeyboardState keyboardState;

    // Written by the audio thread, read by the editor's heartbeat and the widgets.
    NoteMask heldMask;
    NoteMask soundingMask;
    std::array<std::atomic<juce::uint8>, 128> noteVelocities {};
    /** Note-ons from the devices, for the status bar's activity light. */
    std::atomic<juce::uint32> midiInActivity { 0 };

    /** Whether the pedal sustains the notes it holds; read once per block. */
    std::atomic<bool> sustainEnabled { false };

    /** Any thread raises a panic; the next block releases everything and counts the notes. */
    std::atomic<bool> panicRequested { false };
    std::atomic<juce::uint32> panicReleasedCount { 0 };

    /** The most bytes of a block's events a panic puts its releases before. */
    static constexpr int panicMidiRoom = 65536;

private:
    static constexpr int keyboardMidiRoom = 8192;

    /** A panic's releases, with the block's events after them; room for panicMidiRoom bytes. */
    juce::MidiBuffer panicMidi;
    juce::MidiBuffer keyboardInjectMidi;
    /** A block's short events, and what the keyboard state makes of them, while the block also
        holds a long event; room for keyboardMidiRoom bytes of the block's events. */
    juce::MidiBuffer keyboardShortMidi, keyboardViewMidi;

    bool sustainPedalDown = false;
    juce::uint8 keyDown[128] {}, injectedToKeyboard[128] {}, sustained[128] {};
};

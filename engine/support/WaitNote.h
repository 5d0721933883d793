#pragma once
#include <juce_core/juce_core.h>

// A name for what a thread of the program waits on now ("the audio device setup at start", "the
// teardown: the editor"), which the quit watchdog logs when a quit runs past its bound. A thread's
// notes nest: its newest says what it waits on now, an older one what it goes back to. A note
// belongs to the thread that began it and lasts until it ends or goes. Any thread but the audio
// thread (a note locks and allocates).
class WaitNote
{
public:
    /** Names nothing until begun. */
    WaitNote() = default;
    /** Begins at once. */
    explicit WaitNote (const juce::String& what);
    ~WaitNote();

    /** Names what the thread waits on from now: a note not begun becomes its thread's newest; a
        begun one takes the new name where it stands (the next step of the same wait). */
    void begin (const juce::String& what);
    /** Ends the note; it may begin again. */
    void end();

private:
    JUCE_DECLARE_NON_COPYABLE (WaitNote)
};

/** The newest note of each thread that has notes, those threads in the order of their oldest
    notes, joined with "; "; empty when no thread waits on anything named. */
juce::String describeWaits();

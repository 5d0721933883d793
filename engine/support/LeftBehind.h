#pragma once
#include <juce_core/juce_core.h>

// Work that the program has left to a thread of its own and no longer waits for (a load whose
// files do not answer), named while that thread still runs. Such a thread still uses the
// program's static objects, so the standalone program's end asks for them: with any left, it
// says what they are and ends without destroying its static objects (which JUCE's leak counters,
// among them, would report as leaks). Any thread but the audio thread (a note locks and allocates).
class LeftBehindNote
{
public:
    /** Names the work from now until the note goes. */
    explicit LeftBehindNote (const juce::String& what);
    ~LeftBehindNote();

private:
    JUCE_DECLARE_NON_COPYABLE (LeftBehindNote)
};

/** What is left behind now, oldest first, joined with "; "; empty when nothing is. */
juce::String describeLeftBehind();

#pragma once
#include "engine/dsp/Metronome.h"
#include "engine/realtime/ScopeBuffer.h"

class AudioPluginAudioProcessor;

// What the processor lends the widgets that the factory makes: the keyboard state that on-screen
// keys and pads play into, the sustain setting, the last velocities, the metronome and the scope
// history. All of it outlives every widget. Built and read on the message thread.
struct WidgetServices
{
    /** The processor's objects; flipping the sustain switch then calls repaintCanvas. */
    static WidgetServices of (AudioPluginAudioProcessor& processor, std::function<void()> repaintCanvas);

    juce::MidiKeyboardState& keyboardState;
    Metronome& metronome;
    ScopeBuffer& scopeBuffer;
    std::function<bool()> isSustainOn;
    std::function<void (bool)> onSustainToggled;
    std::function<int (int)> noteVelocity;   // the last note-on velocity, 100 outside 0..127
};

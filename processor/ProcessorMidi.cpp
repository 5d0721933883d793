#include "engine/realtime/MidiBytes.h"
#include "processor/Processor.h"

#include <algorithm>

// The MIDI steps of processBlock: panic, the file player, the MIDI take, the keyboard state, the
// note state and the sustained notes shown on the keyboard. Audio thread.

void AudioPluginAudioProcessor::releaseAllOnPanic (juce::MidiBuffer& midi)
{
    if (! panicRequested.exchange (false))
        return;

    // The releases go before the block's own events at sample 0, so that a note played in the
    // block that follows a preparation (which raises a panic) still sounds.
    panicMidi.clear();
    juce::uint32 released = 0;
    for (int note = 0; note < 128; ++note)
    {
        if (keyDown[note] == 0 && sustained[note] == 0 && injectedToKeyboard[note] == 0)
            continue;
        for (int channel = 0; channel < 16; ++channel)
            midibytes::addNoteOff (panicMidi, channel, note, 0);
        ++released;
    }

    for (int channel = 0; channel < 16; ++channel)
    {
        midibytes::addController (panicMidi, channel, 64, 0, 0);
        midibytes::addController (panicMidi, channel, 123, 0, 0);
    }

    // The block's buffer grows by the releases either way; the reserved room must also hold its
    // events, or they come first rather than cost an allocation here.
    if (panicMidi.data.size() + midi.data.size() <= panicMidiRoom)
    {
        panicMidi.addEvents (midi, 0, -1, 0);
        midi.clear();
    }
    midi.addEvents (panicMidi, 0, -1, 0);

    sustainPedalDown = false;
    std::fill (std::begin (keyDown), std::end (keyDown), 0);
    std::fill (std::begin (sustained), std::end (sustained), 0);
    std::fill (std::begin (injectedToKeyboard), std::end (injectedToKeyboard), 0);
    panicReleasedCount += released;
}

void AudioPluginAudioProcessor::takeDeviceVelocities (const juce::MidiBuffer& midi)
{
    for (const auto event : midi)
    {
        if (midibytes::isNoteOn (event.data, event.numBytes))
        {
            noteVelocities[(size_t) (event.data[1] & 0x7f)].store (event.data[2], std::memory_order_relaxed);
            ++midiInActivity;
        }
    }
}

bool AudioPluginAudioProcessor::mergeFilePlayer (juce::MidiBuffer& midi, int numSamples)
{
    playerMidi.clear();
    midiFilePlayer.process (playerMidi, numSamples);

    if (playerMidi.isEmpty())
        return false;
    midibytes::mergeEvents (midi, playerMidi, playerMergeMidi, playerMergeRoom);
    return true;
}

void AudioPluginAudioProcessor::recordMidiTake (const juce::MidiBuffer& midi, bool hasPlayerEvents, int numSamples)
{
    if (! midiTakeRecorder.isRecording())
        return;

    auto clock = takeSampleClock.load();
    const auto push = [this, clock] (const juce::MidiMessageMetadata& event)
    {
        midiTakeRecorder.push (clock + event.samplePosition, event.data, event.numBytes);
    };

    if (hasPlayerEvents && ! playerInMidiTakes.load())
        midibytes::forEachEventNotIn (midi, playerMidi, push);
    else
        for (const auto event : midi)
            push (event);

    // A take started meanwhile has zeroed the clock, and keeps that zero.
    takeSampleClock.compare_exchange_strong (clock, clock + numSamples);
}

void AudioPluginAudioProcessor::updateNoteState (const juce::MidiBuffer& midi)
{
    const auto sustainOn = sustainEnabled.load();
    if (! sustainOn)
    {
        sustainPedalDown = false;
        std::fill (std::begin (sustained), std::end (sustained), 0);
    }

    for (const auto event : midi)
    {
        const auto* data = event.data;
        if (midibytes::isController (data, event.numBytes, 64))
        {
            sustainPedalDown = data[2] >= 64;
            if (! sustainPedalDown)
                std::fill (std::begin (sustained), std::end (sustained), 0);
        }
        else if (midibytes::isNoteOn (data, event.numBytes))
        {
            const auto note = data[1] & 0x7f;
            noteVelocities[(size_t) note].store (data[2], std::memory_order_relaxed);
            keyDown[note] = 1;
            sustained[note] = 0;
        }
        else if (midibytes::isNoteOff (data, event.numBytes))
        {
            const auto note = data[1] & 0x7f;
            keyDown[note] = 0;
            if (sustainOn && sustainPedalDown)
                sustained[note] = 1;
        }
    }
}

// JUCE's keyboard state makes a juce::MidiMessage of every event, which allocates for one longer
// than 8 bytes (a SysEx). A block holding one shows the state a copy of its events of up to three
// bytes (as many as the room holds) instead; what the state adds to the copy (the on-screen
// keyboard's notes) joins the block.
void AudioPluginAudioProcessor::followBlockOnKeyboard (juce::MidiBuffer& midi, int numSamples)
{
    const auto injectKeyboardNotes = numSamples > 0;
    if (std::none_of (midi.cbegin(), midi.cend(), [] (const juce::MidiMessageMetadata& event) { return event.numBytes > 8; }))
    {
        keyboardState.processNextMidiBuffer (midi, 0, numSamples, injectKeyboardNotes);
        return;
    }

    keyboardShortMidi.clear();
    for (const auto event : midi)
        if (event.numBytes <= 3 && keyboardShortMidi.data.size() + 6 + event.numBytes <= keyboardMidiRoom)
            keyboardShortMidi.addEvent (event.data, event.numBytes, event.samplePosition);

    keyboardViewMidi.clear();
    keyboardViewMidi.addEvents (keyboardShortMidi, 0, -1, 0);
    keyboardState.processNextMidiBuffer (keyboardViewMidi, 0, numSamples, injectKeyboardNotes);
    midibytes::forEachEventNotIn (keyboardViewMidi, keyboardShortMidi, [&midi] (const juce::MidiMessageMetadata& event)
                                  { midi.addEvent (event.data, event.numBytes, event.samplePosition); });
}

void AudioPluginAudioProcessor::showSustainedNotesOnKeyboard (int numSamples)
{
    keyboardInjectMidi.clear();
    for (int note = 0; note < 128; ++note)
    {
        const auto shown = keyboardState.isNoteOnForChannels (0xffff, note);
        if (keyDown[note] != 0)
        {
            injectedToKeyboard[note] = 0;
        }
        else if (sustained[note] != 0 && ! shown)
        {
            const auto velocity = noteVelocities[(size_t) note].load (std::memory_order_relaxed);
            midibytes::addNoteOn (keyboardInjectMidi, 0, note, velocity == 0 ? 100 : juce::jmin (127, (int) velocity), 0);
            injectedToKeyboard[note] = 1;
        }
        else if (sustained[note] == 0 && shown && injectedToKeyboard[note] != 0)
        {
            midibytes::addNoteOff (keyboardInjectMidi, 0, note, 0);
            injectedToKeyboard[note] = 0;
        }
    }

    // only the keyboard sees these; the instruments never do
    if (! keyboardInjectMidi.isEmpty())
        keyboardState.processNextMidiBuffer (keyboardInjectMidi, 0, numSamples, false);
}

void AudioPluginAudioProcessor::removePlayerEvents (juce::MidiBuffer& midi)
{
    hostMidiCopy.clear();
    midibytes::forEachEventNotIn (midi, playerMidi, [this] (const juce::MidiMessageMetadata& event)
                                  { midibytes::appendEvent (hostMidiCopy, event.data, event.numBytes, event.samplePosition); });
    midi.clear();
    midi.addEvents (hostMidiCopy, 0, -1, 0);
}

int AudioPluginAudioProcessor::getNoteVelocity (int note) const noexcept
{
    return juce::isPositiveAndBelow (note, 128) ? noteVelocities[(size_t) note].load (std::memory_order_relaxed) : 100;
}

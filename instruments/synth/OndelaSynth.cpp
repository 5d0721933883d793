#include "instruments/synth/OndelaSynth.h"
#include "instruments/synth/OndelaSound.h"
#include "instruments/synth/OndelaVoice.h"

OndelaSynth::OndelaSynth()
{
    for (int i = 0; i < numVoices; ++i)
        addVoice (new OndelaVoice (*this));
    addSound (new OndelaSound());
}

OndelaSynth::~OndelaSynth() = default;

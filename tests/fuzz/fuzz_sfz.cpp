/*
 * Makes one sampler and one stereo sine sample at start-up, then for each input rewrites the same
 * SFZ file, loads it and renders four blocks. The folder and the player are shared by all runs, so
 * a run that loads ends by silencing its voices. A left output value that is not finite traps.
 */
#include "instruments/sfz/SfzPlayer.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <cstdint>

// Loads arbitrary bytes as an SFZ file beside a short sample "a.wav" and plays a few notes on it.

namespace
{
juce::File folder;
SfzPlayer* player = nullptr;
} // namespace

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    folder = juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile ("sfz-fuzz");
    folder.createDirectory();

    juce::AudioBuffer<float> sine (2, 2000);
    for (int i = 0; i < sine.getNumSamples(); ++i)
        for (int c = 0; c < 2; ++c)
            sine.setSample (c, i, 0.5f * std::sin (0.05f * (float) (i + c)));
    // The writer owns the stream and completes the WAV header when it is destroyed, which is on
    // leaving this function and so before the first input.
    const std::unique_ptr<juce::AudioFormatWriter> writer (juce::WavAudioFormat().createWriterFor (
        new juce::FileOutputStream (folder.getChildFile ("a.wav")), 44100.0, 2, 16, {}, 0));
    writer->writeFromAudioSampleBuffer (sine, 0, sine.getNumSamples());

    static SfzPlayer instance;
    instance.setSampleRate (48000.0);
    instance.setSamplesPerBlock (256);
    instance.setNumVoices (128);
    player = &instance;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    const auto file = folder.getChildFile ("fuzz.sfz");
    file.replaceWithData (data, size);
    if (! player->loadSfzFile (file.getFullPathName()))
        return 0;

    float left[256], right[256];
    float* pair[] { left, right };
    // Nineteen keys, 0 to 126. The velocity is never 0, which MIDI takes for a note-off, and the
    // last argument stays below the block's 256 frames.
    for (int note = 0; note < 128; note += 7)
        player->noteOn (note, 1 + note % 127, note % 256);
    player->cc (64, 127, 3);
    player->pitchWheel (size % 2 == 0 ? 8191 : -8192, 100);
    for (int block = 0; block < 4; ++block)
    {
        // The keys go up while controller 64, the sustain pedal, is still at 127.
        if (block == 2)
            for (int note = 0; note < 128; note += 7)
                player->noteOff (note, 0, 10);
        player->renderBlock (pair, 256);
        for (const auto value : left)
            if (! std::isfinite (value))
                __builtin_trap();
    }
    player->allSoundOff();
    return 0;
}

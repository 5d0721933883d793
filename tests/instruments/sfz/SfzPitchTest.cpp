/*
 * Measures the pitch at which the player sounds a sample, over key distance, tuning opcodes, pitch
 * wheel, file rate and file format. Each row of the table writes a 440 Hz sine, loads a one-region
 * instrument around it, plays one note and compares the measured frequency of both channels with
 * the row's cents. All rows share one player, so they run in table order on whatever state a load
 * leaves behind.
 */
#include "tests/instruments/sfz/SfzTestSupport.h"

namespace
{
using testsupport::SampleFormat;

struct PitchCase
{
    const char* name;
    const char* opcodes;
    // Rate of the sample file; the player stays at 48 kHz. Without conversion a 44.1 kHz file
    // would sound about 147 cents sharp.
    double sampleRate;
    SampleFormat format;
    int note;
    /** Wheel value sent after the note started (0 none), or before it when bendFirst. */
    int bend;
    // True checks that a new note picks up a wheel position set earlier, false that a sounding
    // note follows the wheel.
    bool bendFirst;
    // Distance from the recorded 440 Hz: 100 per semitone from the centre, plus transpose, tune
    // and bend, which reaches 200 at full wheel. Transpose 2 with tune -15 gives 185.
    double expectedCents;
};

constexpr PitchCase pitchCases[] {
    { "key centre",                   "pitch_keycenter=69",             48000.0, SampleFormat::wav,  69, 0,     false, 0.0 },
    { "octave up",                    "pitch_keycenter=69",             48000.0, SampleFormat::wav,  81, 0,     false, 1200.0 },
    { "fifth down",                   "pitch_keycenter=69",             48000.0, SampleFormat::wav,  62, 0,     false, -700.0 },
    { "44.1 kHz sample",              "pitch_keycenter=69",             44100.0, SampleFormat::wav,  69, 0,     false, 0.0 },
    { "44.1 kHz sample, fifth up",    "pitch_keycenter=69",             44100.0, SampleFormat::wav,  76, 0,     false, 700.0 },
    { "tune",                         "pitch_keycenter=69 tune=37",     48000.0, SampleFormat::wav,  69, 0,     false, 37.0 },
    { "transpose",                    "pitch_keycenter=69 transpose=-12", 48000.0, SampleFormat::wav, 69, 0,    false, -1200.0 },
    { "transpose and tune",           "pitch_keycenter=69 transpose=2 tune=-15", 48000.0, SampleFormat::wav, 69, 0, false, 185.0 },
    { "centre by name",               "pitch_keycenter=a4",             48000.0, SampleFormat::wav,  69, 0,     false, 0.0 },
    { "flat name",                    "pitch_keycenter=bb4",            48000.0, SampleFormat::wav,  70, 0,     false, 0.0 },
    { "key sets the centre",          "key=a4",                         48000.0, SampleFormat::wav,  69, 0,     false, 0.0 },
    { "default centre is c4",         "",                               48000.0, SampleFormat::wav,  60, 0,     false, 0.0 },
    { "bend to the top",              "pitch_keycenter=69",             48000.0, SampleFormat::wav,  69, 8191,  false, 200.0 },
    { "bend to the bottom",           "pitch_keycenter=69",             48000.0, SampleFormat::wav,  69, -8192, false, -200.0 },
    { "half bend",                    "pitch_keycenter=69",             48000.0, SampleFormat::wav,  69, 4096,  false, 100.0 },
    { "note after the bend",          "pitch_keycenter=69",             48000.0, SampleFormat::wav,  69, -8192, true,  -200.0 },
    { "FLAC sample",                  "pitch_keycenter=69",             44100.0, SampleFormat::flac, 69, 0,     false, 0.0 },
    { "Ogg sample",                   "pitch_keycenter=69",             44100.0, SampleFormat::ogg,  69, 0,     false, 0.0 },
};

const char* extensionOf (SampleFormat format)
{
    return format == SampleFormat::flac ? ".flac" : format == SampleFormat::ogg ? ".ogg" : ".wav";
}
} // namespace

TEST_F (SfzPlayerTest, PlaysEveryNoteWithinOneCent)
{
    for (const auto& row : pitchCases)
    {
        SCOPED_TRACE (row.name);
        const auto sampleName = juce::String ("sine") + extensionOf (row.format);
        ASSERT_NE (testsupport::writeSine (file (sampleName), 440.0, row.sampleRate, 2.0, row.format), juce::File());
        // Loading must leave no trace of the row before: the FLAC row sends no wheel message and
        // expects 0 cents, right after a row that left the wheel at -8192.
        ASSERT_TRUE (load ("<region> sample=" + sampleName + " " + row.opcodes));

        if (row.bendFirst)
            player.pitchWheel (row.bend);
        player.noteOn (row.note, 127);
        // The note must already sound when the wheel moves, so one block goes by first.
        render (blockSize);
        if (! row.bendFirst && row.bend != 0)
            player.pitchWheel (row.bend);

        // Only 0.05 to 0.55 s is measured, clear of the note's start and of the change of bend. An
        // octave up reads about 1.2 s of sample by then, so the 2 s file does not run out.
        const auto audio = render (frames (0.6));
        const auto expected = 440.0 * std::exp2 (row.expectedCents / 1200.0);
        for (int channel = 0; channel < 2; ++channel)
            EXPECT_NEAR (testsupport::centsBetween (frequencyOf (audio, channel, frames (0.05), frames (0.55)), expected), 0.0, 1.0)
                << "channel " << channel;
    }
}

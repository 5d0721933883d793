/*
 * Tests the synth from the parameters of one voice up to the limited sum of a full chord. MIDI
 * goes in through render, or straight through noteOn where no sound is needed, and the tests then
 * inspect the voices or the rendered samples. For stealing and limiting, a plain juce::Synthesiser
 * with the same kind of voices gets the same events and serves as the yardstick. Many tests play
 * several cases on one synth and call allNotesOff without tail-off in between, so that each case
 * starts from silence.
 */
#include "instruments/synth/OndelaSound.h"
#include "instruments/synth/OndelaSynth.h"
#include "instruments/synth/OndelaVoice.h"
#include "tests/SampleFixtures.h"

#include <gtest/gtest.h>

using M = juce::MidiMessage;

namespace
{
constexpr double rate = 48000.0;

class Synth : public ::testing::Test
{
protected:
    void SetUp() override { synth.setCurrentPlaybackSampleRate (rate); }

    /** Renders frames in blocks of 512, with the events at their frames of the first block. */
    juce::AudioBuffer<float> render (int frames, std::initializer_list<std::pair<int, M>> events = {})
    {
        return renderWith (synth, frames, events);
    }

    static juce::AudioBuffer<float> renderWith (juce::Synthesiser& which, int frames,
                                                std::initializer_list<std::pair<int, M>> events = {})
    {
        juce::AudioBuffer<float> out (2, frames);
        // The synthesiser adds its voices to what the buffer already holds, so it has to start at
        // zero.
        out.clear();
        juce::MidiBuffer midi;
        for (const auto& [frame, message] : events)
            midi.addEvent (message, frame);
        for (int start = 0; start < frames; start += 512)
        {
            which.renderNextBlock (out, midi, start, juce::jmin (512, frames - start));
            // Events belong to the first block only, so their frames must lie below 512.
            midi.clear();
        }
        return out;
    }

    /** JUCE's own Synthesiser with the same voices (and gain), which adds them straight into the
        output. */
    std::unique_ptr<juce::Synthesiser> makeReference()
    {
        // The Synthesiser takes ownership of the voices and the sound added to it. The voices are
        // built on the fixture's synth, so the reference must not outlive it; the tests keep it in
        // a local variable.
        auto reference = std::make_unique<juce::Synthesiser>();
        for (int i = 0; i < OndelaSynth::numVoices; ++i)
            reference->addVoice (new OndelaVoice (synth));
        reference->addSound (new OndelaSound());
        reference->setCurrentPlaybackSampleRate (rate);
        return reference;
    }

    OndelaVoice* voicePlaying (int note)
    {
        // A voice counts as playing until it is freed, so a note still in its release is found
        // too. The first match wins if a note sounds twice, and null means no voice has it.
        for (int i = 0; i < synth.getNumVoices(); ++i)
            if (synth.getVoice (i)->getCurrentlyPlayingNote() == note)
                return dynamic_cast<OndelaVoice*> (synth.getVoice (i));
        return nullptr;
    }

    int busyVoices()
    {
        int count = 0;
        // Counts releasing voices and held but silent ones as well as those that can be heard.
        for (int i = 0; i < synth.getNumVoices(); ++i)
            count += synth.getVoice (i)->isVoiceActive() ? 1 : 0;
        return count;
    }

    /** Index of the last frame that is not exactly 0 in either channel, -1 when none. */
    static int lastSound (const juce::AudioBuffer<float>& audio)
    {
        for (int i = audio.getNumSamples(); --i >= 0;)
            if (audio.getSample (0, i) != 0.0f || audio.getSample (1, i) != 0.0f)
                return i;
        return -1;
    }

    static int frames (double seconds) { return (int) std::lround (seconds * rate); }

    OndelaSynth synth;
};
} // namespace

TEST_F (Synth, NoteSetsPitchLevelsAndDecay)
{
    struct Case { int note; float velocity; double hz; float velocityGain, partialLevel, decay; };
    // Partial level and decay follow straight lines through the piano keys 21 and 108, from 0.15
    // to 0.35 and from 2.5 s to 1 s. The lines run on beyond the piano: note 0 decays in 2.5 + 1.5
    // * 21 / 87 = 2.862 s. The velocity gain is not proportional, as a quarter of the velocity
    // still gives half of the full gain.
    constexpr Case cases[] {
        { 69,  1.0f,  440.0,        0.5f,  0.260f, 1.672f },
        { 0,   1.0f,  8.175799,     0.5f,  0.102f, 2.862f },
        { 127, 1.0f,  12543.853951, 0.5f,  0.394f, 0.672f },
        { 21,  1.0f,  27.5,         0.5f,  0.150f, 2.500f },
        { 108, 1.0f,  4186.009045,  0.5f,  0.350f, 1.000f },
        { 60,  0.25f, 261.625565,   0.25f, 0.240f, 1.828f },
    };

    for (const auto& row : cases)
    {
        // Channel 0 means every channel, and false stops the voices without a tail, so
        // voicePlaying can only find the new note.
        synth.allNotesOff (0, false);
        synth.noteOn (1, row.note, row.velocity);
        const auto* voice = voicePlaying (row.note);
        ASSERT_NE (voice, nullptr) << "note " << row.note;
        EXPECT_NEAR (voice->getFrequency(), row.hz, row.hz * 1.0e-6) << "note " << row.note;
        EXPECT_FLOAT_EQ (voice->getVelocityGain(), row.velocityGain) << "note " << row.note;
        EXPECT_NEAR (voice->getPartialLevel(), row.partialLevel, 1.0e-3f) << "note " << row.note;
        EXPECT_NEAR (voice->getDecaySeconds(), row.decay, 1.0e-3f) << "note " << row.note;
    }
}

TEST_F (Synth, NotesSoundAtTheirPitch)
{
    // Measured once the modulation has settled and before the sound has died away.
    struct Case { int note; double hz; };
    constexpr Case cases[] { { 69, 440.0 }, { 33, 55.0 }, { 45, 110.0 }, { 72, 523.251131 } };
    for (const auto& row : cases)
    {
        synth.allNotesOff (0, false);
        const auto audio = render (frames (1.4), { { 0, M::noteOn (1, row.note, 1.0f) } });
        // The window runs from 0.9 to 1.4 s. Note 72 has the shortest decay of these, about 1.62
        // s, so it still sounds at the end of the window.
        const auto hz = testsupport::frequencyOf (audio.getReadPointer (0, frames (0.9)), frames (0.5), rate);
        EXPECT_NEAR (testsupport::centsBetween (hz, row.hz), 0.0, 1.0) << "note " << row.note << " sounds at " << hz << " Hz";
    }
}

TEST_F (Synth, HeldNoteFallsSilentAfterItsDecayAndKeepsItsVoice)
{
    // Decay time of note 69, about 1.672 s. The 0.002 s added below is the time before the decay
    // starts, so the last sound is due near frame 80372, give or take 48.
    const auto decay = 2.5 - 1.5 * (69 - 21) / 87.0;
    const auto audio = render (frames (0.002 + decay + 0.5), { { 0, M::noteOn (1, 69, 1.0f) } });

    EXPECT_NEAR (lastSound (audio), frames (0.002 + decay), frames (0.001));
    EXPECT_NE (voicePlaying (69), nullptr) << "the key still holds the voice";
    // The voice stays silent while the key is held; it does not start again.
    EXPECT_EQ (lastSound (render (frames (0.5))), -1);

    // One block is far shorter than the 0.2 s release, so a voice that is already silent has to
    // free itself at once.
    render (512, { { 0, M::noteOff (1, 69) } });
    EXPECT_EQ (voicePlaying (69), nullptr) << "the note-off frees it";
}

TEST_F (Synth, ReleaseTakesPointTwoSecondsAndFreesTheVoice)
{
    render (frames (0.3), { { 0, M::noteOn (1, 60, 0.8f) } });
    const auto audio = render (frames (0.5), { { 0, M::noteOff (1, 60) } });

    // The release lasts 0.2 s, 9600 frames, although the note is only 0.3 s into its decay when
    // the key lifts.
    EXPECT_NEAR (lastSound (audio), frames (0.2), frames (0.001));
    EXPECT_EQ (busyVoices(), 0);
    for (int i = 0; i < audio.getNumSamples(); ++i)
        ASSERT_EQ (audio.getSample (0, i), audio.getSample (1, i)) << "every channel gets the same, frame " << i;
}

TEST_F (Synth, LoudestVelocityStaysUnderTheBoundUpToTheTopPianoKey)
{
    ASSERT_FLOAT_EQ (synth.gain.load(), 0.7f);
    // The bound equals 0.7 * 0.5 * 1.35: default gain, velocity gain at full velocity, and 1 plus
    // the partial level 0.35 of note 108. The partial level keeps rising above that key, so the
    // loop ends there.
    for (int note = 0; note <= 108; ++note)
    {
        synth.allNotesOff (0, false);
        const auto audio = render (frames (0.1), { { 0, M::noteOn (1, note, 1.0f) } });
        EXPECT_LE (audio.getMagnitude (0, 0, audio.getNumSamples()), 0.4725f + 1.0e-6f) << "note " << note;
        // A lower limit as well, since a silent note would pass the bound.
        EXPECT_GT (audio.getMagnitude (0, 0, audio.getNumSamples()), 0.1f) << "note " << note;
    }
}

TEST_F (Synth, ThirteenthNoteTakesAVoice)
{
    for (int i = 0; i < 12; ++i)
        synth.noteOn (1, 60 + i, 0.8f);
    ASSERT_EQ (busyVoices(), 12);

    // All voices are held and nothing is released, so the new note has to take a voice that is
    // still in use.
    synth.noteOn (1, 80, 0.8f);
    EXPECT_EQ (busyVoices(), 12);
    EXPECT_NE (voicePlaying (80), nullptr);
    int stillPlaying = 0;
    for (int i = 0; i < 12; ++i)
        stillPlaying += voicePlaying (60 + i) != nullptr ? 1 : 0;
    EXPECT_EQ (stillPlaying, 11);
}

TEST_F (Synth, StealsTheVoiceThatJuceWouldSteal)
{
    // JUCE's own Synthesiser with the same voices plays the same random performance.
    auto made = makeReference();
    auto& reference = *made;

    // The fixed seed makes every run play the same performance, so a failing step can be repeated.
    juce::Random random (7);
    // Both synths add into this buffer and it is never cleared, which does no harm because only
    // the choice of voices is compared.
    juce::AudioBuffer<float> scratch (2, 2400);
    for (int step = 0; step < 500; ++step)
    {
        juce::MidiBuffer midi;
        // Forty different keys for twelve voices, so notes often have to steal.
        const auto note = 40 + random.nextInt (40);
        const auto kind = random.nextInt (10);
        // Six steps in ten start a note, three release one, and one moves the sustain pedal, which
        // keeps released notes in their voices and so changes what can be stolen.
        midi.addEvent (kind < 6 ? M::noteOn (1, note, 0.8f)
                       : kind < 9 ? M::noteOff (1, note)
                                  : M::controllerEvent (1, 64, random.nextBool() ? 127 : 0), 0);
        // The length may be 0, and both synths must then still treat the events alike.
        const auto frames = random.nextInt (2400);
        for (auto* s : { (juce::Synthesiser*) &synth, &reference })
            s->renderNextBlock (scratch, midi, 0, frames);

        // Voices are compared by index, so picking another voice fails even if the same set of
        // notes is sounding.
        for (int v = 0; v < OndelaSynth::numVoices; ++v)
            ASSERT_EQ (synth.getVoice (v)->getCurrentlyPlayingNote(), reference.getVoice (v)->getCurrentlyPlayingNote())
                << "voice " << v << " after step " << step;
    }
}

TEST_F (Synth, PitchBendAndControllersChangeNothing)
{
    // JUCE splits a block at events at least 32 frames apart, so the extra events keep that
    // distance: only the synth's answer to them could change the sound.
    const auto plain = render (frames (0.3), { { 0, M::noteOn (1, 64, 0.7f) }, { 100, M::noteOn (1, 67, 0.5f) } });

    // The second run must start from silence. The exact comparison below also needs a voice to
    // begin each note in the same state, whatever it played before.
    synth.allNotesOff (0, false);
    const auto bent = render (frames (0.3), { { 0, M::noteOn (1, 64, 0.7f) }, { 0, M::pitchWheel (1, 16383) },
                                              { 100, M::noteOn (1, 67, 0.5f) }, { 100, M::controllerEvent (1, 1, 127) },
                                              { 300, M::pitchWheel (1, 0) }, { 400, M::controllerEvent (1, 1, 3) } });

    // Exact equality, because even a slight bend or modulation would alter the samples.
    for (int i = 0; i < plain.getNumSamples(); ++i)
        ASSERT_EQ (plain.getSample (0, i), bent.getSample (0, i)) << "frame " << i;
}

TEST_F (Synth, StoppingWithoutTailOffSilencesAtOnce)
{
    render (512, { { 0, M::noteOn (1, 60, 0.8f) }, { 0, M::noteOn (1, 64, 0.8f) } });
    synth.allNotesOff (0, false);
    EXPECT_EQ (busyVoices(), 0);
    // Exact silence also shows that the limiter holds back no sound that would come out after the
    // voices stop.
    EXPECT_EQ (lastSound (render (512)), -1);

    render (512, { { 0, M::noteOn (1, 60, 0.8f) } });
    // JUCE stops the voices only when the rate really changes, so this has to differ from the 48
    // kHz of SetUp.
    synth.setCurrentPlaybackSampleRate (44100.0);
    EXPECT_EQ (busyVoices(), 0) << "a new rate stops every voice";
    EXPECT_EQ (lastSound (render (512)), -1);
}

TEST_F (Synth, LoudChordsAtTheDefaultVolumeStayWithinFullScale)
{
    // Without the limiter each of these goes well past full scale.
    struct Case { const char* name; std::vector<std::pair<int, int>> notes; };
    // The last chord fills all twelve voices without stealing any, which makes it the densest sum
    // the synth can play.
    const Case cases[] {
        { "ten notes at full velocity", { { 48, 127 }, { 52, 127 }, { 55, 127 }, { 60, 127 }, { 64, 127 },
                                          { 67, 127 }, { 72, 127 }, { 76, 127 }, { 79, 127 }, { 84, 127 } } },
        { "a triad at 100 and a fifth at 127", { { 60, 100 }, { 64, 100 }, { 67, 100 }, { 48, 127 }, { 55, 127 } } },
        { "a triad at 90 and a fifth at 127", { { 57, 90 }, { 60, 90 }, { 64, 90 }, { 45, 127 }, { 52, 127 } } },
        { "twelve notes at full velocity", { { 36, 127 }, { 43, 127 }, { 48, 127 }, { 52, 127 }, { 55, 127 }, { 60, 127 },
                                             { 64, 127 }, { 67, 127 }, { 72, 127 }, { 76, 127 }, { 79, 127 }, { 84, 127 } } },
    };
    // The levels expected below hold for this gain; another default would make them meaningless.
    ASSERT_FLOAT_EQ (synth.gain.load(), 0.7f);

    for (const auto& row : cases)
    {
        // A new reference for each chord leaves no notes over from the chord before, as
        // allNotesOff does for the synth.
        auto reference = makeReference();
        synth.allNotesOff (0, false);
        juce::MidiBuffer chord;
        // The cast selects the noteOn overload that takes velocities from 0 to 127, not the one
        // taking a float from 0 to 1.
        for (const auto& [note, velocity] : row.notes)
            chord.addEvent (M::noteOn (1, note, (juce::uint8) velocity), 0);

        juce::AudioBuffer<float> limited (2, frames (1.0)), plain (2, frames (1.0));
        limited.clear();
        plain.clear();
        for (int start = 0; start < limited.getNumSamples(); start += 512)
        {
            const auto count = juce::jmin (512, limited.getNumSamples() - start);
            // Only the first block carries the chord; later blocks get an empty buffer, so no note
            // starts twice.
            synth.renderNextBlock (limited, start == 0 ? chord : juce::MidiBuffer(), start, count);
            reference->renderNextBlock (plain, start == 0 ? chord : juce::MidiBuffer(), start, count);
        }

        // Proves that the chord really needs limiting, since otherwise the next check would pass
        // with no limiter at work.
        EXPECT_GT (plain.getMagnitude (0, plain.getNumSamples()), 1.1f) << row.name << " overloads without the limiter";
        EXPECT_LE (limited.getMagnitude (0, limited.getNumSamples()), 1.0f) << row.name;
        // Keeps the limiter from meeting full scale by simply turning the chord far down.
        EXPECT_GT (limited.getMagnitude (0, limited.getNumSamples()), 0.85f) << row.name << " stays loud";
    }
}

TEST_F (Synth, ASingleNoteUnderTheKneeIsUnchanged)
{
    for (const auto note : { 21, 33, 48, 60, 69, 84, 96, 108 })
    {
        auto reference = makeReference();
        synth.allNotesOff (0, false);
        const auto limited = render (frames (0.5), { { 0, M::noteOn (1, note, 1.0f) } });
        const auto plain = renderWith (*reference, frames (0.5), { { 0, M::noteOn (1, note, 1.0f) } });

        // The promise of an unchanged sound holds only up to the knee, so the unlimited note is
        // first shown to stay within it.
        ASSERT_LE (plain.getMagnitude (0, plain.getNumSamples()), SafetyLimiter::knee) << "note " << note;
        // The samples must match exactly, so below the knee the limiter may apply no gain, delay
        // or rounding of its own.
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < plain.getNumSamples(); ++i)
                ASSERT_EQ (limited.getSample (c, i), plain.getSample (c, i)) << "note " << note << ", frame " << i;
    }
}

/*
 * Pins down the output level of sounding regions frame by frame: gain and pan, envelope timing,
 * sample end, sustain pedal, event offsets and voice stealing. Each test loads a small instrument,
 * sends notes or controllers to the player and then renders, since events take effect in the
 * render that follows them. With a constant sample, the number of sounding voices can be read
 * straight from the level, for example 1.0 for two voices at full gain.
 */
#include "tests/instruments/sfz/SfzTestSupport.h"

// How a started region sounds: its levels, its envelope, its end, the pedal and the voices.
// Most regions play a constant level of 0.5, so that the output is gain times envelope.
class SfzPlaying : public SfzPlayerTest
{
protected:
    // The base SetUp comes first because it gives the player its rate, block size and voices. The
    // long sample outlasts the renders of the tests that use it, while the 0.3 s one is there to
    // run out.
    void SetUp() override
    {
        SfzPlayerTest::SetUp();
        testsupport::writeLevel (file ("level.wav"), 0.5f, 2.0);
        testsupport::writeLevel (file ("short.wav"), 0.5f, 0.3);
    }

    /** The level after the envelope's start, taken well inside a steady stretch. */
    static float steady (const juce::AudioBuffer<float>& audio, int channel) { return audio.getSample (channel, 1000); }
};

TEST_F (SfzPlaying, VolumeVelocityAndPanSetTheLevelOfEachSide)
{
    struct Case { const char* opcodes; int velocity; float left, right; };
    const auto minus6dB = std::pow (10.0f, -6.0f / 20.0f);
    // Gain follows the square of the velocity: 64 gives about 0.254. With amp_veltrack=50 only
    // half the gain depends on it, so 0.5 + 0.5 * 0.254 is about 0.627.
    const auto v64 = (64.0f / 127.0f) * (64.0f / 127.0f);
    // Pan turns down the far side in a straight line and leaves the near side at full gain: 50
    // halves the left, -25 takes a quarter off the right.
    const Case cases[] {
        { "",                    127, 1.0f, 1.0f },
        { "volume=-6",           127, minus6dB, minus6dB },
        { "",                    64,  v64, v64 },
        { "amp_veltrack=0",      1,   1.0f, 1.0f },
        { "amp_veltrack=50",     64,  0.5f + 0.5f * v64, 0.5f + 0.5f * v64 },
        { "pan=-100",            127, 1.0f, 0.0f },
        { "pan=100",             127, 0.0f, 1.0f },
        { "pan=50",              127, 0.5f, 1.0f },
        { "pan=-25",             127, 1.0f, 0.75f },
        { "pan=100 volume=-6",   127, 0.0f, minus6dB },
    };

    for (const auto& row : cases)
    {
        // Each load must also end the voice of the row before, whose level would otherwise add to
        // this one.
        ASSERT_TRUE (load (juce::String ("<region> sample=level.wav ") + row.opcodes));
        player.noteOn (60, row.velocity);
        const auto audio = render (2048);
        EXPECT_NEAR (steady (audio, 0), 0.5f * row.left, 1.0e-5f) << row.opcodes << " at velocity " << row.velocity;
        EXPECT_NEAR (steady (audio, 1), 0.5f * row.right, 1.0e-5f) << row.opcodes << " at velocity " << row.velocity;
    }
}

TEST_F (SfzPlaying, EnvelopeStagesComeOnTime)
{
    // The stages end at 0.1, 0.15 and 0.25 s, after which the level rests at half. The 0.5 s held
    // and 0.3 s released stay well inside the 2 s sample, so only the envelope can end the voice.
    ASSERT_TRUE (load ("<region> sample=level.wav ampeg_attack=0.1 ampeg_hold=0.05 ampeg_decay=0.1 "
                       "ampeg_sustain=50 ampeg_release=0.2"));
    player.noteOn (60, 127);
    auto audio = render (frames (0.5));
    player.noteOff (60, 0);
    const auto released = render (frames (0.3));

    struct Case { double seconds; float level; };
    constexpr Case held[] { { 0.05, 0.5f }, { 0.1, 1.0f }, { 0.125, 1.0f }, { 0.15, 1.0f }, { 0.2, 0.75f },
                            { 0.25, 0.5f }, { 0.4, 0.5f } };
    // The frame before each time is the last of its stretch. The attack rises by about 0.0001 of
    // output per frame, so the tolerance allows for an envelope that is one frame early or late.
    for (const auto& row : held)
        EXPECT_NEAR (audio.getSample (0, frames (row.seconds) - 1), 0.5f * row.level, 2.0e-4f) << row.seconds << " s";

    // The release falls in a straight line from the sustain level, not from full: 0.5 is down to
    // 0.25 halfway through its 0.2 s.
    constexpr Case afterRelease[] { { 0.0, 0.5f }, { 0.1, 0.25f }, { 0.2, 0.0f } };
    // The jmax keeps the row at 0 s from reading frame -1.
    for (const auto& row : afterRelease)
        EXPECT_NEAR (released.getSample (0, juce::jmax (0, frames (row.seconds) - 1)), 0.5f * row.level, 2.0e-4f)
            << row.seconds << " s after the note-off";
    EXPECT_TRUE (silentFrom (released, frames (0.2), released.getNumSamples()));
    EXPECT_EQ (player.getNumActiveVoices(), 0);
}

TEST_F (SfzPlaying, AVoiceEndsWithItsSampleAndOneShotIgnoresTheNoteOff)
{
    // Setting key also sets the centre, so both samples play at their own speed and last the full
    // 0.3 s.
    ASSERT_TRUE (load ("<region> key=60 sample=short.wav\n"
                       "<region> key=62 sample=short.wav loop_mode=one_shot\n"));

    player.noteOn (62, 127);
    player.noteOn (60, 127);
    render (frames (0.1));
    player.noteOff (60, 0);
    player.noteOff (62, 0);
    const auto audio = render (frames (0.3));

    // This is 0.2 s into both samples. Two voices would give 1.0, so 0.5 means that one has
    // stopped.
    EXPECT_NEAR (audio.getSample (0, frames (0.1)), 0.5f, 1.0e-6f) << "the one-shot plays on, the other stopped";
    // The sample runs out 0.2 s into this render. The frames right at the edge are left unchecked,
    // so the exact last frame may differ slightly.
    EXPECT_NEAR (audio.getSample (0, frames (0.2) - 2), 0.5f, 1.0e-6f);
    EXPECT_TRUE (silentFrom (audio, frames (0.2) + 1, audio.getNumSamples())) << "nothing loops";
    EXPECT_EQ (player.getNumActiveVoices(), 0);
}

TEST_F (SfzPlaying, PedalHoldsReleasedNotesUntilItLifts)
{
    ASSERT_TRUE (load ("<region> sample=level.wav ampeg_release=0.1"));

    player.cc (64, 127);
    player.noteOn (60, 127);
    render (blockSize);
    player.noteOff (60, 0);
    auto audio = render (frames (0.3));
    EXPECT_NEAR (audio.getSample (0, audio.getNumSamples() - 1), 0.5f, 1.0e-6f) << "held by the pedal";

    // The new key goes down while the pedal still holds note 60. Lifting the pedal may release
    // only notes whose key is up.
    player.noteOn (64, 127);
    player.cc (64, 0);
    audio = render (frames (0.2));
    // Halfway through the 0.1 s release, note 60 adds 0.25 to the steady 0.5 of note 64.
    EXPECT_NEAR (audio.getSample (0, frames (0.05)), 0.5f + 0.25f, 1.0e-3f) << "the held note releases, the key down plays on";
    EXPECT_NEAR (audio.getSample (0, frames (0.15)), 0.5f, 1.0e-6f);
    EXPECT_EQ (player.getNumActiveVoices(), 1);
}

TEST_F (SfzPlaying, EventsSoundAtTheirFrame)
{
    ASSERT_TRUE (load ("<region> sample=level.wav"));

    // The third argument is the frame within the next block, so it has to stay below blockSize.
    // With no release set, the note-off at 300 drops its voice on that very frame.
    player.noteOn (60, 127, 100);
    player.noteOn (62, 127, 200);
    player.noteOff (60, 0, 300);
    player.allSoundOff (400);
    const auto audio = render (blockSize);

    struct Case { int frame; float level; };
    constexpr Case cases[] { { 99, 0.0f }, { 100, 0.5f }, { 199, 0.5f }, { 200, 1.0f }, { 299, 1.0f }, { 300, 0.5f },
                             { 399, 0.5f }, { 400, 0.0f }, { 511, 0.0f } };
    for (const auto& row : cases)
        EXPECT_EQ (audio.getSample (0, row.frame), row.level) << "frame " << row.frame;
}

TEST_F (SfzPlaying, AllSoundOffSilencesEveryVoiceAtOnce)
{
    // A long release and a pressed pedal would each keep the notes sounding, so silence shows that
    // allSoundOff overrides both.
    ASSERT_TRUE (load ("<region> sample=level.wav ampeg_release=1"));
    player.cc (64, 127);
    for (int note = 40; note < 60; ++note)
        player.noteOn (note, 127);
    render (blockSize);
    ASSERT_EQ (player.getNumActiveVoices(), 20);

    player.allSoundOff();
    EXPECT_TRUE (silentFrom (render (blockSize), 0, blockSize)) << "no release";
    EXPECT_EQ (player.getNumActiveVoices(), 0);
}

TEST_F (SfzPlaying, The129thNoteStealsTheOldestVoice)
{
    // The first note plays on the left alone, every later one on the right.
    ASSERT_TRUE (load ("<region> key=0 pan=-100 sample=level.wav\n"
                       "<region> lokey=1 hikey=127 pan=100 sample=level.wav\n"));
    player.noteOn (0, 127);
    // Renders stay short here because note 127, 67 semitones above its centre, uses up the 2 s
    // sample in about 2000 frames, and all 128 voices must still be alive at the end.
    render (blockSize);
    for (int i = 0; i < 127; ++i)
        player.noteOn (1 + i, 127);
    auto audio = render (blockSize);
    ASSERT_EQ (player.getNumActiveVoices(), 128);
    EXPECT_FLOAT_EQ (audio.getSample (0, 100), 0.5f);

    player.noteOn (64, 127);
    audio = render (blockSize);
    EXPECT_EQ (player.getNumActiveVoices(), 128);
    EXPECT_EQ (audio.getSample (0, 100), 0.0f) << "the oldest voice was taken";
    // Note 64 now sounds twice: the new voice joins the 127 older ones on the right instead of
    // replacing its own key.
    EXPECT_FLOAT_EQ (audio.getSample (1, 100), 128 * 0.5f);
}

TEST_F (SfzPlaying, ReleaseRegionsNeverSound)
{
    testsupport::writeSine (file ("s300.wav"), 300.0);
    ASSERT_TRUE (load ("<region> sample=level.wav\n"
                       "<region> trigger=release sample=s300.wav\n"));
    // The release region is dropped on loading, so it does not count and cannot start on the
    // note-off.
    EXPECT_EQ (player.getNumRegions(), 1);

    player.noteOn (60, 127);
    render (blockSize);
    player.noteOff (60, 0);
    EXPECT_TRUE (silentFrom (render (frames (0.5)), 0, frames (0.5)));
}

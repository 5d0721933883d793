/*
 * Checks which regions a note-on starts by listening to the result instead of asking the player.
 * SetUp writes one sine file per frequency, a test loads regions that point at them, and play
 * returns the frequency heard on either side for near to compare. The sines lie hundreds of cents
 * apart and near allows one cent, so a wrong region cannot pass for the right one. The tests on
 * random layers and round robin depend on the player keeping its state between calls of play.
 */
#include "tests/instruments/sfz/SfzTestSupport.h"

// Which region a note-on starts: key and velocity ranges, random layers, round robin. Each
// region plays its own sine at its key centre, so the frequency names the region.
namespace
{
constexpr double sineFrequencies[] { 300.0, 400.0, 500.0, 600.0 };
} // namespace

class SfzSelection : public SfzPlayerTest
{
protected:
    void SetUp() override
    {
        SfzPlayerTest::SetUp();
        for (const auto frequency : sineFrequencies)
            testsupport::writeSine (file ("s" + juce::String ((int) frequency) + ".wav"), frequency);
    }

    /** Plays one note alone; the frequencies heard on the left and on the right. */
    std::pair<double, double> play (int note, int velocity)
    {
        // Cuts off the previous note so that only this one is measured. It must not reset the
        // round-robin counters, which run on from one call to the next.
        player.allSoundOff();
        player.noteOn (note, velocity);
        const auto audio = render (frames (0.3));
        // Skips the first 0.02 s, so the note's start does not blur the measurement.
        return { frequencyOf (audio, 0, frames (0.02), frames (0.3)), frequencyOf (audio, 1, frames (0.02), frames (0.3)) };
    }

    static bool near (double measured, double expected) { return std::abs (testsupport::centsBetween (measured, expected)) < 1.0; }
};

TEST_F (SfzSelection, KeyAndVelocityRangesPickTheRegion)
{
    ASSERT_TRUE (load ("<global> pitch_keycenter=60\n"
                       "<group> lokey=0 hikey=59\n"
                       "<region> lovel=1 hivel=63 sample=s300.wav\n"
                       "<region> lovel=64 hivel=127 sample=s400.wav\n"
                       "<group> lokey=c4 hikey=127\n"
                       "<region> sample=s500.wav\n"));

    struct Case { int note, velocity; double sampleFrequency; };
    // Velocities 63 and 64 and keys 59 and 60 sit on either side of a boundary, so a range that is
    // off by one picks the wrong sine.
    constexpr Case cases[] { { 59, 1, 300.0 }, { 59, 63, 300.0 }, { 59, 64, 400.0 }, { 48, 127, 400.0 },
                             { 60, 1, 500.0 }, { 72, 127, 500.0 } };
    for (const auto& row : cases)
    {
        // Every region is centred on 60, so the key shifts its sine: note 48 halves 400 Hz to 200,
        // and note 72 doubles 500 Hz to 1000.
        const auto expected = row.sampleFrequency * std::exp2 ((row.note - 60) / 12.0);
        EXPECT_TRUE (near (play (row.note, row.velocity).first, expected))
            << "note " << row.note << " velocity " << row.velocity;
    }
}

TEST_F (SfzSelection, OneRandomNumberPerNoteOnPicksTheLayer)
{
    // Both sides of a layer share the note-on's random number: they always sound together.
    ASSERT_TRUE (load ("<global> pitch_keycenter=60\n"
                       "<region> lorand=0 hirand=0.5 pan=-100 sample=s300.wav\n"
                       "<region> lorand=0 hirand=0.5 pan=100 sample=s300.wav\n"
                       "<region> lorand=0.5 hirand=1 pan=-100 sample=s500.wav\n"
                       "<region> lorand=0.5 hirand=1 pan=100 sample=s500.wav\n"));

    int low = 0, high = 0;
    // With even odds, 40 note-ons all falling in one layer has a chance of about 2 in 10^12, so
    // the counts below do not fail by luck.
    for (int i = 0; i < 40; ++i)
    {
        const auto [left, right] = play (60, 100);
        // If each region drew its own number, the sides could disagree or one could stay silent.
        ASSERT_TRUE ((near (left, 300.0) && near (right, 300.0)) || (near (left, 500.0) && near (right, 500.0)))
            << "note-on " << i << ": " << left << " Hz left, " << right << " Hz right";
        ++(near (left, 300.0) ? low : high);
    }
    EXPECT_GT (low, 0);
    EXPECT_GT (high, 0);
}

TEST_F (SfzSelection, RoundRobinCountsEachKeyOnItsOwn)
{
    ASSERT_TRUE (load ("<global> pitch_keycenter=60 seq_length=3\n"
                       "<region> seq_position=1 sample=s300.wav\n"
                       "<region> seq_position=2 sample=s400.wav\n"
                       "<region> seq_position=3 sample=s500.wav\n"));

    struct Case { int note; double sampleFrequency; };
    // Key 60 steps through 300, 400, 500 and back to 300, while key 62 starts its own round at 300
    // in between. A counter shared by all keys would give 500 for that third note-on.
    constexpr Case cases[] { { 60, 300.0 }, { 60, 400.0 }, { 62, 300.0 }, { 60, 500.0 },
                             { 60, 300.0 }, { 62, 400.0 }, { 60, 400.0 } };
    int index = 0;
    for (const auto& row : cases)
        EXPECT_TRUE (near (play (row.note, 100).first, row.sampleFrequency * std::exp2 ((row.note - 60) / 12.0)))
            << "note-on " << index++ << " of note " << row.note;
}

/*
 * Drives a Metronome block by block and compares the samples and public state it leaves behind
 * with positions and click shapes worked out by hand. Most tests call startAt120, collect the
 * output with render, locate clicks with clickOnsets and check their sound with clickMatches.
 * Options such as sound, accent or time signature are set before the first block, and each case
 * uses a fresh Metronome because beat, bar and fraction carry over between blocks. Host tests pass
 * a FakePlayHead whose position the test sets by hand.
 */
#include "engine/dsp/Metronome.h"

#include <gtest/gtest.h>

#include <thread>

namespace
{
// At this rate a 120 BPM beat is 48000 * 60 / 120 = 24000 samples, so the expected onsets are
// whole numbers.
constexpr double metronomeRate = 48000.0;
// No test sets a volume, so this has to equal the one a fresh Metronome plays at; clickMatches
// scales every expected sample by it.
constexpr float volume = 0.7f;

enum class Wave
{
    sine,
    triangle,
    noise
};

// What one click should look like, written out from the sound table independently of the code.
struct ClickShape
{
    double frequency;
    // A length in samples, so the tables hold only at metronomeRate: 1440 samples are 30 ms.
    int length; // samples at 48 kHz
    double level;
    Wave wave = Wave::sine;
};

constexpr ClickShape accentedClick { 1000.0, 1440, 0.40 };
constexpr ClickShape normalClick { 800.0, 960, 0.40 };
// The pitch of the normal click at 45 % of its level (0.18) and 60 % of its length (576 of 960
// samples).
constexpr ClickShape subdivisionClick { 800.0, 576, 0.40 * 0.45 };

// Sets no tempo: the 120 BPM are the Metronome's default. Returning the same object lets a test
// start and render it in one expression.
Metronome& startAt120 (Metronome& metronome)
{
    metronome.prepare (metronomeRate);
    metronome.setRunning (true);
    return metronome;
}

struct FakePlayHead : juce::AudioPlayHead
{
    juce::Optional<PositionInfo> getPosition() const override { return position; }
    juce::Optional<PositionInfo> position;
};

// The position counts quarter notes whatever the time signature, so in 6/8 one eighth-note beat is
// 0.5 and a bar is 3.0.
juce::AudioPlayHead::PositionInfo hostPosition (bool playing, double tempo, double ppq, int num = 4, int den = 4)
{
    juce::AudioPlayHead::PositionInfo info;
    info.setIsPlaying (playing);
    info.setBpm (tempo);
    info.setPpqPosition (ppq);
    info.setTimeSignature (juce::AudioPlayHead::TimeSignature { num, den });
    return info;
}

/** Runs the metronome block by block and returns everything it rendered, in two channels. */
juce::AudioBuffer<float> render (Metronome& metronome, int totalSamples, int blockSize = 512,
                                 juce::AudioPlayHead* playHead = nullptr)
{
    juce::AudioBuffer<float> out (2, totalSamples);
    // The block is not cleared here or between calls, so the expected silence holds only if
    // process overwrites its samples instead of adding to them.
    juce::AudioBuffer<float> block (2, blockSize);
    for (int start = 0; start < totalSamples; start += blockSize)
    {
        // The last block may be shorter: 100000 samples are 195 blocks of 512 and one of 160.
        const int n = std::min (blockSize, totalSamples - start);
        metronome.process (block, playHead, n);
        for (int channel = 0; channel < 2; ++channel)
            out.copyFrom (channel, start, block, channel, 0, n);
    }
    return out;
}

/** Where clicks start: every click begins with a zero sample (phase 0) after silence. */
std::vector<int> clickOnsets (const juce::AudioBuffer<float>& buffer)
{
    std::vector<int> onsets;
    const auto* samples = buffer.getReadPointer (0);
    // Two zeros in a row are needed before the first sounding sample, so a lone zero where the
    // wave crosses the axis inside a click does not count. At i = 1 there is no second sample to
    // look at, and the buffer's start passes for silence. A click whose first nonzero sample is
    // 24001 is reported as 24000. A click already sounding at the buffer's first sample is left
    // out, which lets block-wise callers count it once.
    for (int i = 1; i < buffer.getNumSamples(); ++i)
        if (samples[i] != 0.0f && samples[i - 1] == 0.0f && (i < 2 || samples[i - 2] == 0.0f))
            onsets.push_back (i - 1);
    return onsets;
}

// Noise takes the sine branch, which gives clickMatches its upper bound. For the triangle, asin
// (sin (phase)) runs linearly between -pi/2 and pi/2, and 2/pi scales that to -1..1: a phase of
// pi/4 gives 0.5.
double waveAt (Wave wave, double phase)
{
    return wave == Wave::triangle ? std::asin (std::sin (phase)) * 2.0 / juce::MathConstants<double>::pi
                                  : std::sin (phase);
}

/** Compares the click at onset with its shape: frequency, linear decay over its length, level. A
    noise click only has to stay inside the sine's envelope. */
testing::AssertionResult clickMatches (const juce::AudioBuffer<float>& buffer, int onset, const ClickShape& shape)
{
    // A click may run past the end of the buffer; then only the rendered part is compared. An
    // onset at 375 in a 512-sample block leaves 137 samples to check.
    const int available = buffer.getNumSamples() - onset;
    for (int k = 0; k < std::min (shape.length, available); ++k)
    {
        // Falls from 1 at k = 0 to 1 / length at the last sample, and would reach 0 one sample
        // later. For 1440 samples it is 0.5 at k = 720.
        const double envelope = double (shape.length - k) / shape.length;
        const double expected = waveAt (shape.wave, juce::MathConstants<double>::twoPi * shape.frequency * k / metronomeRate)
                                * shape.level * envelope * volume;
        for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
        {
            const double actual = buffer.getSample (channel, onset + k);
            // Noise values can't be predicted, only bounded, and the bound follows the sine
            // through its zeros. The small tolerance absorbs float rounding.
            const bool ok = shape.wave == Wave::noise ? std::abs (actual) <= std::abs (expected) + 1.0e-6
                                                      : std::abs (actual - expected) <= 1.0e-6;
            if (! ok)
                return testing::AssertionFailure() << "sample " << k << " of the click at " << onset << " on channel "
                                                   << channel << " is " << actual << ", expected " << expected;
        }
    }

    // The loop above accepts silence for noise and never looks past the click, so the two samples
    // around its end are what pin the length. That needs at least one rendered sample after the
    // click.
    if (shape.length < available)
    {
        if (buffer.getSample (0, onset + shape.length - 1) == 0.0f)
            return testing::AssertionFailure() << "the click at " << onset << " is shorter than " << shape.length;
        if (buffer.getSample (0, onset + shape.length) != 0.0f)
            return testing::AssertionFailure() << "the click at " << onset << " is longer than " << shape.length;
    }
    return testing::AssertionSuccess();
}
} // namespace

TEST (Metronome, ClicksEveryBeatAndAccentsTheFirstBeatOfEachBar)
{
    Metronome metronome;
    // Four beats of 24000 make a bar of 96000 samples, so 100000 samples end 4000 into the second
    // bar's first beat.
    const auto out = render (startAt120 (metronome), 100000);

    EXPECT_EQ (clickOnsets (out), (std::vector<int> { 0, 24000, 48000, 72000, 96000 }));
    EXPECT_TRUE (clickMatches (out, 0, accentedClick));
    EXPECT_TRUE (clickMatches (out, 24000, normalClick));
    EXPECT_TRUE (clickMatches (out, 72000, normalClick));
    EXPECT_TRUE (clickMatches (out, 96000, accentedClick));

    // The counter has gone up once per beat, whereas beat and bar count from 0: the fifth beat is
    // beat 0 of bar 1.
    EXPECT_EQ (metronome.beatCounter.load(), 5);
    EXPECT_EQ (metronome.beat, 0);
    EXPECT_EQ (metronome.bar, 1);
    EXPECT_NEAR (metronome.fraction, 4000.0 / 24000.0, 1.0e-6);
    EXPECT_FALSE (metronome.followingHost);
    EXPECT_EQ (metronome.shownBpm, 120.0);
}

TEST (Metronome, EachSoundHasItsPitchLengthAndLevel)
{
    struct Row
    {
        int sound;
        ClickShape accented, normal;
    };
    // A shape without a wave is a sine. For the noise rows, frequency describes the sine that
    // bounds the noise.
    const Row rows[] {
        { 0, { 1000.0, 1440, 0.40 }, { 800.0, 960, 0.40 } },
        { 1, { 1320.0, 1728, 0.34, Wave::triangle }, { 990.0, 1248, 0.34, Wave::triangle } },
        { 2, { 2100.0, 672, 0.55, Wave::noise }, { 1700.0, 528, 0.55, Wave::noise } },
        { 3, { 2400.0, 480, 0.32 }, { 1900.0, 336, 0.32 } },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE ("sound " + std::to_string (row.sound));
        Metronome metronome;
        metronome.sound = row.sound;
        // Long enough for one accented and one normal click with silence after each, so
        // clickMatches can check both ends.
        const auto out = render (startAt120 (metronome), 30000);

        // Stops here on failure, since comparing shapes at wrong onsets would only add misleading
        // messages.
        ASSERT_EQ (clickOnsets (out), (std::vector<int> { 0, 24000 }));
        EXPECT_TRUE (clickMatches (out, 0, row.accented));
        EXPECT_TRUE (clickMatches (out, 24000, row.normal));
    }
}

TEST (Metronome, WithoutAccentEveryBeatUsesTheNormalSound)
{
    Metronome metronome;
    metronome.accent = false;
    const auto out = render (startAt120 (metronome), 100000);

    ASSERT_EQ (clickOnsets (out), (std::vector<int> { 0, 24000, 48000, 72000, 96000 }));
    EXPECT_TRUE (clickMatches (out, 0, normalClick));
    // 96000 is the start of the second bar, where an accent would return if it were only dropped
    // from the first.
    EXPECT_TRUE (clickMatches (out, 96000, normalClick));
}

TEST (Metronome, SubdivisionClicksFallEvenlyBetweenBeatsSofterAndShorter)
{
    struct Row
    {
        int subdivision;
        std::vector<int> onsets;
    };
    const Row rows[] {
        { 1, { 0, 24000, 48000 } },
        { 2, { 0, 12000, 24000, 36000, 48000 } },
        { 3, { 0, 8000, 16000, 24000, 32000, 40000, 48000 } },
        { 4, { 0, 6000, 12000, 18000, 24000, 30000, 36000, 42000, 48000 } },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE ("subdivision " + std::to_string (row.subdivision));
        Metronome metronome;
        metronome.subdivision = row.subdivision;
        const auto out = render (startAt120 (metronome), 50000);

        ASSERT_EQ (clickOnsets (out), row.onsets);
        // Used only in the failure message; the expected onsets are written out in the rows.
        const int subLength = 24000 / row.subdivision;
        for (int onset : row.onsets)
        {
            // The 50000 samples stay inside the first bar, so only onset 0 is accented. With three
            // parts per beat, 8000 and 16000 are subdivisions, while 24000 divides evenly and is a
            // beat.
            const auto& shape = onset == 0 ? accentedClick : onset % 24000 == 0 ? normalClick : subdivisionClick;
            EXPECT_TRUE (clickMatches (out, onset, shape)) << "sub length " << subLength;
        }
    }
}

TEST (Metronome, SixEightCountsSixEighthNotesPerBar)
{
    Metronome metronome;
    // The tempo counts quarter notes, so an eighth-note beat at 120 BPM lasts 12000 samples and a
    // bar of six 72000.
    metronome.setTimeSignature (6, 8);
    const auto out = render (startAt120 (metronome), 80000);

    EXPECT_EQ (clickOnsets (out), (std::vector<int> { 0, 12000, 24000, 36000, 48000, 60000, 72000 }));
    EXPECT_TRUE (clickMatches (out, 60000, normalClick));
    EXPECT_TRUE (clickMatches (out, 72000, accentedClick));
    EXPECT_EQ (metronome.bar, 1);
}

TEST (Metronome, ATempoChangeKeepsThePartOfTheBeatAlreadyPlayed)
{
    Metronome metronome;
    startAt120 (metronome);
    // 25 whole blocks of 480 end exactly at half of a 24000-sample beat, so the tempo changes
    // there.
    render (metronome, 12000, 480);
    EXPECT_NEAR (metronome.fraction, 0.5, 1.0e-6);

    // Half of a 120 BPM beat played; at 60 BPM the other half is 24000 samples long.
    metronome.bpm = 60.0;
    const auto out = render (metronome, 80000, 480);

    // A clock that kept the 12000 samples instead of the half beat would click at 48000 - 12000 =
    // 36000. Kept as a fraction, the rest is 24000, followed by a full beat of 48000.
    EXPECT_EQ (clickOnsets (out), (std::vector<int> { 24000, 72000 }));
    EXPECT_EQ (metronome.shownBpm, 60.0);
}

TEST (Metronome, StoppedItIsSilentAndStartingAgainRestartsTheBar)
{
    Metronome metronome;
    startAt120 (metronome);
    // Ends 6000 samples into the second beat, long after its click has died away, so no tail
    // reaches the stopped part.
    render (metronome, 30000);
    EXPECT_EQ (metronome.beat, 1);

    metronome.setRunning (false);
    // Left running, it would have clicked at 18000 and 42000 of this stretch. Beat and fraction
    // are read after it, once stopped blocks have been processed.
    EXPECT_TRUE (clickOnsets (render (metronome, 50000)).empty());
    EXPECT_EQ (metronome.beat, 0);
    EXPECT_EQ (metronome.fraction, 0.0f);

    metronome.setRunning (true);
    const auto out = render (metronome, 30000);
    EXPECT_EQ (clickOnsets (out), (std::vector<int> { 0, 24000 }));
    EXPECT_TRUE (clickMatches (out, 0, accentedClick));
    EXPECT_EQ (metronome.bar, 0);
}

TEST (Metronome, TogglesFromTwoThreadsAreNeverLost)
{
    // An even number of toggles in all leaves it stopped, each start asking for beat 0.
    Metronome metronome;
    constexpr int togglesEach = 20000;
    // Both threads add to this, so it has to be atomic as well, or the test could lose counts of
    // its own.
    std::atomic<int> starts { 0 };
    const auto toggle = [&]
    {
        // True means that this call did the starting. If reading and flipping were separate steps,
        // both threads could see it stopped and both report a start.
        for (int i = 0; i < togglesEach; ++i)
            if (metronome.toggleRunning())
                ++starts;
    };
    std::thread other (toggle);
    toggle();
    other.join();

    EXPECT_FALSE (metronome.isRunning());
    // Starts and stops alternate from a stopped beginning, so half of the 40000 toggles are
    // starts, whichever thread made them.
    EXPECT_EQ (starts.load(), togglesEach);
    // No block is processed in this test, so the request left by the starts can still be read.
    EXPECT_TRUE (metronome.resetRequested.load());
}

TEST (Metronome, FollowsAPlayingHostOnItsQuarterNotes)
{
    // clickAt is the distance to the next beat: 1/64 of a quarter note is 24000 / 64 = 375 samples
    // at 120 BPM and 32000 / 64 = 500 at 90. The expected beat and bar belong to the block's first
    // sample, not to the click: just below 4.0 in 4/4 they are still beat 3 of bar 0, although the
    // click is the accent of bar 1.
    struct Row
    {
        double ppq, tempo;
        int num, den;
        int clickAt; // -1: no click in the block
        bool accented;
        int beat, bar;
    };
    const Row rows[] {
        { 4.0 - 1.0 / 64, 120.0, 4, 4, 375, true, 3, 0 }, // just below a bar line
        { 5.0 - 1.0 / 64, 120.0, 4, 4, 375, false, 0, 1 }, // just below the second beat of a bar
        { 4.0 + 1.0 / 64, 120.0, 4, 4, -1, false, 0, 1 },  // just after a beat: the next is too far
        { 3.5, 120.0, 4, 4, -1, false, 3, 0 },             // half way: no subdivision click
        { 4.0 - 1.0 / 64, 90.0, 4, 4, 500, true, 3, 0 },
        { 6.0 - 1.0 / 64, 120.0, 3, 4, 375, true, 2, 1 },
        { 2.0 - 1.0 / 64, 120.0, 6, 8, 375, false, 3, 0 },
        { 3.0 - 1.0 / 64, 120.0, 6, 8, 375, true, 5, 0 },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE ("ppq " + std::to_string (row.ppq) + " at " + std::to_string (row.tempo) + " in "
                      + std::to_string (row.num) + "/" + std::to_string (row.den));
        Metronome metronome;
        // Makes the row at 3.5 meaningful: that block starts right on a subdivision and must still
        // be silent.
        metronome.subdivision = 2;
        FakePlayHead host;
        host.position = hostPosition (true, row.tempo, row.ppq, row.num, row.den);
        // One block only: the fake host does not advance, so a second block would see the same
        // position again.
        const auto out = render (startAt120 (metronome), 512, 512, &host);

        EXPECT_EQ (clickOnsets (out), row.clickAt < 0 ? std::vector<int>() : std::vector<int> { row.clickAt });
        if (row.clickAt >= 0)
        {
            EXPECT_TRUE (clickMatches (out, row.clickAt, row.accented ? accentedClick : normalClick));
        }
        EXPECT_EQ (metronome.beatCounter.load(), row.clickAt < 0 ? 0 : 1);
        EXPECT_EQ (metronome.beat, row.beat);
        EXPECT_EQ (metronome.bar, row.bar);
        EXPECT_TRUE (metronome.followingHost);
        EXPECT_EQ (metronome.shownBpm, row.tempo);
    }
}

TEST (Metronome, UsesItsOwnClockWhenTheHostIsNotFollowed)
{
    struct Row
    {
        const char* name;
        bool hostSync, playing;
    };
    const Row rows[] {
        { "host sync off", false, true },
        { "host stopped", true, false },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        Metronome metronome;
        metronome.hostSync = row.hostSync;
        FakePlayHead host;
        // If this host were followed, a click would be due at sample 500 of the block and 90 BPM
        // would be shown, so both checks below would notice.
        host.position = hostPosition (row.playing, 90.0, 4.0 - 1.0 / 64);
        const auto out = render (startAt120 (metronome), 30000, 512, &host);

        EXPECT_EQ (clickOnsets (out), (std::vector<int> { 0, 24000 }));
        EXPECT_FALSE (metronome.followingHost);
        EXPECT_EQ (metronome.shownBpm, 120.0);
    }
}

TEST (Metronome, AfterTheHostStopsItsOwnClockReturnsToTheUsersTempo)
{
    Metronome metronome;
    startAt120 (metronome);

    // Two seconds of a host playing at 90 BPM: a click every 32000 samples.
    constexpr int block = 480;
    // 48000 * 60 / 90.
    constexpr double hostSamplesPerBeat = 32000.0;
    FakePlayHead host;
    std::vector<int> hostOnsets;
    juce::AudioBuffer<float> buffer (2, block);
    for (int start = 0; start < 81600; start += block)
    {
        // The host has to be moved on by hand for each block. Its position at block start is the
        // samples so far divided by the beat length: block 66 starts at 31680, or 0.99 beats, and
        // the beat falls 320 samples in.
        host.position = hostPosition (true, 90.0, start / hostSamplesPerBeat);
        metronome.process (buffer, &host, block);
        for (int onset : clickOnsets (buffer))
            hostOnsets.push_back (start + onset);
    }
    // Beats 1 and 2 only: the block starting exactly at position 0 is expected to give no click.
    ASSERT_EQ (hostOnsets.size(), 2u);
    // One sample of slack, because the beat is found from a rounded position.
    EXPECT_NEAR (hostOnsets[0], 32000, 1);
    EXPECT_NEAR (hostOnsets[1], 64000, 1);
    EXPECT_EQ (metronome.shownBpm, 90.0);

    host.position = hostPosition (false, 90.0, 3.0);
    const auto out = render (metronome, 60000, block, &host);

    // The own clock begins a whole 120 BPM beat at the moment the host stops, without a click
    // there. Carrying over the host's 2.55 beats would instead click after 0.45 * 24000 = 10800
    // samples.
    EXPECT_EQ (clickOnsets (out), (std::vector<int> { 24000, 48000 }));
    EXPECT_EQ (metronome.shownBpm, 120.0);
    EXPECT_FALSE (metronome.followingHost);
}

TEST (Metronome, WoodClicksAreNoiseThatDiffersBetweenInstances)
{
    // Every call builds its own Metronome, and 2000 samples hold the whole first click of either
    // sound.
    auto firstClick = [] (int sound)
    {
        Metronome metronome;
        metronome.sound = sound;
        return render (startAt120 (metronome), 2000);
    };

    const auto woodA = firstClick (2), woodB = firstClick (2);
    // The control: two sine clicks must be equal sample for sample, so the difference in the wood
    // clicks comes from their noise.
    const auto clickA = firstClick (0), clickB = firstClick (0);
    auto same = [] (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b)
    { return std::equal (a.getReadPointer (0), a.getReadPointer (0) + a.getNumSamples(), b.getReadPointer (0)); };

    EXPECT_FALSE (same (woodA, woodB));
    EXPECT_TRUE (same (clickA, clickB));
}

TEST (Metronome, TapTempoAveragesTheLastFewIntervals)
{
    struct Row
    {
        const char* name;
        // Times of the taps, not the gaps between them; tempos holds one expected result per tap.
        std::vector<double> tapsMs;
        std::vector<double> tempos; // 0: no tempo from that tap
    };
    // The tempo is 60000 divided by the mean gap in ms. A 100 ms gap would give 600 and is held at
    // 400; 2000 ms gives 30, while 2001 ms (1400 to 3401) starts over. In the last row four gaps
    // of 500 and one of 250 average (4 * 500 + 250) / 5 = 450 ms, or 133.3 BPM.
    const Row rows[] {
        { "500 ms apart", { 1000, 1500, 2000 }, { 0, 120, 120 } },
        { "100 ms apart hits the upper limit", { 1000, 1100 }, { 0, 400 } },
        { "5 s apart never gives a tempo", { 1000, 6000, 11000 }, { 0, 0, 0 } },
        { "a gap of exactly 2 s still counts", { 1000, 3000 }, { 0, 30 } },
        { "a longer gap starts over", { 1000, 1400, 3401, 3901 }, { 0, 150, 0, 120 } },
        { "a 2.5 s pause starts over and keeps the tempo", { 1000, 1500, 4000 }, { 0, 120, 0 } },
        { "a running mean over four intervals", { 1000, 1500, 2000, 2500, 3000, 3250 }, { 0, 120, 120, 120, 120, 60000.0 / 450 } },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        Metronome metronome;
        // Starts at the default tempo, because a tap that yields no tempo must leave bpm alone.
        double lastTempo = metronome.bpm;
        for (size_t i = 0; i < row.tapsMs.size(); ++i)
        {
            const auto tempo = metronome.tapTempo (row.tapsMs[i]);
            // Has to stop the test on a mismatch, as the tempo is read from the optional right
            // after.
            ASSERT_EQ (tempo.has_value(), row.tempos[i] > 0) << "tap " << i;
            if (tempo.has_value())
            {
                EXPECT_NEAR (*tempo, row.tempos[i], 1.0e-9) << "tap " << i;
                lastTempo = *tempo;
            }
            EXPECT_EQ (metronome.bpm, lastTempo) << "tap " << i;
        }
    }
}

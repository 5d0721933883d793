/*
 * Runs the loudness widget and a libebur128 meter side by side over signals that depend on the
 * frame number alone. Each tick goes to the reference first and then through the feed to the
 * widget, so both stand at the same frame when they are compared. Comparisons happen only on block
 * edges, and each reading waits until the history holds enough blocks for its window. The RMS
 * readings are checked against a mean square computed here from the same signal function.
 */
#include "tests/widgets/AudioFeed.h"
#include "widgets/loudness/LoudnessWidget.h"

#include <ebur128.h>
#include <gtest/gtest.h>
#include <optional>

// The loudness widget's readings against libebur128's momentary and short-term loudness, fed the
// same frames a tick at a time, on the first two cases of EBU Tech 3341 and a tone that alternates
// between two levels.

using namespace widgettest;

namespace
{
float gainOf (double decibels)
{
    return (float) std::pow (10.0, decibels / 20.0);
}

/** A stereo 1 kHz tone at one level. */
Signal steadyTone (double decibels, double rate)
{
    return sine (1000.0, gainOf (decibels), rate);
}

/** A stereo 1 kHz tone at -20 dBFS for 1.34 s, then at -30 dBFS for 1.66 s, again and again. */
Signal alternatingTone (double rate)
{
    // At 48 kHz the period is 144000 frames, of which the first 64320 are loud.
    return [rate] (int frame, int)
    {
        const auto period = (int) std::lround (3.0 * rate);
        const auto loud = frame % period < (int) std::lround (1.34 * rate);
        return gainOf (loud ? -20.0 : -30.0) * (float) std::sin (2.0 * std::numbers::pi * 1000.0 * frame / rate);
    };
}

struct Reference
{
    // The state must be created with the short-term mode, or libebur128 refuses the short-term
    // query. This object owns the state until its destructor frees it.
    explicit Reference (double rate) : state (ebur128_init (2, (unsigned long) rate, EBUR128_MODE_M | EBUR128_MODE_S)) {}
    ~Reference() { ebur128_destroy (&state); }

    void add (const Signal& signal, int start, int frames)
    {
        std::vector<float> interleaved ((size_t) frames * 2);
        for (int i = 0; i < frames; ++i)
            for (int channel = 0; channel < 2; ++channel)
                interleaved[(size_t) (2 * i + channel)] = signal (start + i, channel);
        // The count is in frames, not samples: 800 frames of two channels are 1600 floats.
        ebur128_add_frames_float (state, interleaved.data(), (size_t) frames);
    }

    double momentary() const
    {
        // A failed query leaves 0.0, far from any level these cases produce, so the comparison
        // would fail.
        double loudness = 0.0;
        ebur128_loudness_momentary (state, &loudness);
        return loudness;
    }

    double shortTerm() const
    {
        double loudness = 0.0;
        ebur128_loudness_shortterm (state, &loudness);
        return loudness;
    }

    ebur128_state* state;
};

/** The test's own mean square of both channels over the newest frames before end, in dB. */
double meanSquareDecibels (const Signal& signal, int end, int frames)
{
    double sum = 0.0;
    // The caller must have fed at least this many frames, or the loop would start before frame 0.
    for (int frame = end - frames; frame < end; ++frame)
        for (int channel = 0; channel < 2; ++channel)
            sum += (double) signal (frame, channel) * signal (frame, channel);
    return 10.0 * std::log10 (sum / (2.0 * frames));
}

struct Case
{
    const char* name;
    Signal signal;
    double rate;
    double seconds;
    std::optional<double> steadyMomentary, steadyShortTerm;   // what a full window reads, where fixed
};

void checkAgainstReference (const Case& test)
{
    WidgetHarness harness ("loudness");
    auto& widget = harness.as<LoudnessWidget>();
    Reference reference (test.rate);
    AudioFeed feed (harness, test.signal, test.rate);

    const auto framesPerTick = (int) std::lround (test.rate / 60.0);
    const auto ticks = (int) std::lround (test.seconds * 60.0);
    // Guards against a loop that never reaches the comparisons: 12 s make 120 blocks, the first 29
    // leave the window short, so 91 must be counted.
    int fullWindows = 0;
    for (int tick = 0; tick < ticks; ++tick)
    {
        // The reference goes first because feed.position is the start of this tick's frames only
        // until the feed advances it.
        reference.add (test.signal, feed.position, framesPerTick);
        feed.ticks (1, framesPerTick);
        const auto blockLength = widget.getBlockLength();
        // A block of 4800 frames takes six ticks of 800, and one of 4410 takes six of 735. Between
        // edges the widget's reading would lag behind the reference.
        if (feed.position % blockLength != 0)
            continue;

        const auto blocks = widget.getHistory().count;
        const auto where = juce::String (test.name) + " at frame " + juce::String (feed.position);
        if (blocks >= 4)
        {
            const auto momentary = widget.readingFor (LoudnessWidget::momentaryLoudness);
            ASSERT_NEAR (momentary, reference.momentary(), 0.1) << where;
            if (test.steadyMomentary.has_value())
            {
                ASSERT_NEAR (momentary, *test.steadyMomentary, 0.1) << where;
            }
            ASSERT_NEAR (widget.readingFor (LoudnessWidget::fastRms), meanSquareDecibels (test.signal, feed.position, 3 * blockLength), 0.1) << where;
        }
        if (blocks >= 10)
        {
            ASSERT_NEAR (widget.readingFor (LoudnessWidget::slowRms), meanSquareDecibels (test.signal, feed.position, 10 * blockLength), 0.1) << where;
        }
        if (blocks >= LoudnessHistory::capacity)
        {
            const auto shortTerm = widget.readingFor (LoudnessWidget::shortTermLoudness);
            ASSERT_NEAR (shortTerm, reference.shortTerm(), 0.1) << where;
            if (test.steadyShortTerm.has_value())
            {
                ASSERT_NEAR (shortTerm, *test.steadyShortTerm, 0.1) << where;
            }
            ++fullWindows;
        }
    }
    // every block from the thirtieth on was compared
    EXPECT_EQ (fullWindows, (int) std::lround (test.seconds * 10.0) - 29) << test.name;
}
} // namespace

TEST (LoudnessReference, MomentaryAndShortTermFollowTheReferenceAtEveryBlock)
{
    for (const auto rate : { 48000.0, 44100.0 })
    {
        // The alternating tone has no fixed momentary value, as 400 ms is shorter than either
        // level lasts. Three seconds always hold one whole period, so the mean power is (1.34 x
        // 0.01 + 1.66 x 0.001) / 3 = 0.00502, or -23 dB.
        const Case cases[] = {
            { "case 1, -23 dBFS", steadyTone (-23.0, rate), rate, 20.0, -23.0, -23.0 },
            { "case 2, -33 dBFS", steadyTone (-33.0, rate), rate, 20.0, -33.0, -33.0 },
            { "alternating -20 and -30 dBFS", alternatingTone (rate), rate, 12.0, std::nullopt, -23.0 },
        };
        for (const auto& test : cases)
        {
            SCOPED_TRACE (juce::String (rate) + " Hz");
            checkAgainstReference (test);
        }
    }
}

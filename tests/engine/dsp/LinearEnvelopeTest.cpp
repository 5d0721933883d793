/*
 * Tests an envelope of straight lines that is started with its times and a rate, rendered in
 * blocks and then released. The levels() helper moves the envelope on as it renders, so the order
 * of start(), levels() and release() decides which stage is seen. The cases cover timing,
 * independence from block size, stages without samples, and the difference between silent and
 * finished.
 */
#include "engine/dsp/LinearEnvelope.h"

#include <gtest/gtest.h>

#include <vector>

// At 1000 Hz a millisecond is a sample: attack 100, hold 50, decay 100 to half, release 200.
namespace
{
constexpr double envelopeRate = 1000.0;
// In order: attack, hold and decay times, the sustain level, then the release time, with times in
// seconds.
const LinearEnvelope::Parameters envelopeShape { 0.1f, 0.05f, 0.1f, 0.5f, 0.2f };

/** The next levels, rendered in blocks of the given size. */
std::vector<float> levels (LinearEnvelope& envelope, int count, int blockSize)
{
    std::vector<float> out ((size_t) count);
    // The last block may be shorter: 300 levels in blocks of 256 are rendered as 256 and 44.
    for (int start = 0; start < count; start += blockSize)
        envelope.render (out.data() + start, juce::jmin (blockSize, count - start));
    return out;
}
} // namespace

TEST (LinearEnvelope, StagesComeOnTimeAsStraightLines)
{
    LinearEnvelope envelope;
    envelope.start (envelopeShape, envelopeRate);
    const auto held = levels (envelope, 400, 400);
    envelope.release();
    const auto released = levels (envelope, 250, 250);

    struct Case { const std::vector<float>* levels; int sample; float level; };
    // A stage's first sample is already one step along. The attack climbs by 1 / 100, so sample 0
    // is 0.01 and sample 99 is 1. The decay loses 0.005 a sample from sample 150, which gives 0.75
    // at 199. The release falls from 0.5 by 0.0025, hence 0.4975 first and 0 at sample 199.
    const Case cases[] {
        { &held, 0, 0.01f }, { &held, 49, 0.5f }, { &held, 99, 1.0f },      // attack
        { &held, 100, 1.0f }, { &held, 149, 1.0f },                          // hold
        { &held, 199, 0.75f }, { &held, 249, 0.5f }, { &held, 399, 0.5f },   // decay, sustain
        { &released, 0, 0.4975f }, { &released, 99, 0.25f }, { &released, 199, 0.0f }, { &released, 249, 0.0f },
    };
    for (const auto& row : cases)
        EXPECT_NEAR ((*row.levels)[(size_t) row.sample], row.level, 1.0e-6f)
            << (row.levels == &held ? "held" : "released") << ", sample " << row.sample;
    EXPECT_FALSE (envelope.isActive()) << "over after its release";
}

TEST (LinearEnvelope, HowTheBlocksAreSplitChangesNoLevel)
{
    LinearEnvelope whole;
    whole.start (envelopeShape, envelopeRate);
    auto expected = levels (whole, 300, 300);
    whole.release();
    const auto wholeRelease = levels (whole, 300, 300);
    expected.insert (expected.end(), wholeRelease.begin(), wholeRelease.end());

    // 99 and 101 end just before and just after the attack's 100 samples, so a stage changes near
    // a block's edge; 1 makes each sample a block.
    for (const auto blockSize : { 1, 7, 64, 99, 101, 256 })
    {
        LinearEnvelope split;
        split.start (envelopeShape, envelopeRate);
        auto got = levels (split, 300, blockSize);
        split.release();
        const auto splitRelease = levels (split, 300, blockSize);
        got.insert (got.end(), splitRelease.begin(), splitRelease.end());
        for (size_t i = 0; i < got.size(); ++i)
            ASSERT_EQ (got[i], expected[i]) << "blocks of " << blockSize << ", sample " << i;
    }
}

TEST (LinearEnvelope, ReleaseFromSilenceEndsAtOnceAndStagesOfNoSampleAreSkipped)
{
    struct Case { const char* name; LinearEnvelope::Parameters parameters; int renderFirst; bool activeAfterRelease; float firstLevel; };
    // In the first row the attack takes 2 samples, hence 0.5 first, and the level reaches 0 after
    // 2 + 100 samples, well within the 200 rendered. The second row renders nothing, so its first
    // level goes unchecked.
    const Case cases[] {
        { "decayed to a sustain of 0", { 0.002f, 0.0f, 0.1f, 0.0f, 0.2f }, 200, false, 0.5f },
        { "released before any sample", { 0.1f, 0.0f, 0.1f, 1.0f, 0.2f }, 0, false, 0.01f },
        { "no attack: full at once", { 0.0f, 0.0f, 0.0f, 1.0f, 0.2f }, 10, true, 1.0f },
        { "no attack, no decay: the sustain", { 0.0f, 0.0f, 0.0f, 0.3f, 0.2f }, 10, true, 0.3f },
    };
    for (const auto& row : cases)
    {
        LinearEnvelope envelope;
        envelope.start (row.parameters, envelopeRate);
        const auto before = levels (envelope, row.renderFirst, 64);
        if (! before.empty())
        {
            EXPECT_NEAR (before.front(), row.firstLevel, 1.0e-6f) << row.name;
        }
        // Nothing is rendered between this and the check, so an envelope at level 0 must be over
        // without another block.
        envelope.release();
        EXPECT_EQ (envelope.isActive(), row.activeAfterRelease) << row.name;
    }
}

TEST (LinearEnvelope, AHeldSilentSustainIsSilent)
{
    LinearEnvelope envelope;
    envelope.start ({ 0.002f, 0.0f, 0.1f, 0.0f, 0.2f }, envelopeRate);
    EXPECT_FALSE (envelope.isSilent());
    // Just enough samples for the attack of 2 and the decay of 100; the levels themselves are not
    // needed.
    levels (envelope, 102, 64);
    EXPECT_TRUE (envelope.isSilent());
    EXPECT_TRUE (envelope.isActive()) << "still held";
}

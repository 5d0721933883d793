/*
 * Common ground for the sfz player tests: it writes instruments to disk, loads them and turns
 * playing into buffers that can be measured. Samples must be written with file before load, and
 * events sent before render, which plays them in its first block. GoogleTest builds a new fixture
 * for each test, so player state lasts within one test only.
 */
#pragma once
#include "engine/support/Log.h"
#include "instruments/sfz/SfzPlayer.h"
#include "tests/SampleFixtures.h"
#include "tests/TestSupport.h"

#include <gtest/gtest.h>

// A player at 48 kHz with 128 voices, and instruments written into a fresh folder of the test's
// temporary home.
class SfzPlayerTest : public ::testing::Test
{
protected:
    static constexpr double rate = 48000.0;
    static constexpr int blockSize = 512;

    void SetUp() override
    {
        ensureLogging();
        player.setSampleRate (rate);
        player.setSamplesPerBlock (blockSize);
        player.setNumVoices (128);
    }

    juce::File file (const juce::String& relativePath) const { return folder.getChildFile (relativePath); }

    bool load (const juce::String& sfzText, const juce::String& name = "test.sfz")
    {
        // Writes the instrument next to the samples, so a bare file name in a sample opcode finds
        // them. A second load under the same name replaces the text.
        return player.loadSfzFile (testsupport::writeText (file (name), sfzText).getFullPathName());
    }

    /** The next frames, rendered in blocks of blockSize. */
    juce::AudioBuffer<float> render (int frames)
    {
        // JUCE leaves a new buffer uninitialised, so renderBlock has to overwrite its output, not
        // add to it.
        juce::AudioBuffer<float> out (2, frames);
        for (int start = 0; start < frames; start += blockSize)
        {
            float* pair[] { out.getWritePointer (0, start), out.getWritePointer (1, start) };
            // The last block may be shorter: 4800 frames make nine blocks of 512 and one of 192.
            player.renderBlock (pair, juce::jmin (blockSize, frames - start));
        }
        return out;
    }

    // Rounds because a product such as 0.3 * 48000 may land just below the whole number.
    static int frames (double seconds) { return (int) std::lround (seconds * rate); }

    /** The frequency of a channel over frames from..to. */
    static double frequencyOf (const juce::AudioBuffer<float>& audio, int channel, int from, int to)
    {
        return testsupport::frequencyOf (audio.getReadPointer (channel, from), to - from, rate);
    }

    static bool silentFrom (const juce::AudioBuffer<float>& audio, int from, int to)
    {
        // Compares with exact zero, so even a faint tail counts as sound; an empty range counts as
        // silent.
        for (int c = 0; c < audio.getNumChannels(); ++c)
            for (int i = from; i < to; ++i)
                if (audio.getSample (c, i) != 0.0f)
                    return false;
        return true;
    }

    const juce::File folder = juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile ("sfz");
    SfzPlayer player;
};

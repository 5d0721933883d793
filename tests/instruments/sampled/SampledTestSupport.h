#pragma once
#include "instruments/sampled/SampledInstrument.h"
#include "tests/SampleFixtures.h"
#include "tests/TestSupport.h"

#include <gtest/gtest.h>

// Waiting on the loading thread and the message queue, and instruments on disk, for the sampled
// instrument's tests.
namespace sampledtest
{
/** Runs the message loop until the condition holds; false after ten seconds. */
inline bool waitFor (const std::function<bool()>& condition)
{
    const auto end = juce::Time::getMillisecondCounter() + 10000;
    while (! condition())
    {
        if (juce::Time::getMillisecondCounter() > end)
            return false;
        testsupport::runMessageLoop (1);
    }
    return true;
}

/** Returns once every message posted before the call has been delivered. */
inline void deliverPostedMessages()
{
    auto delivered = std::make_shared<bool> (false);
    juce::MessageManager::callAsync ([delivered] { *delivered = true; });
    ASSERT_TRUE (waitFor ([delivered] { return *delivered; }));
}

using testsupport::LockHolder;

/** An instrument of one region over the whole keyboard, centred on c4: a stereo sine of 300 Hz
    on the left and 500 Hz on the right. */
inline juce::File writeInstrument (const juce::File& sfzFile, const juce::String& extraOpcodes = {})
{
    testsupport::writeStereoSine (sfzFile.getSiblingFile ("stereo.wav"), 300.0, 500.0, 48000.0, 2.0);
    return testsupport::writeText (sfzFile, "<region> sample=stereo.wav pitch_keycenter=60 " + extraOpcodes);
}
} // namespace sampledtest

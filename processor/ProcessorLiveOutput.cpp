/*
 * Makes the live output on the first start and keeps that one object for later starts. Stopping
 * leaves it in place, and the stop, crop and running calls accept that none was made yet.
 */
#include "processor/Processor.h"

// The processor's side of the live output of the standalone program's window. Message thread.

bool AudioPluginAudioProcessor::startLiveOutput (void* nativeWindow, int topCrop, juce::String& error)
{
    JUCE_ASSERT_MESSAGE_THREAD
    if (! isStandalone() || ! isLiveOutputAvailable())
    {
        error = "Live output is not available in this build.";
        return false;
    }

    if (liveOutput == nullptr)
        liveOutput = createLiveOutput();
    if (liveOutput == nullptr)
    {
        error = "Could not create the " + getLiveOutputName() + " output.";
        return false;
    }

    // A start while running succeeds without using the new window or crop; a changed crop goes
    // through setLiveOutputTopCrop.
    if (liveOutput->isRunning())
        return true;
    return liveOutput->start (nativeWindow, topCrop, "Sonolume", juce::jlimit (0, 2, syphonAlphaMode), error);
}

void AudioPluginAudioProcessor::stopLiveOutput()
{
    if (liveOutput != nullptr)
        liveOutput->stop();
}

bool AudioPluginAudioProcessor::isLiveOutputRunning() const
{
    return liveOutput != nullptr && liveOutput->isRunning();
}

void AudioPluginAudioProcessor::setLiveOutputTopCrop (int pixels)
{
    if (liveOutput != nullptr)
        liveOutput->setTopCrop (pixels);
}

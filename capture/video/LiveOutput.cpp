/*
 * Forwards to the live output factory, which is empty until a back end is set.
 */
#include "capture/video/LiveOutput.h"
#include "engine/support/BackEndFactory.h"

bool isLiveOutputAvailable()
{
    return BackEndFactory<LiveOutput>::isSet();
}

std::unique_ptr<LiveOutput> createLiveOutput()
{
    return BackEndFactory<LiveOutput>::make();
}

juce::String getLiveOutputName()
{
    return "Spout";
}

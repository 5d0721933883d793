/*
 * Turns the state of the live output into one line of text by testing from the broadest obstacle
 * to the finest detail and returning at the first that applies.
 */
#include "editor/recording/LiveOutputStatus.h"
#include "capture/video/LiveOutput.h"

namespace
{
// Mode 0 publishes straight alpha, mode 1 premultiplied, mode 2 both.
juce::String senderNames (int alphaMode)
{
    juce::StringArray senders;
    if (alphaMode != 1)
        senders.add ("Sonolume");
    if (alphaMode != 0)
        senders.add ("Sonolume Premultiplied");
    for (auto& sender : senders)
        sender = sender.quoted();
    return senders.joinIntoString (" + ");
}
} // namespace

juce::String describeLiveOutput (bool available, const juce::String& lastError, const LiveOutput* output, int alphaMode)
{
    if (! available)
        return "Not available in this build.";
    // Comes before the running test: a failed start leaves the output off, and "Off." would hide
    // the reason.
    if (lastError.isNotEmpty())
        return lastError;
    if (output == nullptr || ! output->isRunning())
        return "Off.";
    if (! output->isPublishing())
        return "Starting - capturing, server not announced yet.";

    const auto publishing = "Publishing as " + senderNames (juce::jlimit (0, 2, alphaMode));
    if (! output->reportsConnections())
        return publishing + ".";
    return publishing + (output->isConnected() ? " - connected." : " - waiting for an app to connect.");
}

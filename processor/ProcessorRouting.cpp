#include "engine/support/Log.h"
#include "processor/Processor.h"

// Which record tracks the audio sources route to, and the clip history that holds them. Message
// thread; the audio thread reads the routing, which changes only while processing is suspended.

bool AudioPluginAudioProcessor::setSourceTracks (int source, int mask)
{
    if (isAudioOrVideoTakeRunning())
        return false;

    if ((mask & 0xf) != audioBridge.getTrackMask (source))
    {
        audioBridge.setTrackMask (source, mask);
        applyRecordTracks();
    }
    return true;
}

juce::Array<int> AudioPluginAudioProcessor::getRoutedTracks() const
{
    juce::Array<int> tracks;
    const auto mask = audioBridge.getRoutedTrackMask();
    for (int t = 0; t < 4; ++t)
        if ((mask & (1 << t)) != 0)
            tracks.add (t);
    return tracks;
}

void AudioPluginAudioProcessor::applyRecordTracksIfIdle()
{
    if (recordTracksPending && ! isAudioOrVideoTakeRunning())
        applyRecordTracks();
}

void AudioPluginAudioProcessor::applyRecordTracks()
{
    if (isAudioOrVideoTakeRunning())
    {
        recordTracksPending = true;
        return;
    }
    recordTracksPending = false;

    const auto tracks = getRoutedTracks();
    const auto count = juce::jmax (1, tracks.size());
    if (count == routedTrackCount && std::equal (tracks.begin(), tracks.end(), routedTracks.begin()))
        return;

    // The clip ring only grows; it is made before processing stops and the old one freed after.
    HistoryRing grown;
    const auto grow = 2 * count > clipRing.getNumChannels() && currentSampleRate > 0.0;
    if (grow)
        grown.resize (currentSampleRate, 60.0, 2 * count);

    suspendProcessing (true);
    if (grow)
        clipRing.swap (grown);
    else
        clipRing.reset();
    routedTracks = {};
    std::copy (tracks.begin(), tracks.end(), routedTracks.begin());
    routedTrackCount = count;
    suspendProcessing (false);

    juce::StringArray names;
    for (const auto t : tracks)
        names.add ("T" + juce::String (t + 1));
    logLine ("Record tracks: " + juce::String (count) + " active ("
             + (names.isEmpty() ? juce::String ("none routed") : names.joinIntoString (", ")) + "), ring "
             + juce::String (clipRing.getNumChannels()) + " ch" + (grow ? " (reallocated)" : ""));
}

/*
 * Builds the recording pages' status lines from files and track indices. clipResultText builds on
 * savedToText, which looks on the disk for the file and cuts its path with shortenedPath;
 * incompleteRecordingText and trackSummaryText just format what they are given.
 */
#include "options/pages/shared/RecordingTexts.h"

namespace
{
constexpr int longestPathShown = 52;
} // namespace

std::optional<juce::String> savedToText (const juce::File& file)
{
    if (file.getFullPathName().isEmpty() || ! file.existsAsFile())
        return std::nullopt;
    return "Saved to " + shortenedPath (file);
}

juce::String shortenedPath (const juce::File& file)
{
    const auto path = file.getFullPathName();
    if (path.length() <= longestPathShown)
        return path;
    // The ellipsis comes on top of the 52 characters: a path of 60 loses its first 8 and shows as
    // 53.
    return juce::String::fromUTF8 ("\xe2\x80\xa6") + path.getLastCharacters (longestPathShown);
}

juce::String incompleteRecordingText (const juce::String& path, bool clip, bool anySaved)
{
    // For a take, anySaved makes no difference.
    if (! clip)
        return "Take incomplete: " + path + " could not be written in full";
    return (anySaved ? "Clip incomplete: " : "Clip not saved: ") + path + " could not be written";
}

juce::String clipResultText (const juce::File& file, int extraStems)
{
    const auto saved = savedToText (file);
    if (! saved.has_value())
        return juce::String::fromUTF8 ("click to save \xc2\xb7 drag into a DAW");
    return extraStems > 0 ? *saved + " +" + juce::String (extraStems) + " stems" : *saved;
}

juce::String trackSummaryText (const juce::Array<int>& tracks)
{
    const auto dot = juce::String::fromUTF8 (" \xc2\xb7 ");
    if (tracks.size() > 1)
    {
        juce::StringArray names;
        for (const auto track : tracks)
            names.add ("T" + juce::String (track + 1));
        return juce::String (tracks.size()) + " tracks" + dot + names.joinIntoString (", ") + dot + "one file each";
    }
    // An empty list reads the same as a list holding index 0: track 1.
    const auto track = tracks.isEmpty() ? 1 : tracks.getFirst() + 1;
    return "1 track (T" + juce::String (track) + ")" + dot + "one file per take";
}

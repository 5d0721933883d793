#pragma once
#include <juce_core/juce_core.h>

#include <optional>

// The texts the two recording pages write about finished takes and routed tracks. Pure functions.

/** "Saved to " and the file's full path, cut to "…" and its last 52 characters when longer; none
    when the path is empty or names a folder or nothing. */
std::optional<juce::String> savedToText (const juce::File& file);

/** The audio page's clip result: the saved text with " +n stems" when there are further files,
    or "click to save · drag into a DAW" when the file is not there. */
juce::String clipResultText (const juce::File& file, int extraStems);

/** What is said of a WAV take or clip with a stem that did not reach the disk whole, naming the
    stem by the path given: "Take incomplete: <path> could not be written in full", "Clip
    incomplete: <path> could not be written", or "Clip not saved: …" for a clip that saved none. */
juce::String incompleteRecordingText (const juce::String& path, bool clip, bool anySaved);

/** The file's full path, cut to "…" and its last 52 characters when longer. */
juce::String shortenedPath (const juce::File& file);

/** "3 tracks · T1, T2, T4 · one file each" for several tracks (0-based indices), else
    "1 track (Tn) · one file per take", T1 for none. */
juce::String trackSummaryText (const juce::Array<int>& tracks);

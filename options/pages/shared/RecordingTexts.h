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

/** "3 tracks · T1, T2, T4 · one file each" for several tracks (0-based indices), else
    "1 track (Tn) · one file per take", T1 for none. */
juce::String trackSummaryText (const juce::Array<int>& tracks);

#pragma once
#include "instruments/sfz/SfzSample.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <map>
#include <memory>
#include <vector>

// Finds and decodes the samples that one SFZ file names, each file once however many regions use
// it: WAV, FLAC and Ogg through JUCE, read whole. Used by one load on the loading thread.
class SfzSampleLoader
{
public:
    //==============================================================================
    /** Sample paths are relative to the folder of the SFZ file. */
    explicit SfzSampleLoader (const juce::File& sfzFolder);

    //==============================================================================
    /** The decoded sample of a path as the SFZ file writes it; null, with the reason in error,
        when it is missing or cannot be decoded. */
    const SfzSample* load (const juce::String& path, juce::String& error);

    /** Hands over every sample decoded so far. */
    std::vector<std::unique_ptr<SfzSample>> takeSamples() { return std::move (samples); }

    /** The file a sample path names: "\" separates folders too, and a name missing as written is
        looked up again ignoring case, folder by folder. An empty File when there is none. */
    static juce::File findFile (const juce::File& folder, const juce::String& path);

    /** Longer samples are refused rather than risking the memory of the whole machine. */
    static constexpr juce::int64 maxFrames = 1 << 25;

private:
    //==============================================================================
    std::unique_ptr<SfzSample> decode (const juce::File& file, juce::String& error);

    const juce::File folder;
    juce::AudioFormatManager formats;
    std::vector<std::unique_ptr<SfzSample>> samples;
    /** Each file tried so far, with its sample or its error. */
    std::map<juce::String, std::pair<const SfzSample*, juce::String>> tried;

    JUCE_DECLARE_NON_COPYABLE (SfzSampleLoader)
};

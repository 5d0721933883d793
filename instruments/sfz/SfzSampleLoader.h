#pragma once
#include "instruments/sfz/SfzLoadProgress.h"
#include "instruments/sfz/SfzSample.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <map>
#include <memory>
#include <vector>

// Finds and decodes the samples that one SFZ file names, each file once however many regions use
// it: WAV, FLAC and Ogg through JUCE, read whole, each for no more frames than its file holds, all
// of them within a bound of memory. Used by one load on the loading thread.
class SfzSampleLoader
{
public:
    //==============================================================================
    /** Sample paths are relative to the folder of the SFZ file, which the log lines name. The
        progress, when given, hears each answer of a file and may abandon the load. */
    explicit SfzSampleLoader (const juce::File& sfzFile, SfzLoadProgress* progress = nullptr,
                              juce::int64 maxBytes = maxInstrumentBytes);

    //==============================================================================
    /** The decoded sample of a path as the SFZ file writes it; null, with the reason in error,
        when it is missing, no regular file, cannot be decoded or would take more memory than
        is left. A sample whose file holds fewer frames than its header claims is cut short to
        those it holds, which the log says. */
    const SfzSample* load (const juce::String& path, juce::String& error);

    /** Hands over every sample decoded so far. */
    std::vector<std::unique_ptr<SfzSample>> takeSamples() { return std::move (samples); }

    /** What the samples decoded so far take in memory. */
    juce::int64 getBytesUsed() const noexcept { return bytesUsed; }
    /** How many of them were cut short. */
    int getNumCutShort() const noexcept { return numCutShort; }

    /** The file a sample path names: "\" separates folders too, and a name missing as written is
        looked up again ignoring case, folder by folder. An empty File when there is none. */
    static juce::File findFile (const juce::File& folder, const juce::String& path);

    /** Longer samples are refused rather than risking the memory of the whole machine. */
    static constexpr juce::int64 maxFrames = 1 << 25;
    /** What the samples of one instrument may take in memory together: 1 GB. */
    static constexpr juce::int64 maxInstrumentBytes = juce::int64 { 1 } << 30;

    /** Bytes as megabytes, to a tenth, for the log. */
    static juce::String inMegabytes (juce::int64 bytes);

private:
    //==============================================================================
    std::unique_ptr<SfzSample> decode (const juce::File& file, const juce::String& path, juce::String& error);
    /** The frames of the reader's claim that its file holds. */
    juce::int64 framesHeld (const juce::File& file, const juce::AudioFormatReader& reader);
    /** Reads the frames in blocks, each an answer of the file; false when a read fails or the
        load is abandoned. */
    bool readFrames (juce::AudioFormatReader& reader, SfzSample& sample);
    void fileAnswered();
    bool isAbandoned() const noexcept;

    const juce::File folder;
    const juce::String sfzName;
    SfzLoadProgress* const progress;
    const juce::int64 maxBytes;
    juce::int64 bytesUsed = 0;
    int numCutShort = 0;
    juce::AudioFormatManager formats;
    std::vector<std::unique_ptr<SfzSample>> samples;
    /** Each file tried so far, with its sample or its error. */
    std::map<juce::String, std::pair<const SfzSample*, juce::String>> tried;

    JUCE_DECLARE_NON_COPYABLE (SfzSampleLoader)
};

/*
 * Turns a sample path written in an SFZ file into decoded audio in memory. A path is first
 * resolved to a real file, then looked up among the files already tried, and decoded when it is
 * new; the outcome, sample or error, is kept for the next region that names the same file.
 * Decoding checks length and memory before it allocates, then reads in blocks, reporting each to
 * the progress and asking between them whether to go on.
 */
#include "instruments/sfz/SfzSampleLoader.h"
#include "engine/support/Log.h"
#include "engine/support/LogText.h"

namespace
{
/** Frames read at a time: each block is an answer of the file and a chance to stop. */
constexpr int framesPerRead = 1 << 16;
} // namespace

SfzSampleLoader::SfzSampleLoader (const juce::File& sfzFile, SfzLoadProgress* loadProgress, juce::int64 maxBytesToUse)
    : folder (sfzFile.getParentDirectory()), sfzName (sfzFile.getFileName()), progress (loadProgress), maxBytes (maxBytesToUse)
{
    // Both decode and framesHeld search this list, so it is filled before the first load.
    formats.registerBasicFormats();
}

juce::String SfzSampleLoader::inMegabytes (juce::int64 bytes)
{
    // A megabyte is 1,048,576 bytes here: 1,600,000 bytes are 1.526, scaled to 15.26, rounded to
    // 15 and shown as 1.5.
    return juce::String (std::round ((double) bytes / (1 << 20) * 10.0) / 10.0) + " MB";
}

const SfzSample* SfzSampleLoader::load (const juce::String& path, juce::String& error)
{
    const auto file = findFile (folder, path);
    fileAnswered();
    if (file == juce::File())
    {
        // Not remembered in tried, which is keyed by found files: the same missing path is
        // searched for again next time.
        error = "missing";
        return nullptr;
    }

    // The key is the file found, not the path as written, so two spellings that resolve to one
    // file share one decode.
    const auto key = file.getFullPathName();
    if (const auto known = tried.find (key); known != tried.end())
    {
        // A file that failed before ends here too, with null and its first error.
        error = known->second.second;
        return known->second.first;
    }

    auto sample = decode (file, path, error);
    // Taken before the move. The vector may reallocate as it grows, but the sample itself stays
    // put, so pointers given out remain good, even after takeSamples.
    const auto* result = sample.get();
    if (sample != nullptr)
        samples.push_back (std::move (sample));
    tried[key] = { result, error };
    return result;
}

juce::File SfzSampleLoader::findFile (const juce::File& folder, const juce::String& path)
{
    const auto written = path.replaceCharacter ('\\', '/');
    if (written.isEmpty())
        return {};

    const auto absolute = juce::File::isAbsolutePath (written);
    const auto exact = absolute ? juce::File (written) : folder.getChildFile (written);
    if (exact.existsAsFile())
        return exact;

    auto current = absolute ? juce::File ("/") : folder;
    // A leading or doubled slash gives empty parts, skipped below.
    const auto parts = juce::StringArray::fromTokens (written, "/", {});
    for (int i = 0; i < parts.size(); ++i)
    {
        const auto& part = parts[i];
        if (part.isEmpty() || part == ".")
            continue;
        if (part == "..")
        {
            current = current.getParentDirectory();
            continue;
        }

        const auto last = i == parts.size() - 1;
        // A folder named like the sample does not pass for it, nor a file for a folder on the way.
        const auto fits = [last] (const juce::File& f) { return last ? f.existsAsFile() : f.isDirectory(); };
        if (const auto child = current.getChildFile (part); fits (child))
        {
            current = child;
            continue;
        }

        juce::File match;
        // The first fitting entry wins and there is no going back: if a later part is missing
        // under it, a sibling differing only in case is not tried.
        for (const auto& entry : juce::RangedDirectoryIterator (current, false, "*", juce::File::findFilesAndDirectories))
            if (entry.getFile().getFileName().equalsIgnoreCase (part) && fits (entry.getFile()))
            {
                match = entry.getFile();
                break;
            }
        if (match == juce::File())
            return {};
        current = match;
    }
    // A path ending in ".." or "." leaves a folder here, which is no sample.
    return current.existsAsFile() ? current : juce::File();
}

std::unique_ptr<SfzSample> SfzSampleLoader::decode (const juce::File& file, const juce::String& path, juce::String& error)
{
    // Asked before the file is opened: a named pipe's open waits for a writer that never comes.
    if (const auto kind = kindOfNonRegularFile (file); kind.isNotEmpty())
    {
        error = kind + ", not a file";
        return nullptr;
    }

    const std::unique_ptr<juce::AudioFormatReader> reader (formats.createReaderFor (file));
    fileAnswered();
    if (reader == nullptr)
    {
        error = "not a readable WAV, FLAC or Ogg file";
        return nullptr;
    }
    // Written as a negation so that a NaN rate is refused too. A rate of zero would give the voice
    // a step of zero, by which it divides.
    if (reader->numChannels < 1 || ! (reader->sampleRate > 0.0))
    {
        error = "empty";
        return nullptr;
    }

    const auto claimed = reader->lengthInSamples;
    const auto frames = juce::jmin (claimed, framesHeld (file, *reader));
    if (frames < 1)
    {
        error = claimed > 0 ? "empty (its header claims " + juce::String (claimed) + " frames, its file holds none)"
                            : juce::String ("empty");
        return nullptr;
    }
    // Checked before the frame count is narrowed to int and multiplied into bytes below.
    if (frames > maxFrames)
    {
        error = "too long";
        return nullptr;
    }

    // Channels beyond the second are left out.
    const auto channels = (int) juce::jmin (2u, reader->numChannels);
    // The guard frames count too: one second of stereo at 48000 Hz takes 2 x (1 + 48000 + 3) x 4 =
    // 384,032 bytes.
    const auto bytes = (juce::int64) channels * (SfzSample::guardBefore + frames + SfzSample::guardAfter) * (juce::int64) sizeof (float);
    // A refused sample uses up nothing, so a smaller one may still fit later.
    if (bytesUsed + bytes > maxBytes)
    {
        error = "beyond the " + inMegabytes (maxBytes) + " that an instrument's samples may take";
        return nullptr;
    }

    auto sample = std::make_unique<SfzSample>();
    sample->numFrames = (int) frames;
    sample->sampleRate = reader->sampleRate;
    sample->data.setSize (channels, SfzSample::guardBefore + sample->numFrames + SfzSample::guardAfter);
    // setSize leaves the memory undefined, and the guard frames are never written by the read:
    // this is what makes them silent.
    sample->data.clear();
    if (! readFrames (*reader, *sample))
    {
        // readFrames returns false for both reasons, so the flag is asked again to tell them
        // apart.
        error = isAbandoned() ? "not read: the load was given up" : "unreadable";
        return nullptr;
    }

    // Counted only once the read has succeeded, as a failed one frees its buffer.
    bytesUsed += bytes;
    if (frames < claimed)
    {
        ++numCutShort;
        logLine ("SFZ: cutting the sample '" + textForTheLog (path) + "' short to the " + juce::String (frames) + " frames its file holds (its header claims "
                 + juce::String (claimed) + ") in " + sfzName);
    }
    return sample;
}

juce::int64 SfzSampleLoader::framesHeld (const juce::File& file, const juce::AudioFormatReader& reader)
{
    // The formats read in place (WAV, AIFF) know where in the file their frames start: a mapping
    // of the frames claimed covers those the file holds. It only measures, and nothing of it is
    // touched: a file that shrinks under a mapping ends the program where it is read. A file that
    // cannot be mapped keeps its claim, within the bound of memory.
    for (auto* format : formats)
        if (format->getFormatName() == reader.getFormatName())
            if (const std::unique_ptr<juce::MemoryMappedAudioFormatReader> mapped (format->createMemoryMappedReader (file)); mapped != nullptr)
                return mapped->mapEntireFile() ? mapped->getMappedSection().getLength() : reader.lengthInSamples;

    // A compressed file's frames show only as it is decoded: the bound of memory holds them.
    return reader.lengthInSamples;
}

bool SfzSampleLoader::readFrames (juce::AudioFormatReader& reader, SfzSample& sample)
{
    const auto stereo = sample.data.getNumChannels() > 1;
    for (int done = 0; done < sample.numFrames; done += framesPerRead)
    {
        if (isAbandoned())
            return false;
        // The last block takes the remainder: 70,000 frames are read as 65,536 and 4,464.
        const auto count = juce::jmin (framesPerRead, sample.numFrames - done);
        // File frame 0 lands at buffer index 1, behind the guard frame.
        if (! reader.read (&sample.data, SfzSample::guardBefore + done, count, done, true, stereo))
            return false;
        fileAnswered();
    }
    return true;
}

void SfzSampleLoader::fileAnswered()
{
    if (progress != nullptr)
        progress->files.fileAnswered();
}

bool SfzSampleLoader::isAbandoned() const noexcept
{
    return progress != nullptr && progress->abandoned.load();
}

#include "instruments/sfz/SfzSampleLoader.h"

SfzSampleLoader::SfzSampleLoader (const juce::File& sfzFolder) : folder (sfzFolder)
{
    formats.registerBasicFormats();
}

const SfzSample* SfzSampleLoader::load (const juce::String& path, juce::String& error)
{
    const auto file = findFile (folder, path);
    if (file == juce::File())
    {
        error = "missing";
        return nullptr;
    }

    const auto key = file.getFullPathName();
    if (const auto known = tried.find (key); known != tried.end())
    {
        error = known->second.second;
        return known->second.first;
    }

    auto sample = decode (file, error);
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
        const auto fits = [last] (const juce::File& f) { return last ? f.existsAsFile() : f.isDirectory(); };
        if (const auto child = current.getChildFile (part); fits (child))
        {
            current = child;
            continue;
        }

        juce::File match;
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
    return current.existsAsFile() ? current : juce::File();
}

std::unique_ptr<SfzSample> SfzSampleLoader::decode (const juce::File& file, juce::String& error)
{
    const std::unique_ptr<juce::AudioFormatReader> reader (formats.createReaderFor (file));
    if (reader == nullptr)
    {
        error = "not a readable WAV, FLAC or Ogg file";
        return nullptr;
    }
    if (reader->lengthInSamples < 1 || reader->numChannels < 1 || ! (reader->sampleRate > 0.0))
    {
        error = "empty";
        return nullptr;
    }
    if (reader->lengthInSamples > maxFrames)
    {
        error = "too long";
        return nullptr;
    }

    auto sample = std::make_unique<SfzSample>();
    const auto channels = (int) juce::jmin (2u, reader->numChannels);
    sample->numFrames = (int) reader->lengthInSamples;
    sample->sampleRate = reader->sampleRate;
    sample->data.setSize (channels, SfzSample::guardBefore + sample->numFrames + SfzSample::guardAfter);
    sample->data.clear();
    if (! reader->read (&sample->data, SfzSample::guardBefore, sample->numFrames, 0, true, channels > 1))
    {
        error = "unreadable";
        return nullptr;
    }
    return sample;
}

#pragma once
#include <juce_graphics/juce_graphics.h>

#include <vector>

// Video files read back by Debian's ffprobe and decoded again by its ffmpeg.

/** ffprobe's JSON of the file's streams and format; void when it could not run. */
inline juce::var probeFile (const juce::File& file)
{
    juce::ChildProcess ffprobe;
    if (! ffprobe.start (juce::StringArray { "/usr/bin/ffprobe", "-v", "error", "-of", "json", "-show_streams", "-show_format",
                                             file.getFullPathName() }))
        return {};
    return juce::JSON::parse (ffprobe.readAllProcessOutput());
}

/** The streams of that codec_type ("video", "audio"). */
inline juce::Array<juce::var> streamsOf (const juce::var& probe, const juce::String& kind)
{
    juce::Array<juce::var> found;
    if (auto* streams = probe["streams"].getArray())
        for (const auto& stream : *streams)
            if (stream["codec_type"].toString() == kind)
                found.add (stream);
    return found;
}

/** What ffmpeg decodes with these output arguments into a file, read whole. */
inline juce::MemoryBlock decodeWith (const juce::File& file, const juce::StringArray& outputArguments)
{
    const auto decoded = file.getSiblingFile ("decoded.raw");
    juce::StringArray args { "/usr/bin/ffmpeg", "-v", "error", "-y", "-i", file.getFullPathName() };
    args.addArray (outputArguments);
    args.add (decoded.getFullPathName());

    juce::ChildProcess ffmpeg;
    ffmpeg.start (args);
    ffmpeg.readAllProcessOutput();
    ffmpeg.waitForProcessToFinish (20000);
    juce::MemoryBlock data;
    decoded.loadFileAsData (data);
    decoded.deleteFile();
    return data;
}

/** The first picture of the file, decoded straight to R, G, B, A bytes. */
inline juce::MemoryBlock decodeFirstPicture (const juce::File& file)
{
    return decodeWith (file, { "-frames:v", "1", "-f", "rawvideo", "-pix_fmt", "rgba" });
}

/** Decoded R, G, B, A bytes as an image, to be looked at. */
inline juce::Image rgbaToImage (const juce::MemoryBlock& pixels, int width, int height)
{
    juce::Image image (juce::Image::ARGB, width, height, true, juce::SoftwareImageType());
    const auto* p = static_cast<const juce::uint8*> (pixels.getData());
    for (int y = 0; y < height && pixels.getSize() >= (size_t) width * (size_t) height * 4; ++y)
        for (int x = 0; x < width; ++x, p += 4)
            image.setPixelAt (x, y, juce::Colour (p[0], p[1], p[2], p[3]));
    return image;
}

/** One audio stream (0-based among the audio streams) decoded to interleaved 32-bit floats. */
inline std::vector<float> decodeAudio (const juce::File& file, int stream)
{
    const auto data = decodeWith (file, { "-map", "0:a:" + juce::String (stream), "-f", "f32le", "-c:a", "pcm_f32le" });
    std::vector<float> samples (data.getSize() / sizeof (float));
    std::memcpy (samples.data(), data.getData(), samples.size() * sizeof (float));
    return samples;
}

/*
 * Builds audio and text files on disk for tests and measures pitch in sample buffers. The sine and
 * level writers only supply a function of channel and frame to the general sample writer, which
 * picks the format and encodes. The WAV with a freely stated data size is written byte by byte
 * instead, since its header may disagree with its content. A measured frequency can go straight
 * into the cents comparison, which also accepts the 0 that stands for no pitch.
 */
#include "tests/SampleFixtures.h"

namespace testsupport
{
juce::File writeSampleFile (const juce::File& file, double sampleRate, int numFrames, int numChannels,
                            const std::function<float (int, int)>& sampleAt, SampleFormat format)
{
    file.getParentDirectory().createDirectory();
    // A JUCE file stream opens an existing file at its end, so an old file would be appended to.
    file.deleteFile();

    juce::AudioBuffer<float> buffer (numChannels, numFrames);
    for (int c = 0; c < numChannels; ++c)
        for (int i = 0; i < numFrames; ++i)
            buffer.setSample (c, i, sampleAt (c, i));

    std::unique_ptr<juce::AudioFormat> audioFormat;
    if (format == SampleFormat::flac)
        audioFormat = std::make_unique<juce::FlacAudioFormat>();
    else if (format == SampleFormat::ogg)
        audioFormat = std::make_unique<juce::OggVorbisAudioFormat>();
    else
        audioFormat = std::make_unique<juce::WavAudioFormat>();

    // For Ogg this is the index of the last quality option; the other formats get index 0.
    const auto quality = format == SampleFormat::ogg ? audioFormat->getQualityOptions().size() - 1 : 0;
    auto* stream = new juce::FileOutputStream (file);
    const std::unique_ptr<juce::AudioFormatWriter> writer (
        audioFormat->createWriterFor (stream, sampleRate, (unsigned int) numChannels,
                                      format == SampleFormat::ogg ? 16 : 24, {}, quality));
    if (writer == nullptr)
    {
        // The writer owns the stream only once it has been made; on failure the stream is still
        // ours to delete, and the caller gets an empty File.
        delete stream;
        return {};
    }
    writer->writeFromAudioSampleBuffer (buffer, 0, numFrames);
    return file;
}

juce::File writeWavStating (const juce::File& file, int framesHeld, juce::uint32 dataBytes, int bytesBeforeData)
{
    file.getParentDirectory().createDirectory();
    file.deleteFile();
    juce::FileOutputStream out (file);
    const auto chunk = [&out] (const char* name, juce::uint32 size)
    {
        out.write (name, 4);
        out.writeInt ((int) size);
    };

    // The RIFF size counts what follows its own field: 4 bytes of "WAVE", 24 of the fmt chunk and
    // 8 of the data header make 36. An extra chunk of 10 bytes adds 18. The sum is 64-bit so that
    // a dataBytes of 0xFFFFFFFF is capped below rather than wrapping round.
    const auto chunkBytes = (juce::uint64) dataBytes + 36 + (bytesBeforeData > 0 ? 8 + (juce::uint64) bytesBeforeData : 0);
    chunk ("RIFF", (juce::uint32) juce::jmin (chunkBytes, (juce::uint64) 0xffffffff));
    out.write ("WAVE", 4);
    chunk ("fmt ", 16);
    out.writeShort (1);
    out.writeShort (2);
    out.writeInt (48000);
    out.writeInt (48000 * 4);
    out.writeShort (4);
    out.writeShort (16);
    if (bytesBeforeData > 0)
    {
        chunk ("LIST", (juce::uint32) bytesBeforeData);
        out.writeRepeatedByte (0, (size_t) bytesBeforeData);
    }
    chunk ("data", dataBytes);
    for (int i = 0; i < framesHeld; ++i)
    {
        out.writeShort ((short) i);
        out.writeShort ((short) -i);
    }
    return file;
}

juce::File writeSine (const juce::File& file, double frequency, double sampleRate, double seconds, SampleFormat format)
{
    return writeSampleFile (file, sampleRate, (int) (seconds * sampleRate), 1, [=] (int, int i)
    {
        return 0.5f * (float) std::sin (juce::MathConstants<double>::twoPi * frequency * i / sampleRate);
    }, format);
}

juce::File writeStereoSine (const juce::File& file, double leftFrequency, double rightFrequency, double sampleRate,
                            double seconds)
{
    return writeSampleFile (file, sampleRate, (int) (seconds * sampleRate), 2, [=] (int c, int i)
    {
        const auto frequency = c == 0 ? leftFrequency : rightFrequency;
        return 0.5f * (float) std::sin (juce::MathConstants<double>::twoPi * frequency * i / sampleRate);
    });
}

juce::File writeLevel (const juce::File& file, float level, double seconds, double sampleRate)
{
    return writeSampleFile (file, sampleRate, (int) (seconds * sampleRate), 1, [level] (int, int) { return level; });
}

double frequencyOf (const float* samples, int numSamples, double sampleRate)
{
    double first = -1.0, last = -1.0;
    int crossings = 0;
    for (int i = 1; i < numSamples; ++i)
    {
        if (samples[i - 1] < 0.0f && samples[i] >= 0.0f)
        {
            // Straight line between the two samples: -0.25 then 0.75 crosses a quarter of the way,
            // at i - 1 + 0.25.
            const auto at = (i - 1) + samples[i - 1] / (double) (samples[i - 1] - samples[i]);
            if (crossings == 0)
                first = at;
            last = at;
            ++crossings;
        }
    }
    // N crossings span N - 1 periods: 5 crossings from 100 to 500 at 48000 Hz give 4 * 48000 / 400
    // = 480 Hz.
    return crossings < 2 ? 0.0 : (crossings - 1) * sampleRate / (last - first);
}

double centsBetween (double measured, double expected)
{
    // Signed: 880 against 440 gives 1200, the reverse -1200. Without two positive frequencies the
    // result is huge, so that a tolerance check on it fails.
    return measured > 0.0 && expected > 0.0 ? 1200.0 * std::log2 (measured / expected) : 1.0e9;
}

juce::File writeText (const juce::File& file, const juce::String& text)
{
    file.getParentDirectory().createDirectory();
    file.replaceWithText (text);
    return file;
}
} // namespace testsupport

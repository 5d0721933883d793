#pragma once
#include <juce_audio_formats/juce_audio_formats.h>

#include <functional>

// Sample files that the instrument tests write for themselves, and the measurements they make
// on what comes out.
namespace testsupport
{
enum class SampleFormat { wav, flac, ogg };

/** Writes frames of the function of (channel, frame) as a 24-bit file (Ogg: quality 0.9). */
juce::File writeSampleFile (const juce::File& file, double sampleRate, int numFrames, int numChannels,
                            const std::function<float (int channel, int frame)>& sampleAt,
                            SampleFormat format = SampleFormat::wav);

/** A sine of amplitude 0.5; a stereo one may have another frequency on the right. */
juce::File writeSine (const juce::File& file, double frequency, double sampleRate = 48000.0, double seconds = 1.0,
                      SampleFormat format = SampleFormat::wav);
juce::File writeStereoSine (const juce::File& file, double leftFrequency, double rightFrequency,
                            double sampleRate = 48000.0, double seconds = 1.0);

/** A constant level, so that what plays is the gain and the envelope alone. */
juce::File writeLevel (const juce::File& file, float level, double seconds, double sampleRate = 48000.0);

/** A 16-bit stereo WAV at 48 kHz of framesHeld frames of a ramp (frame i is i / 32768 on the
    left, its negative on the right), whose data chunk states dataBytes, as a recorder that never
    finished its header or a streaming writer (0xFFFFFFFF) leaves it; a chunk of bytesBeforeData
    bytes may come before the data. */
juce::File writeWavStating (const juce::File& file, int framesHeld, juce::uint32 dataBytes, int bytesBeforeData = 0);

/** The frequency of a clean periodic signal from its rising zero crossings, interpolated;
    0 when it has fewer than two. */
double frequencyOf (const float* samples, int numSamples, double sampleRate);

/** How far measured lies from expected, in cents. */
double centsBetween (double measured, double expected);

/** Writes the text, creating the folders on the way. */
juce::File writeText (const juce::File& file, const juce::String& text);
} // namespace testsupport

#pragma once
#include <juce_core/juce_core.h>

#include <map>

// Reads finished takes with tools that share no code with the program: sox's soxi and stats for
// WAV files, Debian's python3-mido for MIDI files, and the raw bytes.
namespace takereaders
{
/** The tool's standard output, or an empty string when it could not run or failed. */
inline juce::String runTool (const juce::StringArray& command)
{
    juce::ChildProcess process;
    if (! process.start (command, juce::ChildProcess::wantStdOut))
        return {};
    const auto output = process.readAllProcessOutput();
    return process.waitForProcessToFinish (60000) && process.getExitCode() == 0 ? output : juce::String();
}

/** What soxi says about the WAV file: channels, rate, the "Sample Encoding" line, duration in samples. */
struct SoxiReading
{
    int channels = 0;
    double sampleRate = 0.0;
    juce::String encoding;
    juce::int64 frames = 0;
};

inline SoxiReading soxi (const juce::File& file)
{
    SoxiReading reading;
    const auto text = runTool ({ "soxi", file.getFullPathName() });
    for (const auto& line : juce::StringArray::fromLines (text))
    {
        const auto value = line.fromFirstOccurrenceOf (":", false, false).trim();
        if (line.startsWith ("Channels"))
            reading.channels = value.getIntValue();
        else if (line.startsWith ("Sample Rate"))
            reading.sampleRate = value.getDoubleValue();
        else if (line.startsWith ("Sample Encoding"))
            reading.encoding = value;
    }
    reading.frames = runTool ({ "soxi", "-s", file.getFullPathName() }).trim().getLargeIntValue();
    return reading;
}

/** One figure of the "Overall" column of `sox file -n trim <from> stats`, e.g. "RMS lev dB";
    NaN when sox cannot read the file. */
inline double soxStat (const juce::File& file, const juce::String& name, double fromSeconds = 0.0)
{
    juce::ChildProcess process;
    if (! process.start (juce::StringArray { "sox", file.getFullPathName(), "-n", "trim", juce::String (fromSeconds), "stats" },
                         juce::ChildProcess::wantStdErr))
        return std::nan ("");
    const auto output = process.readAllProcessOutput();
    process.waitForProcessToFinish (60000);
    for (const auto& line : juce::StringArray::fromLines (output))
        if (line.startsWith (name))
            return line.substring (name.length()).trim().upToFirstOccurrenceOf (" ", false, false).getDoubleValue();
    return std::nan ("");
}

/** The frames sox decodes from the WAV file, read to its very end ("Samples read" of its stat
    effect over the channels); -1 when sox cannot read it. */
inline juce::int64 soxFramesRead (const juce::File& file)
{
    const auto channels = soxi (file).channels;
    juce::ChildProcess process;
    if (channels <= 0 || ! process.start (juce::StringArray { "sox", file.getFullPathName(), "-n", "stat" }, juce::ChildProcess::wantStdErr))
        return -1;
    const auto output = process.readAllProcessOutput();
    process.waitForProcessToFinish (60000);
    for (const auto& line : juce::StringArray::fromLines (output))
        if (line.startsWith ("Samples read:"))
            return line.fromFirstOccurrenceOf (":", false, false).trim().getLargeIntValue() / channels;
    return -1;
}

//==============================================================================
inline const juce::File debianPython ("/usr/bin/python3");

/** Every message of the MIDI file as mido reads it, one line each: "type ticks-per-beat" first,
    then "track tick message" with the absolute tick; empty when mido refuses the file. */
inline juce::StringArray readWithMido (const juce::File& file)
{
    const auto script = juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile ("read_take.py");
    script.replaceWithText (R"(
import sys, mido
song = mido.MidiFile(sys.argv[1])
print(song.type, song.ticks_per_beat)
for number, track in enumerate(song.tracks):
    tick = 0
    for message in track:
        tick += message.time
        print(number, tick, message.copy(time=0))
)");
    return juce::StringArray::fromLines (runTool ({ debianPython.getFullPathName(), script.getFullPathName(), file.getFullPathName() }).trim());
}

/** The bytes of the file's first track chunk (after "MTrk" and its length) as "00 FF 51 …". */
inline juce::String trackBytes (const juce::File& file)
{
    juce::MemoryBlock data;
    if (! file.loadFileAsData (data) || data.getSize() < 22)
        return {};
    const auto* bytes = static_cast<const juce::uint8*> (data.getData());
    juce::StringArray hex;
    for (size_t i = 22; i < data.getSize(); ++i)
        hex.add (juce::String::toHexString (bytes[i]).paddedLeft ('0', 2).toUpperCase());
    return hex.joinIntoString (" ");
}

/** The 14-byte header chunk as hex. */
inline juce::String headerBytes (const juce::File& file)
{
    juce::MemoryBlock data;
    if (! file.loadFileAsData (data) || data.getSize() < 14)
        return {};
    return juce::String::toHexString (data.getData(), 14, 0).toUpperCase();
}

/** Every file under the folder, by name (the folder need not exist). */
inline juce::StringArray fileNamesIn (const juce::File& folder)
{
    juce::StringArray names;
    for (const auto& file : folder.findChildFiles (juce::File::findFiles, true))
        names.add (file.getFileName());
    names.sort (false);
    return names;
}
} // namespace takereaders

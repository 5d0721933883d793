/*
 * Records short MIDI messages against sample time and saves them as a MIDI file. push() puts each
 * message into a fifo, and a high-resolution timer drains it into a sequence timed in beats.
 * stopAndSave() ends the intake, stops the timer, drains once more and only then converts beats to
 * ticks and writes the file. The fifo has one consumer at a time: the timer while it runs, the
 * message thread otherwise.
 */
#include "capture/takes/MidiPerformanceRecorder.h"
#include "capture/takes/AudioRecorder.h"

#include <cmath>

namespace
{
// NaN fails the first test and infinity the second.
bool isPositive (double value) noexcept { return value > 0.0 && std::isfinite (value); }
} // namespace

MidiPerformanceRecorder::MidiPerformanceRecorder()
    : folder (AudioRecorder::defaultFolder())
{
}

MidiPerformanceRecorder::~MidiPerformanceRecorder()
{
    // The timer must be stopped before the members go, as its callback uses them. A take still
    // running here is not saved.
    recording = false;
    stopTimer();
}

//==============================================================================
void MidiPerformanceRecorder::start (double tempoBpm, double rate, int metreNumerator, int metreDenominator)
{
    JUCE_ASSERT_MESSAGE_THREAD
    if (recording.load())
        return;

    // Emptied from the consumer's side rather than reset: the audio thread may still be finishing
    // a push it began before the last take stopped.
    fifo.popAll ([] (const MidiTakeEvent&) {});
    take.clear();
    tempo = isPositive (tempoBpm) ? tempoBpm : 120.0;
    sampleRate = isPositive (rate) ? rate : 48000.0;
    numerator = metreNumerator > 0 ? metreNumerator : 4;
    denominator = metreDenominator > 0 ? metreDenominator : 4;

    // Set after tempo and rate, which the timer thread reads without a lock; changing them during
    // a take would shift the beats of later events.
    recording = true;
    startTimer (drainIntervalMs);
}

MidiPerformanceRecorder::SaveResult MidiPerformanceRecorder::stopAndSave()
{
    JUCE_ASSERT_MESSAGE_THREAD
    if (! recording.exchange (false))
    {
        take.clear();
        return {};
    }

    stopTimer(); // waits for a drain in progress
    // Fetches what came in since the last tick. With the timer stopped, this thread is the only
    // one that pops.
    drain();
    if (take.getNumEvents() == 0)
        return {};

    const auto file = makeTakeFile();
    const auto written = writeFile (file);
    // The take is dropped even when writing failed; the result then carries the file's name in its
    // second member.
    take.clear();
    return written ? SaveResult { file, {} } : SaveResult { {}, file };
}

juce::File MidiPerformanceRecorder::getFolder() const
{
    const juce::ScopedLock sl (folderLock);
    return folder;
}

void MidiPerformanceRecorder::setFolder (const juce::File& newFolder)
{
    if (newFolder == juce::File())
        return;
    const juce::ScopedLock sl (folderLock);
    folder = newFolder;
}

//==============================================================================
void MidiPerformanceRecorder::push (juce::int64 sampleTime, const juce::uint8* data, int numBytes) noexcept
{
    if (! isRecording() || data == nullptr || numBytes <= 0 || numBytes > 3)
        return;
    // The first byte must be a status byte: a lone data byte is refused, and so are system
    // real-time messages such as the clock, 0xf8.
    if (data[0] < 0x80 || data[0] >= 0xf8)
        return;

    MidiTakeEvent event;
    event.sampleTime = sampleTime;
    std::copy_n (data, numBytes, event.bytes);
    event.size = (juce::uint8) numBytes;
    fifo.push (event);
}

void MidiPerformanceRecorder::hiResTimerCallback()
{
    drain();
}

void MidiPerformanceRecorder::drain()
{
    // At 48000 Hz and 120 bpm a beat is 24000 samples, so sample time 36000 becomes beat 1.5. No
    // start offset is subtracted: beat 0 is sample time 0.
    const auto samplesPerBeat = sampleRate * 60.0 / tempo;
    fifo.popAll ([this, samplesPerBeat] (const MidiTakeEvent& event)
                 { take.addEvent (juce::MidiMessage (event.bytes, event.size, (double) event.sampleTime / samplesPerBeat)); });
}

//==============================================================================
juce::MidiMessageSequence MidiPerformanceRecorder::makeTrack() const
{
    juce::MidiMessageSequence track;
    for (const auto* held : take)
        track.addEvent (juce::MidiMessage (held->message, held->message.getTimeStamp() * ticksPerQuarterNote));

    // both at tick 0, after any event already there
    track.addEvent (juce::MidiMessage::tempoMetaEvent (juce::roundToInt (60000000.0 / tempo)));
    // The tempo event before this one holds microseconds per quarter note: 120 bpm gives 500000.
    track.addEvent (juce::MidiMessage::timeSignatureMetaEvent (numerator, denominator));
    track.sort();
    return track;
}

juce::File MidiPerformanceRecorder::makeTakeFile() const
{
    // A second take in the same second is numbered, as video takes are: "… (2).mid".
    const auto where = getFolder();
    const auto name = "Sonolume Performance " + juce::Time::getCurrentTime().formatted ("%Y-%m-%d %H.%M.%S");
    auto file = where.getChildFile (name + ".mid");
    for (int number = 2; file.exists(); ++number)
        file = where.getChildFile (name + " (" + juce::String (number) + ").mid");
    return file;
}

bool MidiPerformanceRecorder::writeFile (const juce::File& file) const
{
    if (file.getParentDirectory().createDirectory().failed())
        return false;

    auto written = false;
    {
        // The enclosing block closes the stream before deleteFile() below, since some systems
        // refuse to delete an open file.
        juce::FileOutputStream out (file, 16384);
        if (! out.openedOk())
            return false;

        juce::MidiFile midiFile;
        midiFile.setTicksPerQuarterNote (ticksPerQuarterNote);
        midiFile.addTrack (makeTrack());
        written = midiFile.writeTo (out, 1);
        out.flush();
        // The status is read after the flush, as buffered bytes may fail only when they reach the
        // disk.
        written = written && out.getStatus().wasOk();
    }

    if (! written)
        file.deleteFile();
    return written;
}

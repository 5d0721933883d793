/*
 * Loads a MIDI file into the form the player consumes: the bytes are read within a size bound,
 * their chunk layout is repaired, JUCE parses the result and ticks become seconds. Tempo and
 * signature events of all tracks are gathered first, because the tick clock, the bar times and the
 * metronome values are built from them. The channel messages are then timed, merged and sorted
 * into one list. A refusal at any stage returns an error text and no file.
 */
#include "instruments/player/MidiFileLoader.h"
#include "engine/support/Log.h"
#include "instruments/player/BarTimes.h"
#include "instruments/player/MidiChunkRepair.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <algorithm>

namespace
{
MidiFileLoadResult failure (const juce::String& error)
{
    return { nullptr, error, {} };
}

// Both lists merge all tracks and are in tick order once collectTiming returns, which TickClock
// and applyTempoAndSignature rely on.
struct Timing
{
    std::vector<TempoEvent> tempos;
    std::vector<TimeSignatureEvent> signatures;
};

// The meta events are read here with their lengths checked: JUCE's own accessors read three
// bytes of a tempo event whatever its length.
Timing collectTiming (const juce::MidiFile& midi)
{
    Timing timing;
    for (int t = 0; t < midi.getNumTracks(); ++t)
    {
        for (const auto* holder : *midi.getTrack (t))
        {
            const auto& message = holder->message;
            const auto type = message.getMetaEventType();
            if (type != 0x51 && type != 0x58)
                continue;

            const auto length = message.getMetaEventLength();
            const auto* data = message.getMetaEventData();
            const auto tick = message.getTimeStamp();
            // Three big-endian bytes hold microseconds per quarter note: 07 A1 20 is 500000, so
            // 0.5 seconds.
            if (type == 0x51 && length >= 3)
                timing.tempos.push_back ({ tick, ((data[0] << 16) | (data[1] << 8) | data[2]) / 1.0e6 });
            else if (type == 0x58 && length >= 2)
                timing.signatures.push_back ({ tick, data[0], data[1] });
        }
    }

    // by tick; equal ticks keep the lower track first
    const auto byTick = [] (const auto& a, const auto& b) { return a.tick < b.tick; };
    std::stable_sort (timing.tempos.begin(), timing.tempos.end(), byTick);
    std::stable_sort (timing.signatures.begin(), timing.signatures.end(), byTick);
    return timing;
}

/** Ticks to seconds as JUCE's MidiFile::convertTimestampTicksToSeconds counts them, with a tempo
    map searched per event instead of a walk over every tempo event. */
class TickClock
{
public:
    // The tempos must be sorted by tick, since each new segment starts at the time that the
    // segments before it give.
    TickClock (int timeFormat, const std::vector<TempoEvent>& tempos)
    {
        if (timeFormat < 0)
        {
            // A negative format holds minus the frames per second in its high byte and the ticks
            // per frame in its low one: 0xE728 is -25 and 40, so 1000 ticks per second. Tempo
            // events play no part then, and segments stays empty.
            smpteTicksPerSecond = (double) (-(timeFormat >> 8) * (timeFormat & 0xff));
            return;
        }

        const auto tickLength = 1.0 / timeFormat;
        // Until the first tempo event a quarter lasts half a second, the standard's default of 120
        // beats per minute.
        segments.push_back ({ 0.0, 0.0, 0.5 * tickLength });
        for (const auto& tempo : tempos)
        {
            auto& last = segments.back();
            // Replacing the rate in place keeps the start ticks distinct. With 480 ticks per
            // quarter, a tempo of 0.25 at tick 960 opens a segment at 1.0 seconds, and tick 1440
            // then falls at 1.25.
            if (tempo.tick == last.startTick)
                last.secondsPerTick = tickLength * tempo.quarterSeconds; // the last at a tick wins
            else
                segments.push_back ({ tempo.tick, secondsAt (tempo.tick), tickLength * tempo.quarterSeconds });
        }
    }

    double secondsAt (double tick) const
    {
        if (segments.empty())
            return tick / smpteTicksPerSecond;

        // Finds the first segment that starts after the tick; the one before it is in force, so a
        // tick exactly on a tempo change belongs to the new segment.
        const auto after = std::upper_bound (segments.begin(), segments.end(), tick,
                                             [] (double t, const Segment& s) { return t < s.startTick; });
        const auto& segment = *std::prev (after); // the first segment starts at tick 0
        return segment.startSeconds + (tick - segment.startTick) * segment.secondsPerTick;
    }

private:
    struct Segment
    {
        double startTick, startSeconds, secondsPerTick;
    };

    std::vector<Segment> segments;
    double smpteTicksPerSecond = 0.0;
};

/** Ticks per quarter note, or frames per second times ticks per frame; 0 divides nothing. */
bool hasUsableTimeFormat (int timeFormat)
{
    // A format of 0 would divide by zero in the tick length, and 0 ticks per frame would do so in
    // secondsAt.
    return timeFormat > 0 || (timeFormat < 0 && (timeFormat & 0xff) != 0);
}

int countEvents (const juce::MidiFile& midi)
{
    int count = 0;
    for (int t = 0; t < midi.getNumTracks(); ++t)
        count += midi.getTrack (t)->getNumEvents();
    return count;
}

std::vector<PlayerEvent> collectChannelEvents (const juce::MidiFile& midi, const TickClock& clock, int fileEvents)
{
    std::vector<PlayerEvent> events;
    // The file's total is an upper bound, as the loop only filters, so the list never reallocates
    // while it grows.
    events.reserve ((size_t) fileEvents);
    for (int t = 0; t < midi.getNumTracks(); ++t)
    {
        for (const auto* holder : *midi.getTrack (t))
        {
            const auto& message = holder->message;
            const auto* raw = message.getRawData();
            const auto size = message.getRawDataSize();
            // Keeps channel messages only: status bytes from 0xf0 up, system and meta events, are
            // dropped here, and so is anything longer than the three bytes copied below.
            if (size < 1 || size > 3 || raw[0] < 0x80 || raw[0] > 0xef)
                continue;

            PlayerEvent event;
            event.time = (float) juce::jmax (0.0, clock.secondsAt (message.getTimeStamp()));
            event.bytes[0] = raw[0];
            // JUCE takes whatever byte follows a status as data; a MIDI data byte has 7 bits
            for (int i = 1; i < size; ++i)
                event.bytes[i] = (juce::uint8) (raw[i] & 0x7f);
            event.length = (juce::uint8) size;
            // The player's mute and solo masks have 32 bits, so tracks from 31 up share the last
            // one.
            event.track = (juce::uint8) juce::jmin (t, 31);
            events.push_back (event);
        }
    }

    // The list was filled track by track, so it needs merging by time. A stable sort keeps
    // messages of one track at one time in order, such as a controller that must precede its note.
    std::stable_sort (events.begin(), events.end(), [] (const PlayerEvent& a, const PlayerEvent& b) { return a.time < b.time; });
    return events;
}

double lastTick (const juce::MidiFile& midi)
{
    double last = 0.0;
    for (int t = 0; t < midi.getNumTracks(); ++t)
        last = juce::jmax (last, midi.getTrack (t)->getEndTime());
    return last;
}

void applyTempoAndSignature (LoadedMidiFile& loaded, const Timing& timing)
{
    // Each valid tempo overwrites the one before, so the last in the file stays; with none the
    // default remains. A quarter of 0.1 seconds gives 600, held to 400.
    for (const auto& tempo : timing.tempos)
        if (tempo.quarterSeconds > 0.0)
            loaded.tempo = juce::jlimit (20.0, 400.0, 60.0 / tempo.quarterSeconds);

    if (! timing.signatures.empty())
    {
        const auto& signature = timing.signatures.back();
        loaded.numerator = juce::jlimit (1, 16, signature.numerator);
        // The file stores the denominator as a power of two: 3 means eighths. The cap of 5 keeps
        // it at 32 or below.
        loaded.denominator = 1 << juce::jmin (5, signature.denominatorPower);
    }
}
} // namespace

MidiFileLoadResult loadMidiFileForPlayer (const juce::File& file, FileReadProgress* progress)
{
    const auto started = juce::Time::getMillisecondCounterHiRes();
    const auto name = file.getFileName();
    auto read = readRegularFile (file, maxMidiFileBytes, progress);
    if (read.error.isNotEmpty())
        return failure (read.error);

    const MidiChunkRepair chunks (std::move (read.bytes));
    if (chunks.hasTooManyTracks())
        return failure (name + " has more than " + juce::String (MidiChunkRepair::mostTracks) + " tracks");
    const MidiFileRepairs repairs { chunks.describeRepairs(), chunks.mayHaveLostEvents() };
    // The stream reads the bytes in place without a copy, so chunks has to outlive it.
    juce::MemoryInputStream cleanStream (chunks.getBytes(), false);

    // JUCE's matching of note-offs scans ahead from every note-on; the player ends its notes itself.
    juce::MidiFile midi;
    int fileType = 0;
    if (! midi.readFrom (cleanStream, false, &fileType) || ! hasUsableTimeFormat (midi.getTimeFormat()))
        return failure (name + " is not a MIDI file");
    if (midi.getNumTracks() == 0)
        return failure (name + " has no tracks");
    // Counted before the player's own lists are built, so an oversized file is refused without
    // that work.
    const auto fileEvents = countEvents (midi);
    if (fileEvents > maxMidiFileEvents)
        return failure (name + " is too large (" + juce::String (fileEvents) + " events)");

    auto loaded = std::make_unique<LoadedMidiFile>();
    loaded->trackCount = midi.getNumTracks();
    const auto timeFormat = (int) midi.getTimeFormat();
    const auto timing = collectTiming (midi);
    applyTempoAndSignature (*loaded, timing);
    // Frame-based formats have no ticks per quarter to measure bars with, so their bar list stays
    // empty.
    if (timeFormat > 0)
        loaded->barTimes = buildBarTimes (timing.tempos, timing.signatures, timeFormat, lastTick (midi));

    loaded->events = collectChannelEvents (midi, TickClock (timeFormat, timing.tempos), fileEvents);
    // A file of meta events alone ends here. The repairs go into the error text because a failure
    // carries none in its result.
    if (loaded->events.empty())
        return failure (name + " contains no playable MIDI events"
                        + (repairs.eventsLost ? " (read in part: " + repairs.description + ")" : juce::String()));
    // The events are sorted, so the last one is the latest.
    loaded->length = loaded->events.back().time + 0.25;

    const auto elapsed = juce::Time::getMillisecondCounterHiRes() - started;
    const auto dash = juce::String::fromUTF8 (" \xe2\x80\x94 ");
    if (repairs.description.isNotEmpty())
        logLine ("MidiFilePlayer: read " + name + (repairs.eventsLost ? " in part" : " leniently") + dash + repairs.description);
    logLine ("MidiFilePlayer: loaded " + name + dash + juce::String (loaded->trackCount)
             + " tracks, " + juce::String ((int) loaded->events.size()) + " events, " + juce::String (loaded->length, 1)
             + "s, " + juce::String ((int) loaded->barTimes.size()) + " bars, type " + juce::String (fileType)
             + ", timeFormat " + juce::String (timeFormat) + ", parsed in " + juce::String (elapsed, 1) + " ms");
    return { std::move (loaded), {}, repairs };
}

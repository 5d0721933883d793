#pragma once
#include "instruments/player/MidiTrackEvents.h"
#include "tests/instruments/player/MidiFileFixtures.h"

#include <algorithm>
#include <cmath>

// Generated files of music as it is played, in running status, whose track is stated short or
// 0 with no end of track, and what files really end with: a reader's rule for where such a
// track ends is held by a sweep of them, each against mido reading the file laid out right.
namespace midifixtures
{
/** The kinds of music in the sweep. */
enum class SweepMusic
{
    drumsOfOneVelocity,
    drumsPlayed,
    drumsSwung,
    melodyEndedByVelocity0,
    melodyEndedByNoteOffs,
    arpeggio,
    chords,
    controllerRamp,
    controllerBackAndForth,
    pitchBendSweep,
    channelPressure,
    keyPressure,
    kinds
};

/** What follows the track: nothing, padding, a cut inside its last event, the next track, text
    of each kind (its line ends, zeros or a tag after it now and then), a tag alone. */
enum class SweepEnding
{
    nothing,
    padding,
    cut,
    nextTrack,
    address,
    name,
    copyright,
    signature,
    shortWord,
    tag,
    kinds
};

inline const char* nameOf (SweepMusic music)
{
    static const char* const names[] { "drums of one velocity", "drums played", "drums swung", "melody ended by velocity 0",
                                       "melody ended by note-offs", "arpeggio", "chords", "controller ramp",
                                       "controller back and forth", "pitch-bend sweep", "channel pressure", "key pressure" };
    return names[(int) music];
}

inline const char* nameOf (SweepEnding ending)
{
    static const char* const names[] { "nothing", "padding", "cut in its last event", "the next track", "an address", "a name",
                                       "a copyright line", "a program's signature", "a short word", "an ID3v1 tag" };
    return names[(int) ending];
}

/** Text ends text: each kind of what people and tools append after a file. */
inline bool isText (SweepEnding ending)
{
    return ending >= SweepEnding::address;
}

/** One generated file. */
struct SweepFile
{
    juce::String name;
    SweepMusic music;
    SweepEnding ending;
    /** The file as read, and laid out right: its track's length stated as the whole events it
        holds, the bytes after them kept after its chunk. */
    juce::MemoryBlock bytes, laidOutRight;
    /** The file ends inside the track's last event, which starts at this byte of the file. */
    bool cut = false;
    size_t cutAt = 0;
};

/** What people and tools append after a file, by kind (none for the endings that are no text). */
inline juce::StringArray appendedTexts (SweepEnding ending)
{
    static const juce::StringArray texts[] {
        { "www.midi-archive.example.com", "http://www.example.com/midi/", "www.example.com", "someone@example.org", "ftp.example.net/pub/midi/" },
        { "JohnSmith1996", "John Smith", "Untitled", "Track 1", "J. S. Bach", "Piano Solo" },
        { "(C)1996-ACME", "(C)1996 ACME Music", "Copyright (c) 1997 J. Doe. All rights reserved.", "Sequenced by Someone (c) 1996.",
          "Copyright 2001 Someone\r\nAll rights reserved\r\n" },
        { "Made with X", "Created with MIDI Maker 2.1", "Saved by Sequencer Pro v3.0 - registered to Someone", "Converted by mid2x 1.0" },
        { "Hi!", "1996", "end", "EOF", "v1.2", "ok" },
    };
    const auto kind = (int) ending - (int) SweepEnding::address;
    return kind >= 0 && kind < (int) std::size (texts) ? texts[kind] : juce::StringArray();
}

/** Music as it is played, at a tick grid of the file's time format: velocities even, played or
    swung, notes ended by a note-on of velocity 0 (which keeps the running status) or by
    note-offs, controllers, bends and pressure ramped or moved back and forth. */
class PlayedMusic
{
public:
    PlayedMusic (juce::Random& randomToUse, int ticksPerQuarter) : random (randomToUse), quarter (ticksPerQuarter) {}

    Track make (SweepMusic music)
    {
        switch (music)
        {
            case SweepMusic::drumsOfOneVelocity: return drums (false, false);
            case SweepMusic::drumsPlayed: return drums (true, false);
            case SweepMusic::drumsSwung: return drums (false, true);
            case SweepMusic::melodyEndedByVelocity0: return melody (true);
            case SweepMusic::melodyEndedByNoteOffs: return melody (false);
            case SweepMusic::arpeggio: return arpeggio();
            case SweepMusic::chords: return chords();
            case SweepMusic::controllerRamp: return controllerMoves (false);
            case SweepMusic::controllerBackAndForth: return controllerMoves (true);
            case SweepMusic::pitchBendSweep: return pitchBendSweep();
            case SweepMusic::channelPressure: return pressure (false);
            case SweepMusic::keyPressure: return pressure (true);
            case SweepMusic::kinds: break;
        }
        return {};
    }

private:
    juce::Random& random;
    int quarter;

    int between (int low, int high) { return low + random.nextInt (high - low + 1); }

    /** A whole note down to a 32nd, straight or in triplets. */
    int gridStep()
    {
        const int divisions[] { 1, 2, 3, 4, 6, 8 };
        return std::max (1, quarter / divisions[random.nextInt ((int) std::size (divisions))]);
    }

    /** A fast step, as controllers, bends and pressure move. */
    int fineStep()
    {
        const int divisions[] { 4, 6, 8, 12, 16, 24 };
        return std::max (1, quarter / divisions[random.nextInt ((int) std::size (divisions))]);
    }

    /** Kick, snare and hi-hats on channel 10, note-ons alone, now and then two at once: of one
        velocity, played (each hit its own), or swung (a long and a short delta, a strong and a
        weak velocity). */
    Track drums (bool played, bool swung)
    {
        Track track;
        const int kit[] { 36, 38, 42, 42, 46, 49 };
        const auto step = gridStep();
        const auto velocity = between (70, 120);
        const int swing[] { step * 2 / 3, step - step * 2 / 3 };
        const int swingVelocities[] { between (95, 120), between (50, 80) };
        double tick = 0.0;
        for (int hit = between (6, 30); hit >= 0; --hit)
        {
            const auto strong = (hit % 2) == 0;
            const auto hitVelocity = played ? between (60, 126) : swung ? swingVelocities[strong ? 0 : 1] : velocity;
            track.push_back ({ tick, Message::noteOn (10, kit[random.nextInt ((int) std::size (kit))], (juce::uint8) hitVelocity) });
            if (random.nextInt (5) == 0)
                track.push_back ({ tick, Message::noteOn (10, 36, (juce::uint8) (played ? between (60, 126) : velocity)) });
            tick += swung ? swing[strong ? 0 : 1] : step;
        }
        return track;
    }

    /** Single notes up and down a scale, of grid lengths, rests between some, velocities
        played. */
    Track melody (bool endedByVelocity0)
    {
        Track track;
        const auto channel = 1 + random.nextInt (9);
        const int scale[] { 0, 2, 4, 5, 7, 9, 11 };
        const auto release = random.nextBool() ? 64 : 0;
        const auto legato = random.nextBool();
        auto degree = random.nextInt (14);
        const auto base = 36 + 12 * random.nextInt (3);
        double tick = 0.0;
        for (int note = between (4, 24); note > 0; --note)
        {
            degree = juce::jlimit (0, 20, degree + random.nextInt (5) - 2);
            const auto key = base + 12 * (degree / 7) + scale[degree % 7];
            const auto length = gridStep() * between (1, 2);
            track.push_back ({ tick, Message::noteOn (channel, key, (juce::uint8) between (50, 110)) });
            // legato: the next note starts a tick before this one ends
            const auto end = tick + length + (legato ? 1 : 0);
            track.push_back ({ end, endedByVelocity0 ? Message::noteOn (channel, key, (juce::uint8) 0)
                                                     : Message::noteOff (channel, key, (juce::uint8) release) });
            tick += length + (random.nextInt (4) == 0 ? gridStep() : 0);
        }
        return track;
    }

    /** Chord tones one after another, released together or each before the next. */
    Track arpeggio()
    {
        Track track;
        const auto step = gridStep();
        const auto channel = 1 + random.nextInt (9);
        const auto velocity = (juce::uint8) between (48, 111);
        const auto releasedTogether = random.nextBool();
        double tick = 0.0;
        for (int round = between (1, 3); round > 0; --round)
        {
            const auto root = between (48, 71);
            const int tones[] { 0, random.nextBool() ? 4 : 3, 7, 12 };
            for (const auto tone : tones)
            {
                track.push_back ({ tick, Message::noteOn (channel, root + tone, velocity) });
                tick += step;
                if (! releasedTogether)
                    track.push_back ({ tick - 1.0, Message::noteOn (channel, root + tone, (juce::uint8) 0) });
            }
            if (releasedTogether)
                for (const auto tone : tones)
                {
                    track.push_back ({ tick, Message::noteOn (channel, root + tone, (juce::uint8) 0) });
                    tick += step;
                }
        }
        return track;
    }

    /** Chords of three or four notes struck and released together. */
    Track chords()
    {
        Track track;
        const auto channel = 1 + random.nextInt (9);
        const auto length = gridStep() * between (1, 4);
        double tick = 0.0;
        for (int chord = between (2, 7); chord > 0; --chord)
        {
            const auto root = between (48, 71);
            const auto velocity = (juce::uint8) between (48, 111);
            const int tones[] { 0, 4, 7, 11 };
            const auto notes = between (3, 4);
            for (int i = 0; i < notes; ++i)
                track.push_back ({ tick, Message::noteOn (channel, root + tones[i], velocity) });
            tick += length;
            for (int i = 0; i < notes; ++i)
                track.push_back ({ tick, Message::noteOn (channel, root + tones[i], (juce::uint8) 0) });
        }
        return track;
    }

    /** A note held, and a controller (cutoff, resonance, reverb, sustain, modulation, volume,
        expression) ramped up or down by small steps, or moved back and forth. */
    Track controllerMoves (bool backAndForth)
    {
        Track track;
        const auto channel = 1 + random.nextInt (9);
        const int controllers[] { 74, 71, 91, 64, 1, 7, 11 };
        const auto number = controllers[random.nextInt ((int) std::size (controllers))];
        track.push_back ({ 0.0, Message::noteOn (channel, between (48, 72), (juce::uint8) between (60, 110)) });
        const auto step = fineStep();
        const auto moves = between (8, 40);
        const auto up = random.nextBool();
        auto value = up ? between (0, 40) : between (80, 127);
        const auto swing = between (10, 40);
        const auto centre = between (40, 90);
        for (int move = 1; move <= moves; ++move)
        {
            if (backAndForth)
                value = juce::jlimit (0, 127, centre + juce::roundToInt (swing * std::sin (move * 0.6)));
            else
                value = juce::jlimit (0, 127, value + (up ? 1 : -1) * between (1, 4));
            track.push_back ({ (double) (step * move), Message::controllerEvent (channel, number, value) });
        }
        return track;
    }

    /** A note held, and the pitch bent from the centre up or down and back. */
    Track pitchBendSweep()
    {
        Track track;
        const auto channel = 1 + random.nextInt (9);
        track.push_back ({ 0.0, Message::noteOn (channel, between (48, 72), (juce::uint8) between (60, 110)) });
        const auto step = fineStep();
        const auto moves = between (8, 40);
        const auto by = (random.nextBool() ? 1 : -1) * between (16, 600);
        for (int move = 1; move <= moves; ++move)
        {
            const auto away = move <= moves / 2 ? move : moves - move;
            track.push_back ({ (double) (step * move), Message::pitchWheel (channel, juce::jlimit (0, 16383, 8192 + by * away)) });
        }
        return track;
    }

    /** Notes pressed harder and softer: the channel's pressure, or a key's, rising by small steps
        and falling back. */
    Track pressure (bool ofAKey)
    {
        Track track;
        const auto channel = 1 + random.nextInt (9);
        const auto key = between (48, 72);
        track.push_back ({ 0.0, Message::noteOn (channel, key, (juce::uint8) between (60, 110)) });
        const auto step = fineStep();
        const auto moves = between (8, 40);
        auto value = between (0, 30);
        for (int move = 1; move <= moves; ++move)
        {
            value = juce::jlimit (1, 127, value + (move <= moves * 2 / 3 ? 1 : -1) * between (1, 5));
            track.push_back ({ (double) (step * move), ofAKey ? Message::aftertouchChange (channel, key, value)
                                                               : Message::channelPressureChange (channel, value) });
        }
        return track;
    }
};

/** How many whole events the bytes hold from their start, and where the last of them ends. */
inline size_t wholeEventsEnd (const juce::MemoryBlock& events)
{
    MidiTrackEvents reading (static_cast<const juce::uint8*> (events.getData()));
    while (reading.readNext (events.getSize()))
    {
    }
    return reading.end();
}

/** What follows the track for each ending but a cut and the next track. */
inline juce::MemoryBlock afterTheTrack (juce::Random& random, SweepEnding ending)
{
    juce::MemoryBlock after;
    const auto add = [&] (const void* bytes, size_t size) { after.append (bytes, size); };
    const auto addTag = [&] { add (id3v1TagBytes().getData(), id3v1TagBytes().getSize()); };
    if (ending == SweepEnding::padding)
    {
        switch (random.nextInt (4))
        {
            case 0: after.setSize ((size_t) (1 + random.nextInt (64)), true); break;
            case 1: add ("\r\n", 2); break;
            case 2: add ("\n", 1); break;
            default: after = juce::MemoryBlock ((size_t) (1 + random.nextInt (127)), false); after.fillWith (0x1a); break;
        }
    }
    if (ending == SweepEnding::tag)
        addTag();
    if (! isText (ending) || ending == SweepEnding::tag)
        return after;

    const auto texts = appendedTexts (ending);
    const auto text = texts[random.nextInt (texts.size())];
    add (text.toRawUTF8(), text.getNumBytesAsUTF8());
    switch (random.nextInt (6))
    {
        case 1: add ("\r\n", 2); break;
        case 2: add ("\n", 1); break;
        case 3: after.setSize (after.getSize() + (size_t) (1 + random.nextInt (64)), true); break;
        case 4: addTag(); break;
        case 5: add ("\r\n", 2); addTag(); break;
        default: break;
    }
    return after;
}

/** Files of each kind of music at 96 to 480 ticks a quarter, type 0 or 1, the track stated 0 or
    short by 1 to 40 bytes with no end of track (now and then with it), and after it each
    ending. */
inline std::vector<SweepFile> makeRunningStatusSweep (juce::int64 seed, int count)
{
    juce::Random random (seed);
    std::vector<SweepFile> files;
    const int formats[] { 96, 120, 192, 240, 384, 480 };
    constexpr auto kinds = (int) SweepMusic::kinds;
    for (int i = 0; i < count; ++i)
    {
        SweepFile file;
        file.music = (SweepMusic) (i % kinds);
        const auto ticksPerQuarter = formats[(i / kinds) % (int) std::size (formats)];
        PlayedMusic music (random, ticksPerQuarter);
        const auto notes = music.make (file.music);
        // a third nothing, and of the rest, text of each kind twice as often as other endings
        const int endingShares[] { 12, 3, 5, 3, 4, 4, 4, 4, 4, 2 };
        auto pick = random.nextInt (45);
        auto ending = 0;
        while (pick >= endingShares[ending])
            pick -= endingShares[ending++];
        file.ending = (SweepEnding) ending;

        const Track tempoTrack { { 0.0, tempo (120.0) } };
        auto typeZero = tempoTrack;
        typeZero.insert (typeZero.end(), notes.begin(), notes.end());
        const auto type = file.ending == SweepEnding::nextTrack || random.nextInt (3) == 0 ? 1 : 0;
        const Track nextTrack { { 0.0, Message::textMetaEvent (3, "Bass") }, { 0.0, Message::noteOn (2, 40, (juce::uint8) 90) },
                                { (double) ticksPerQuarter, Message::noteOff (2, 40) } };
        const auto whole = type == 0 ? midiFileBytes ({ typeZero }, ticksPerQuarter, 0)
                         : file.ending == SweepEnding::nextTrack ? midiFileBytes ({ tempoTrack, notes, nextTrack }, ticksPerQuarter)
                                                                 : midiFileBytes ({ tempoTrack, notes }, ticksPerQuarter);
        const size_t track = type == 0 ? 0 : 1;
        const auto keepsItsEnd = file.ending != SweepEnding::cut && file.ending != SweepEnding::nextTrack && random.nextInt (8) == 0;
        auto bytes = keepsItsEnd ? whole : withTrackEndCut (whole, track, 4);
        auto rightLength = trackLength (bytes, track);
        const auto body = trackLengthFields (bytes)[track] + 4;

        file.name << juce::String ((int) file.music) << "-" << ticksPerQuarter << "-type" << type << "-ending" << ending;
        if (file.ending == SweepEnding::cut)
        {
            // inside the last event: a running-status note is three bytes, one with its status four,
            // channel pressure two
            const auto cutBy = file.music == SweepMusic::channelPressure ? 1 : 1 + random.nextInt (2);
            bytes.setSize (bytes.getSize() - (size_t) cutBy);
            bytes = withTrackLengthChanged (bytes, track, -cutBy);
            rightLength = (int) wholeEventsEnd (juce::MemoryBlock (static_cast<const char*> (bytes.getData()) + body, bytes.getSize() - body));
            // what is left of the event may be its delta of 0, 10, 13 or 26 ticks, which reads as
            // padding (a zero, a line end, an end-of-file mark)
            const auto* data = static_cast<const juce::uint8*> (bytes.getData());
            const auto isPadding = [] (juce::uint8 b) { return b == 0 || b == '\n' || b == '\r' || b == 0x1a; };
            file.cut = ! std::all_of (data + body + (size_t) rightLength, data + bytes.getSize(), isPadding);
            file.cutAt = body + (size_t) rightLength;
        }
        const auto after = afterTheTrack (random, file.ending);
        bytes.append (after.getData(), after.getSize());
        const auto statedLength = random.nextInt (4) == 0 ? 0 : std::max (0, rightLength - 1 - random.nextInt (40));
        file.name << "-stated" << statedLength << "-" << i << ".mid";
        file.laidOutRight = withTrackLengthChanged (bytes, track, rightLength - trackLength (bytes, track));
        file.bytes = withTrackLengthChanged (bytes, track, statedLength - trackLength (bytes, track));
        files.push_back (std::move (file));
    }
    return files;
}
} // namespace midifixtures

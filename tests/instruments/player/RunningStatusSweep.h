#pragma once
#include "instruments/player/MidiTrackEvents.h"
#include "tests/instruments/player/MidiFileFixtures.h"

#include <algorithm>

// Generated files of notes in running status whose last track is stated short or 0, with no end
// of track, and what people and tools append after a file: a reader's rule for where such a
// track ends is held by a sweep of them, each against mido reading the file laid out right.
namespace midifixtures
{
/** One generated file. */
struct SweepFile
{
    juce::String name;
    /** The file as read, and laid out right: its last track's length stated as the whole events
        it holds, the bytes after them kept after its chunk. */
    juce::MemoryBlock bytes, laidOutRight;
    /** The file ends inside the last track's last event. */
    bool cut = false;
};

/** What people and tools append after a file: web addresses, names, copyright lines, programs'
    signatures. */
inline const juce::StringArray& appendedTexts()
{
    static const juce::StringArray texts { "www.midi-archive.example.com",
                                           "http://www.example.com/midi/",
                                           "www.example.com",
                                           "JohnSmith1996",
                                           "John Smith",
                                           "Untitled",
                                           "Track 1",
                                           "(C)1996-ACME",
                                           "(C)1996 ACME Music",
                                           "Copyright (c) 1997 J. Doe. All rights reserved.",
                                           "Sequenced by Someone (c) 1996.",
                                           "Made with X",
                                           "Created with MIDI Maker 2.1",
                                           "Saved by Sequencer Pro v3.0 - registered to Someone" };
    return texts;
}

/** Music that sequencers write in running status, at a tick grid of the file's time format. */
class RunningStatusMusic
{
public:
    RunningStatusMusic (juce::Random& randomToUse, int ticksPerQuarter) : random (randomToUse), quarter (ticksPerQuarter) {}

    /** Drum hits on channel 10, note-ons alone: kick, snare and hi-hat on a grid, now and then two
        at once; velocities even or accented. */
    Track drums()
    {
        Track track;
        const auto step = gridStep();
        const auto accented = random.nextBool();
        const int kit[] { 36, 38, 42, 46 };
        const auto hits = 6 + random.nextInt (20);
        for (int i = 0; i < hits; ++i)
        {
            const auto velocity = accented && i % 4 == 0 ? 112 : 96;
            track.push_back ({ (double) (step * i), Message::noteOn (10, kit[random.nextInt (4)], (juce::uint8) velocity) });
            if (random.nextInt (5) == 0)
                track.push_back ({ (double) (step * i), Message::noteOn (10, 42, (juce::uint8) 80) });
        }
        return track;
    }

    /** Chord tones one after another, released together or each before the next. */
    Track arpeggio()
    {
        Track track;
        const auto step = gridStep();
        const auto channel = 1 + random.nextInt (9);
        const auto velocity = (juce::uint8) (48 + random.nextInt (64));
        const auto releasedTogether = random.nextBool();
        double tick = 0.0;
        for (int round = 1 + random.nextInt (3); round > 0; --round)
        {
            const auto root = 48 + random.nextInt (24);
            const int tones[] { 0, random.nextBool() ? 4 : 3, 7, 12 };
            for (const auto tone : tones)
            {
                track.push_back ({ tick, Message::noteOn (channel, root + tone, velocity) });
                tick += step;
                if (! releasedTogether)
                    track.push_back ({ tick - 1.0, noteEnd (channel, root + tone) });
            }
            if (releasedTogether)
                for (const auto tone : tones)
                {
                    track.push_back ({ tick, noteEnd (channel, root + tone) });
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
        const auto length = gridStep() * (1 + random.nextInt (4));
        double tick = 0.0;
        for (int chord = 2 + random.nextInt (6); chord > 0; --chord)
        {
            const auto root = 48 + random.nextInt (24);
            const auto velocity = (juce::uint8) (48 + random.nextInt (64));
            const int tones[] { 0, 4, 7, 11 };
            const auto notes = 3 + random.nextInt (2);
            for (int i = 0; i < notes; ++i)
                track.push_back ({ tick, Message::noteOn (channel, root + tones[i], velocity) });
            tick += length;
            for (int i = 0; i < notes; ++i)
                track.push_back ({ tick, noteEnd (channel, root + tones[i]) });
        }
        return track;
    }

    /** Single notes up and down a scale, of grid lengths, rests between some; velocities even,
        of a few levels, or played. */
    Track melody()
    {
        Track track;
        const auto channel = 1 + random.nextInt (9);
        const auto dynamics = random.nextInt (3);
        const int scale[] { 0, 2, 4, 5, 7, 9, 11 };
        auto degree = random.nextInt (7);
        double tick = 0.0;
        for (int note = 4 + random.nextInt (16); note > 0; --note)
        {
            degree = juce::jlimit (0, 20, degree + random.nextInt (5) - 2);
            const auto key = 48 + 12 * (degree / 7) + scale[degree % 7];
            const auto velocity = dynamics == 0 ? 80 : dynamics == 1 ? 64 + 16 * random.nextInt (3) : 60 + random.nextInt (40);
            const auto length = gridStep() * (1 + random.nextInt (3));
            track.push_back ({ tick, Message::noteOn (channel, key, (juce::uint8) velocity) });
            track.push_back ({ tick + length, noteEnd (channel, key) });
            tick += length + (random.nextInt (4) == 0 ? gridStep() : 0);
        }
        return track;
    }

private:
    juce::Random& random;
    int quarter;
    /** Note-offs as note-ons of velocity 0, which keep the running status, or as note-offs. */
    int noteEnds = -1;

    /** A sixteenth, an eighth, an eighth of a triplet or a quarter. */
    int gridStep()
    {
        const int divisions[] { 4, 2, 3, 1 };
        return quarter / divisions[random.nextInt (4)];
    }

    Message noteEnd (int channel, int key)
    {
        if (noteEnds < 0)
            noteEnds = random.nextInt (3);
        if (noteEnds == 0)
            return Message::noteOn (channel, key, (juce::uint8) 0);
        return Message::noteOff (channel, key, (juce::uint8) (noteEnds == 1 ? 64 : 0));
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

/** Files of drum hits, arpeggios, chords and melodies at 96, 120 and 480 ticks a quarter, type 0
    or 1, the last track stated 0 or short with no end of track (now and then with it), and after
    it nothing, padding, an ID3v1 tag, text with or without its line end, padding or a tag, or the
    file cut inside the last event. */
inline std::vector<SweepFile> makeRunningStatusSweep (juce::int64 seed, int count)
{
    juce::Random random (seed);
    std::vector<SweepFile> files;
    const char* const kinds[] { "drums", "arpeggio", "chords", "melody" };
    const int formats[] { 96, 120, 480 };
    for (int i = 0; i < count; ++i)
    {
        const auto kind = i % 4;
        const auto ticksPerQuarter = formats[(i / 4) % 3];
        RunningStatusMusic music (random, ticksPerQuarter);
        const auto notes = kind == 0 ? music.drums() : kind == 1 ? music.arpeggio() : kind == 2 ? music.chords() : music.melody();
        const Track tempoTrack { { 0.0, tempo (120.0) } };
        auto typeZero = tempoTrack;
        typeZero.insert (typeZero.end(), notes.begin(), notes.end());
        const auto type = random.nextInt (3) == 0 ? 1 : 0;
        const auto whole = type == 0 ? midiFileBytes ({ typeZero }, ticksPerQuarter, 0) : midiFileBytes ({ tempoTrack, notes }, ticksPerQuarter);
        const auto last = trackLengthFields (whole).size() - 1;
        const auto keepsItsEnd = random.nextInt (8) == 0;
        auto bytes = keepsItsEnd ? whole : withTrackEndCut (whole, last, 4);
        const auto length = trackLength (bytes, last);

        SweepFile file;
        file.name << kinds[kind] << "-" << ticksPerQuarter << "-type" << type;
        juce::MemoryBlock after;
        auto rightLength = length;
        switch (keepsItsEnd ? random.nextInt (5) : random.nextInt (12))
        {
            case 0: file.name << "-alone"; break;
            case 1: file.name << "-padded"; after = juce::MemoryBlock ((size_t) (1 + random.nextInt (64)), true); break;
            case 2: file.name << "-tagged"; after = id3v1TagBytes(); break;
            case 3:
            case 4:
            case 5:
            case 6:
            case 7:
            case 8:
            {
                const auto& text = appendedTexts()[random.nextInt (appendedTexts().size())];
                file.name << "-text" << appendedTexts().indexOf (text);
                after.append (text.toRawUTF8(), text.getNumBytesAsUTF8());
                const auto ending = random.nextInt (5);
                if (ending == 1)
                    after.append ("\r\n", 2);
                if (ending == 2)
                {
                    const juce::MemoryBlock zeros ((size_t) (1 + random.nextInt (64)), true);
                    after.append (zeros.getData(), zeros.getSize());
                }
                if (ending == 3 || ending == 4)
                {
                    if (ending == 4)
                        after.append ("\r\n", 2);
                    after.append (id3v1TagBytes().getData(), 128);
                }
                file.name << "-ending" << ending;
                break;
            }
            default:
            {
                // inside the last event: a running-status note is three bytes, one with its status four
                const auto cutBy = 1 + random.nextInt (2);
                bytes.setSize (bytes.getSize() - (size_t) cutBy);
                bytes = withTrackLengthChanged (bytes, last, -cutBy);
                const auto body = trackLengthFields (bytes)[last] + 4;
                rightLength = (int) wholeEventsEnd (juce::MemoryBlock (static_cast<const char*> (bytes.getData()) + body, bytes.getSize() - body));
                // what is left of the event may be its delta of 0, which reads as padding
                const auto* data = static_cast<const juce::uint8*> (bytes.getData());
                file.cut = std::any_of (data + body + (size_t) rightLength, data + bytes.getSize(), [] (juce::uint8 b) { return b != 0; });
                file.name << "-cut" << cutBy;
                break;
            }
        }
        bytes.append (after.getData(), after.getSize());
        const auto stated = random.nextInt (3);
        const auto statedLength = stated == 0 ? 0 : stated == 1 ? 4 : random.nextInt (juce::jmax (1, trackLength (bytes, last)));
        file.name << "-stated" << statedLength << "-" << i << ".mid";
        file.laidOutRight = withTrackLengthChanged (bytes, last, rightLength - trackLength (bytes, last));
        file.bytes = withTrackLengthChanged (bytes, last, statedLength - trackLength (bytes, last));
        files.push_back (std::move (file));
    }
    return files;
}
} // namespace midifixtures

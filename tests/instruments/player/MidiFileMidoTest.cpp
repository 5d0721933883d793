#include "engine/support/Log.h"
#include "instruments/player/MidiFileLoader.h"
#include "tests/TestSupport.h"
#include "tests/instruments/player/MidiFileFixtures.h"

#include <gtest/gtest.h>

using namespace midifixtures;

// Debian's python3-mido reads the same files: the loader must agree with it on the tracks, the
// channel messages it keeps and where the last of them sounds.
namespace
{
const juce::File debianPython ("/usr/bin/python3");
const juce::File openMsxFolder ("/usr/share/games/openttd/baseset/openmsx");

constexpr const char* midoScript = R"(
import sys, mido
channel = {'note_off', 'note_on', 'polytouch', 'control_change', 'program_change', 'aftertouch', 'pitchwheel'}
for path in sys.argv[1:]:
    song = mido.MidiFile(path)
    now, last, kept = 0.0, 0.0, 0
    for message in song:
        now += message.time
        if message.type in channel:
            kept += 1
            last = now
    print('\t'.join([path, str(song.type), str(song.ticks_per_beat), str(len(song.tracks)), str(kept), repr(last + 0.25)]))
)";

struct MidoReading
{
    int type = 0, ticksPerQuarter = 0, tracks = 0, kept = 0;
    double length = 0.0;
};

std::map<juce::String, MidoReading> readWithMido (const juce::Array<juce::File>& files)
{
    const auto script = juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile ("read.py");
    script.replaceWithText (midoScript);
    juce::StringArray command { debianPython.getFullPathName(), script.getFullPathName() };
    for (const auto& file : files)
        command.add (file.getFullPathName());

    juce::ChildProcess python;
    std::map<juce::String, MidoReading> readings;
    if (! python.start (command, juce::ChildProcess::wantStdOut))
        return readings;
    const auto output = python.readAllProcessOutput();
    if (! python.waitForProcessToFinish (60000) || python.getExitCode() != 0)
        return readings;

    for (const auto& line : juce::StringArray::fromLines (output))
    {
        const auto fields = juce::StringArray::fromTokens (line, "\t", {});
        if (fields.size() == 6)
            readings[fields[0]] = { fields[1].getIntValue(), fields[2].getIntValue(), fields[3].getIntValue(),
                                    fields[4].getIntValue(), fields[5].getDoubleValue() };
    }
    return readings;
}

bool midoIsInstalled()
{
    juce::ChildProcess python;
    return debianPython.existsAsFile() && python.start (juce::StringArray { debianPython.getFullPathName(), "-c", "import mido" })
        && python.waitForProcessToFinish (30000) && python.getExitCode() == 0;
}

/** A type-0 file of random channel messages, tempo changes, sysex and text between them. */
juce::File writeRandomTypeZero (const juce::String& name, int ticksPerQuarter, juce::int64 seed)
{
    juce::Random random (seed);
    Track track { { 0.0, tempo (60.0 + random.nextInt (120)) } };
    double tick = 0.0;
    for (int i = 0; i < 400; ++i)
    {
        tick += random.nextInt (ticksPerQuarter / 2) * (random.nextInt (4) == 0 ? 0 : 1);
        const auto channel = 1 + random.nextInt (16);
        const auto note = random.nextInt (128);
        const Message choices[] {
            Message::noteOn (channel, note, (juce::uint8) (1 + random.nextInt (127))),
            Message::noteOff (channel, note),
            Message::controllerEvent (channel, random.nextInt (120), random.nextInt (128)),
            Message::programChange (channel, random.nextInt (128)),
            Message::pitchWheel (channel, random.nextInt (16384)),
            Message::channelPressureChange (channel, random.nextInt (128)),
            Message::aftertouchChange (channel, note, random.nextInt (128)),
            tempo (40.0 + random.nextInt (200)),
            Message::textMetaEvent (1, "cue " + juce::String (i)),
            Message::createSysExMessage ("\x7e\x7f\x09\x01", 4),
        };
        track.push_back ({ tick, choices[(size_t) random.nextInt ((int) std::size (choices))] });
    }
    return writeMidiFile (juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile (name), { track }, ticksPerQuarter, 0);
}
/** Copies of a type-1 file as some programs write them, which mido reads and JUCE alone would
    not: with a stray byte after the last track, as type 0 over all its tracks, with a header two
    bytes longer than six. */
juce::Array<juce::File> writeLooseCopies (const juce::File& typeOne)
{
    juce::MemoryBlock bytes;
    typeOne.loadFileAsData (bytes);
    auto strayByte = bytes;
    strayByte.append ("", 1);
    auto typeZero = bytes;
    typeZero[9] = 0;
    auto longHeader = bytes;
    longHeader[7] = 8;
    longHeader.insert ("\x7f\x7f", 2, 14);

    const auto home = juce::File::getSpecialLocation (juce::File::userHomeDirectory);
    return { writeBytes (home.getChildFile ("stray-byte.mid"), strayByte), writeBytes (home.getChildFile ("type-0.mid"), typeZero),
             writeBytes (home.getChildFile ("long-header.mid"), longHeader) };
}
/** What mido plays of the file: each message that is no meta event, at its time to 0.1 ms, sorted. */
juce::StringArray midoEventsOf (const juce::File& file)
{
    const auto script = file.getSiblingFile ("events.py");
    script.replaceWithText ("import sys, mido\n"
                            "now = 0.0\n"
                            "for message in mido.MidiFile(sys.argv[1]):\n"
                            "    now += message.time\n"
                            "    if not message.is_meta:\n"
                            "        print('%.4f %s' % (now, message.hex()))\n");
    juce::ChildProcess python;
    if (! python.start (juce::StringArray { debianPython.getFullPathName(), script.getFullPathName(), file.getFullPathName() }))
        return {};
    auto events = juce::StringArray::fromLines (python.readAllProcessOutput().trim());
    events.sort (false);
    return events;
}

/** What the player plays of a loaded file, written and sorted as midoEventsOf writes mido's. */
juce::StringArray eventsAsMidoWritesThem (const LoadedMidiFile& loaded)
{
    juce::StringArray played;
    for (const auto& event : loaded.events)
        played.add (juce::String (event.time, 4) + " " + juce::String::toHexString (event.bytes, event.length).toUpperCase());
    played.sort (false);
    return played;
}
} // namespace

TEST (MidiFileMido, TheLoaderAndMidoAgreeOnEveryFile)
{
    ensureLogging();
    if (! midoIsInstalled() || ! openMsxFolder.isDirectory())
        FAIL() << "needs Debian's python3-mido and openttd-openmsx (scripts/setup installs both)";

    auto files = openMsxFolder.findChildFiles (juce::File::findFiles, false, "*.mid");
    files.sort();
    ASSERT_GE (files.size(), 31);
    files.add (writeRandomTypeZero ("random96.mid", 96, 1));
    files.add (writeRandomTypeZero ("random192.mid", 192, 2));
    files.add (writeRandomTypeZero ("random480.mid", 480, 3));
    files.addArray (writeLooseCopies (files.getFirst()));

    const auto readings = readWithMido (files);
    ASSERT_EQ (readings.size(), (size_t) files.size()) << "mido read every file";
    std::set<int> typesSeen, formatsSeen;
    for (const auto& file : files)
    {
        const auto& mido = readings.at (file.getFullPathName());
        typesSeen.insert (mido.type);
        formatsSeen.insert (mido.ticksPerQuarter);

        const auto result = loadMidiFileForPlayer (file);
        ASSERT_NE (result.file, nullptr) << result.error;
        const auto& loaded = *result.file;
        EXPECT_EQ (loaded.trackCount, mido.tracks) << file.getFileName();
        EXPECT_EQ ((int) loaded.events.size(), mido.kept) << file.getFileName();
        EXPECT_NEAR (loaded.length, mido.length, 1.0e-3) << file.getFileName();
        EXPECT_TRUE (testsupport::readLog().contains ("loaded " + file.getFileName() + juce::String::fromUTF8 (" \xe2\x80\x94 ")
                                                      + juce::String (mido.tracks) + " tracks, " + juce::String (mido.kept) + " events, "))
            << file.getFileName();
    }
    EXPECT_EQ (typesSeen, (std::set<int> { 0, 1 }));
    EXPECT_EQ (formatsSeen, (std::set<int> { 96, 192, 256, 480 }));
}

// Files whose track lengths are wrong, each played as mido plays the file whose lengths are right.
TEST (MidiFileMido, AFileWithAWrongTrackLengthPlaysWhatMidoReadsInTheWholeFile)
{
    ensureLogging();
    if (! midoIsInstalled())
        FAIL() << "needs Debian's python3-mido (scripts/setup installs it)";

    const auto home = juce::File::getSpecialLocation (juce::File::userHomeDirectory);
    const auto whole = scalesFileBytes();
    const auto midoEvents = midoEventsOf (writeBytes (home.getChildFile ("whole.mid"), whole));
    ASSERT_EQ (midoEvents.size(), 32) << "16 notes on and off";

    const std::pair<const char*, juce::MemoryBlock> files[] {
        { "short1.mid", withTrackLengthChanged (whole, 0, -4) },
        { "short2.mid", withTrackLengthChanged (whole, 1, -4) },
        { "long2.mid", withTrackLengthChanged (whole, 1, 4) },
    };
    for (const auto& [name, bytes] : files)
    {
        const auto result = loadMidiFileForPlayer (writeBytes (home.getChildFile (name), bytes));
        ASSERT_NE (result.file, nullptr) << name << ": " << result.error;
        EXPECT_EQ (eventsAsMidoWritesThem (*result.file).joinIntoString ("\n"), midoEvents.joinIntoString ("\n")) << name;
    }
}

// A track length short by a few bytes ends the track inside its run of running-status notes,
// whose bytes may read as a chunk's type and a length that runs past the end of the file: the
// track after it still plays, and nothing of either is lost.
TEST (MidiFileMido, ATrackLengthShortByAnyCountLosesNoTrackAfterIt)
{
    ensureLogging();
    if (! midoIsInstalled())
        FAIL() << "needs Debian's python3-mido (scripts/setup installs it)";

    const auto home = juce::File::getSpecialLocation (juce::File::userHomeDirectory);
    const auto whole = runningStatusFileBytes();
    const auto midoEvents = midoEventsOf (writeBytes (home.getChildFile ("whole.mid"), whole));
    ASSERT_EQ (midoEvents.size(), 48) << "16 notes and 8, on and off";

    for (int shortBy = 4; shortBy <= 40; ++shortBy)
    {
        const auto name = "short" + juce::String (shortBy) + ".mid";
        const auto result = loadMidiFileForPlayer (writeBytes (home.getChildFile (name), withTrackLengthChanged (whole, 1, -shortBy)));
        ASSERT_NE (result.file, nullptr) << name << ": " << result.error;
        EXPECT_EQ (result.file->trackCount, 3) << name << ": " << result.repairs.description;
        EXPECT_EQ (result.file->events.size(), (size_t) midoEvents.size()) << name;
        EXPECT_EQ (eventsAsMidoWritesThem (*result.file).joinIntoString ("\n"), midoEvents.joinIntoString ("\n")) << name;
        EXPECT_FALSE (result.repairs.eventsLost) << name << ": said to be read in part";
    }
}

// The last track's length short by a few bytes ends it inside its notes or before its end of
// track, with no track after it to end it: it reads on to its end of track, in a type-1 file and
// in a type-0 file's only track alike, and nothing of it is lost.
TEST (MidiFileMido, ALastTrackLengthShortByAnyCountLosesNoEvent)
{
    ensureLogging();
    if (! midoIsInstalled())
        FAIL() << "needs Debian's python3-mido (scripts/setup installs it)";

    const auto home = juce::File::getSpecialLocation (juce::File::userHomeDirectory);
    const Track tempoTrack { { 0.0, tempo (120.0) } };
    auto typeZero = tempoTrack;
    for (const auto& event : runningStatusNotes())
        typeZero.push_back (event);

    // the eight notes after the running-status notes, the running-status notes last, or alone
    struct Whole { const char* name; juce::MemoryBlock bytes; int events; };
    const Whole files[] {
        { "eight-last", runningStatusFileBytes(), 48 },
        { "run-last", midiFileBytes ({ tempoTrack, eightNotes(), runningStatusNotes() }, 96), 48 },
        { "type-0", midiFileBytes ({ typeZero }, 96, 0), 32 },
    };
    for (const auto& whole : files)
    {
        const auto midoEvents = midoEventsOf (writeBytes (home.getChildFile (juce::String (whole.name) + ".mid"), whole.bytes));
        ASSERT_EQ (midoEvents.size(), whole.events) << whole.name;
        const auto tracks = trackLengthFields (whole.bytes).size();
        const auto length = trackLength (whole.bytes, tracks - 1);

        for (int shortBy = 4; shortBy <= 40; ++shortBy)
        {
            const auto name = juce::String (whole.name) + "-short" + juce::String (shortBy) + ".mid";
            const auto cut = withTrackLengthChanged (whole.bytes, tracks - 1, -shortBy);
            const auto result = loadMidiFileForPlayer (writeBytes (home.getChildFile (name), cut));
            ASSERT_NE (result.file, nullptr) << name << ": " << result.error;
            EXPECT_EQ (result.file->trackCount, (int) tracks) << name;
            EXPECT_EQ (result.file->events.size(), (size_t) midoEvents.size()) << name << ": " << result.repairs.description;
            EXPECT_EQ (eventsAsMidoWritesThem (*result.file).joinIntoString ("\n"), midoEvents.joinIntoString ("\n")) << name;
            EXPECT_EQ (result.repairs.description, "track " + juce::String (tracks) + " length " + juce::String (length - shortBy)
                                                       + " read as " + juce::String (length)) << name;
            EXPECT_FALSE (result.repairs.eventsLost) << name << ": said to be read in part";
        }
    }
}

// A track stated short of its end of track, a track with none, a header that counts fewer tracks
// than the file holds: every event the bytes hold plays, as mido plays the file laid out right.
// A track with no end of track is read on no further than the MIDI data, to a RIFF data chunk's
// end or a chunk after it, and padding, text or a tag after it are no events of its: those bytes
// are trailing. Running-status notes whose every byte is printable are events; text is no
// events where, read on as the track's, it ends inside one.
// Where bytes that hold events are left out, the log says the file was read in part, and how much
// it left.
TEST (MidiFileMido, EveryEventTheBytesHoldIsLoadedOrTheLoadSaysItReadInPart)
{
    ensureLogging();
    if (! midoIsInstalled())
        FAIL() << "needs Debian's python3-mido (scripts/setup installs it)";

    const auto home = juce::File::getSpecialLocation (juce::File::userHomeDirectory);
    const Track tempoTrack { { 0.0, tempo (120.0) } };
    auto tempoAndNotes = tempoTrack;
    for (const auto& event : eightNotes())
        tempoAndNotes.push_back (event);
    // a type-0 file, and a type-1 file whose last track holds the notes: each the whole, and
    // without its last end of track
    const auto typeZero = midiFileBytes ({ tempoAndNotes }, 96, 0);
    const auto typeOne = midiFileBytes ({ tempoTrack, eightNotes() }, 96);
    const auto zeroNoEnd = withTrackEndCut (typeZero, 0, 4);
    const auto oneNoEnd = withTrackEndCut (typeOne, 1, 4);
    const auto three = runningStatusFileBytes();
    const auto threeNoEnd = withTrackEndCut (three, 2, 4);
    // the stated length made this
    const auto stated = [] (const juce::MemoryBlock& bytes, size_t track, int length)
    { return withTrackLengthChanged (bytes, track, length - trackLength (bytes, track)); };
    const auto countingTwo = [] (juce::MemoryBlock bytes)
    {
        bytes[11] = 2;
        return bytes;
    };
    const auto readAs = [] (size_t track, int statedLength, const juce::MemoryBlock& holds, size_t holdsTrack)
    {
        return "track " + juce::String (track) + " length " + juce::String (statedLength) + " read as "
             + juce::String (trackLength (holds, holdsTrack));
    };
    // a note after the first track's end, outside any chunk
    const auto strayNote = bytesOf ({ 0, 0x92, 72, 80 });
    auto noteBetween = typeOne;
    noteBetween.insert (strayNote.getData(), strayNote.getSize(), trackLengthFields (typeOne)[1] - 4);
    // the last note-off of the notes, five bytes with its delta and status: cut inside, the file
    // holds the notes before it
    const auto lastNoteOff = 5;
    const auto zeroNoLastNote = withTrackEndCut (zeroNoEnd, 0, lastNoteOff);
    // an RMID file's song name and copyright; a chunk of the format's after a track
    const auto info = riffInfoBytes();
    const auto trailing = [] (const juce::MemoryBlock& bytes, juce::String what = {})
    {
        return "dropped " + juce::String (bytes.getSize()) + " trailing byte" + (bytes.getSize() == 1 ? "" : "s")
             + (what.isEmpty() ? "" : " of " + what);
    };
    // the bytes after the MIDI data of an RMID file: the data chunk's pad byte and the list
    const auto afterTheData = [] (const juce::MemoryBlock& midi, const juce::MemoryBlock& after)
    { return "dropped " + juce::String (rmidBytes (midi, after).getSize() - 20 - midi.getSize()) + " trailing bytes"; };
    const auto unknown = chunkBytes ("XFIH", juce::MemoryBlock ("Song name, copyright", 20));
    // the list cut inside its text, as a file cut short ends: no chunk that fits
    juce::MemoryBlock infoCut (info.getData(), info.getSize() - 10);
    const auto runNoEnd = withTrackEndCut (three, 1, 4);
    auto listAfterRun = runNoEnd;
    listAfterRun.insert (info.getData(), info.getSize(), trackLengthFields (runNoEnd)[2] - 4);
    // running-status notes after the last note-off whose bytes read as a list chunk's header
    // that fits, but ends where no chunk starts; and the whole file whose notes these are
    const juce::MemoryBlock headerLike ("LIST\x04\0\0\0INFOabc", 15);
    const auto notesLikeAHeader = withEventsBeforeTrackEnd (typeZero, 0, headerLike);
    const auto headerLikeEvents = midoEventsOf (writeBytes (home.getChildFile ("notes-like-a-header.mid"), notesLikeAHeader)).size()
                                - midoEventsOf (writeBytes (home.getChildFile ("type-0.mid"), typeZero)).size();
    ASSERT_EQ (headerLikeEvents, 5);
    // a tempo and the first notes of the run, their length stated right, no end of track; then
    // text or a tag, as people and taggers append them to files, which the running status would
    // read as notes
    const auto notesOfTheRun = [&] (int events)
    {
        auto track = tempoTrack;
        const auto run = runningStatusNotes();
        track.insert (track.end(), run.begin(), run.begin() + events);
        return withTrackEndCut (midiFileBytes ({ track }, 96, 0), 0, 4);
    };
    const auto fourNotes = notesOfTheRun (8), twoNotes = notesOfTheRun (4);
    const juce::MemoryBlock text ("Sequenced by Someone (c) 1996", 29);
    const auto tag = id3v1TagBytes();
    const auto allNotes = notesOfTheRun (32);
    // running-status notes whose delta, key and velocity are each printable, as files of 96 or
    // 120 ticks a quarter write them, no end of track: an arpeggio whose note-offs run on one
    // note-off, and drum hits; their stated lengths 0
    const auto printableRun = [&] (const Track& notes)
    {
        auto track = tempoTrack;
        track.insert (track.end(), notes.begin(), notes.end());
        return withTrackEndCut (midiFileBytes ({ track }, 96, 0), 0, 4);
    };
    Track arpeggioNotes, drumHits;
    const int chord[] { 60, 64, 67, 72 };
    for (int i = 0; i < 4; ++i)
    {
        arpeggioNotes.push_back ({ 48.0 * i, Message::noteOn (1, chord[i], (juce::uint8) 64) });
        arpeggioNotes.push_back ({ 48.0 * (i + 4), Message::noteOff (1, chord[i], (juce::uint8) 64) });
    }
    for (int i = 0; i < 6; ++i)
        drumHits.push_back ({ 48.0 * i, Message::noteOn (10, i == 0 ? 36 : 42, (juce::uint8) 100) });
    const auto arpeggio = printableRun (arpeggioNotes), drums = printableRun (drumHits);
    ASSERT_EQ (juce::String::toHexString (arpeggio.getData(), (int) arpeggio.getSize(), 0).fromFirstOccurrenceOf ("4d54726b", false, false),
               "00000021" "00ff510307a120" "00903c40" "304040" "304340" "304840" "30803c40" "304040" "304340" "304840");
    ASSERT_EQ (juce::String::toHexString (drums.getData(), (int) drums.getSize(), 0).fromFirstOccurrenceOf ("4d54726b", false, false),
               "0000001a" "00ff510307a120" "00992464" "302a64" "302a64" "302a64" "302a64" "302a64");
    // the arpeggio cut inside its last note-off, as a file cut short ends, and the file of the
    // notes before it
    juce::MemoryBlock arpeggioCut (arpeggio.getData(), arpeggio.getSize() - 1);
    const auto arpeggioWhole = withTrackEndCut (arpeggio, 0, 3);
    // text of a length that reads as whole events in running status; a line of text and its end
    const juce::MemoryBlock textOf30 ("Sequenced by Someone (c) 1996.", 30);
    const auto line = joined ({ text, bytesOf ({ '\r', '\n' }) });

    // holds: the file laid out right, of the events the bytes hold (or of those read, when
    // some are left out; or the file itself, where its lengths are right); inPart: the load says so
    struct Row { const char* name; juce::MemoryBlock bytes, holds; juce::String repairs; bool inPart; };
    const Row rows[] {
        { "type-0-no-end-stated-0", stated (zeroNoEnd, 0, 0), zeroNoEnd, readAs (1, 0, zeroNoEnd, 0), false },
        { "type-0-no-end-stated-to-its-tempo", stated (zeroNoEnd, 0, 7), zeroNoEnd, readAs (1, 7, zeroNoEnd, 0), false },
        { "type-0-stated-0", stated (typeZero, 0, 0), typeZero, readAs (1, 0, typeZero, 0), false },
        { "type-0-stated-to-its-tempo", stated (typeZero, 0, 7), typeZero, readAs (1, 7, typeZero, 0), false },
        { "last-no-end-stated-0", stated (oneNoEnd, 1, 0), oneNoEnd, readAs (2, 0, oneNoEnd, 1), false },
        { "last-no-end-stated-to-its-first-note", stated (oneNoEnd, 1, 4), oneNoEnd, readAs (2, 4, oneNoEnd, 1), false },
        { "last-stated-0", stated (typeOne, 1, 0), typeOne, readAs (2, 0, typeOne, 1), false },
        { "last-stated-to-its-first-note", stated (typeOne, 1, 4), typeOne, readAs (2, 4, typeOne, 1), false },
        { "counting-2-of-3-the-second-10-short", countingTwo (withTrackLengthChanged (three, 1, -10)), three,
          "header track count 2 read as 3, " + readAs (2, trackLength (three, 1) - 10, three, 1), false },
        { "counting-2-of-3-the-last-no-end-stated-0", countingTwo (stated (threeNoEnd, 2, 0)), threeNoEnd,
          "header track count 2 read as 3, " + readAs (3, 0, threeNoEnd, 2), false },
        { "type-0-no-end-stated-0-cut-in-its-last-note", stated (withTrackEndCut (zeroNoEnd, 0, 1), 0, 0), zeroNoLastNote,
          readAs (1, 0, zeroNoLastNote, 0) + ", cut-short last track ended at its last whole event, leaving out "
              + juce::String (lastNoteOff - 1) + " bytes", true },
        { "a-note-after-the-last-track", joined ({ typeOne, strayNote }), typeOne, "dropped 4 trailing bytes holding 1 event", true },
        { "a-note-between-tracks", noteBetween, typeOne, "skipped 4 stray bytes holding 1 event", true },
        // the MIDI data ends with its RIFF data chunk, and before the chunks and padding after it
        { "rmid-no-end", rmidBytes (zeroNoEnd, info), zeroNoEnd, afterTheData (zeroNoEnd, info), false },
        { "rmid", rmidBytes (typeZero, info), typeZero, afterTheData (typeZero, info), false },
        { "rmid-no-end-stated-0", rmidBytes (stated (zeroNoEnd, 0, 0), info), zeroNoEnd,
          readAs (1, 0, zeroNoEnd, 0) + ", " + afterTheData (zeroNoEnd, info), false },
        { "rmid-no-end-then-a-cut-list", rmidBytes (zeroNoEnd, infoCut), zeroNoEnd, afterTheData (zeroNoEnd, infoCut), false },
        { "type-0-no-end-then-a-newline", joined ({ zeroNoEnd, bytesOf ({ '\n' }) }), zeroNoEnd, trailing (bytesOf ({ '\n' })), false },
        { "type-0-no-end-then-a-line-end", joined ({ zeroNoEnd, bytesOf ({ '\r', '\n' }) }), zeroNoEnd, "dropped 2 trailing bytes", false },
        { "type-0-no-end-then-16-zeros", joined ({ zeroNoEnd, juce::MemoryBlock (16, true) }), zeroNoEnd, "dropped 16 trailing bytes", false },
        { "type-0-no-end-stated-0-then-16-zeros", joined ({ stated (zeroNoEnd, 0, 0), juce::MemoryBlock (16, true) }), zeroNoEnd,
          readAs (1, 0, zeroNoEnd, 0) + ", dropped 16 trailing bytes", false },
        { "type-0-no-end-then-a-list-chunk", joined ({ zeroNoEnd, info }), zeroNoEnd, trailing (info), false },
        { "type-0-no-end-then-an-unknown-chunk", joined ({ zeroNoEnd, unknown }), zeroNoEnd, "skipped 1 unknown chunk", false },
        { "last-no-end-stated-0-then-a-list-chunk", joined ({ stated (oneNoEnd, 1, 0), info }), oneNoEnd,
          readAs (2, 0, oneNoEnd, 1) + ", " + trailing (info), false },
        { "second-no-end-then-a-list-chunk", listAfterRun, runNoEnd, "skipped " + juce::String (info.getSize()) + " stray bytes", false },
        { "last-no-end-then-a-list-chunk-and-a-newline", joined ({ oneNoEnd, info, bytesOf ({ '\n' }) }), oneNoEnd,
          "dropped " + juce::String (info.getSize() + 1) + " trailing bytes", false },
        // a header that may be a chunk's or the track's notes: an end of track after it shows
        // them to be notes; without one, the smaller reading is kept and said
        { "type-0-stated-0-notes-like-a-header", stated (notesLikeAHeader, 0, 0), notesLikeAHeader,
          readAs (1, 0, notesLikeAHeader, 0), false },
        { "type-0-no-end-then-what-may-be-a-chunk", joined ({ zeroNoEnd, headerLike }), zeroNoEnd,
          "track 1 ended where a chunk may start, before bytes that would read as " + juce::String (headerLikeEvents)
              + " events, " + trailing (headerLike), true },
        // text and a tag after a track are no events of its, whatever its running status
        { "four-notes-then-text", joined ({ fourNotes, text }), joined ({ fourNotes, text }), trailing (text, "text"), false },
        { "two-notes-then-text", joined ({ twoNotes, text }), joined ({ twoNotes, text }), trailing (text, "text"), false },
        { "two-notes-then-a-line-of-text", joined ({ twoNotes, line }), joined ({ twoNotes, line }), trailing (line, "text"), false },
        { "four-notes-then-a-tag", joined ({ fourNotes, tag }), joined ({ fourNotes, tag }), trailing (tag, "an ID3v1 tag"), false },
        { "four-notes-then-text-and-a-tag", joined ({ fourNotes, text, tag }), joined ({ fourNotes, text, tag }),
          trailing (joined ({ text, tag }), "text and an ID3v1 tag"), false },
        { "type-0-no-end-stated-0-then-text", joined ({ stated (zeroNoEnd, 0, 0), text }), zeroNoEnd,
          readAs (1, 0, zeroNoEnd, 0) + ", " + trailing (text, "text"), false },
        { "last-no-end-stated-to-its-first-note-then-a-tag", joined ({ stated (oneNoEnd, 1, 4), tag }), oneNoEnd,
          readAs (2, 4, oneNoEnd, 1) + ", " + trailing (tag, "an ID3v1 tag"), false },
        // the last note and its end in running status are printable bytes but for a zero
        { "run-no-end-stated-0-then-a-tag", joined ({ stated (allNotes, 0, 0), tag }), allNotes,
          readAs (1, 0, allNotes, 0) + ", " + trailing (tag, "an ID3v1 tag"), false },
        // printable running-status notes are events, however they read as text
        { "arpeggio-stated-0", stated (arpeggio, 0, 0), arpeggio, readAs (1, 0, arpeggio, 0), false },
        { "drum-hits-stated-0", stated (drums, 0, 0), drums, readAs (1, 0, drums, 0), false },
        { "arpeggio-stated-0-cut-in-its-last-note-off", stated (arpeggioCut, 0, 0), arpeggioWhole,
          readAs (1, 0, arpeggioWhole, 0) + ", cut-short last track ended at its last whole event, leaving out 2 bytes", true },
        { "arpeggio-stated-0-then-text", joined ({ stated (arpeggio, 0, 0), text }), arpeggio,
          readAs (1, 0, arpeggio, 0) + ", " + trailing (text, "text"), false },
        { "drum-hits-stated-0-then-a-tag", joined ({ stated (drums, 0, 0), tag }), drums,
          readAs (1, 0, drums, 0) + ", " + trailing (tag, "an ID3v1 tag"), false },
        // text that reads as whole events may be them: the track ends before it and says so
        { "four-notes-then-text-of-whole-events", joined ({ fourNotes, textOf30 }), joined ({ fourNotes, textOf30 }),
          "track 1 ended where text may start, before bytes that would read as 10 events, " + trailing (textOf30, "text"), true },
    };

    const auto dash = juce::String::fromUTF8 (" \xe2\x80\x94 ");
    for (const auto& row : rows)
    {
        const auto midoEvents = midoEventsOf (writeBytes (home.getChildFile (juce::String (row.name) + "-laid-out-right.mid"), row.holds));
        ASSERT_GE (midoEvents.size(), 4) << row.name;
        const auto name = juce::String (row.name) + ".mid";
        const auto result = loadMidiFileForPlayer (writeBytes (home.getChildFile (name), row.bytes));
        EXPECT_EQ (result.repairs.description, row.repairs) << name;
        if (result.file == nullptr)
        {
            ADD_FAILURE() << name << ": " << result.error;
            continue;
        }
        EXPECT_EQ (eventsAsMidoWritesThem (*result.file).joinIntoString ("\n"), midoEvents.joinIntoString ("\n")) << name;
        EXPECT_EQ (result.repairs.eventsLost, row.inPart) << name;
        const auto read = "MidiFilePlayer: read " + name + (row.inPart ? " in part" : " leniently");
        EXPECT_TRUE (testsupport::readLog().contains (read + dash + row.repairs)) << name;
    }
}

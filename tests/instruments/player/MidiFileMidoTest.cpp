#include "engine/support/Log.h"
#include "instruments/player/MidiFileLoader.h"
#include "tests/TestSupport.h"
#include "tests/instruments/player/MidiFileFixtures.h"
#include "tests/instruments/player/RunningStatusSweep.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>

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

/** What mido plays of each file, written and sorted as eventsAsMidoWritesThem writes the
    player's, by the file's name: one run of python over them all. */
std::map<juce::String, juce::String> midoEventsOfEach (const juce::Array<juce::File>& files)
{
    const auto script = juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile ("events-of-each.py");
    script.replaceWithText ("import sys, os, mido\n"
                            "for path in sys.argv[1:]:\n"
                            "    now, events = 0.0, []\n"
                            "    for message in mido.MidiFile(path):\n"
                            "        now += message.time\n"
                            "        if not message.is_meta:\n"
                            "            events.append('%.4f %s' % (now, message.hex()))\n"
                            "    print(os.path.basename(path) + '\\t' + ';'.join(sorted(events)))\n");
    juce::StringArray command { debianPython.getFullPathName(), script.getFullPathName() };
    for (const auto& file : files)
        command.add (file.getFullPathName());
    juce::ChildProcess python;
    std::map<juce::String, juce::String> events;
    if (! python.start (command, juce::ChildProcess::wantStdOut))
        return events;
    for (const auto& line : juce::StringArray::fromLines (python.readAllProcessOutput()))
        if (line.contains ("\t"))
            events[line.upToFirstOccurrenceOf ("\t", false, false)] = line.fromFirstOccurrenceOf ("\t", false, false);
    return events;
}
/** Events written as midoEventsOf writes them, joined by semicolons, are the same: each at its
    time within the 0.1 ms that the player's times in single precision may round to otherwise
    (which may also sort them otherwise). */
bool areTheSameEvents (const juce::String& these, const juce::String& those)
{
    const auto byBytesAndTime = [] (const juce::String& events)
    {
        std::vector<std::pair<juce::String, double>> sorted;
        for (const auto& event : juce::StringArray::fromTokens (events, ";", {}))
            sorted.emplace_back (event.fromFirstOccurrenceOf (" ", false, false), event.getDoubleValue());
        std::sort (sorted.begin(), sorted.end());
        return sorted;
    };
    const auto a = byBytesAndTime (these), b = byBytesAndTime (those);
    return std::equal (a.begin(), a.end(), b.begin(), b.end(),
                       [] (const auto& x, const auto& y) { return x.first == y.first && std::abs (x.second - y.second) <= 1.5e-4; });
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

/** The bytes with the stated length of one track chunk (from 0) made this. */
juce::MemoryBlock withStatedLength (const juce::MemoryBlock& bytes, size_t track, int length)
{
    return withTrackLengthChanged (bytes, track, length - trackLength (bytes, track));
}

/** The log's words for a track (from 1) whose stated length is read as the length of one in the
    bytes laid out right. */
juce::String readOnWords (size_t track, int statedLength, const juce::MemoryBlock& holds, size_t holdsTrack)
{
    return "track " + juce::String (track) + " length " + juce::String (statedLength) + " read as " + juce::String (trackLength (holds, holdsTrack));
}

/** The log's words for bytes dropped after the last track, and what they are. */
juce::String droppedWords (const juce::MemoryBlock& bytes, const juce::String& what = {})
{
    return "dropped " + juce::String (bytes.getSize()) + " trailing byte" + (bytes.getSize() == 1 ? "" : "s") + (what.isEmpty() ? "" : " of " + what);
}

/** A file, the file laid out right, of the events its bytes hold (or of those read, where some
    are left out; or the file itself, where its lengths are right), the log's words for what its
    read repaired and whether it says the file was read in part. */
struct ReadRow
{
    const char* name;
    juce::MemoryBlock bytes, holds;
    juce::String repairs;
    bool inPart;
};

/** Each file plays what mido plays of it laid out right, and its read says what it repaired. */
void expectEachPlaysAsMidoReadsItLaidOutRight (const std::vector<ReadRow>& rows)
{
    const auto home = juce::File::getSpecialLocation (juce::File::userHomeDirectory);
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
// are trailing. Where bytes that hold events are left out, the log says the file was read in
// part, and how much it left.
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
    const auto countingTwo = [] (juce::MemoryBlock bytes)
    {
        bytes[11] = 2;
        return bytes;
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
    // text and a tag, as people and taggers append them to files
    const juce::MemoryBlock text ("Sequenced by Someone (c) 1996", 29);
    const auto tag = id3v1TagBytes();

    expectEachPlaysAsMidoReadsItLaidOutRight ({
        { "type-0-no-end-stated-0", withStatedLength (zeroNoEnd, 0, 0), zeroNoEnd, readOnWords (1, 0, zeroNoEnd, 0), false },
        { "type-0-no-end-stated-to-its-tempo", withStatedLength (zeroNoEnd, 0, 7), zeroNoEnd, readOnWords (1, 7, zeroNoEnd, 0), false },
        { "type-0-stated-0", withStatedLength (typeZero, 0, 0), typeZero, readOnWords (1, 0, typeZero, 0), false },
        { "type-0-stated-to-its-tempo", withStatedLength (typeZero, 0, 7), typeZero, readOnWords (1, 7, typeZero, 0), false },
        { "last-no-end-stated-0", withStatedLength (oneNoEnd, 1, 0), oneNoEnd, readOnWords (2, 0, oneNoEnd, 1), false },
        { "last-no-end-stated-to-its-first-note", withStatedLength (oneNoEnd, 1, 4), oneNoEnd, readOnWords (2, 4, oneNoEnd, 1), false },
        { "last-stated-0", withStatedLength (typeOne, 1, 0), typeOne, readOnWords (2, 0, typeOne, 1), false },
        { "last-stated-to-its-first-note", withStatedLength (typeOne, 1, 4), typeOne, readOnWords (2, 4, typeOne, 1), false },
        { "counting-2-of-3-the-second-10-short", countingTwo (withTrackLengthChanged (three, 1, -10)), three,
          "header track count 2 read as 3, " + readOnWords (2, trackLength (three, 1) - 10, three, 1), false },
        { "counting-2-of-3-the-last-no-end-stated-0", countingTwo (withStatedLength (threeNoEnd, 2, 0)), threeNoEnd,
          "header track count 2 read as 3, " + readOnWords (3, 0, threeNoEnd, 2), false },
        { "type-0-no-end-stated-0-cut-in-its-last-note", withStatedLength (withTrackEndCut (zeroNoEnd, 0, 1), 0, 0), zeroNoLastNote,
          readOnWords (1, 0, zeroNoLastNote, 0) + ", cut-short last track ended at its last whole event, at byte "
              + juce::String (zeroNoLastNote.getSize()) + " of the file, leaving out " + juce::String (lastNoteOff - 1) + " bytes", true },
        { "a-note-after-the-last-track", joined ({ typeOne, strayNote }), typeOne, "dropped 4 trailing bytes holding 1 event", true },
        { "a-note-between-tracks", noteBetween, typeOne, "skipped 4 stray bytes holding 1 event", true },
        // the MIDI data ends with its RIFF data chunk, and before the chunks and padding after it
        { "rmid-no-end", rmidBytes (zeroNoEnd, info), zeroNoEnd, afterTheData (zeroNoEnd, info), false },
        { "rmid", rmidBytes (typeZero, info), typeZero, afterTheData (typeZero, info), false },
        { "rmid-no-end-stated-0", rmidBytes (withStatedLength (zeroNoEnd, 0, 0), info), zeroNoEnd,
          readOnWords (1, 0, zeroNoEnd, 0) + ", " + afterTheData (zeroNoEnd, info), false },
        { "rmid-no-end-then-a-cut-list", rmidBytes (zeroNoEnd, infoCut), zeroNoEnd, afterTheData (zeroNoEnd, infoCut), false },
        { "type-0-no-end-then-a-newline", joined ({ zeroNoEnd, bytesOf ({ '\n' }) }), zeroNoEnd, droppedWords (bytesOf ({ '\n' })), false },
        { "type-0-no-end-then-a-line-end", joined ({ zeroNoEnd, bytesOf ({ '\r', '\n' }) }), zeroNoEnd, "dropped 2 trailing bytes", false },
        { "type-0-no-end-then-16-zeros", joined ({ zeroNoEnd, juce::MemoryBlock (16, true) }), zeroNoEnd, "dropped 16 trailing bytes", false },
        { "type-0-no-end-stated-0-then-16-zeros", joined ({ withStatedLength (zeroNoEnd, 0, 0), juce::MemoryBlock (16, true) }), zeroNoEnd,
          readOnWords (1, 0, zeroNoEnd, 0) + ", dropped 16 trailing bytes", false },
        { "type-0-no-end-then-a-list-chunk", joined ({ zeroNoEnd, info }), zeroNoEnd, droppedWords (info), false },
        { "type-0-no-end-then-an-unknown-chunk", joined ({ zeroNoEnd, unknown }), zeroNoEnd, "skipped 1 unknown chunk", false },
        { "last-no-end-stated-0-then-a-list-chunk", joined ({ withStatedLength (oneNoEnd, 1, 0), info }), oneNoEnd,
          readOnWords (2, 0, oneNoEnd, 1) + ", " + droppedWords (info), false },
        { "second-no-end-then-a-list-chunk", listAfterRun, runNoEnd, "skipped " + juce::String (info.getSize()) + " stray bytes", false },
        { "last-no-end-then-a-list-chunk-and-a-newline", joined ({ oneNoEnd, info, bytesOf ({ '\n' }) }), oneNoEnd,
          "dropped " + juce::String (info.getSize() + 1) + " trailing bytes", false },
        // a header that may be a chunk's or the track's notes: an end of track after it shows
        // them to be notes; without one, the smaller reading is kept and said
        { "type-0-stated-0-notes-like-a-header", withStatedLength (notesLikeAHeader, 0, 0), notesLikeAHeader,
          readOnWords (1, 0, notesLikeAHeader, 0), false },
        { "type-0-no-end-then-what-may-be-a-chunk", joined ({ zeroNoEnd, headerLike }), zeroNoEnd,
          "track 1 ended where a chunk may start, before bytes that would read as " + juce::String (headerLikeEvents)
              + " events, " + droppedWords (headerLike), true },
        // text and a tag after a track are no events of its
        { "type-0-no-end-stated-0-then-text", joined ({ withStatedLength (zeroNoEnd, 0, 0), text }), zeroNoEnd,
          readOnWords (1, 0, zeroNoEnd, 0) + ", " + droppedWords (text, "text"), false },
        { "last-no-end-stated-to-its-first-note-then-a-tag", joined ({ withStatedLength (oneNoEnd, 1, 4), tag }), oneNoEnd,
          readOnWords (2, 4, oneNoEnd, 1) + ", " + droppedWords (tag, "an ID3v1 tag"), false },
    });
}

// A track read on past its stated length, with no end of track, may run into text that people
// and tools append after a file, and its own notes may be printable bytes in running status as
// text is: each is told from the other as mido reads the file laid out right. Text is dropped
// and said ("dropped 28 trailing bytes of text"), and the file is read whole; only a cut inside
// an event says the file was read in part.
TEST (MidiFileMido, TextAfterATrackIsToldFromItsRunningStatusNotes)
{
    ensureLogging();
    if (! midoIsInstalled())
        FAIL() << "needs Debian's python3-mido (scripts/setup installs it)";

    // a tempo, then the notes, at 96 ticks a quarter and with no end of track
    const Track tempoTrack { { 0.0, tempo (120.0) } };
    const auto typeZeroOf = [&] (const Track& notes)
    {
        auto track = tempoTrack;
        track.insert (track.end(), notes.begin(), notes.end());
        return withTrackEndCut (midiFileBytes ({ track }, 96, 0), 0, 4);
    };
    // running-status notes, each ended by a note-on of velocity 0: a few of the run, and all
    const auto run = runningStatusNotes();
    const auto fourNotes = typeZeroOf (Track (run.begin(), run.begin() + 8)), twoNotes = typeZeroOf (Track (run.begin(), run.begin() + 4));
    const auto allNotes = typeZeroOf (run);
    // notes whose delta, key and velocity are each printable, as files of 96 or 120 ticks a
    // quarter write them: an arpeggio whose note-offs run on one note-off, and drum hits, 48
    // ticks apart; drum hits 24 ticks apart, whose deltas are no characters; three notes, each
    // ended by a note-on of velocity 0, 24 ticks apart
    Track arpeggioNotes, drumHits, closeDrumHits, threeNotes;
    const int chord[] { 60, 64, 67, 72 };
    for (int i = 0; i < 4; ++i)
    {
        arpeggioNotes.push_back ({ 48.0 * i, Message::noteOn (1, chord[i], (juce::uint8) 64) });
        arpeggioNotes.push_back ({ 48.0 * (i + 4), Message::noteOff (1, chord[i], (juce::uint8) 64) });
    }
    for (int i = 0; i < 6; ++i)
    {
        drumHits.push_back ({ 48.0 * i, Message::noteOn (10, i == 0 ? 36 : 42, (juce::uint8) 100) });
        closeDrumHits.push_back ({ 24.0 * i, Message::noteOn (10, i == 0 ? 36 : 42, (juce::uint8) 100) });
    }
    for (int i = 0; i < 3; ++i)
    {
        threeNotes.push_back ({ 48.0 * i, Message::noteOn (1, 60 + 2 * i, (juce::uint8) 64) });
        threeNotes.push_back ({ 48.0 * i + 24.0, Message::noteOn (1, 60 + 2 * i, (juce::uint8) 0) });
    }
    const auto arpeggio = typeZeroOf (arpeggioNotes), drums = typeZeroOf (drumHits), closeDrums = typeZeroOf (closeDrumHits);
    const auto three = typeZeroOf (threeNotes);
    const auto hexOfTheTrack = [] (const juce::MemoryBlock& bytes)
    { return juce::String::toHexString (bytes.getData(), (int) bytes.getSize(), 0).fromFirstOccurrenceOf ("4d54726b", false, false); };
    ASSERT_EQ (hexOfTheTrack (arpeggio), "00000021" "00ff510307a120" "00903c40" "304040" "304340" "304840" "30803c40" "304040" "304340" "304840");
    ASSERT_EQ (hexOfTheTrack (drums), "0000001a" "00ff510307a120" "00992464" "302a64" "302a64" "302a64" "302a64" "302a64");
    ASSERT_EQ (hexOfTheTrack (closeDrums), "0000001a" "00ff510307a120" "00992464" "182a64" "182a64" "182a64" "182a64" "182a64");
    // the arpeggio cut inside its last note-off, as a file cut short ends, and the file of the
    // notes before it
    const juce::MemoryBlock arpeggioCut (arpeggio.getData(), arpeggio.getSize() - 1);
    const auto arpeggioWhole = withTrackEndCut (arpeggio, 0, 3);
    // a tempo track and eight notes, the second track with no end of track
    const auto twoTracks = withTrackEndCut (midiFileBytes ({ tempoTrack, eightNotes() }, 96), 1, 4);
    // two notes whose last bytes, before the zeros that pad the file, read as the header of an
    // empty chunk ("5P`5" and a length of 0)
    const auto paddedNotes = typeZeroOf ({ { 0.0, Message::noteOn (1, 0x33, (juce::uint8) 0x50) },
                                           { 96.0, Message::noteOn (1, 0x33, (juce::uint8) 0) },
                                           { 96.0, Message::noteOn (1, 0x35, (juce::uint8) 0x50) },
                                           { 192.0, Message::noteOn (1, 0x35, (juce::uint8) 0) } });
    ASSERT_TRUE (hexOfTheTrack (paddedNotes).endsWith ("00903350" "603300" "003550" "603500"));
    // a note held and its channel pressure rising and falling back, 24 ticks apart: two-byte
    // events of printable values, which four characters read as two of
    Track pressureNotes { { 0.0, Message::noteOn (2, 60, (juce::uint8) 90) } };
    const int pressures[] { 24, 28, 29, 34, 38, 41, 45, 50, 54, 56, 60, 61, 63, 67, 69, 74, 73, 68, 67, 66, 65, 64, 61, 58, 54, 50, 49, 45 };
    for (size_t i = 0; i < std::size (pressures); ++i)
        pressureNotes.push_back ({ 24.0 * (double) (i + 1), Message::channelPressureChange (2, pressures[i]) });
    const auto pressure = typeZeroOf (pressureNotes);
    ASSERT_TRUE (hexOfTheTrack (pressure).endsWith ("1831" "182d"));

    // what people and tools append to a file
    const auto appended = [] (const char* text) { return juce::MemoryBlock (text, std::strlen (text)); };
    const auto address = appended ("www.midi-archive.example.com"), copyright = appended ("Sequenced by Someone (c) 1996");
    const auto copyrightOfWholeEvents = appended ("Sequenced by Someone (c) 1996."), line = appended ("Sequenced by Someone (c) 1996\r\n");
    const auto tag = id3v1TagBytes();
    const juce::MemoryBlock zeros (16, true);
    const auto yearAndZeros = joined ({ appended ("1996"), zeros }), yearAndLineEnd = appended ("1996\r\n");
    const auto readOnAndDropped = [] (const juce::MemoryBlock& notes, size_t track, const juce::MemoryBlock& after, const char* what)
    { return readOnWords (track + 1, 0, notes, track) + ", " + droppedWords (after, what); };

    std::vector<ReadRow> rows {
        // notes of printable bytes are events
        { "arpeggio-stated-0", withStatedLength (arpeggio, 0, 0), arpeggio, readOnWords (1, 0, arpeggio, 0), false },
        { "drum-hits-stated-0", withStatedLength (drums, 0, 0), drums, readOnWords (1, 0, drums, 0), false },
        { "arpeggio-stated-0-cut-in-its-last-note-off", withStatedLength (arpeggioCut, 0, 0), arpeggioWhole,
          readOnWords (1, 0, arpeggioWhole, 0) + ", cut-short last track ended at its last whole event, at byte "
              + juce::String (arpeggioWhole.getSize()) + " of the file, leaving out 2 bytes", true },
        { "two-tracks-the-last-stated-0", withStatedLength (twoTracks, 1, 0), twoTracks, readOnWords (2, 0, twoTracks, 1), false },
        { "notes-whose-last-bytes-read-as-an-empty-chunk-then-zeros", joined ({ withStatedLength (paddedNotes, 0, 0), zeros }), paddedNotes,
          readOnWords (1, 0, paddedNotes, 0) + ", " + droppedWords (zeros), false },
        // and text after them is dropped and said, whether or not it reads as whole events
        { "arpeggio-stated-0-then-text", joined ({ withStatedLength (arpeggio, 0, 0), copyright }), arpeggio,
          readOnAndDropped (arpeggio, 0, copyright, "text"), false },
        { "drum-hits-stated-0-then-a-tag", joined ({ withStatedLength (drums, 0, 0), tag }), drums,
          readOnAndDropped (drums, 0, tag, "an ID3v1 tag"), false },
        { "three-notes-stated-0-then-an-address", joined ({ withStatedLength (three, 0, 0), address }), three,
          readOnAndDropped (three, 0, address, "text"), false },
        { "two-tracks-the-last-stated-0-then-an-address", joined ({ withStatedLength (twoTracks, 1, 0), address }), twoTracks,
          readOnAndDropped (twoTracks, 1, address, "text"), false },
        { "two-tracks-the-last-stated-to-its-first-note-then-text-of-whole-events",
          joined ({ withStatedLength (twoTracks, 1, 4), copyrightOfWholeEvents }), twoTracks,
          readOnWords (2, 4, twoTracks, 1) + ", " + droppedWords (copyrightOfWholeEvents, "text"), false },
        // after notes whose length is stated right, but that no end of track ends
        { "four-notes-then-text", joined ({ fourNotes, copyright }), fourNotes, droppedWords (copyright, "text"), false },
        { "four-notes-then-text-of-whole-events", joined ({ fourNotes, copyrightOfWholeEvents }), fourNotes,
          droppedWords (copyrightOfWholeEvents, "text"), false },
        { "two-notes-then-text", joined ({ twoNotes, copyright }), twoNotes, droppedWords (copyright, "text"), false },
        { "two-notes-then-a-line-of-text", joined ({ twoNotes, line }), twoNotes, droppedWords (line, "text"), false },
        { "four-notes-then-a-tag", joined ({ fourNotes, tag }), fourNotes, droppedWords (tag, "an ID3v1 tag"), false },
        { "four-notes-then-text-and-a-tag", joined ({ fourNotes, copyright, tag }), fourNotes,
          droppedWords (joined ({ copyright, tag }), "text and an ID3v1 tag"), false },
        // the last note and its end in running status are printable bytes but for a zero
        { "run-stated-0-then-a-tag", joined ({ withStatedLength (allNotes, 0, 0), tag }), allNotes,
          readOnAndDropped (allNotes, 0, tag, "an ID3v1 tag"), false },
        // after pressure, four characters that read as two of its events: a word, told by its
        // terminator or its line end, as padding follows text far more often than events; the
        // pressure's own events before zeros stay events
        { "pressure-stated-0-then-a-year-and-zeros", joined ({ withStatedLength (pressure, 0, 0), yearAndZeros }), pressure,
          readOnAndDropped (pressure, 0, yearAndZeros, "text"), false },
        { "pressure-stated-0-then-a-year-and-its-line-end", joined ({ withStatedLength (pressure, 0, 0), yearAndLineEnd }), pressure,
          readOnAndDropped (pressure, 0, yearAndLineEnd, "text"), false },
        { "pressure-stated-0-then-zeros", joined ({ withStatedLength (pressure, 0, 0), zeros }), pressure,
          readOnAndDropped (pressure, 0, zeros, ""), false },
    };
    // after drum hits 24 ticks apart: web addresses, names, copyright lines, a program's
    // signature, with and without their line ends, a tag after one, a line of dashes
    const std::pair<const char*, juce::MemoryBlock> texts[] {
        { "an-address", address },
        { "a-name-and-year", appended ("JohnSmith1996") },
        { "a-copyright-mark-and-year", appended ("(C)1996-ACME") },
        { "an-address-and-its-line-end", appended ("www.example.com\r\n") },
        { "a-track-name-and-its-line-end", appended ("Track 1\r\n") },
        { "untitled-and-its-line-end", appended ("Untitled\r\n") },
        { "an-address-and-a-tag", joined ({ appended ("www.example.com"), tag }) },
        { "a-copyright-line", copyright },
        { "a-signature-and-its-line-end", appended ("Made with X\r\n") },
        { "a-copyright-line-of-whole-events", appended ("(C)1996 ACME Music") },
        { "a-copyright-line-and-its-stop", copyrightOfWholeEvents },
        { "a-line-of-dashes", appended ("------------------------") },
    };
    for (const auto& [name, after] : texts)
    {
        const auto what = after.getSize() > tag.getSize() ? "text and an ID3v1 tag" : "text";
        const auto bytes = joined ({ withStatedLength (closeDrums, 0, 0), after });
        rows.push_back ({ name, bytes, closeDrums, readOnAndDropped (closeDrums, 0, after, what), false });
    }
    expectEachPlaysAsMidoReadsItLaidOutRight (rows);
}

// A seeded sweep of generated files: music as it is played, in running status (drums of one
// velocity, played and swung; melodies of played velocities ended by velocity 0 and by
// note-offs; arpeggios; chords; controllers ramped and moved back and forth; pitch-bend sweeps;
// channel and key pressure) at 96 to 480 ticks a quarter, its track stated 0 or short by 1 to 40
// bytes with no end of track, and after it what files really end with: nothing, padding, a cut
// inside the last event, the next track, or text (addresses, names, copyright lines, programs'
// signatures, short words, an ID3v1 tag, each with its line ends, zeros or a tag now and then).
// Each is set against mido reading the file laid out right: its events, and whether it says it
// was read in part. With nothing after the track each kind plays as mido reads it; a cut is said
// every time, with where; text is told from the notes in most files.
TEST (MidiFileMido, ASweepOfMusicAsPlayedAndWhatFilesEndWithPlaysAsMidoReadsIt)
{
    ensureLogging();
    if (! midoIsInstalled())
        FAIL() << "needs Debian's python3-mido (scripts/setup installs it)";

    const auto folder = juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile ("sweep");
    const auto sweep = makeRunningStatusSweep (1, 2400);
    juce::Array<juce::File> laidOutRight;
    for (const auto& file : sweep)
    {
        writeBytes (folder.getChildFile (file.name), file.bytes);
        laidOutRight.add (writeBytes (folder.getChildFile ("laid-out-right").getChildFile (file.name), file.laidOutRight));
    }
    const auto midoEvents = midoEventsOfEach (laidOutRight);
    ASSERT_EQ (midoEvents.size(), sweep.size()) << "mido read every file";

    // files read right (every event as mido reads it, and in part where, and only where, cut), of
    // how many, by kind of music with nothing after the track and by ending
    struct Tally
    {
        int right = 0, files = 0;
    };
    std::map<SweepMusic, Tally> byMusicAlone;
    std::map<SweepEnding, Tally> byEnding;
    juce::StringArray misread;
    for (const auto& file : sweep)
    {
        const auto result = loadMidiFileForPlayer (folder.getChildFile (file.name));
        const auto played = result.file != nullptr ? eventsAsMidoWritesThem (*result.file).joinIntoString (";") : result.error;
        const auto cutSaid = ! file.cut || result.repairs.description.contains ("at byte " + juce::String (file.cutAt) + " of the file");
        const auto right = areTheSameEvents (played, midoEvents.at (file.name)) && result.repairs.eventsLost == file.cut && cutSaid;
        for (auto* tally : { &byEnding[file.ending], file.ending == SweepEnding::nothing ? &byMusicAlone[file.music] : nullptr })
            if (tally != nullptr)
            {
                tally->files += 1;
                tally->right += right ? 1 : 0;
            }
        if (! right)
            misread.add (file.name + ": " + juce::String (result.file != nullptr ? (int) result.file->events.size() : -1) + " events of "
                         + juce::String (juce::StringArray::fromTokens (midoEvents.at (file.name), ";", {}).size()) + ", "
                         + result.repairs.description + (result.repairs.eventsLost ? " (in part)" : "") + " | " + played + " | " + midoEvents.at (file.name));
    }

    juce::String table;
    const auto row = [&] (const char* name, const Tally& tally) { table << name << ": " << tally.right << " of " << tally.files << "\n"; };
    for (const auto& [music, tally] : byMusicAlone)
        row (nameOf (music), tally);
    for (const auto& [ending, tally] : byEnding)
        row (nameOf (ending), tally);
    Tally text;
    for (const auto& [ending, tally] : byEnding)
        if (isText (ending))
        {
            text.files += tally.files;
            text.right += tally.right;
        }
    table << "text: " << text.right << " of " << text.files << "\n";
    for (const auto& [music, tally] : byMusicAlone)
    {
        EXPECT_GE (tally.files, 40) << nameOf (music);
        EXPECT_GE (tally.right * 100, tally.files * 99) << nameOf (music) << " with nothing after it\n" << table;
    }
    for (const auto ending : { SweepEnding::padding, SweepEnding::cut, SweepEnding::nextTrack })
        EXPECT_EQ (byEnding[ending].right, byEnding[ending].files) << nameOf (ending) << "\n" << table;
    // short words ("Hi!", "1996") read as events too, a few of them as a cut; half of them are
    // told, most of those by the line end or zeros after them
    EXPECT_GE (text.right * 100, text.files * 85) << "text told from the notes\n" << table;
    EXPECT_GE (byEnding[SweepEnding::shortWord].right * 2, byEnding[SweepEnding::shortWord].files) << table;
    for (const auto ending : { SweepEnding::address, SweepEnding::name, SweepEnding::copyright, SweepEnding::signature, SweepEnding::tag })
        EXPECT_EQ (byEnding[ending].right, byEnding[ending].files) << nameOf (ending) << "\n" << table << misread.joinIntoString ("\n", 0, 20);
}

// Each track of some of Debian's openmsx files made the last, without its end of track, stated 0,
// and followed by nothing or by text: it plays as mido reads the file laid out right, and the
// file is read whole.
TEST (MidiFileMido, RealTracksMadeLastAndStated0PlayAsMidoReadsThemFollowedByNothingOrText)
{
    ensureLogging();
    if (! midoIsInstalled() || ! openMsxFolder.isDirectory())
        FAIL() << "needs Debian's python3-mido and openttd-openmsx (scripts/setup installs both)";

    const auto folder = juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile ("real");
    struct Made
    {
        juce::String name;
        juce::MemoryBlock bytes;
    };
    std::vector<Made> made;
    juce::Array<juce::File> laidOutRight;
    const auto text = juce::MemoryBlock ("Sequenced by Someone (c) 1996.\r\n", 32);
    for (const auto* song : { "coconut_run2.mid", "train_filled_with_cash.mid", "ultimate_run.mid" })
    {
        juce::MemoryBlock bytes;
        ASSERT_TRUE (openMsxFolder.getChildFile (song).loadFileAsData (bytes)) << song;
        const auto fields = trackLengthFields (bytes);
        for (size_t last = 0; last < fields.size(); ++last)
        {
            // the header, the other tracks, then this one without its end of track
            juce::MemoryBlock others (bytes.getData(), 14), track;
            for (size_t i = 0; i < fields.size(); ++i)
            {
                const auto chunk = juce::MemoryBlock (static_cast<const char*> (bytes.getData()) + fields[i] - 4, 8 + (size_t) trackLength (bytes, i));
                (i == last ? track : others).append (chunk.getData(), chunk.getSize());
            }
            MidiTrackEvents events (static_cast<const juce::uint8*> (track.getData()) + 8);
            for (auto start = events.end(); events.readNext (track.getSize() - 8); start = events.end())
                if (events.atEndOfTrack())
                {
                    track.setSize (8 + start);
                    break;
                }
            const auto right = joined ({ others, track });
            const auto trackIndex = fields.size() - 1;
            const auto stem = juce::String (song).upToLastOccurrenceOf (".", false, false) + "-" + juce::String (last);
            for (const auto& after : { juce::MemoryBlock(), text })
            {
                const auto name = stem + (after.isEmpty() ? "" : "-then-text") + ".mid";
                laidOutRight.add (writeBytes (folder.getChildFile ("laid-out-right").getChildFile (name),
                                              joined ({ withTrackLengthChanged (right, trackIndex, (int) track.getSize() - 8 - trackLength (right, trackIndex)), after })));
                made.push_back ({ name, joined ({ withStatedLength (right, trackIndex, 0), after }) });
            }
        }
    }
    const auto midoEvents = midoEventsOfEach (laidOutRight);
    ASSERT_EQ (midoEvents.size(), made.size()) << "mido read every file";
    juce::StringArray misread;
    for (const auto& file : made)
    {
        const auto result = loadMidiFileForPlayer (writeBytes (folder.getChildFile (file.name), file.bytes));
        const auto played = result.file != nullptr ? eventsAsMidoWritesThem (*result.file).joinIntoString (";") : result.error;
        if (! areTheSameEvents (played, midoEvents.at (file.name)) || result.repairs.eventsLost)
            misread.add (file.name + ": " + result.repairs.description);
    }
    EXPECT_EQ (made.size(), 32u) << "each track of the three, followed by nothing and by text";
    EXPECT_TRUE (misread.isEmpty()) << misread.size() << " of " << made.size() << " files misread:\n" << misread.joinIntoString ("\n");
}

/*
 * Loads MIDI files through loadMidiFileForPlayer and checks what comes back: the events and timing
 * or the error, the repairs reported, and the lines in the log. The inputs are put together from
 * raw bytes or written through JUCE, then compared with times and bytes worked out by hand, or
 * with JUCE's own reading of the same file. Tables of rows share one loop per test, and log lines
 * are looked up by file name because the log also holds those of earlier rows. The last test also
 * hands bytes straight to MidiChunkRepair, to measure the memory its scan takes.
 */
#include "engine/support/Log.h"
#include "instruments/player/MidiChunkRepair.h"
#include "instruments/player/MidiFileLoader.h"
#include "tests/PeakMemory.h"
#include "tests/TestSupport.h"
#include "tests/instruments/player/MidiFileFixtures.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>

using namespace midifixtures;

namespace
{
juce::File home()
{
    return juce::File::getSpecialLocation (juce::File::userHomeDirectory);
}

/** A track of `count` note-ons on middle C (running status), then the end of the track. */
juce::MemoryBlock noteOnRun (int count)
{
    // Four bytes for the first note-on, three for each later one and four for the end of the
    // track: a count of 3 gives 4 + 6 + 4 = 14. The copies below fill the block exactly, so the
    // size has to change with them. The count must be at least 1, as the first note-on is written
    // whatever it is.
    juce::MemoryBlock events ((size_t) (4 + 3 * (count - 1) + 4));
    auto* d = static_cast<juce::uint8*> (events.getData());
    const juce::uint8 first[] { 0x00, 0x90, 0x3c, 0x40 };
    d = std::copy (std::begin (first), std::end (first), d);
    for (int i = 1; i < count; ++i)
    {
        // Delta 0, then note and velocity alone: the 0x90 of the first event still holds.
        const juce::uint8 next[] { 0x00, 0x3c, 0x40 };
        d = std::copy (std::begin (next), std::end (next), d);
    }
    const juce::uint8 end[] { 0x00, 0xff, 0x2f, 0x00 };
    std::copy (std::begin (end), std::end (end), d);
    return events;
}

// Starts logging before each test body, since the tests judge the loader by its log lines as well
// as by its result.
class MidiFileLoader : public ::testing::Test
{
protected:
    void SetUp() override { ensureLogging(); }
};

// Gives a file something to play where the test is about its size or its tempo track: a file with
// nothing but meta events is refused.
const Track oneNote { { 0.0, Message::noteOn (1, 60, (juce::uint8) 90) }, { 480.0, Message::noteOff (1, 60) } };

/** The channel messages a loaded file plays, each as "seconds track: bytes". */
std::vector<juce::String> playedEvents (const LoadedMidiFile& file)
{
    // Times are cut to three decimals so that float rounding cannot upset an exact comparison: an
    // E at half a second on track 1 reads "0.500 1: 90 40 50". The event's length keeps unused
    // bytes of a two-byte message out of the text.
    std::vector<juce::String> texts;
    for (const auto& event : file.events)
        texts.push_back (juce::String (event.time, 3) + " " + juce::String (event.track) + ": "
                         + juce::String::toHexString (event.bytes, event.length));
    return texts;
}
} // namespace

// Holds the loader to one exact error text per kind of failure, a null file beside it, and no line
// in the log that claims a file was loaded.
TEST_F (MidiFileLoader, EveryFailureNamesTheFileAndGivesNoFile)
{
    // A fixed seed gives the same noise on every run, so the row cannot turn into something
    // readable by chance.
    juce::Random random (3);
    juce::MemoryBlock noise (300);
    random.fillBitsRandomly (noise.getData(), noise.getSize());
    const auto dataFile = [] (const juce::String& name, const juce::MemoryBlock& data)
    {
        const auto file = home().getChildFile (name);
        // A juce::FileOutputStream appends to a file that exists, so these names must not be in
        // the home folder beforehand. The temporary stream closes at the end of the statement,
        // which writes the bytes out before the file is returned.
        juce::FileOutputStream (file).write (data.getData(), data.getSize());
        return file;
    };
    home().getChildFile ("folder.mid").createDirectory();
    // no writer: opened to be read, it would wait for one
    const auto pipe = home().getChildFile ("pipe.mid");
    // mkfifo fails on a name that is taken, so the home folder must not hold a pipe.mid yet.
    ASSERT_EQ (::mkfifo (pipe.getFullPathName().toRawUTF8(), 0600), 0);
    // JUCE reads no more than the limit of a file: beyond it, even a good file is refused unread
    const auto oversize = writeMidiFile (home().getChildFile ("oversize.mid"), { oneNote });
    // Growing the file adds zeros after a good MIDI file and makes it one byte larger than the
    // limit, so its size is the one reason left to refuse it.
    std::filesystem::resize_file (oversize.getFullPathName().toStdString(), (std::uintmax_t) maxMidiFileBytes + 1);
    // This header is 14 bytes long. In the row cut inside its first event, the chunk's name and
    // length take 8 more, so the last whole event is said to end at byte 22, with 3 bytes left
    // out.
    const auto oneTrack = headerBytes (1, 1, 480);

    struct Row { juce::File file; juce::String error; };
    // A vector, as one more row may be added below. In zero-frame.mid the format 0xe700 means 25
    // frames a second (high byte -25) of 0 ticks each. In huge.mid, 2000000 note-ons and the end
    // of the track make 2000001 events, one over the limit.
    std::vector<Row> rows {
        { juce::File(), "File not found: " },
        { home().getChildFile ("missing.mid"), "File not found: missing.mid" },
        { home().getChildFile ("folder.mid"), "folder.mid is a folder, not a file" },
        { pipe, "pipe.mid is a named pipe, not a file" },
        { juce::File ("/dev/zero"), "zero is a device, not a file" },
        { dataFile ("noise.mid", noise), "noise.mid is not a MIDI file" },
        { dataFile ("empty.mid", {}), "empty.mid is not a MIDI file" },
        { oversize, "oversize.mid is too large (over 200 MB)" },
        { dataFile ("cut-header.mid", bytesOf ({ 'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 1, 0 })), "cut-header.mid is not a MIDI file" },
        { dataFile ("cut-long-header.mid", bytesOf ({ 'M', 'T', 'h', 'd', 0, 0, 0, 20, 0, 1, 0, 1, 1, 0xe0 })),
          "cut-long-header.mid is not a MIDI file" },
        { dataFile ("type-3.mid", joined ({ headerBytes (3, 1, 480), trackBytes (bytesOf ({ 0, 0x90, 60, 64 })) })),
          "type-3.mid is not a MIDI file" },
        // a time format of zero, or of zero ticks per SMPTE frame, cannot time anything
        { writeRawMidiFile (home().getChildFile ("zero-ppq.mid"), { bytesOf ({ 0, 0x90, 60, 64, 0, 0xff, 0x2f, 0 }) }, 0),
          "zero-ppq.mid is not a MIDI file" },
        { writeRawMidiFile (home().getChildFile ("zero-frame.mid"), { bytesOf ({ 0, 0x90, 60, 64, 0, 0xff, 0x2f, 0 }) }, 0xe700),
          "zero-frame.mid is not a MIDI file" },
        { writeRawMidiFile (home().getChildFile ("no-tracks.mid"), {}), "no-tracks.mid has no tracks" },
        { dataFile ("counted-track-missing.mid", headerBytes (0, 1, 480)), "counted-track-missing.mid has no tracks" },
        { dataFile ("unknown-chunk-only.mid", joined ({ oneTrack, chunkBytes ("XFIH", bytesOf ({ 0, 0x90, 60, 64 })) })),
          "unknown-chunk-only.mid has no tracks" },
        { dataFile ("cut-first-event.mid", joined ({ oneTrack, bytesOf ({ 'M', 'T', 'r', 'k', 0, 0, 0, 8, 0, 0x90, 60 }) })),
          "cut-first-event.mid contains no playable MIDI events (read in part: cut-short last track ended at its last whole event, "
              + juce::String ("at byte ") + juce::String (oneTrack.getSize() + 8) + " of the file, leaving out 3 bytes)" },
        { writeMidiFile (home().getChildFile ("meta.mid"), { { { 0.0, tempo (100.0) }, { 10.0, Message::textMetaEvent (1, "text") } } }),
          "meta.mid contains no playable MIDI events" },
        { writeRawMidiFile (home().getChildFile ("huge.mid"), { noteOnRun (maxMidiFileEvents) }), "huge.mid is too large (2000001 events)" },
    };

    // Nobody reads a write-only setting, not even root (as CI runs).
    if (const juce::File writeOnly ("/proc/sys/vm/drop_caches"); writeOnly.existsAsFile())
        rows.push_back ({ writeOnly, "Could not read drop_caches: Permission denied" });

    for (const auto& row : rows)
    {
        const auto result = loadMidiFileForPlayer (row.file);
        EXPECT_EQ (result.file, nullptr) << row.file.getFullPathName();
        EXPECT_EQ (result.error, row.error) << row.file.getFullPathName();
        // A refused file must not be logged as read leniently, even where its error mentions a
        // partial read.
        EXPECT_FALSE (testsupport::readLog().contains ("read " + row.file.getFileName() + " leniently")) << row.file.getFullPathName();
    }
    // Checked once after the loop, because the log has gathered the lines of all the rows by then.
    EXPECT_FALSE (testsupport::readLog().contains ("MidiFilePlayer: loaded"));
    // This file states a size of over 200 MB, so it is not left behind.
    oversize.deleteFile();
}

TEST_F (MidiFileLoader, ReadsLooselyLaidOutFilesAndNamesWhatItRepaired)
{
    // Track 0 plays a C from 0 to 0.5 s, track 1 an E from 0.5 to 1 s (480 ticks a quarter at 120 BPM).
    const auto c = trackBytes (bytesOf ({ 0, 0x90, 60, 64, 0x83, 0x60, 0x80, 60, 0, 0, 0xff, 0x2f, 0 }));
    // The delta 0x83 0x60 is 3 x 128 + 96 = 480 ticks, half a second. The second event has no
    // status of its own and repeats 0x90, so the E ends as a note-on of velocity 0 and is expected
    // as "90 40 00", not as a note-off.
    const auto e = trackBytes (bytesOf ({ 0x83, 0x60, 0x90, 64, 80, 0x83, 0x60, 64, 0, 0, 0xff, 0x2f, 0 }));
    const auto header = [] (int type, int trackCount) { return headerBytes (type, trackCount, 480); };
    // States 8 bytes where 6 are usual. The two extra ones spell "MT", the start of a track
    // chunk's name, so the loader meets "MTMTrk" and has to find the real name two bytes further
    // on.
    const auto longHeader = [] (int type, int trackCount)
    { return bytesOf ({ 'M', 'T', 'h', 'd', 0, 0, 0, 8, 0, type, 0, trackCount, 0x01, 0xe0, 'M', 'T' }); };
    // 8 bytes of chunk header and 24 of body: it moves whatever follows by 32 bytes, which the
    // offset in the last row counts in.
    const auto unknown = chunkBytes ("XFIH", juce::MemoryBlock ("players should ignore it", 24));
    // track 1 cut short by the end of the file after the E starts, then these bytes
    const auto cutE = [] (std::initializer_list<int> rest)
    { return joined ({ bytesOf ({ 'M', 'T', 'r', 'k', 0, 0, 1, 0, 0x83, 0x60, 0x90, 64, 80 }), bytesOf (rest) }); };
    // a RIFF list chunk, sized little-endian as RIFF sizes are
    const auto riffInfo = bytesOf ({ 'L', 'I', 'S', 'T', 4, 0, 0, 0, 'I', 'N', 'F', 'O' });

    const std::vector<juce::String> cOnly { "0.000 0: 90 3c 40", "0.500 0: 80 3c 00" };
    // The lists build on one another in playing order. At 0.5 s the C's end comes before the E's
    // start, because events at equal times keep the order of their tracks.
    auto cAndEOn = cOnly;
    cAndEOn.push_back ("0.500 1: 90 40 50");
    auto cAndE = cAndEOn;
    cAndE.push_back ("1.000 1: 90 40 00");
    auto cAndEOnAndG = cAndEOn;
    // The G is note 67 (0x43) at velocity 80 (0x50). Its delta is 0, so it starts together with
    // the E.
    cAndEOnAndG.push_back ("0.500 1: 90 43 50");
    // where the last whole event ends in the file, the bytes after it, and the events among them
    const auto cut = [] (size_t at, const char* leftOut)
    {
        // An empty text means that nothing was left out: the message then ends after the offset.
        return "cut-short last track ended at its last whole event, at byte " + juce::String (at) + " of the file"
             + juce::String (*leftOut != 0 ? ", leaving out " : "") + leftOut;
    };
    // where the cut track's events start, and its first whole event (the E) ends
    const auto cutBody = header (1, 2).getSize() + c.getSize() + 8, afterTheE = cutBody + 5;

    // inPart: events were left out, which the log says
    struct Row { const char* name; juce::MemoryBlock bytes; juce::String repairs; bool inPart; std::vector<juce::String> played; };
    // The flag inPart is about lost events, not about repairs as such. It is set for
    // counts-three.mid although both tracks play in full, because the header counts a third track
    // that is not there. Dropped padding or a second end of track leaves it false. In
    // running-status-after-a-meta.mid, the text event takes 5 bytes and the G after it 3, hence
    // the offset of 8; the G still uses the 0x90 from before the text.
    const Row rows[] {
        { "clean.mid", joined ({ header (1, 2), c, e }), "", false, cAndE },
        { "riff.mid", rmidBytes (joined ({ header (1, 2), c, e }), {}), "", false, cAndE },
        { "unknown-chunks.mid", joined ({ header (1, 2), unknown, c, unknown, e }), "skipped 2 unknown chunks", false, cAndE },
        { "stray-byte.mid", joined ({ header (1, 2), c, e, bytesOf ({ 0 }) }), "dropped 1 trailing byte", false, cAndE },
        { "junk.mid", joined ({ header (1, 2), c, e, juce::MemoryBlock ("junk", 4) }), "dropped 4 trailing bytes of text", false, cAndE },
        { "zero-padded.mid", joined ({ header (1, 2), c, e, juce::MemoryBlock (64, true) }), "dropped 64 trailing bytes", false, cAndE },
        // four characters and zeros read as an empty chunk's header and its padding: a word
        { "word-and-zeros.mid", joined ({ header (1, 2), c, e, juce::MemoryBlock ("v1.2", 4), juce::MemoryBlock (16, true) }),
          "dropped 20 trailing bytes of text", false, cAndE },
        // an end of track holds no event to lose
        { "end-after-the-end.mid", joined ({ header (1, 2), c, e, bytesOf ({ 0, 0xff, 0x2f, 0 }) }), "dropped 4 trailing bytes", false, cAndE },
        { "unknown-past-the-end.mid", joined ({ header (1, 2), c, e, bytesOf ({ 'X', 'F', 'I', 'H', 0, 0, 1, 0, 1, 2, 3 }) }),
          "dropped 11 trailing bytes", false, cAndE },
        { "riff-info.mid", rmidBytes (joined ({ header (1, 2), c, e }), riffInfo), "dropped 12 trailing bytes", false, cAndE },
        { "type-0-two-tracks.mid", joined ({ header (0, 2), c, e }), "type 0 with 2 tracks read as type 1", false, cAndE },
        { "counts-three.mid", joined ({ header (1, 3), c, e }), "header track count 3 read as 2", true, cAndE },
        { "counts-one.mid", joined ({ header (1, 1), c, e }), "header track count 1 read as 2", false, cAndE },
        { "long-header.mid", joined ({ longHeader (1, 2), c, e }), "header length 8 read as 6", false, cAndE },
        { "header-length-0.mid", joined ({ bytesOf ({ 'M', 'T', 'h', 'd', 0, 0, 0, 0, 0, 1, 0, 2, 0x01, 0xe0 }), c, e }),
          "header length 0 read as 6", false, cAndE },
        // the last track cut inside an event: the event and whatever it would have begun are left out
        { "cut-in-a-note.mid", joined ({ header (1, 2), c, cutE ({ 0x83, 0x60, 0x90, 67 }) }), cut (afterTheE, "4 bytes"), true, cAndEOn },
        { "cut-in-a-delta.mid", joined ({ header (1, 2), c, cutE ({ 0x83 }) }), cut (afterTheE, "1 byte"), true, cAndEOn },
        { "cut-in-a-controller.mid", joined ({ header (1, 2), c, cutE ({ 0, 0xb0, 7 }) }), cut (afterTheE, "3 bytes"), true, cAndEOn },
        { "cut-in-running-status.mid", joined ({ header (1, 2), c, cutE ({ 0, 67, 80, 0, 69 }) }), cut (afterTheE + 3, "2 bytes"), true, cAndEOnAndG },
        { "running-status-after-a-meta.mid", joined ({ header (1, 2), c, cutE ({ 0, 0xff, 0x01, 1, 'x', 0, 67, 80, 0, 0x90 }) }),
          cut (afterTheE + 8, "2 bytes"), true, cAndEOnAndG },
        { "cut-in-a-meta-length.mid", joined ({ header (1, 2), c, cutE ({ 0, 0xff, 0x01, 0x81 }) }), cut (afterTheE, "4 bytes"), true, cAndEOn },
        { "cut-in-a-sysex.mid", joined ({ header (1, 2), c, cutE ({ 0, 0xf0, 0x05, 0x7e, 0x7f }) }), cut (afterTheE, "5 bytes"), true, cAndEOn },
        { "cut-after-its-end.mid", joined ({ header (1, 2), c, cutE ({ 0, 0xff, 0x2f, 0, 0, 0x90, 67, 80 }) }),
          cut (afterTheE + 4, "4 bytes holding 1 event"), true, cAndEOn },
        { "cut-before-an-event.mid", joined ({ header (1, 2), c, bytesOf ({ 'M', 'T', 'r', 'k', 0, 0, 1, 0 }) }), cut (cutBody, ""), true, cOnly },
        { "every-repair.mid", joined ({ longHeader (0, 1), unknown, c, cutE ({ 0x83 }) }),
          "header length 8 read as 6, header track count 1 read as 2, type 0 with 2 tracks read as type 1, "
          "skipped 1 unknown chunk, " + cut (afterTheE + 2 + unknown.getSize(), "1 byte"), true, cAndEOn },
    };

    const auto dash = juce::String::fromUTF8 (" \xe2\x80\x94 ");
    for (const auto& row : rows)
    {
        const auto file = writeBytes (home().getChildFile (row.name), row.bytes);
        const auto result = loadMidiFileForPlayer (file);
        ASSERT_NE (result.file, nullptr) << row.name << ": " << result.error;
        EXPECT_EQ (playedEvents (*result.file), row.played) << row.name;
        // The count is 2 for every row, also where the header says 1 or 3 or where the second
        // track was cut before its first event.
        EXPECT_EQ (result.file->trackCount, 2) << row.name;

        // Repairs are made to the bytes in memory; the user's file must keep its own, byte for
        // byte.
        juce::MemoryBlock onDisk;
        file.loadFileAsData (onDisk);
        EXPECT_EQ (onDisk, row.bytes) << row.name << " is left as it was";

        const auto log = testsupport::readLog();
        const auto lines = juce::StringArray::fromLines (log);
        // The log also holds the lines of earlier rows, so the line is found by the row's file
        // name. The iterator points into the list of lines, which has to outlive it.
        const auto loaded = std::find_if (lines.begin(), lines.end(), [&] (const juce::String& line)
                                          { return line.contains ("MidiFilePlayer: loaded " + juce::String (row.name) + dash + "2 tracks, "); });
        ASSERT_NE (loaded, lines.end()) << row.name;
        // Type 0 files with two tracks are expected here as type 1 as well, since the line gives
        // the type after the repair.
        EXPECT_TRUE (loaded->contains (", type 1, timeFormat 480, ")) << row.name;
        EXPECT_EQ (result.repairs.eventsLost, row.inPart) << row.name;
        const auto read = "MidiFilePlayer: read " + juce::String (row.name) + (row.inPart ? " in part" : " leniently");
        // A file that needed no repair must have no such line, and a repaired one exactly one.
        EXPECT_EQ (testsupport::occurrences (log, read), row.repairs.isEmpty() ? 0 : 1) << row.name;
        if (row.repairs.isNotEmpty())
        {
            // the repairs, then the loaded line
            ASSERT_NE (loaded, lines.begin()) << row.name;
            // Matching from the separator to the end of the line pins the whole message, so an
            // extra repair at either end would fail the row. Stepping back is possible only
            // because the loaded line was found not to be the first.
            EXPECT_TRUE (std::prev (loaded)->endsWith (" | " + read + dash + row.repairs)) << row.name << ": " << *std::prev (loaded);
        }
    }
}

TEST_F (MidiFileLoader, TwoMillionEventsAreStillRead)
{
    // with the end of the track, JUCE counts this track's events as exactly the limit
    const auto file = writeRawMidiFile (home().getChildFile ("limit.mid"), { noteOnRun (maxMidiFileEvents - 1) });
    const auto result = loadMidiFileForPlayer (file);
    ASSERT_NE (result.file, nullptr) << result.error;
    // The file holds 1999999 note-ons. The end of the track counts towards the limit but is not
    // kept as an event.
    EXPECT_EQ (result.file->events.size(), (size_t) maxMidiFileEvents - 1);
}

TEST_F (MidiFileLoader, TheLastTempoAndSignatureWinWithinTheirRanges)
{
    struct Row { const char* name; Track conductor; double tempo; int numerator, denominator; };
    // Tempi are held to 20 to 400 BPM, numerators to 1 to 16 and denominators to at most 32: power
    // 6 means 64 and is read as 32. These ranges are narrower than those of the bar times, which
    // take numerators up to 32 and denominators up to 64.
    const Row rows[] {
        { "none", {}, 120.0, 4, 4 },
        { "10 then 500 BPM", { { 0.0, tempo (10.0) }, { 960.0, tempo (500.0) } }, 400.0, 4, 4 },
        { "500 then 10 BPM", { { 0.0, tempo (500.0) }, { 960.0, tempo (10.0) } }, 20.0, 4, 4 },
        { "90 BPM", { { 0.0, tempo (90.0) } }, 90.0, 4, 4 },
        { "numerator 0", { { 0.0, signature (0, 2) } }, 120.0, 1, 4 },
        { "numerator 17", { { 0.0, signature (17, 2) } }, 120.0, 16, 4 },
        { "denominator byte 6", { { 0.0, signature (3, 6) } }, 120.0, 3, 32 },
        { "3/4 then 6/8", { { 0.0, signature (3, 2) }, { 1920.0, signature (6, 3) } }, 120.0, 6, 8 },
    };

    for (const auto& row : rows)
    {
        // The rows can share one name, as writeMidiFile deletes the old file before it writes. The
        // note goes on a second track so that even the row without any timing events has something
        // to play.
        const auto file = writeMidiFile (home().getChildFile ("timing.mid"), { row.conductor, oneNote });
        const auto result = loadMidiFileForPlayer (file);
        ASSERT_NE (result.file, nullptr) << row.name << ": " << result.error;
        // A tempo event stores whole microseconds per quarter note, so 90 BPM is written as 666667
        // and comes back as about 89.99996.
        EXPECT_NEAR (result.file->tempo, row.tempo, 1.0e-3) << row.name;
        EXPECT_EQ (result.file->numerator, row.numerator) << row.name;
        EXPECT_EQ (result.file->denominator, row.denominator) << row.name;
        EXPECT_EQ (result.file->trackCount, 2) << row.name;
    }
}

TEST_F (MidiFileLoader, EventTimesFollowEveryTempoChangeAsJuceCountsThem)
{
    // At 96 ticks a quarter, two tempi share tick 700, where the loader has to choose as JUCE
    // does, and a signature lies between two tempi without changing the time. The last tempo falls
    // on tick 2400, exactly where melody note 15 starts.
    const Track conductor { { 0.0, tempo (100.0) }, { 700.0, tempo (150.0) }, { 700.0, tempo (75.0) },
                            { 1500.0, signature (3, 2) }, { 2400.0, tempo (200.0) } };
    Track melody, bass;
    for (int i = 0; i < 24; ++i)
    {
        melody.push_back ({ 160.0 * i, Message::noteOn (1, 60 + i, (juce::uint8) 80) });
        melody.push_back ({ 160.0 * i + 100.0, Message::noteOff (1, 60 + i) });
        // Every controller up to tick 3520 falls on the start of a melody note, so the comparison
        // also covers the order of events at equal times. The later ones run on to tick 7360, well
        // past the last tempo change.
        bass.push_back ({ 320.0 * i, Message::controllerEvent (2, 7, i) });
    }
    const auto file = writeMidiFile (home().getChildFile ("tempi.mid"), { conductor, melody, bass }, 96);

    juce::MidiFile juceFile;
    juce::FileInputStream in (file);
    ASSERT_TRUE (juceFile.readFrom (in));
    // Timestamps are ticks until this call, so it has to come before they are collected.
    juceFile.convertTimestampTicksToSeconds();
    std::vector<std::pair<float, juce::MidiMessage>> expected;
    for (int t = 0; t < juceFile.getNumTracks(); ++t)
        for (const auto* holder : *juceFile.getTrack (t))
            if (! holder->message.isMetaEvent())
                expected.emplace_back ((float) holder->message.getTimeStamp(), holder->message);
    // The events were collected track by track, and a stable sort keeps that order at equal times.
    // An unstable one could swap a melody note with a controller on the same tick and fail the
    // test at random.
    std::stable_sort (expected.begin(), expected.end(), [] (const auto& a, const auto& b) { return a.first < b.first; });

    const auto result = loadMidiFileForPlayer (file);
    ASSERT_NE (result.file, nullptr) << result.error;
    const auto& events = result.file->events;
    ASSERT_EQ (events.size(), expected.size());
    for (size_t i = 0; i < events.size(); ++i)
    {
        EXPECT_NEAR (events[i].time, expected[i].first, 1.0e-5) << i;
        EXPECT_EQ (events[i].bytes[0], expected[i].second.getRawData()[0]) << i;
        EXPECT_EQ (events[i].bytes[1], expected[i].second.getRawData()[1]) << i;
    }
    // The file runs a quarter of a second past its last event.
    EXPECT_DOUBLE_EQ (result.file->length, (double) events.back().time + 0.25);
    EXPECT_NEAR (result.file->tempo, 200.0, 1.0e-3);
}

TEST_F (MidiFileLoader, KeepsChannelMessagesWithTheirTracksInFileOrderAtEqualTimes)
{
    // 34 tracks, each with a note at tick 0: tracks above 31 share 31.
    std::vector<Track> tracks;
    // The note number is the track's index, so an event shows which track it came from even where
    // tracks share a channel or the stored track number 31.
    for (int t = 0; t < 34; ++t)
        tracks.push_back ({ { 0.0, Message::noteOn (1 + t % 16, t, (juce::uint8) 64) } });
    const juce::uint8 sysex[] { 0xf0, 0x7e, 0x7f, 0x09, 0x01, 0xf7 };
    tracks[1].push_back ({ 10.0, Message (sysex, 6) });
    tracks[1].push_back ({ 20.0, Message::channelPressureChange (3, 99) });
    tracks[1].push_back ({ 30.0, Message::pitchWheel (4, 12000) });
    tracks[1].push_back ({ 40.0, Message::programChange (5, 7) });
    tracks[1].push_back ({ 50.0, Message::aftertouchChange (6, 60, 33) });
    const auto result = loadMidiFileForPlayer (writeMidiFile (home().getChildFile ("tracks.mid"), tracks));
    ASSERT_NE (result.file, nullptr) << result.error;

    const auto& events = result.file->events;
    // 34 notes and the four channel messages added to track 1 make 38.
    ASSERT_EQ (events.size(), 38u) << "the sysex and the meta events are left out";
    for (int t = 0; t < 34; ++t)
    {
        EXPECT_EQ (events[(size_t) t].track, juce::jmin (t, 31)) << t;
        EXPECT_EQ (events[(size_t) t].bytes[1], t) << t;
        EXPECT_EQ (events[(size_t) t].length, 3) << t;
    }
    struct Row { juce::uint8 status, data1, data2, length; };
    // The status holds the channel counted from 0, so channel 3 gives 0xd2. The pitch wheel splits
    // 12000 into its low and high seven bits, 96 and 93, as 93 x 128 + 96 = 12000. Two-byte
    // messages have a length of 2 and a third byte of 0.
    const Row rest[] { { 0xd2, 99, 0, 2 }, { 0xe3, 12000 & 0x7f, 12000 >> 7, 3 }, { 0xc4, 7, 0, 2 }, { 0xa5, 60, 33, 3 } };
    for (size_t i = 0; i < std::size (rest); ++i)
    {
        // The notes at tick 0 fill the first 34 places, so the later messages start at index 34,
        // with no gap where the sysex was.
        const auto& event = events[34 + i];
        EXPECT_EQ (event.bytes[0], rest[i].status) << i;
        EXPECT_EQ (event.bytes[1], rest[i].data1) << i;
        EXPECT_EQ (event.bytes[2], rest[i].data2) << i;
        EXPECT_EQ (event.length, rest[i].length) << i;
        EXPECT_EQ (event.track, 1) << i;
    }
}

TEST_F (MidiFileLoader, DataBytesKeepTheirSevenBits)
{
    // JUCE takes any byte after a status as data; a note 0xBC would index past the 128 notes.
    const auto file = writeRawMidiFile (home().getChildFile ("high.mid"), { bytesOf ({ 0, 0x90, 0xbc, 0xc0, 0, 0xff, 0x2f, 0 }) });
    const auto result = loadMidiFileForPlayer (file);
    ASSERT_NE (result.file, nullptr) << result.error;
    ASSERT_EQ (result.file->events.size(), 1u);
    EXPECT_EQ (result.file->events[0].bytes[0], 0x90);
    // 0xbc loses its top bit and becomes 0x3c, middle C; the velocity 0xc0 becomes 0x40 in the
    // same way.
    EXPECT_EQ (result.file->events[0].bytes[1], 0x3c);
    EXPECT_EQ (result.file->events[0].bytes[2], 0x40);
}

TEST_F (MidiFileLoader, SmpteFilesAreTimedByFramesAndHaveNoBars)
{
    // 25 frames of 40 ticks: 1000 ticks a second
    const auto file = writeRawMidiFile (home().getChildFile ("smpte.mid"),
                                        { bytesOf ({ 0, 0x90, 60, 64, 0x83, 0x74, 0x80, 60, 0, 0, 0xff, 0x2f, 0 }) }, (short) 0xe728);
    // The high byte 0xe7 is -25 and the low byte 0x28 is 40. The delta 0x83 0x74 is 3 x 128 + 116
    // = 500 ticks, so the note ends at 0.5 s. As a signed 16-bit number the format is -6360, which
    // is how the log shows it.
    const auto result = loadMidiFileForPlayer (file);
    ASSERT_NE (result.file, nullptr) << result.error;
    ASSERT_EQ (result.file->events.size(), 2u);
    EXPECT_FLOAT_EQ (result.file->events[1].time, 0.5f);
    EXPECT_TRUE (result.file->barTimes.empty());
    EXPECT_TRUE (testsupport::readLog().contains ("bars, type 1, timeFormat -6360, parsed in"));
}

TEST_F (MidiFileLoader, LogsWhatItLoaded)
{
    const Track notes { { 0.0, Message::noteOn (1, 60, (juce::uint8) 90) }, { 1920.0, Message::noteOff (1, 60) },
                        { 3840.0, Message::noteOn (1, 62, (juce::uint8) 90) }, { 4080.0, Message::noteOff (1, 62) } };
    // The last event lies at tick 4080, or 4.25 s, and the quarter second after it makes 4.5. Bars
    // start every 1920 ticks; the third, at 4 s, is the last to start before the music ends. The
    // track that holds only the tempo counts as one of the two.
    const auto result = loadMidiFileForPlayer (writeMidiFile (home().getChildFile ("two.mid"), { { { 0.0, tempo (120.0) } }, notes }));
    ASSERT_NE (result.file, nullptr) << result.error;
    EXPECT_DOUBLE_EQ (result.file->length, 4.5);
    EXPECT_EQ (result.file->barTimes, (std::vector<float> { 0.0f, 2.0f, 4.0f }));
    // The match stops before the parsing time, which differs from run to run.
    EXPECT_TRUE (testsupport::readLog().contains (juce::String::fromUTF8 (
        "MidiFilePlayer: loaded two.mid \xe2\x80\x94 2 tracks, 4 events, 4.5s, 3 bars, type 1, timeFormat 480, parsed in ")));
}

TEST_F (MidiFileLoader, ATrackWhoseLengthIsWrongIsReadToWhereTheNextTrackStarts)
{
    const auto whole = scalesFileBytes();
    // The argument called stated is the difference from the true length, not a length: -4 on a
    // track gives "length (true - 4) read as (true)". Tracks count from 0 in the fixtures but from
    // 1 in the message.
    const auto lengths = [&whole] (size_t track, int stated) { return "track " + juce::String (track + 1) + " length "
                                                                + juce::String (trackLength (whole, track) + stated) + " read as "
                                                                + juce::String (trackLength (whole, track)); };
    const auto thirdChunk = trackLengthFields (whole)[2] - 4;
    auto thirdLost = whole;
    thirdLost.fillWith (0);
    thirdLost.copyFrom (whole.getData(), 0, thirdChunk);
    // Both offsets skip four bytes, so the third chunk's name stays zero while its length and
    // events are copied. Without a name it is no track: its 8 header bytes and its body are
    // expected as trailing bytes, and its 8 notes as lost.
    thirdLost.copyFrom (static_cast<const char*> (whole.getData()) + thirdChunk + 4, (int) thirdChunk + 4, whole.getSize() - thirdChunk - 4);
    auto junkBeforeThird = whole;
    junkBeforeThird.insert ("\0junk", 5, thirdChunk);
    // the last track without its end of track: stated short and cut inside its last note-off,
    // or stated whole and padded with zeros, which are no note-offs of its (though a data byte
    // repeats the last status) but trailing bytes
    const auto third = trackLength (whole, 2);
    // Five bytes go: the end of the track and the last byte of the final note-off, of which 4
    // bytes remain. The last whole event, a note-on, then ends 9 bytes before the original end.
    // The stated length stops 3 bytes earlier still, inside that note-on, so the loader has to
    // read past it to find all 16 notes.
    auto cutWithoutEnd = withTrackLengthChanged (whole, 2, -12);
    cutWithoutEnd.setSize (whole.getSize() - 5);
    auto paddedWithoutEnd = withTrackLengthChanged (whole, 2, -4);
    // The end of the track has to be cut off before the block grows, or it would still stand ahead
    // of the padding. Growing from 4 bytes under the old size to 60 over it adds 64 zeros.
    paddedWithoutEnd.setSize (whole.getSize() - 4);
    paddedWithoutEnd.setSize (whole.getSize() + 60, true);

    struct Row { const char* name; juce::MemoryBlock bytes; juce::String repairs; bool eventsLost; int tracks, notes; };
    const Row rows[] {
        { "short1.mid", withTrackLengthChanged (whole, 0, -4), lengths (0, -4), false, 3, 16 },
        { "short2.mid", withTrackLengthChanged (whole, 1, -4), lengths (1, -4), false, 3, 16 },
        { "long2.mid", withTrackLengthChanged (whole, 1, 4), lengths (1, 4), false, 3, 16 },
        { "past-the-end1.mid", withTrackLengthChanged (whole, 0, 100000), lengths (0, 100000), false, 3, 16 },
        { "junk-before3.mid", junkBeforeThird, "skipped 5 stray bytes of text", false, 3, 16 },
        // the last track reads on to its end of track, or to the end of the file without one
        { "short3.mid", withTrackLengthChanged (whole, 2, -4), lengths (2, -4), false, 3, 16 },
        { "cut-without-end3.mid", cutWithoutEnd,
          "track 3 length " + juce::String (third - 12) + " read as " + juce::String (third - 9)
              + ", cut-short last track ended at its last whole event, at byte " + juce::String (cutWithoutEnd.getSize() - 4)
              + " of the file, leaving out 4 bytes", true, 3, 16 },
        { "padded-without-end3.mid", paddedWithoutEnd, "dropped 64 trailing bytes", false, 3, 16 },
        { "third-lost.mid", thirdLost,
          "header track count 3 read as 2, dropped " + juce::String (8 + trackLength (whole, 2)) + " trailing bytes", true, 2, 8 },
    };

    const auto dash = juce::String::fromUTF8 (" \xe2\x80\x94 ");
    for (const auto& row : rows)
    {
        const auto result = loadMidiFileForPlayer (writeBytes (home().getChildFile (row.name), row.bytes));
        ASSERT_NE (result.file, nullptr) << row.name << ": " << result.error;
        // Counts starts of notes only: a note-on of velocity 0 ends a note.
        const auto notes = std::count_if (result.file->events.begin(), result.file->events.end(),
                                          [] (const PlayerEvent& e) { return (e.bytes[0] & 0xf0) == 0x90 && e.bytes[2] > 0; });
        EXPECT_EQ (notes, row.notes) << row.name;
        EXPECT_EQ (result.file->trackCount, row.tracks) << row.name;
        EXPECT_EQ (result.repairs.description, row.repairs) << row.name;
        EXPECT_EQ (result.repairs.eventsLost, row.eventsLost) << row.name;
        EXPECT_TRUE (testsupport::readLog().contains ("MidiFilePlayer: read " + juce::String (row.name)
                                                      + (row.eventsLost ? " in part" : " leniently") + dash + row.repairs))
            << row.name;
    }
}

TEST_F (MidiFileLoader, TheChunkScanStopsAtTheMostTracksJuceCounts)
{
    // Empty track chunks, the last with a note when asked for.
    const auto manyTracks = [] (size_t count, bool note)
    {
        // Reserves room for the chunks in advance: 8 bytes for each, and 64 to cover the file
        // header and the last track's events. The file header states one track whatever the count,
        // so the number has to come from the chunks themselves.
        juce::MemoryOutputStream out (count * 8 + 64);
        out << headerBytes (1, 1, 480);
        for (size_t t = 1; t < count; ++t)
            out.write ("MTrk\0\0\0\0", 8);
        out << trackBytes (note ? bytesOf ({ 0, 0x90, 60, 64, 0, 0xff, 0x2f, 0 }) : juce::MemoryBlock());
        return out.getMemoryBlock();
    };

    const auto most = MidiChunkRepair::mostTracks;
    const auto atTheMost = loadMidiFileForPlayer (writeBytes (home().getChildFile ("most.mid"), manyTracks (most, true)));
    ASSERT_NE (atTheMost.file, nullptr) << atTheMost.error;
    EXPECT_EQ (atTheMost.file->trackCount, (int) most);
    // One track more turns a file that loads into one that is refused, which pins the limit from
    // both sides.
    const auto beyond = loadMidiFileForPlayer (writeBytes (home().getChildFile ("beyond.mid"), manyTracks (most + 1, true)));
    EXPECT_EQ (beyond.error, "beyond.mid has more than 32767 tracks");

    // Four million chunks in 32 MB: a span for each would take 96 MB more.
    auto bytes = manyTracks (4 * 1024 * 1024, false);
    // The bytes are built before the peak is reset, so that only the scan is measured. They are
    // then moved in, because a second copy of 32 MB would by itself break the limit of 8 MB.
    ASSERT_TRUE (testsupport::resetPeakMemory());
    const auto before = testsupport::residentMemory();
    const MidiChunkRepair chunks (std::move (bytes));
    EXPECT_TRUE (chunks.hasTooManyTracks());
    EXPECT_LT (testsupport::peakMemory() - before, 8 * 1024 * 1024) << "the scan kept what it found of the chunks small";
}

#include "instruments/sfz/SfzSampleLoader.h"
#include "tests/LogWatch.h"
#include "tests/PeakMemory.h"
#include "tests/instruments/sfz/SfzTestSupport.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

class SfzLoading : public SfzPlayerTest
{
protected:
    static int countOf (const juce::String& log, const juce::String& line)
    {
        int count = 0;
        for (auto at = log.indexOf (line); at >= 0; at = log.indexOf (at + 1, line))
            ++count;
        return count;
    }
};

TEST_F (SfzLoading, LogsWhatItLeavesOutOncePerNameAndLoad)
{
    testsupport::writeLevel (file ("level.wav"), 0.5f, 0.1);
    testsupport::writeText (file ("broken.wav"), "not audio");
    const auto text = "<control> set_cc1=0\n"
                      "<curve> v000=0\n"
                      "<global> foo=1 amp_velcurve_1=0.2\n"
                      "<group> foo=2\n"
                      "<region> sample=level.wav foo=3 bar=4\n"
                      "<region> sample=missing.wav\n"
                      "<region> sample=broken.wav\n"
                      "<region> sample=level.wav trigger=release\n"
                      "<region> sample=level.wav trigger=release\n"
                      "<region> lokey=60\n"
                      "<curve> v127=1\n"
                      "<region> sample=level.wav lokey=x9\n";

    ASSERT_TRUE (load (text, "Broken Piano.sfz"));
    EXPECT_EQ (player.getNumRegions(), 2);
    ASSERT_TRUE (load (text, "Broken Piano.sfz")) << "a second load logs again";

    const auto log = testsupport::readLog();
    struct Case { const char* line; int count; };
    constexpr Case cases[] {
        { "SFZ: ignoring unsupported opcode 'set_cc1' in Broken Piano.sfz", 2 },
        { "SFZ: ignoring unsupported opcode 'foo' in Broken Piano.sfz", 2 },
        { "SFZ: ignoring unsupported opcode 'bar' in Broken Piano.sfz", 2 },
        { "SFZ: ignoring unsupported opcode 'amp_velcurve_1' in Broken Piano.sfz", 2 },
        { "SFZ: ignoring unsupported header 'curve' in Broken Piano.sfz", 2 },
        { "SFZ: ignoring unsupported opcode 'v000'", 0 },
        { "SFZ: dropping a region whose sample 'missing.wav' is missing in Broken Piano.sfz", 2 },
        { "SFZ: dropping a region whose sample 'broken.wav' is not a readable WAV, FLAC or Ogg file in Broken Piano.sfz", 2 },
        { "SFZ: dropping regions with trigger 'release' in Broken Piano.sfz", 2 },
        { "SFZ: dropping a region without a sample in Broken Piano.sfz", 2 },
        { "SFZ: ignoring the bad value 'x9' of opcode 'lokey' in Broken Piano.sfz", 2 },
        { "SFZ: loaded Broken Piano.sfz: 2 regions of 1 sample, 0 MB; left out 2 regions for their samples", 2 },
    };
    for (const auto& row : cases)
        EXPECT_EQ (countOf (log, row.line), row.count) << row.line << "\n" << log;
}

TEST_F (SfzLoading, FailsWithNothingLeftWhenNoRegionCanPlay)
{
    testsupport::writeLevel (file ("level.wav"), 0.5f, 0.1);
    ASSERT_TRUE (load ("<region> sample=level.wav"));

    struct Case { const char* what; const char* text; };
    constexpr Case cases[] {
        { "no region", "<group> lokey=1\n// nothing else\n" },
        { "only a missing sample", "<region> sample=gone.wav" },
        { "only a release region", "<region> sample=level.wav trigger=release" },
        { "an empty file", "" },
    };
    for (const auto& row : cases)
    {
        EXPECT_FALSE (load (row.text)) << row.what;
        EXPECT_EQ (player.getNumRegions(), 0) << row.what;
    }

    EXPECT_FALSE (player.loadSfzFile (file ("absent.sfz").getFullPathName()));
    EXPECT_FALSE (player.loadSfzFile (folder.getFullPathName())) << "a folder";
    EXPECT_TRUE (testsupport::readLog().contains ("SFZ: cannot read " + file ("absent.sfz").getFullPathName()));
}

TEST_F (SfzLoading, FindsSamplesByBackslashPathsAndOtherCase)
{
    struct Case { const char* written; const char* onDisk; bool found; };
    constexpr Case cases[] {
        { "Samples/A4.wav",          "Samples/A4.wav",        true },
        { "Samples\\A4.wav",         "Samples/A4.wav",        true },
        { "samples\\a4.WAV",         "Samples/A4.wav",        true },
        { "SAMPLES/Soft/../A4.wav",  "samples/soft/A4.wav",   false },
        { "sub\\Deep\\x.wav",        "Sub/deep/X.wav",        true },
        { "./Sub/deep/X.wav",        "Sub/deep/X.wav",        true },
        { "Samples/B4.wav",          "Samples/A4.wav",        false },
        { "A4.wav/",                 "Samples/A4.wav",        false },
    };

    int index = 0;
    for (const auto& row : cases)
    {
        const auto root = folder.getChildFile ("paths" + juce::String (index++));
        const auto onDisk = root.getChildFile (row.onDisk);
        testsupport::writeLevel (onDisk, 0.5f, 0.01);
        const auto found = SfzSampleLoader::findFile (root, row.written);
        EXPECT_EQ (found, row.found ? onDisk : juce::File()) << row.written << " for " << row.onDisk;
    }
}

TEST_F (SfzLoading, DefaultPathLeadsEverySamplePath)
{
    testsupport::writeSine (file ("Samples/Piano/s300.wav"), 300.0);
    ASSERT_TRUE (load ("<control> default_path=samples\\piano\\\n"
                       "<region> sample=S300.wav pitch_keycenter=60\n"));
    player.noteOn (60, 127);
    const auto audio = render (frames (0.3));
    EXPECT_NEAR (testsupport::centsBetween (frequencyOf (audio, 0, 1000, audio.getNumSamples()), 300.0), 0.0, 1.0);
}

// Editors save an SFZ file in UTF-8 with or without a byte-order mark, in UTF-16 of either byte
// order with its mark ("Unicode" on Windows), or, on other systems, in Latin-1; a UTF-8 file may
// hold a stray byte of another encoding. Each is read as its editor saved it: every region loads,
// the first on the first line, and finds its sample by a name with accents. Bytes that are not
// UTF-8 are never read as broken UTF-8 (which JUCE's strings miscount and overrun).
TEST_F (SfzLoading, AFileIsReadInTheEncodingItsEditorSavedIt)
{
    testsupport::writeSine (file (juce::CharPointer_UTF8 ("Pian\xc3\xa9 C4.wav")), 300.0);
    testsupport::writeSine (file (juce::CharPointer_UTF8 ("Fl\xc3\xbbte.wav")), 450.0);
    const juce::String text (juce::CharPointer_UTF8 ("<region> sample=Pian\xc3\xa9 C4.wav key=60\r\n"
                                                     "<region> sample=Fl\xc3\xbbte.wav key=62\r\n"));
    const auto utf8 = text.toStdString();
    const auto utf16 = [&text] (bool littleEndian)
    {
        std::string bytes = littleEndian ? "\xff\xfe" : "\xfe\xff";
        for (auto unit = text.toUTF16(); ! unit.isEmpty(); ++unit)
        {
            const auto low = (char) (*unit & 0xff), high = (char) (*unit >> 8);
            bytes += littleEndian ? low : high;
            bytes += littleEndian ? high : low;
        }
        return bytes;
    };
    std::string latin1;
    for (const auto character : text)
        latin1 += (char) character;
    auto stray = utf8;
    stray.insert (stray.find ("key=60") + 6, " // caf\xe9");

    struct Row { const char* name; std::string bytes; int regions; };
    const Row rows[] = {
        { "UTF-8", utf8, 2 },
        { "UTF-8 with a mark", "\xef\xbb\xbf" + utf8, 2 },
        { "UTF-16 LE with a mark", utf16 (true), 2 },
        { "UTF-16 BE with a mark", utf16 (false), 2 },
        { "Latin-1", latin1, 2 },
        { "UTF-8 with a stray byte on a name's line", stray, 2 },
        { "a stray continuation byte", "<region> sample=A.WA\xaf\xdf\x93\x90\x94\x9a\x86\xc2" "c5 hikey=127\n", 0 },
        { "a lead byte at the end", "<region> sample=Pian\xe9 C4.wav key=60\n<region> sample=x\xf0", 1 },
    };
    const std::pair<int, double> notes[] { { 60, 300.0 }, { 62, 450.0 } };
    for (const auto& row : rows)
    {
        ASSERT_TRUE (file ("test.sfz").replaceWithData (row.bytes.data(), row.bytes.size())) << row.name;
        EXPECT_EQ (player.loadSfzFile (file ("test.sfz").getFullPathName()), row.regions > 0) << row.name;
        EXPECT_EQ (player.getNumRegions(), row.regions) << row.name;
        for (const auto& [note, frequency] : notes)
        {
            if (note - 60 >= 2 * row.regions)
                break;
            player.noteOn (note, 127);
            const auto audio = render (frames (0.3));
            EXPECT_NEAR (testsupport::centsBetween (frequencyOf (audio, 0, 1000, audio.getNumSamples()), frequency), 0.0, 1.0)
                << row.name << ", key " << note;
            player.allSoundOff();
            render (blockSize);
        }
    }
}

// A binary file given as an SFZ file writes no raw bytes into the log: control characters, a
// byte-order mark and a mark that turns the text's direction are escaped in what it names.
TEST_F (SfzLoading, ABinaryFileWritesItsBytesIntoTheLogEscaped)
{
    const std::string bytes ("\x01\x02\x7f\x1b[31m\x85 \xef\xbb\xbfx=1\n<region> sample=\x1b[2Jx\xe2\x80\xae.wav\n");
    ASSERT_TRUE (folder.createDirectory());
    ASSERT_TRUE (file ("test.sfz").replaceWithData (bytes.data(), bytes.size()));
    const LogWatch log;
    EXPECT_FALSE (player.loadSfzFile (file ("test.sfz").getFullPathName()));
    EXPECT_EQ (log.newLinesStartingWith ("SFZ: ").joinIntoString ("\n"),
               R"(SFZ: ignoring unsupported opcode '\x01\x02\x7F\x1B[31m\x85' in test.sfz
SFZ: ignoring unsupported opcode '\uFEFFx=1' in test.sfz
SFZ: dropping a region whose sample '\x1B[2Jx\u202E.wav' is missing in test.sfz
SFZ: no region of test.sfz can play)");
}

//==============================================================================
TEST_F (SfzLoading, ASampleIsReadForNoMoreFramesThanItsFileHolds)
{
    const auto claiming = [] (juce::int64 frames) { return (juce::uint32) (frames * 4); };
    struct Case { const char* name; int held; juce::uint32 dataBytes; int bytesBeforeData; int frames; const char* said; };
    const Case cases[] {
        { "whole.wav",     4800, claiming (4800),            0,    4800, nullptr },
        { "unfinished.wav",   0, claiming ((1 << 25) - 1),   0,       0,
          "SFZ: dropping a region whose sample 'unfinished.wav' is empty (its header claims 33554431 frames, its file holds none) in test.sfz" },
        { "streamed.wav",  4800, 0xffffffff,                 0,    4800,
          "SFZ: cutting the sample 'streamed.wav' short to the 4800 frames its file holds (its header claims 1073741823) in test.sfz" },
        { "tagged.wav",    4800, 0xffffffff,                 5000, 4800,
          "SFZ: cutting the sample 'tagged.wav' short to the 4800 frames its file holds (its header claims 1073741823) in test.sfz" },
        { "short.wav",     1000, claiming (48000),           0,    1000,
          "SFZ: cutting the sample 'short.wav' short to the 1000 frames its file holds (its header claims 48000) in test.sfz" },
    };

    juce::String text;
    for (const auto& row : cases)
    {
        testsupport::writeWavStating (file (row.name), row.held, row.dataBytes, row.bytesBeforeData);
        text << "<region> sample=" << row.name << "\n";
    }
    const LogWatch log;
    ASSERT_TRUE (load (text));
    const auto said = log.newLines();
    const auto lines = said.joinIntoString ("\n");
    for (const auto& row : cases)
    {
        if (row.said != nullptr)
        {
            EXPECT_EQ (std::count (said.begin(), said.end(), juce::String (row.said)), 1) << row.said << "\n" << lines;
        }
    }
    EXPECT_EQ (said.size(), 5) << lines;
    EXPECT_EQ (said[4], "SFZ: loaded test.sfz: 4 regions of 4 samples, 0.1 MB; left out 1 region for its sample; cut short 3 samples");

    // What each sample holds, read again on its own.
    SfzSampleLoader loader (file ("test.sfz"));
    for (const auto& row : cases)
    {
        juce::String error;
        const auto* sample = loader.load (row.name, error);
        EXPECT_EQ (sample != nullptr ? sample->numFrames : 0, row.frames) << row.name << ": " << error;
        if (sample != nullptr)
        {
            EXPECT_EQ (sample->channel (0)[row.frames - 1], (float) (row.frames - 1) / 32768.0f) << row.name;
            EXPECT_EQ (sample->channel (1)[row.frames - 1], (float) (1 - row.frames) / 32768.0f) << row.name;
            EXPECT_EQ (sample->channel (0)[row.frames], 0.0f) << row.name << ": the guard after the last frame";
        }
    }
}

TEST_F (SfzLoading, AnInstrumentOfLyingHeadersTakesOnlyWhatItsFilesHoldAndSaysSo)
{
    // Eight samples, as the instrument's folder of an electric piano holds them.
    struct Case { const char* what; int held; juce::uint32 dataBytes; bool loads; const char* said; };
    const Case cases[] {
        { "headers over nothing", 0, ((1u << 25) - 1) * 4, false, "SFZ: no region of CP80.sfz can play" },
        { "streamed headers", 4800, 0xffffffff, true, "SFZ: loaded CP80.sfz: 8 regions of 8 samples, 0.3 MB; cut short 8 samples" },
    };
    for (const auto& row : cases)
    {
        juce::String text;
        for (int i = 0; i < 8; ++i)
        {
            testsupport::writeWavStating (file ("CP80/s" + juce::String (i) + ".wav"), row.held, row.dataBytes);
            text << "<region> sample=s" << i << ".wav lokey=" << 40 + 6 * i << " hikey=" << 45 + 6 * i << "\n";
        }

        const LogWatch log;
        ASSERT_TRUE (testsupport::resetPeakMemory());
        const auto before = testsupport::residentMemory();
        EXPECT_EQ (load (text, "CP80/CP80.sfz"), row.loads) << row.what;
        EXPECT_LT (testsupport::peakMemory() - before, 16 << 20) << row.what;

        EXPECT_EQ (log.newLinesStartingWith ("SFZ: dropping").size(), row.loads ? 0 : 8) << row.what << "\n" << log.newLines().joinIntoString ("\n");
        EXPECT_EQ (log.newLinesStartingWith ("SFZ: cutting").size(), row.loads ? 8 : 0) << row.what << "\n" << log.newLines().joinIntoString ("\n");
        EXPECT_EQ (log.newLines()[log.newLines().size() - 1], row.said) << row.what;
    }
}

TEST_F (SfzLoading, TheSamplesOfAnInstrumentTogetherTakeNoMoreThanTheBound)
{
    // Stereo second-long samples of 375 KB each, within a bound of 1 MB.
    for (const auto* name : { "a.wav", "b.wav", "c.wav" })
        testsupport::writeWavStating (file (name), 48000, 48000 * 4);
    testsupport::writeLevel (file ("mono.wav"), 0.5f, 0.1);

    struct Case { const char* name; bool loads; };
    constexpr Case cases[] { { "a.wav", true }, { "a.wav", true }, { "b.wav", true }, { "c.wav", false }, { "mono.wav", true } };
    SfzSampleLoader loader (file ("test.sfz"), nullptr, 1 << 20);
    for (const auto& row : cases)
    {
        juce::String error;
        EXPECT_EQ (loader.load (row.name, error) != nullptr, row.loads) << row.name;
        EXPECT_EQ (error, row.loads ? "" : "beyond the 1 MB that an instrument's samples may take") << row.name;
    }
    EXPECT_EQ (loader.getBytesUsed(), 2 * 2 * 48004 * 4 + 4804 * 4);
    EXPECT_LE (loader.getBytesUsed(), 1 << 20);
}

TEST_F (SfzLoading, ANamedPipeAsASampleOrAsTheInstrumentIsRefusedAtOnce)
{
    testsupport::writeLevel (file ("level.wav"), 0.5f, 0.1);
    const auto samplePipe = file ("pipe.wav"), sfzPipe = file ("pipe.sfz");
    for (const auto& pipe : { samplePipe, sfzPipe })
        ASSERT_EQ (::mkfifo (pipe.getFullPathName().toRawUTF8(), 0600), 0);
    const auto sfz = testsupport::writeText (file ("Pipe.sfz"), "<region> sample=pipe.wav\n<region> sample=level.wav\n");

    // On a thread of its own, so that a read that waits on a pipe fails the test rather than
    // holding it; a writer that comes and goes lets such a read end.
    struct Loads
    {
        juce::WaitableEvent done;
        std::atomic<bool> fromSample { false }, fromPipe { true };
    };
    const LogWatch log;
    auto loads = std::make_shared<Loads>();
    std::thread ([loads, sfz, sfzPipe]
                 {
                     SfzPlayer own;
                     loads->fromSample = own.loadSfzFile (sfz.getFullPathName());
                     loads->fromPipe = own.loadSfzFile (sfzPipe.getFullPathName());
                     loads->done.signal();
                 }).detach();
    const auto ended = loads->done.wait (10000);
    for (const auto& pipe : { samplePipe, sfzPipe })
        ::close (::open (pipe.getFullPathName().toRawUTF8(), O_RDWR | O_NONBLOCK));
    ASSERT_TRUE (ended) << "a load waits on a named pipe";

    EXPECT_TRUE (loads->fromSample.load());
    EXPECT_FALSE (loads->fromPipe.load());
    EXPECT_EQ (log.newLinesStartingWith ("SFZ: "),
               juce::StringArray ("SFZ: dropping a region whose sample 'pipe.wav' is a named pipe, not a file in Pipe.sfz",
                                  "SFZ: loaded Pipe.sfz: 1 region of 1 sample, 0 MB; left out 1 region for its sample",
                                  "SFZ: cannot read " + sfzPipe.getFullPathName() + ": pipe.sfz is a named pipe, not a file"));
}

/*
 * Checks the reading of client configuration files in this process against a real pactl run on the
 * same files. A test row becomes a temporary folder and a set of environment variables, which the
 * code under test reads directly and pactl inherits, so both must run while that row's setting is
 * alive. The first test compares files and sockets for configurations within the reader's bounds,
 * the second takes configurations at or past them and watches memory, and the third changes files
 * between calls to see when they are read again.
 */
#include "engine/devices/pulse/PulseClientConfig.h"
#include "engine/devices/pulse/PulseConfigParser.h"
#include "engine/devices/pulse/PulseServerSockets.h"
#include "tests/PeakMemory.h"
#include "tests/engine/devices/pulse/PulseRowSetting.h"
#include "tests/engine/devices/SocketInState.h"

#include <gtest/gtest.h>

#include <fstream>
#include <vector>

// The sound server's client configuration, read by the probe and by the client library itself
// (pactl, its log telling the files it reads and the servers it tries) from the same files.
namespace
{
using Texts = PulseRowSetting::Texts;

/** What the client library did with the variables set now, from its own log. */
struct LibraryRun
{
    bool ended = false; // false: it was still reading when it was stopped
    juce::StringArray filesRead;
    juce::StringArray socketsTried;
};

// Works through the environment: the variables of the living PulseRowSetting pass to pactl, and
// env adds the log level and the C locale, which keeps the messages matched below in English.
// Without pactl the test fails here and an empty run is returned.
LibraryRun runLibrary (int limitMs = 10000)
{
    juce::ChildProcess pactl;
    if (! pactl.start (juce::StringArray { "env", "PULSE_LOG=4", "LC_ALL=C", "pactl", "info" }))
    {
        ADD_FAILURE() << "pactl could not be started: scripts/setup installs pulseaudio-utils";
        return {};
    }

    LibraryRun run;
    run.ended = pactl.waitForProcessToFinish (limitMs);
    // The output is read to its end below, which a process still running would hold open; an
    // endless configuration would then block the test for ever.
    if (! run.ended)
        pactl.kill();
    for (const auto& line : juce::StringArray::fromLines (pactl.readAllProcessOutput()))
    {
        // Cut at the first and the last quote, so a path with an apostrophe in it stays whole.
        if (line.startsWith ("Parsing configuration file '"))
            run.filesRead.add (line.fromFirstOccurrenceOf ("'", false, false).upToLastOccurrenceOf ("'", false, false));
        if (line.startsWith ("Trying to connect to "))
        {
            // The last three characters are the dots that close the message: "Trying to connect to
            // unix:/tmp/x/a..." gives "unix:/tmp/x/a", and without its prefix "/tmp/x/a", the form
            // in which the candidates are compared.
            const auto entry = line.fromFirstOccurrenceOf ("Trying to connect to ", false, false).dropLastCharacters (3);
            run.socketsTried.add (entry.startsWith ("unix:") ? entry.substring (5) : entry);
        }
    }
    return run;
}

// The tables write paths with $F, as the folder gets its name only when the row's setting is made;
// hence the expansion per row.
juce::StringArray expanded (const PulseRowSetting& setting, const std::vector<const char*>& texts)
{
    juce::StringArray result;
    for (const auto* text : texts)
        result.add (setting.expand (text));
    return result;
}

// The row's variables are set after the setting's defaults, so a PULSE_CLIENTCONFIG here replaces
// the default $F/none.conf, and a null value unsets it, which leaves the search to start in the
// row's HOME.
struct ConfigurationRow
{
    const char* what;
    Texts variables;
    Texts files;
    std::vector<const char*> sockets; // the sockets the library tries
};

/** The configuration is $F/client.conf. */
constexpr std::pair<const char*, const char*> namedConfiguration { "PULSE_CLIENTCONFIG", "$F/client.conf" };
} // namespace

// Each row against the library itself: the probe reads the files that the library reads, in its
// order, and comes to the sockets that it tries.
TEST (PulseClientConfig, TheConfigurationIsReadAsTheClientLibraryReadsIt)
{
    // What is left to try when no file names a server: the socket in the runtime folder that
    // PulseRowSetting sets, then the system's.
    const auto runtimeDefault = std::vector<const char*> { "$F/runtime/native", PulseRowSetting::systemSocket };
    // A later default-server replaces an earlier one, so the socket that comes out tells how far
    // the reading got. In the row of the missing include, $F/a is set, the missing file is passed
    // over, $F/b is set, and the included folder ends the file before $F/c: the answer is $F/b.
    const ConfigurationRow rows[] = {
        { "a comment longer than a line: its rest is a line that ends the file",
          { namedConfiguration },
          { { "client.conf", "default-server = $F/a\n# $WIDEx\ndefault-server = $F/b\n" } },
          { "$F/a" } },
        { "a setting longer than a line: cut there, its rest ends the file",
          { namedConfiguration },
          { { "client.conf", "default-server = $F/a$WIDEjunk\ndefault-server = $F/b\n" } },
          { "$F/a" } },
        { "a zero byte ends a line", { namedConfiguration }, { { "client.conf", "$NULjunk\ndefault-server = $F/a$NUL $F/b\n" } }, { "$F/a" } },
        { "a [Properties] section ends the file",
          { namedConfiguration },
          { { "client.conf", "default-server = $F/a\n[Properties]\ndefault-server = $F/b\n" } },
          { "$F/a" } },
        { "another section does not; a header with anything after it does",
          { namedConfiguration },
          { { "client.conf", "[client]\ndefault-server = $F/a\n[other]\ndefault-server = $F/b\n[client] \ndefault-server = $F/c\n" } },
          { "$F/b" } },
        { "a bad boolean ends the file",
          { namedConfiguration },
          { { "client.conf", "default-server = $F/a\nautospawn = maybe\ndefault-server = $F/b\n" } },
          { "$F/a" } },
        { "the locale's yes and no are booleans",
          { namedConfiguration },
          { { "client.conf", "enable-shm = nope\nauto-connect-localhost = On\ndisable-shm = 0\ndefault-server = $F/a\n" } },
          { "$F/a" } },
        { "a bad size ends the file",
          { namedConfiguration },
          { { "client.conf", "shm-size-bytes = 0x4000000\ndefault-server = $F/a\nshm-size-bytes = 64k\ndefault-server = $F/b\n" } },
          { "$F/a" } },
        { "an include of a missing file is passed over, of a folder ends the file",
          { namedConfiguration },
          { { "client.conf", "default-server = $F/a\n.include missing.conf\ndefault-server = $F/b\n.include sub\ndefault-server = $F/c\n" },
            { "sub", "@folder" } },
          { "$F/b" } },
        { "an include that cannot be opened ends every file that includes it",
          { namedConfiguration },
          { { "client.conf", ".include more.conf\ndefault-server = $F/c\n" },
            { "more.conf", "default-server = $F/a\n.include loop.conf\ndefault-server = $F/b\n" },
            { "loop.conf", "@link:loop.conf" } },
          { "$F/a" } },
        { "an include of an endless file of random bytes ends at its first line the library rejects",
          { namedConfiguration },
          { { "client.conf", "default-server = $F/a\n.include /dev/urandom\ndefault-server = $F/b\n" } },
          { "$F/a" } },
        { "the .d folder is read after a file that ended; a folder or a link that cannot be opened in it reads nothing",
          { namedConfiguration },
          { { "client.conf", "default-server = $F/a\nbogus\n" },
            { "client.conf.d/.hidden.conf", "default-server = $F/h\n" },
            { "client.conf.d/b.conf", "default-server = $F/b\n" },
            { "client.conf.d/m.conf", "@folder" },
            { "client.conf.d/n.conf", "@link:n.conf" },
            { "client.conf.d/z.conf.off", "default-server = $F/z\n" } },
          { "$F/b" } },
        { "a named folder reads nothing but its .d folder",
          { namedConfiguration },
          { { "client.conf", "@folder" }, { "client.conf.d/a.conf", "default-server = $F/a\n" } },
          { "$F/a" } },
        { "a user's file that cannot be opened: no configuration, not the system's",
          { { "PULSE_CLIENTCONFIG", nullptr } },
          { { "home/.config/pulse/client.conf", "@link:client.conf" }, { "home/.config/pulse/client.conf.d/a.conf", "default-server = $F/a\n" } },
          runtimeDefault },
        { "the user's old file cannot be opened: the newer one",
          { { "PULSE_CLIENTCONFIG", nullptr } },
          { { "home/.pulse/client.conf", "@link:client.conf" }, { "home/.config/pulse/client.conf", "default-server = $F/a\n" } },
          { "$F/a" } },
        { "the user's old file cannot be opened and there is no newer one: the system's",
          { { "PULSE_CLIENTCONFIG", nullptr } },
          { { "home/.pulse/client.conf", "@link:client.conf" } },
          runtimeDefault },
        { "includes as deep as the reader follows",
          { namedConfiguration },
          { { "client.conf", ".include 1\n" },
            { "1", ".include 2\n" },
            { "2", ".include 3\n" },
            { "3", ".include 4\n" },
            { "4", ".include 5\n" },
            { "5", ".include 6\n" },
            { "6", ".include 7\n" },
            { "7", ".include 8\n" },
            { "8", "default-server = $F/a\n" } },
          { "$F/a" } },
    };
    for (const auto& row : rows)
    {
        // Must come before both readings and outlive them: it sets the variables they go by, and
        // its end deletes the folder.
        const PulseRowSetting setting (row.variables, row.files);
        const auto reading = PulseClientConfig::read();
        const auto library = runLibrary();

        // The probe and the library are each held against the row's own list, so a row that is
        // wrong about the library fails as well, instead of the two merely agreeing.
        EXPECT_EQ (PulseServerSockets::candidates(), expanded (setting, row.sockets)) << row.what;
        EXPECT_EQ (library.socketsTried, expanded (setting, row.sockets)) << row.what << ": the library";
        // Compares the order as well as the names: different files can lead to the same socket,
        // which the checks above would let through.
        EXPECT_EQ (juce::StringArray (reading.filesRead.data(), (int) reading.filesRead.size()), library.filesRead) << row.what;
        EXPECT_TRUE (reading.isKnown) << row.what;
    }
}

// Past the reader's bounds, where the library reads on (a huge file), reads for ever (an endless
// file of empty lines) or follows an include loop until it runs out of files or stack, the probe
// knows no server list: a refusal then finds no server, though a socket named before has its queue
// full. An endless file that the library stops reading is read as it reads it. None of them takes
// more memory than a few lines.
TEST (PulseClientConfig, AConfigurationPastTheBoundsIsReadInBoundedMemoryAndLeavesARefusalAnAnswer)
{
    enum class Library
    {
        // It ends by itself and tries the row's $F/native.
        triesTheSocket,
        // It is still reading when it is stopped and has tried no socket yet.
        readsOn,
        notAsked // it ends by its process's limit of open files or crashes on its stack
    };
    struct Row
    {
        const char* what;
        Texts files;
        // Also the expected answer of anyQueueFull(), and whether the candidates hold the socket
        // or are empty.
        bool isKnown;
        Library library;
    };
    // The very large file's row names $F/elsewhere first and $F/native only behind the hole, so
    // the library reaches the socket only by reading all of it. The last row goes nine includes
    // deep, one more than the eight that the test above expects to be followed.
    const Row rows[] = {
        { "an include of an endless file of random bytes",
          { { "client.conf", "default-server = $F/native\n.include /dev/urandom\n" } },
          true,
          Library::triesTheSocket },
        { "an include of an endless file of empty lines",
          { { "client.conf", "default-server = $F/native\n.include /dev/zero\n" } },
          false,
          Library::readsOn },
        { "an include of a very large file",
          { { "client.conf", "default-server = $F/elsewhere\n.include large.conf\n" } },
          false,
          Library::triesTheSocket },
        { "an include loop", { { "client.conf", "default-server = $F/native\n.include client.conf\n" } }, false, Library::notAsked },
        { "includes deeper than the reader follows",
          { { "client.conf", "default-server = $F/native\n.include 1\n" },
            { "1", ".include 2\n" },
            { "2", ".include 3\n" },
            { "3", ".include 4\n" },
            { "4", ".include 5\n" },
            { "5", ".include 6\n" },
            { "6", ".include 7\n" },
            { "7", ".include 8\n" },
            { "8", ".include 9\n" },
            { "9", "default-server = $F/native\n" } },
          false,
          Library::triesTheSocket },
    };
    for (const auto& row : rows)
    {
        const PulseRowSetting setting ({ namedConfiguration }, row.files);
        {
            // Mostly a hole: a few pages on the disk. The library reads it through to the setting.
            std::ofstream large (setting.expand ("$F/large.conf").toStdString(), std::ios::binary);
            // The hole of 64 MiB reads as zero bytes; the newline written first puts the setting
            // on a line of its own after them. The stream's scope ends before anything reads the
            // file, so that the text is flushed by then.
            large.seekp (64 << 20);
            large << "\ndefault-server = " << setting.expand ("$F/native") << "\n";
        }
        // The full queue is at the very path the rows lead to, so a negative answer from
        // anyQueueFull() comes from the unknown server list and not from the socket's state.
        const SocketInState socket (setting.socketPath(), SocketState::fullQueue);
        ASSERT_TRUE (socket.isAsMade()) << row.what;

        // The peak is reset for each row, or an earlier row's would count here. Both calls below
        // lie within the measured span, and 4 MiB is far less than the 64 MiB file would take if
        // it were held whole.
        ASSERT_TRUE (testsupport::resetPeakMemory());
        const auto before = testsupport::residentMemory();
        const auto reading = PulseClientConfig::read();
        const auto full = PulseServerSockets::anyQueueFull();
        EXPECT_LT (testsupport::peakMemory() - before, 4 << 20) << row.what;

        EXPECT_EQ (reading.isKnown, row.isKnown) << row.what;
        EXPECT_EQ (full, row.isKnown) << row.what;
        // An unknown list must come out empty, even where a file read before the bound had already
        // named $F/native.
        EXPECT_EQ (PulseServerSockets::candidates(), row.isKnown ? juce::StringArray (setting.socketPath()) : juce::StringArray()) << row.what;

        if (row.library == Library::notAsked)
            continue;
        // The endless file uses up its whole limit, hence the short one; the other rows end by
        // themselves and get time to spare.
        const auto library = runLibrary (row.library == Library::readsOn ? 1000 : 10000);
        EXPECT_EQ (library.ended, row.library == Library::triesTheSocket) << row.what << ": the library";
        EXPECT_EQ (library.socketsTried, row.library == Library::triesTheSocket ? juce::StringArray (setting.socketPath()) : juce::StringArray())
            << row.what << ": the library";
    }
}

// Each refusal asks for the sockets; the configuration is read afresh only where one of its files
// changed, appeared or went: the included file's bytes are read once.
TEST (PulseClientConfig, TheConfigurationIsReadAgainOnlyOnceAFileChanged)
{
    // 5000 lines of 101 bytes, 505,000 in all, without a setting: big enough that a single new
    // reading stands out in the byte count. The string must live until the setting is made, which
    // gets a bare pointer to its text.
    const auto comments = juce::String::repeatedString ("# " + juce::String::repeatedString ("x", 98) + "\n", 5000);
    // keep.txt is no configuration file; it makes the .d folder exist from the start, so that a
    // later change is a file appearing in a folder already there.
    const PulseRowSetting setting ({ namedConfiguration },
                                   { { "client.conf", "default-server = $F/a\n.include more.conf\n" },
                                     { "more.conf", comments.toRawUTF8() },
                                     { "client.conf.d/keep.txt", "" } });
    // The kernel's count of the bytes this whole process has got from read calls, cached files
    // included; the number is parsed up to the end of its line.
    auto bytesRead = []
    {
        const auto io = juce::File ("/proc/self/io").loadFileAsString();
        return io.fromFirstOccurrenceOf ("rchar:", false, false).trim().getLargeIntValue();
    };
    const auto folder = setting.getFolder();
    auto sockets = [&] { return PulseServerSockets::candidates().joinIntoString (" ").replace (folder.getFullPathName(), "$F"); };

    // The first call does the one full reading, so it has to come before the count is taken.
    EXPECT_EQ (sockets(), "$F/a");
    const auto before = bytesRead();
    for (int refusal = 0; refusal < 20; ++refusal)
        EXPECT_EQ (sockets(), "$F/a");
    // The limit holds for all 20 calls together: reading more.conf once more would by itself reach
    // it.
    EXPECT_LT (bytesRead() - before, comments.length()) << "the configuration was read again at a refusal";

    struct Change
    {
        const char* what;
        std::function<void()> make;
        const char* sockets;
    };
    // The changes build on each other, so their order matters: $F/b from the first is what shows
    // again once c.conf is gone, and what the last one starts from.
    const Change changes[] = {
        { "the include changed",
          [&] { folder.getChildFile ("more.conf").appendText ("default-server = " + folder.getFullPathName() + "/b\n"); },
          "$F/b" },
        { "a file of the .d folder appeared",
          [&] { folder.getChildFile ("client.conf.d/c.conf").replaceWithText ("default-server = " + folder.getFullPathName() + "/c\n"); },
          "$F/c" },
        { "it went", [&] { folder.getChildFile ("client.conf.d/c.conf").deleteFile(); }, "$F/b" },
        { "a missing include appeared",
          [&]
          {
              // Asking here makes the reader take in the new include line while its file is still
              // missing. Without it, the changed client.conf alone would explain $F/d, and the
              // appearing file would go untested.
              folder.getChildFile ("client.conf").appendText (".include later.conf\n");
              EXPECT_EQ (sockets(), "$F/b");
              folder.getChildFile ("later.conf").replaceWithText ("default-server = " + folder.getFullPathName() + "/d\n");
          },
          "$F/d" },
    };
    for (const auto& change : changes)
    {
        change.make();
        EXPECT_EQ (sockets(), juce::String (change.sockets)) << change.what;
    }
}

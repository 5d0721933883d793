/*
 * Each test copies a list of files to the X11 clipboard on its own Xvfb display, then checks what
 * other clients get back and what the copy leaves behind in this process. The files are real ones
 * made by the fixture, since entries without a file are not offered. xclip reads the targets,
 * Python decodes the URIs as an independent reader, and HandRequestor walks through an incremental
 * answer and can leave or stall midway. One owner thread with its own connection serves the list
 * until another client takes the clipboard, a new copy replaces it or the instance is deleted, so
 * the tests count threads, sockets and descriptors as well as comparing bytes.
 */
#include "editor/clipboard/ClipboardFileLists.h"
#include "editor/clipboard/FileUri.h"
#include "tests/editor/clipboard/ClipboardTestSupport.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <future>

using namespace cliptest;

namespace
{
using Clipboard = OnOwnDisplay;

std::string joined (const juce::StringArray& paths, const char* separator)
{
    return paths.joinIntoString (separator).toStdString();
}

/** The paths that Python's URI parser finds in the list's file URIs, as UTF-8 bytes. */
std::vector<std::string> decodedByPython (const std::string& uriList)
{
    // The list ends with CR LF, so the split leaves an empty last element, which [:-1] drops. Each
    // path goes out with a NUL after it, the one byte a path cannot hold, so even a line feed in a
    // name would not break the result apart. A "?" or "#" left unencoded would land in the query
    // or the fragment and fail the assert.
    constexpr const char* script = R"(
import sys, urllib.parse
for uri in sys.stdin.buffer.read().decode('ascii').split('\r\n')[:-1]:
    parts = urllib.parse.urlsplit(uri)
    assert parts.scheme == 'file' and parts.netloc == '' and not parts.query and not parts.fragment, uri
    sys.stdout.buffer.write(urllib.parse.unquote_to_bytes(parts.path) + b'\0')
)";
    const auto listFile = juce::File::createTempFile ("uris");
    listFile.replaceWithData (uriList.data(), uriList.size());
    // The script and the file's path are passed as $1 and $2, with "sh" filling $0, so the shell
    // never parses the quotes and backslashes in them.
    const auto output = run ({ "sh", "-c", "/usr/bin/python3 -c \"$1\" < \"$2\"", "sh", script, listFile.getFullPathName() });
    listFile.deleteFile();

    std::vector<std::string> paths;
    // A failed assert in the script ends Python with a non-zero code; the empty result then
    // differs from the expected paths and fails the caller's comparison.
    if (output.exitCode != 0)
        return paths;
    // Every path is closed by its NUL: "a\0bc\0" gives "a" from 0 to 1, then "bc" from 2 to 4, and
    // the search from 5 finds nothing and ends the loop.
    for (size_t start = 0, end; (end = output.bytes.find ('\0', start)) != std::string::npos; start = end + 1)
        paths.push_back (output.bytes.substr (start, end - start));
    return paths;
}

std::vector<std::string> utf8Of (const juce::StringArray& paths)
{
    std::vector<std::string> bytes;
    for (const auto& path : paths)
        bytes.push_back (path.toStdString());
    return bytes;
}

/** A client of its own that asks for the clipboard by hand, so that a test can stop at any step
    of an incremental answer. */
class HandRequestor
{
public:
    HandRequestor()
        : display (XOpenDisplay (nullptr))
    {
        if (display == nullptr)
            return;
        window = XCreateSimpleWindow (display, DefaultRootWindow (display), 0, 0, 1, 1, 0, 0, 0);
        // Selected before any request goes out: nextPiece() learns of each new piece from a
        // PropertyNotify, which the server sends only to clients that asked for property changes.
        XSelectInput (display, window, PropertyChangeMask);
        property = XInternAtom (display, "HAND_ANSWER", False);
    }

    // Safe after an explicit vanish(), which leaves the pointer null.
    ~HandRequestor() { vanish(); }

    /** Asks for the target; the type of the answer, None when refused or unanswered. */
    Atom ask (const char* target)
    {
        XConvertSelection (display, XInternAtom (display, "CLIPBOARD", False), XInternAtom (display, target, False),
                           property, window, CurrentTime);
        XEvent event;
        if (! awaitEvent (SelectionNotify, event) || event.xselection.property == None)
            return None;

        // The owner's writing of the answer was announced before its notice: that is done with.
        while (XCheckTypedWindowEvent (display, window, PropertyNotify, &event))
            ;
        // The answer is read but not deleted. With INCR the deletion is the signal to start
        // sending, so the transfer stays at its first step until nextPiece() or deleteAndVanish()
        // is called.
        return readAnswer().first;
    }

    /** Deletes the answer, which asks for the next piece; the size of the piece, -1 when none came. */
    int nextPiece()
    {
        // On the first call this deletes the INCR notice itself, later the piece read last. Either
        // way the owner takes it as leave to write the next one.
        XDeleteProperty (display, window, property);
        XEvent event;
        // The deletion above raises a PropertyNotify of its own, with the state PropertyDelete, so
        // the loop passes over it and waits for the new value. A piece of size 0 is the end mark
        // of the transfer and is returned as 0, apart from the -1 of a timeout.
        while (awaitEvent (PropertyNotify, event))
            if (event.xproperty.atom == property && event.xproperty.state == PropertyNewValue)
                return (int) readAnswer().second;
        return -1;
    }

    /** Asks for the target and leaves at once, before the answer can come. */
    void askAndVanish (const char* target)
    {
        XConvertSelection (display, XInternAtom (display, "CLIPBOARD", False), XInternAtom (display, target, False),
                           property, window, CurrentTime);
        // Xlib buffers the request and the destruction and sends them without waiting for the
        // owner, so the window is gone almost as soon as the owner hears of the request.
        XDestroyWindow (display, window);
        vanish();
    }

    /** Deletes the answer, which asks for the next piece, and leaves at once, before it can come. */
    void deleteAndVanish()
    {
        XDeleteProperty (display, window, property);
        XDestroyWindow (display, window);
        vanish();
    }

    // Closing the connection also sends what is still buffered and makes the server destroy the
    // window if it still exists.
    void vanish()
    {
        if (display != nullptr)
            XCloseDisplay (display);
        display = nullptr;
    }

    // Null when no server could be reached and after vanish(). The asking methods use it
    // unchecked, so tests assert it first.
    Display* display;

private:
    // Reads without deleting, for the reasons above. The length is counted in 32-bit units, so 1
    // << 20 covers answers up to 4 MiB. For data of format 8 the item count is the size in bytes;
    // without the property the type stays None.
    std::pair<Atom, unsigned long> readAnswer()
    {
        Atom type = None;
        int format = 0;
        unsigned long items = 0, after = 0;
        unsigned char* data = nullptr;
        XGetWindowProperty (display, window, property, 0, 1 << 20, False, AnyPropertyType, &type, &format, &items, &after, &data);
        if (data != nullptr)
            XFree (data);
        return { type, items };
    }

    bool awaitEvent (int type, XEvent& event)
    {
        // XSync sends the buffered requests and brings in the events the server already has; the
        // check then takes a matching one without blocking. A blocking XNextEvent would hang the
        // test if the owner never answered.
        return await ([&]
                      {
                          XSync (display, False);
                          return XCheckTypedWindowEvent (display, window, type, &event) != False;
                      },
                      5000);
    }

    Window window = 0;
    Atom property = None;
};

/** File names long enough that a few hundred of them need an incremental answer. */
juce::StringArray manyNames (int count)
{
    // Each name is 4 digits, a space, 40 times the 5 bytes of "stem " and 5 more for "%.wav": 210
    // bytes, below the usual limit of 255 for a file name.
    juce::StringArray names;
    for (int i = 0; i < count; ++i)
        names.add (juce::String (i).paddedLeft ('0', 4) + " " + juce::String::repeatedString ("stem ", 40) + "%.wav");
    return names;
}
} // namespace

//==============================================================================
TEST_F (Clipboard, EveryTargetReadsBackAsTheFileList)
{
    // The names hold a space, a percent sign and an accented letter that still fits Latin-1, so
    // that STRING is among the targets offered.
    const auto paths = makeFiles ({ "take 1 100%.wav", juce::String::fromUTF8 ("caf\xc3\xa9.wav"), "plain.wav" });
    ASSERT_TRUE (copyFilesToX11Clipboard (paths));

    std::string uris;
    for (const auto& path : paths)
        uris += fileUriForPath (path).toStdString() + "\r\n";

    // Iterating a juce::String gives code points, and those up to 0xFF are their own Latin-1
    // bytes: the accented e, U+00E9, becomes the single byte E9 instead of the two of UTF-8.
    std::string latin1;
    for (const auto character : paths.joinIntoString ("\n"))
        latin1 += (char) character;

    // The copied-files row is derived from the URI list: CR LF becomes a line feed and trimEnd
    // drops the last one. In the TARGETS row the order counts too, with TARGETS itself listed
    // first.
    const struct
    {
        const char* target;
        std::string bytes;
    } rows[] = {
        { "text/uri-list", uris },
        { "x-special/gnome-copied-files", "copy\n" + juce::String (uris).replace ("\r\n", "\n").trimEnd().toStdString() },
        { "UTF8_STRING", joined (paths, "\n") },
        { "STRING", latin1 },
        { "TARGETS", "TARGETS\ntext/uri-list\nx-special/gnome-copied-files\nUTF8_STRING\nSTRING\n" },
    };

    for (const auto& row : rows)
    {
        const auto read = readClipboard (row.target);
        EXPECT_EQ (read.exitCode, 0) << row.target;
        EXPECT_EQ (read.bytes, row.bytes) << row.target;
    }

    EXPECT_EQ (juce::StringArray::fromLines (readClipboard ("UTF8_STRING").bytes).size(), 3);
}

TEST_F (Clipboard, TheUrisDecodeBackToThePathsForAnotherReader)
{
    // The Japanese name lies beyond Latin-1, which the STRING checks at the end rely on.
    const auto paths = makeFiles ({ "with space.wav", "100%.wav", juce::String::fromUTF8 ("\xc3\xa9t\xc3\xa9 #1.wav"),
                                    juce::String::fromUTF8 ("\xe6\x97\xa5\xe6\x9c\xac.wav"), "a+b&c=d?.wav" });
    ASSERT_TRUE (copyFilesToX11Clipboard (paths));

    const auto uriList = readClipboard ("text/uri-list");
    ASSERT_EQ (uriList.exitCode, 0);
    EXPECT_EQ (decodedByPython (uriList.bytes), utf8Of (paths));

    const auto copiedFiles = readClipboard ("x-special/gnome-copied-files").bytes;
    ASSERT_EQ (copiedFiles.rfind ("copy\n", 0), 0u);
    // Dropping the 5 bytes of "copy\n", turning line feeds into CR LF and adding the closing one
    // gives the URI list form that the script splits.
    EXPECT_EQ (decodedByPython (juce::String (copiedFiles.substr (5)).replace ("\n", "\r\n").toStdString() + "\r\n"), utf8Of (paths));

    // Beyond Latin-1, STRING is neither listed nor answered.
    EXPECT_FALSE (juce::String (readClipboard ("TARGETS").bytes).contains ("\nSTRING\n"));
    EXPECT_NE (readClipboard ("STRING").exitCode, 0);
}

TEST_F (Clipboard, ListsWithoutAnExistingFileLeaveTheClipboardAsItWas)
{
    // Made and then deleted, so the path is absolute and well formed and only the file is lacking.
    const auto gone = makeFiles ({ "gone.wav" })[0];
    juce::File (gone).deleteFile();
    const auto aFolder = folder.getFullPathName();

    const struct
    {
        const char* what;
        juce::StringArray paths;
    } rows[] = {
        { "a deleted file", { gone } },
        { "a folder", { aFolder } },
        { "an empty path", { "" } },
        { "a relative path", { "plain.wav" } },
        { "nothing", {} },
        { "all of them", { gone, aFolder, "", "plain.wav" } },
    };

    for (const auto& row : rows)
    {
        // Put there anew for each row, so that a row that wrongly takes the clipboard does not
        // make the next one fail as well.
        ASSERT_TRUE (putTextOnClipboard ("kept text")) << row.what;
        EXPECT_FALSE (copyFilesToX11Clipboard (row.paths)) << row.what;
        // Counted at once, without waiting: a rejected list must leave no owner thread by the time
        // the call returns.
        EXPECT_EQ (clipboardThreads(), 0) << row.what;
        EXPECT_EQ (readClipboard ("UTF8_STRING").bytes, "kept text") << row.what;
    }
}

TEST_F (Clipboard, OnlyTheEntriesThatAreFilesAreOffered)
{
    const auto paths = makeFiles ({ "one.wav", "gone.wav", "two.wav" });
    juce::File (paths[1]).deleteFile();

    // The entries to be dropped stand before, between and after the first file, so the check also
    // shows that the rest keep their order.
    ASSERT_TRUE (copyFilesToX11Clipboard ({ "", paths[0], folder.getFullPathName(), paths[1], paths[2] }));
    EXPECT_EQ (readClipboard ("UTF8_STRING").bytes, paths[0].toStdString() + "\n" + paths[2].toStdString());
}

TEST_F (Clipboard, WithoutADisplayTheCopyFails)
{
    const auto paths = makeFiles ({ "take.wav" });

    for (const auto* name : { "", ":9999" })
    {
        // The empty name stands for no DISPLAY at all, the other for a display number where no
        // server is expected. Neither is put back here, as the fixture's OwnDisplay sets DISPLAY
        // again when it ends.
        if (*name == 0)
            unsetenv ("DISPLAY");
        else
            setenv ("DISPLAY", name, 1);

        EXPECT_FALSE (copyFilesToX11Clipboard (paths)) << "DISPLAY=" << name;
        EXPECT_EQ (clipboardThreads(), 0) << "DISPLAY=" << name;
    }
}

TEST_F (Clipboard, AnotherClientTakingTheClipboardEndsTheOwner)
{
    const auto paths = makeFiles ({ "take.wav" });
    const auto socketsBefore = openSockets();

    ASSERT_TRUE (copyFilesToX11Clipboard (paths));
    EXPECT_EQ (clipboardThreads(), 1);
    EXPECT_EQ (openSockets(), socketsBefore + 1);

    ASSERT_TRUE (putTextOnClipboard ("other text"));
    // The owner hears of its loss through an event, some time after xclip has taken over, so its
    // end is awaited. The socket count below is not: the connection must be closed before the
    // thread disappears.
    EXPECT_TRUE (await ([] { return clipboardThreads() == 0; }, 1000));
    EXPECT_EQ (openSockets(), socketsBefore) << "the owner's connection is closed";
    EXPECT_EQ (readClipboard ("UTF8_STRING").bytes, "other text");
}

TEST_F (Clipboard, ASecondCopyAnswersWithTheSecondList)
{
    const auto first = makeFiles ({ "first a.wav", "first b.wav" });
    const auto second = makeFiles ({ "second.wav" });
    // Taken before the first copy, so that the check at the end covers what both owners opened.
    const auto descriptorsBefore = openDescriptors();

    ASSERT_TRUE (copyFilesToX11Clipboard (first));
    EXPECT_EQ (readClipboard ("UTF8_STRING").bytes, joined (first, "\n"));
    ASSERT_TRUE (copyFilesToX11Clipboard (second));
    EXPECT_EQ (clipboardThreads(), 1) << "the first owner has ended";

    const struct
    {
        const char* target;
        std::string bytes;
    } rows[] = {
        { "UTF8_STRING", joined (second, "\n") },
        { "text/uri-list", fileUriForPath (second[0]).toStdString() + "\r\n" },
    };
    for (const auto& row : rows)
        EXPECT_EQ (readClipboard (row.target).bytes, row.bytes) << row.target;

    // The second owner still holds its connection here, and must end before the descriptors can
    // match the earlier count.
    X11Clipboard::deleteInstance();
    EXPECT_EQ (openDescriptors(), descriptorsBefore);
}

TEST_F (Clipboard, AnUnknownTargetIsRefused)
{
    ASSERT_TRUE (copyFilesToX11Clipboard (makeFiles ({ "take.wav" })));

    // MULTIPLE and TIMESTAMP have a meaning of their own in X selections, but this owner refuses
    // them like any unknown target.
    for (const auto* target : { "image/png", "MULTIPLE", "TIMESTAMP", "text/plain;charset=utf-8" })
    {
        const auto read = readClipboard (target);
        EXPECT_NE (read.exitCode, 0) << target;
        EXPECT_EQ (read.bytes, "") << target;
    }

    HandRequestor requestor;
    ASSERT_NE (requestor.display, nullptr);
    EXPECT_EQ (requestor.ask ("image/png"), (Atom) None);
    EXPECT_EQ (clipboardThreads(), 1) << "a refusal ends nothing";
}

TEST_F (Clipboard, ALargeListGoesOutInPiecesAndReadsBackWhole)
{
    const auto paths = makeFiles (manyNames (400));
    ASSERT_TRUE (copyFilesToX11Clipboard (paths));

    const ClipboardFileLists lists (paths);
    // Of the 210 bytes in a name, 41 spaces and the percent sign grow to three bytes each, which
    // makes 294. 400 names thus take 117,600 bytes even without their folders, above the 98,304
    // asked for here.
    ASSERT_GT (lists.answerFor ("text/uri-list")->size(), 96u * 1024u);

    {
        HandRequestor requestor;
        ASSERT_NE (requestor.display, nullptr);
        EXPECT_EQ (requestor.ask ("text/uri-list"), XInternAtom (requestor.display, "INCR", False));
        int pieces = 0, total = 0;
        // Stops at the empty piece that ends the transfer and equally at -1 for a timeout. The
        // total tells the two apart, since a transfer cut short adds up to less than the list.
        for (int piece; (piece = requestor.nextPiece()) > 0; ++pieces)
            total += piece;
        EXPECT_GE (pieces, 2);
        EXPECT_EQ ((size_t) total, lists.answerFor ("text/uri-list")->size());
    }

    for (const auto target : lists.targets())
    {
        const auto read = readClipboard (juce::String (std::string (target)));
        EXPECT_EQ (read.exitCode, 0) << target;
        // Compared inside EXPECT_TRUE so that a failure prints the size rather than the whole
        // list.
        EXPECT_TRUE (read.bytes == *lists.answerFor (target)) << target << ": " << read.bytes.size() << " bytes";
    }
}

TEST_F (Clipboard, ARequestorThatVanishesMidAnswerChangesNothing)
{
    const auto paths = makeFiles (manyNames (400));
    ASSERT_TRUE (copyFilesToX11Clipboard (paths));
    // Copied, because the list object that the pointer came from ends with this statement.
    const auto uriList = *ClipboardFileLists (paths).answerFor ("text/uri-list");

    // Each step at which the owner may write to a window that is gone, or still wait for it.
    enum Leaving { whileAsking, withoutAWord, askingForMore };
    // piecesRead counts the pieces taken before leaving. With 2 and askingForMore, the requestor
    // reads two pieces, deletes the second to ask for the third and is gone before it arrives.
    const struct
    {
        const char* when;
        int piecesRead;
        Leaving leaving;
    } rows[] = {
        { "before the INCR notice", 0, whileAsking },
        { "after the INCR notice", 0, withoutAWord },
        { "asking for the first piece", 0, askingForMore },
        { "after one piece", 1, withoutAWord },
        { "asking for the third piece", 2, askingForMore },
    };

    for (const auto& row : rows)
    {
        HandRequestor requestor;
        ASSERT_NE (requestor.display, nullptr);
        if (row.leaving == whileAsking)
        {
            requestor.askAndVanish ("text/uri-list");
        }
        else
        {
            ASSERT_EQ (requestor.ask ("text/uri-list"), XInternAtom (requestor.display, "INCR", False)) << row.when;
            for (int i = 0; i < row.piecesRead; ++i)
                ASSERT_GT (requestor.nextPiece(), 0) << row.when;

            if (row.leaving == askingForMore)
                requestor.deleteAndVanish();
            else
                requestor.vanish();
        }

        // Writing to a destroyed window raises an X error, and Xlib's default handler would end
        // the whole process. The owner has to outlive that and still serve the next client in
        // full.
        const auto read = readClipboard ("text/uri-list");
        EXPECT_EQ (read.exitCode, 0) << row.when;
        EXPECT_TRUE (read.bytes == uriList) << row.when;
        EXPECT_EQ (clipboardThreads(), 1) << row.when;
    }
}

TEST_F (Clipboard, AStalledRequestorHoldsNoOneUp)
{
    const auto paths = makeFiles (manyNames (400));
    ASSERT_TRUE (copyFilesToX11Clipboard (paths));

    HandRequestor stalled;
    ASSERT_NE (stalled.display, nullptr);
    ASSERT_EQ (stalled.ask ("text/uri-list"), XInternAtom (stalled.display, "INCR", False));
    // The piece just read is never deleted, so this transfer stays open, with its client
    // connected, until the test ends.
    ASSERT_GT (stalled.nextPiece(), 0);

    EXPECT_TRUE (readClipboard ("UTF8_STRING").bytes == *ClipboardFileLists (paths).answerFor ("UTF8_STRING"));

    const auto second = makeFiles ({ "second.wav" });
    // The copy has to replace an owner in the middle of a transfer; waiting for the stalled client
    // to finish would overrun the half second.
    const auto started = juce::Time::getMillisecondCounterHiRes();
    EXPECT_TRUE (copyFilesToX11Clipboard (second));
    EXPECT_LT (juce::Time::getMillisecondCounterHiRes() - started, 500.0);
    EXPECT_EQ (readClipboard ("UTF8_STRING").bytes, joined (second, "\n"));
}

TEST_F (Clipboard, ShutdownEndsTheOwnerWithinASecond)
{
    // What earlier tests of the process left for the shutdown goes first: the count below is the
    // clipboard's alone.
    juce::DeletedAtShutdown::deleteAll();
    const auto descriptorsBefore = openDescriptors();
    ASSERT_TRUE (copyFilesToX11Clipboard (makeFiles ({ "take.wav" })));
    ASSERT_EQ (clipboardThreads(), 1);

    // What JUCE's shutdown does at the program's quit and the plug-in's unload.
    const auto started = juce::Time::getMillisecondCounterHiRes();
    juce::DeletedAtShutdown::deleteAll();
    EXPECT_LT (juce::Time::getMillisecondCounterHiRes() - started, 1000.0);

    EXPECT_EQ (clipboardThreads(), 0);
    EXPECT_EQ (openDescriptors(), descriptorsBefore);
    EXPECT_NE (readClipboard ("UTF8_STRING").exitCode, 0) << "the clipboard went with its owner";
}

TEST_F (Clipboard, AStalledServerHoldsUpNeitherACopyNorTheShutdown)
{
    const auto first = makeFiles ({ "first.wav" }), second = makeFiles ({ "second.wav" });
    ASSERT_TRUE (copyFilesToX11Clipboard (first));
    // A stopped server keeps its connections open, so a call that needs a reply blocks instead of
    // failing as it would with a dead server.
    display.pause();

    // On another thread, so that a wait without a limit fails the test instead of hanging it.
    const auto millisecondsTaken = [this] (std::function<void()> work)
    {
        const auto started = juce::Time::getMillisecondCounterHiRes();
        auto working = std::async (std::launch::async, std::move (work));
        if (working.wait_for (std::chrono::seconds (20)) != std::future_status::ready)
        {
            ADD_FAILURE() << "still waiting for the stalled server after 20 s";
            // Without this, get() below would wait for work that is itself waiting for the stopped
            // server.
            display.resume();
        }
        working.get();
        return juce::Time::getMillisecondCounterHiRes() - started;
    };

    // Three seconds at most (the start's two and one for the new owner to end), with room for a
    // loaded machine; the first owner keeps the clipboard.
    bool copied = true;
    EXPECT_LT (millisecondsTaken ([&] { copied = copyFilesToX11Clipboard (second); }), 10000.0);
    EXPECT_FALSE (copied);

    // The owner that never took the clipboard ends once the server goes on, without taking it then.
    display.resume();
    EXPECT_TRUE (await ([] { return clipboardThreads() == 1; }, 10000));
    const auto kept = readClipboard ("UTF8_STRING");
    EXPECT_EQ (kept.exitCode, 0);
    EXPECT_EQ (juce::String (kept.bytes), first.joinIntoString ("\n")) << "the first owner keeps the clipboard";

    // What JUCE's shutdown does at the program's quit: one second at most for the owner to end.
    display.pause();
    EXPECT_LT (millisecondsTaken ([] { X11Clipboard::deleteInstance(); }), 5000.0);
    display.resume();
    // Deletion may return while the owner's thread is still stuck on the silent server, so the
    // count has to reach zero only after the server goes on.
    EXPECT_TRUE (await ([] { return clipboardThreads() == 0; }, 10000));
    EXPECT_NE (readClipboard ("UTF8_STRING").exitCode, 0) << "the clipboard went with its owner";
}

/*
 * Opens a real shared library, calls it through the back end and reads back the text it recorded.
 * StandIn opens the same file again, which the system resolves to the copy already loaded, so both
 * handles see one record and one set of hooks. The last test puts the updater on top and follows
 * an answer from a library thread to the message thread.
 */
#include "engine/updates/AutoUpdater.h"
#include "engine/updates/UpdateLibrary.h"
#include "tests/engine/updates/FakeUpdateBackend.h"

#include <gtest/gtest.h>

// The update library bound at run time, tried on a stand-in library built from C by the tests.

using namespace updatestest;

namespace
{
// The stand-in's own functions, for the test: what it was called with, and its hooks fired.
struct StandIn
{
    StandIn() : library (FAKE_UPDATE_LIBRARY)
    {
        // A missing function gives a null pointer, so the test checks for null before using it.
        calls = reinterpret_cast<const char* (*)()> (library.getFunction ("fake_update_library_calls"));
        fire = reinterpret_cast<void (*) (int)> (library.getFunction ("fake_update_library_fire"));
    }

    // Returns just the text added since the last call. If 10 characters were seen and the record
    // has grown to 24, the result is the last 14. This relies on the record only ever growing.
    juce::String takeCalls() const
    {
        const auto text = juce::String::fromUTF8 (calls());
        const auto fresh = text.substring (seen);
        seen = text.length();
        return fresh;
    }

    // Closing the library would leave both function pointers dangling, so they are valid only as
    // long as this object.
    juce::DynamicLibrary library;
    const char* (*calls)() = nullptr;
    void (*fire) (int) = nullptr;
    mutable int seen = 0;
};

/** What the stand-in records of a set-up with the test server. */
juce::String setUpCallsText()
{
    return "set_appcast_url(https://" + testHost + "/appcast-win.xml)\n"
           "set_eddsa_public_key(" + validKey + ")\n"
           "set_automatic_check_for_updates(1)\n"
           "set_update_check_interval(21600)\n"
           "set_did_find_update_callback()\n"
           "set_did_not_find_update_callback()\n"
           "set_error_callback()\n"
           "init()\n";
}

// The hooks are plain functions without arguments and can't carry a test's local state, so their
// counts live here.
int hookCalls[3] {};
void foundHook() { ++hookCalls[0]; }
void noUpdateHook() { ++hookCalls[1]; }
void errorHook() { ++hookCalls[2]; }
} // namespace

TEST (UpdateLibrary, BindsEveryFunctionAndPassesItsArguments)
{
    auto backend = UpdateLibrary::open (FAKE_UPDATE_LIBRARY);
    ASSERT_NE (backend, nullptr);
    const StandIn standIn;
    ASSERT_NE (standIn.calls, nullptr);

    // The joined address is a temporary String, so its pointer is valid only until this statement
    // ends.
    backend->setFeedAddress (("https://" + testHost + "/appcast-win.xml").toRawUTF8());
    backend->setPublicKey (validKey.toRawUTF8());
    backend->setAutomaticChecks (1);
    backend->setCheckInterval (21600);
    backend->setUpdateFoundHook (foundHook);
    backend->setNoUpdateHook (noUpdateHook);
    backend->setErrorHook (errorHook);
    backend->init();
    backend->checkWithUi();
    backend->cleanup();
    EXPECT_EQ (standIn.takeCalls(), setUpCallsText() + "check_update_with_ui()\ncleanup()\n");

    // Each hook reached the library as itself.
    for (int which = 0; which < 3; ++which)
        standIn.fire (which);
    // A hook registered in two places would count 2 and leave another at 0.
    EXPECT_EQ (hookCalls[0], 1);
    EXPECT_EQ (hookCalls[1], 1);
    EXPECT_EQ (hookCalls[2], 1);
}

TEST (UpdateLibrary, BindsNothingWithoutTheWholeLibrary)
{
    struct Case { const char* name; juce::String file; };
    // The last file does load, so opening a library is not enough: its functions must be found as
    // well.
    const Case cases[] = {
        { "an empty name, which would be the program itself", {} },
        { "no such file", "/nonexistent/libupdates.so" },
        { "a library without the functions", "libm.so.6" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (UpdateLibrary::open (c.file), nullptr) << c.name;
}

TEST (UpdateLibrary, TheUpdaterDrivesTheLoadedLibraryAndHearsItsAnswers)
{
    FakeUpdates server;
    // Has to follow FakeUpdates, whose constructor installs the fake's maker; its destructor later
    // clears this one.
    BackEndFactory<UpdateBackend>::set ([] { return UpdateLibrary::open (FAKE_UPDATE_LIBRARY); });
    const StandIn standIn;
    // Skips anything an earlier test left in the record, since a new StandIn starts reading from
    // the beginning.
    standIn.takeCalls();

    int found = 0;
    {
        AutoUpdater updater;
        updater.onUpdateFound = [&found] { ++found; };
        updater.initialise();
        EXPECT_TRUE (updater.isInitialised());
        EXPECT_EQ (standIn.takeCalls(), setUpCallsText());

        std::thread library ([&standIn] { standIn.fire (0); });
        // Once the thread has joined, the hook has surely run, so a count of 0 shows that the
        // answer was posted and not delivered on that thread.
        library.join();
        EXPECT_EQ (found, 0) << "the answer waits for the message thread";
        ASSERT_TRUE (deliverPostedMessages());
        EXPECT_EQ (found, 1);
    }
    // The StandIn still holds the library open, so the cleanup made by the updater's destructor
    // can be read here.
    EXPECT_EQ (standIn.takeCalls(), "cleanup()\n");
}

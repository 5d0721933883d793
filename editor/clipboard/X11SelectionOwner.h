#pragma once
#include "editor/clipboard/ClipboardFileLists.h"

#include <future>
#include <thread>

// Owns the X11 clipboard for one list of files, on a thread of its own ("Sonolume Clipboard")
// with its own display connection, until another client takes the clipboard or the owner is
// stopped; the thread then closes its connection and ends. The thread waits for the X server
// inside Xlib, where nothing else can reach it: a server that stalls holds it up for as long, so
// every wait for it here has a limit, and an owner whose thread did not end goes to a thread that
// can wait (see X11Clipboard). Started, stopped and destroyed by one thread at a time.
class X11SelectionOwner
{
public:
    explicit X11SelectionOwner (ClipboardFileLists listsToOffer);

    /** Stops the thread and waits for it however long it takes. */
    ~X11SelectionOwner();

    //==============================================================================
    /** Starts the thread and waits until it owns the clipboard (a few round trips to the server),
        at most two seconds: false when there is no display, the server refused or it did not
        answer in time. Call once. */
    bool start();

    /** Asks the thread to end (it only closes its connection) and waits up to the time for it:
        whether it ended. */
    bool stop (int waitMs);

    /** For an owner whose clipboard another owner has just taken: waits up to a second for the
        thread to answer the requests that came before the loss and end, then stops it within the
        time; whether it ended. */
    bool stopAfterLoss (int waitMs);

private:
    //==============================================================================
    void run (std::promise<bool> owns);
    void wake();

    const ClipboardFileLists lists;
    int wakeEvent = -1;
    juce::WaitableEvent ended { true };
    std::thread thread;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (X11SelectionOwner)
};

#pragma once
#include "editor/clipboard/ClipboardFileLists.h"

#include <future>
#include <thread>

// Owns the X11 clipboard for one list of files, on a thread of its own ("Sonolume Clipboard")
// with its own display connection, until another client takes the clipboard or the owner is
// stopped; the thread then closes its connection and ends. Started, stopped and destroyed by one
// thread at a time.
class X11SelectionOwner
{
public:
    explicit X11SelectionOwner (ClipboardFileLists listsToOffer);

    /** Stops the thread. */
    ~X11SelectionOwner();

    //==============================================================================
    /** Starts the thread and waits until it owns the clipboard (a few round trips to the server):
        false when there is no display or the server refused, and the thread has then ended. Call
        once. */
    bool start();

    /** Ends the thread at once and waits for it: it only closes its connection. */
    void stop();

    /** For an owner whose clipboard another owner has just taken: waits up to a second for the
        thread to answer the requests that came before the loss and end, then stops it. */
    void stopAfterLoss();

private:
    //==============================================================================
    void run (std::promise<bool> owns);

    const ClipboardFileLists lists;
    int wakeEvent = -1;
    juce::WaitableEvent ended;
    std::thread thread;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (X11SelectionOwner)
};

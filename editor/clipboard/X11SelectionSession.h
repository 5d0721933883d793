#pragma once
#include "editor/clipboard/ClipboardFileLists.h"

#include <X11/Xlib.h>

#include <vector>

// One display connection's ownership of CLIPBOARD: takes it with a time stamp from the server,
// answers each request from another client (TARGETS, the file lists' targets, None for anything
// else; answers above one piece go out in INCR pieces) and ends when another client takes the
// selection. A requestor that vanishes, or stops reading for five seconds, loses its transfer and
// nothing else. Used by the owner thread only.
class X11SelectionSession
{
public:
    /** Opens a connection to the display that DISPLAY names. */
    explicit X11SelectionSession (const ClipboardFileLists& listsToOffer);
    ~X11SelectionSession();

    //==============================================================================
    /** Takes CLIPBOARD: false without a display, when the server gave no time stamp within a second
        or refused, or when the wake descriptor became readable first. */
    bool acquire (int wakeDescriptor);

    /** Answers requests until another client takes CLIPBOARD or the wake descriptor becomes
        readable. */
    void serve (int wakeDescriptor);

private:
    //==============================================================================
    /** An answer going out in pieces: the requestor deletes the property to ask for the next one,
        and an empty piece ends it. */
    struct Transfer
    {
        Window requestor;
        Atom property, type;
        const std::string* bytes;
        size_t sent;
        juce::uint32 lastMoveMs;
    };

    enum class Woken { byEvents, byDescriptor, byTimeout };
    Woken waitForEvents (int wakeDescriptor, int timeoutMs);

    void handle (const XEvent& event);
    void answer (const XSelectionRequestEvent& request);
    bool writeAnswer (const XSelectionRequestEvent& request, Atom property);
    void startTransfer (Window requestor, Atom property, Atom type, const std::string& bytes);
    void continueTransfer (Window requestor, Atom property);
    void endTransfer (size_t index);
    void dropTransfersOf (Window requestor);
    void dropStaleTransfers();
    int msUntilATransferIsStale() const;

    //==============================================================================
    const ClipboardFileLists& lists;
    Display* display = nullptr;
    Window window = 0;
    Atom clipboard = 0, targetsTarget = 0, incrType = 0, stampProperty = 0;
    std::vector<Atom> listTargets;
    Time acquiredAt = CurrentTime;
    size_t pieceSize = 0;
    bool lost = false;
    std::vector<Transfer> transfers;

    JUCE_DECLARE_NON_COPYABLE (X11SelectionSession)
};

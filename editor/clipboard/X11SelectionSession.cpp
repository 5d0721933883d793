/*
 * Takes the CLIPBOARD selection for an unmapped window on its own display connection and answers
 * other clients' requests from the prepared lists. acquire() has to succeed before serve() runs,
 * since the time stamp it obtains also decides which requests are meant for this owner. serve()
 * passes each event to handle(); a short answer is written whole, a long one becomes a transfer
 * that moves on one piece whenever the requestor deletes the property. A transfer leaves the list
 * when it is finished, when its requestor's window is destroyed or when it stalls. The wake
 * descriptor interrupts the waits of both calls.
 */
#include "editor/clipboard/X11SelectionSession.h"
#include "editor/clipboard/X11ErrorSilencing.h"

#include <X11/Xatom.h>

#include <algorithm>
#include <poll.h>

namespace
{
// Answers above this go out in pieces; small enough for any server's request limit.
constexpr size_t largestPiece = 64 * 1024;
constexpr int stampWaitMs = 1000;
// How long a requestor may leave a piece untaken before its transfer is given up.
constexpr juce::uint32 staleTransferMs = 5000;

// The counter wraps around, so times are compared only by unsigned subtraction, which stays right
// across the wrap.
juce::uint32 nowMs()
{
    return juce::Time::getMillisecondCounter();
}

// The copy supplies the terminating null that a string_view need not have. False creates the atom
// when the server does not know it yet.
Atom atomNamed (Display* display, std::string_view name)
{
    return XInternAtom (display, std::string (name).c_str(), False);
}
} // namespace

X11SelectionSession::X11SelectionSession (const ClipboardFileLists& listsToOffer)
    : lists (listsToOffer),
      display (XOpenDisplay (nullptr))
{
    // Without a display the session stays inert: acquire() returns false and the destructor has
    // nothing to close.
    if (display == nullptr)
        return;

    silenceProtocolErrors (display);
    window = XCreateSimpleWindow (display, DefaultRootWindow (display), 0, 0, 1, 1, 0, 0, 0);
    // acquire() depends on this mask: without it the notice that carries the server's time would
    // not arrive.
    XSelectInput (display, window, PropertyChangeMask);

    clipboard = atomNamed (display, "CLIPBOARD");
    targetsTarget = atomNamed (display, "TARGETS");
    incrType = atomNamed (display, "INCR");
    stampProperty = atomNamed (display, "SONOLUME_CLIPBOARD_STAMP");
    // Same order as lists.targets(), because writeAnswer() maps an atom back to its name by index.
    for (const auto target : lists.targets())
        listTargets.push_back (atomNamed (display, target));

    // The server counts its limit in units of four bytes, and the 1024 leave room for the
    // request's header. A limit of 4096 units gives 16384 - 1024 = 15360 bytes a piece; with 65535
    // units the 64 KB cap decides.
    const auto requestBytes = (size_t) XMaxRequestSize (display) * 4;
    pieceSize = std::min (largestPiece, requestBytes - 1024);
}

X11SelectionSession::~X11SelectionSession()
{
    if (display == nullptr)
        return;

    // Closing the connection gives the selection up and stops the server's events to it.
    XDestroyWindow (display, window);
    XCloseDisplay (display);
}

//==============================================================================
bool X11SelectionSession::acquire (int wakeDescriptor)
{
    if (display == nullptr)
        return false;

    // The server's time comes with the notice of a change to one of our own properties.
    XChangeProperty (display, window, stampProperty, XA_STRING, 8, PropModeAppend, nullptr, 0);
    const auto deadline = nowMs() + stampWaitMs;

    // CurrentTime is zero and stands for "no stamp yet". Other events read here are discarded, as
    // there is nothing to answer before the selection is owned.
    while (acquiredAt == CurrentTime)
    {
        while (acquiredAt == CurrentTime && XPending (display) > 0)
        {
            XEvent event;
            XNextEvent (display, &event);
            if (event.type == PropertyNotify && event.xproperty.window == window && event.xproperty.atom == stampProperty)
                acquiredAt = event.xproperty.time;
        }

        // Negative once the deadline has passed. It is checked after the queue was drained, so a
        // stamp that has already arrived still counts.
        const auto left = (int) (deadline - nowMs());
        if (acquiredAt == CurrentTime && (left <= 0 || waitForEvents (wakeDescriptor, left) == Woken::byDescriptor))
            return false;
    }

    // An owner let go while the server held it up must not take the clipboard once the server
    // goes on: it would drop it again at once.
    pollfd woken { wakeDescriptor, POLLIN, 0 };
    if (poll (&woken, 1, 0) != 0)
        return false;

    // The server silently ignores the call when its stamp is older than the selection's last
    // change, so only asking for the owner tells whether it worked.
    XSetSelectionOwner (display, clipboard, window, acquiredAt);
    return XGetSelectionOwner (display, clipboard) == window;
}

void X11SelectionSession::serve (int wakeDescriptor)
{
    while (! lost)
    {
        if (waitForEvents (wakeDescriptor, msUntilATransferIsStale()) == Woken::byDescriptor)
            return;

        // Events come in the server's order, so requests queued ahead of the SelectionClear are
        // still answered before the loop ends.
        while (! lost && XPending (display) > 0)
        {
            XEvent event;
            XNextEvent (display, &event);
            handle (event);
        }

        // Runs after events as well as after a timeout, so a busy requestor cannot keep another
        // one's stalled transfer alive.
        dropStaleTransfers();
    }
}

X11SelectionSession::Woken X11SelectionSession::waitForEvents (int wakeDescriptor, int timeoutMs)
{
    // XPending sends what is buffered and reads what has arrived; only then may poll wait.
    if (XPending (display) > 0)
        return Woken::byEvents;

    // A timeout of -1 waits without limit.
    pollfd descriptors[] = { { ConnectionNumber (display), POLLIN, 0 }, { wakeDescriptor, POLLIN, 0 } };
    const auto ready = poll (descriptors, 2, timeoutMs);

    // Looked at first, so a request to stop wins over X events that became ready in the same poll.
    if (descriptors[1].revents != 0)
        return Woken::byDescriptor;
    if (ready == 0)
        return Woken::byTimeout;
    return Woken::byEvents; // also an interrupted wait: the caller looks again
}

//==============================================================================
void X11SelectionSession::handle (const XEvent& event)
{
    switch (event.type)
    {
        case SelectionClear:
            lost = lost || event.xselectionclear.selection == clipboard;
            break;

        case SelectionRequest:
            answer (event.xselectionrequest);
            break;

        // Writing a piece also raises this event, with the state PropertyNewValue. Only the
        // deletion means that the requestor has taken the piece.
        case PropertyNotify:
            if (event.xproperty.state == PropertyDelete)
                continueTransfer (event.xproperty.window, event.xproperty.atom);
            break;

        case DestroyNotify:
            dropTransfersOf (event.xdestroywindow.window);
            break;

        default:
            break;
    }
}

void X11SelectionSession::answer (const XSelectionRequestEvent& request)
{
    // A requestor that names no property is an old one: the target names it.
    const auto property = request.property != None ? request.property : request.target;

    XEvent notice {};
    notice.xselection.type = SelectionNotify;
    notice.xselection.display = display;
    notice.xselection.requestor = request.requestor;
    notice.xselection.selection = request.selection;
    notice.xselection.target = request.target;
    notice.xselection.time = request.time;
    // The property is written before the notice goes out, since the requestor reads it as soon as
    // the notice arrives. None tells it that the request was refused.
    notice.xselection.property = writeAnswer (request, property) ? property : None;
    XSendEvent (display, request.requestor, False, NoEventMask, &notice);
}

bool X11SelectionSession::writeAnswer (const XSelectionRequestEvent& request, Atom property)
{
    // Requests from before the selection was ours were meant for the previous owner.
    const auto askedBeforeUs = request.time != CurrentTime && (juce::int32) (request.time - acquiredAt) < 0;
    if (request.selection != clipboard || request.owner != window || askedBeforeUs)
        return false;

    if (request.target == targetsTarget)
    {
        // Xlib takes format 32 data as an array of longs, even where a long has 64 bits, so the
        // atoms can be passed as they are.
        std::vector<Atom> offered { targetsTarget };
        offered.insert (offered.end(), listTargets.begin(), listTargets.end());
        XChangeProperty (display, request.requestor, property, XA_ATOM, 32, PropModeReplace,
                         reinterpret_cast<const unsigned char*> (offered.data()), (int) offered.size());
        return true;
    }

    const auto target = std::find (listTargets.begin(), listTargets.end(), request.target);
    if (target == listTargets.end())
        return false;

    // answerFor() cannot return nullptr here, as the name comes from targets() itself. A transfer
    // keeps a pointer to these bytes, so they must stay in place until it ends.
    const auto& bytes = *lists.answerFor (lists.targets()[(size_t) (target - listTargets.begin())]);
    if (bytes.size() > pieceSize)
    {
        startTransfer (request.requestor, property, request.target, bytes);
        return true;
    }

    XChangeProperty (display, request.requestor, property, request.target, 8, PropModeReplace,
                     reinterpret_cast<const unsigned char*> (bytes.data()), (int) bytes.size());
    return true;
}

//==============================================================================
void X11SelectionSession::startTransfer (Window requestor, Atom property, Atom type, const std::string& bytes)
{
    // A repeated request for the same property starts that answer over.
    transfers.erase (std::remove_if (transfers.begin(), transfers.end(),
                                     [&] (const Transfer& t) { return t.requestor == requestor && t.property == property; }),
                     transfers.end());

    // Watch the requestor's properties before it can take the first step, and its end.
    XSelectInput (display, requestor, PropertyChangeMask | StructureNotifyMask);
    const long lowerBound = (long) bytes.size();
    XChangeProperty (display, requestor, property, incrType, 32, PropModeReplace,
                     reinterpret_cast<const unsigned char*> (&lowerBound), 1);
    // No data has gone out yet: the requestor's deletion of the INCR property draws the first
    // piece.
    transfers.push_back ({ requestor, property, type, &bytes, 0, nowMs() });
}

void X11SelectionSession::continueTransfer (Window requestor, Atom property)
{
    for (size_t i = 0; i < transfers.size(); ++i)
    {
        auto& transfer = transfers[i];
        if (transfer.requestor != requestor || transfer.property != property)
            continue;

        // With pieces of 65536 bytes, an answer of 150000 goes out as 65536, 65536, 18928 and then
        // 0. The empty piece is what tells the requestor that the answer is complete.
        const auto piece = std::min (pieceSize, transfer.bytes->size() - transfer.sent);
        XChangeProperty (display, requestor, property, transfer.type, 8, PropModeReplace,
                         reinterpret_cast<const unsigned char*> (transfer.bytes->data() + transfer.sent), (int) piece);
        transfer.sent += piece;
        transfer.lastMoveMs = nowMs();

        // The erase invalidates the reference and shifts the indices, so nothing may touch them
        // before the return.
        if (piece == 0)
            endTransfer (i);
        return;
    }
}

void X11SelectionSession::endTransfer (size_t index)
{
    const auto requestor = transfers[index].requestor;
    transfers.erase (transfers.begin() + (std::ptrdiff_t) index);

    // The event mask belongs to the window, not to one transfer, so it is cleared only with the
    // requestor's last transfer.
    const auto stillWatched = std::any_of (transfers.begin(), transfers.end(),
                                           [requestor] (const Transfer& t) { return t.requestor == requestor; });
    if (! stillWatched)
        XSelectInput (display, requestor, NoEventMask);
}

// Leaves the event mask alone, unlike endTransfer(), because the window no longer exists.
void X11SelectionSession::dropTransfersOf (Window requestor)
{
    transfers.erase (std::remove_if (transfers.begin(), transfers.end(),
                                     [requestor] (const Transfer& t) { return t.requestor == requestor; }),
                     transfers.end());
}

void X11SelectionSession::dropStaleTransfers()
{
    const auto now = nowMs();
    // Backwards, because endTransfer() erases at i and so shifts only entries that were already
    // checked.
    for (size_t i = transfers.size(); i-- > 0;)
        if (now - transfers[i].lastMoveMs >= staleTransferMs)
            endTransfer (i);
}

int X11SelectionSession::msUntilATransferIsStale() const
{
    if (transfers.empty())
        return -1;

    const auto now = nowMs();
    juce::uint32 soonest = staleTransferMs;
    // A transfer that moved 1200 ms ago leaves 3800. One idle for 6000 is capped at 5000 and gives
    // 0, where the plain unsigned difference would wrap to a huge wait.
    for (const auto& transfer : transfers)
        soonest = std::min (soonest, staleTransferMs - std::min (staleTransferMs, now - transfer.lastMoveMs));
    return (int) soonest;
}

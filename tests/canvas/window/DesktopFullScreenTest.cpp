// X11's declarations, to say what a window manager says of itself and to read the messages sent
// to it (this file compiles alone).
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
// Before X11's macros, which name some of its words.
#include <gtest/gtest.h>

#include "canvas/window/DesktopFullScreen.h"
#include "engine/support/Log.h"
#include "tests/TestSupport.h"
#include "tests/canvas/window/OwnDisplay.h"
#include "tests/canvas/window/TargetWindow.h"

#include <utility>
#include <vector>

using namespace owndisplay;
using juce::XWindowSystemUtilities::Atoms;

namespace
{
// The display's one screen (OwnDisplay).
const juce::Rectangle<int> screen (0, 0, 1280, 800);

::Display* display()
{
    return juce::XWindowSystem::getInstance()->getDisplay();
}

::Window nativeWindowOf (const juce::Component& window)
{
    return (::Window) (juce::pointer_sized_uint) window.getPeer()->getNativeHandle();
}

/** Records each message sent to the root window, as a window manager receives it, and sends it
    on. Message thread only; one at a time. */
class RootMessages
{
public:
    struct Message
    {
        ::Window window;
        Atom type;
        long action, first, second, source;
        long mask;
    };

    RootMessages()
    {
        watching = this;
        sendAsJuce = std::exchange (juce::X11Symbols::getInstance()->xSendEvent, &record);
    }

    ~RootMessages()
    {
        juce::X11Symbols::getInstance()->xSendEvent = sendAsJuce;
        watching = nullptr;
    }

    std::vector<Message> messages;

private:
    static Status record (::Display* to, ::Window window, Bool propagate, long mask, XEvent* event)
    {
        if (window == juce::X11Symbols::getInstance()->xDefaultRootWindow (to) && event->type == ClientMessage)
        {
            const auto& l = event->xclient.data.l;
            watching->messages.push_back ({ event->xclient.window, event->xclient.message_type, l[0], l[1], l[2], l[3], mask });
        }
        return watching->sendAsJuce (to, window, propagate, mask, event);
    }

    static inline RootMessages* watching = nullptr;
    juce::X11Symbols::XSendEvent sendAsJuce = nullptr;
};

/** What the root window says of a window manager, as one that runs writes it: twm writes nothing. */
enum class Announced
{
    nothing,
    theState,
    otherStates,
    byOneThatHasEnded
};

void writeItems (::Window window, const char* property, Atom type, std::vector<unsigned long> items)
{
    juce::X11Symbols::getInstance()->xChangeProperty (display(), window, Atoms::getCreating (display(), property), type, 32,
                                                      PropModeReplace, reinterpret_cast<unsigned char*> (items.data()), (int) items.size());
}

/** The root window says it while this lives. A window manager's check window names itself; one
    that has ended leaves the root's naming a window that has gone. */
struct Announcement
{
    explicit Announcement (Announced announced)
    {
        if (announced == Announced::nothing)
            return;

        auto* connection = display();
        const auto root = juce::X11Symbols::getInstance()->xDefaultRootWindow (connection);
        const auto atom = [] (const char* name) { return (unsigned long) Atoms::getCreating (display(), name); };
        writeItems (root, "_NET_SUPPORTED", XA_ATOM,
                    { atom ("_NET_WM_STATE"), atom ("_NET_WM_STATE_ABOVE"),
                      atom (announced == Announced::otherStates ? "_NET_WM_STATE_BELOW" : "_NET_WM_STATE_FULLSCREEN") });
        check.addToDesktop (0);
        writeItems (nativeWindowOf (check), "_NET_SUPPORTING_WM_CHECK", XA_WINDOW, { nativeWindowOf (check) });
        writeItems (root, "_NET_SUPPORTING_WM_CHECK", XA_WINDOW, { nativeWindowOf (check) });
        if (announced == Announced::byOneThatHasEnded)
            check.removeFromDesktop();
    }

    juce::Component check;
};

/** The states on the window's own _NET_WM_STATE, by name, with commas between. */
juce::String ownStates (const juce::Component& window)
{
    juce::StringArray names;
    const juce::XWindowSystemUtilities::GetXProperty read (display(), nativeWindowOf (window),
                                                           Atoms::getCreating (display(), "_NET_WM_STATE"), 0, 64, false, XA_ATOM);
    const auto* items = reinterpret_cast<const unsigned long*> (read.data);
    for (unsigned long i = 0; read.success && i < read.numItems; ++i)
        names.add (Atoms::getName (display(), (Atom) items[i]));
    return names.joinIntoString (", ");
}

/** "_NET_WM_STATE add _NET_WM_STATE_FULLSCREEN" for each message about the window, in order, with
    semicolons between; the mask, the second state and the source as EWMH has them, or the message
    as it was. */
juce::String requestsFor (const juce::Component& window, const std::vector<RootMessages::Message>& messages)
{
    juce::StringArray requests;
    for (const auto& m : messages)
    {
        if (m.window != nativeWindowOf (window))
            continue;
        auto request = Atoms::getName (display(), m.type) + (m.action == 1 ? " add " : m.action == 0 ? " remove " : " ? ")
                       + Atoms::getName (display(), (Atom) m.first);
        if (m.second != 0 || m.source != 1 || m.mask != (SubstructureRedirectMask | SubstructureNotifyMask))
            request << " (second " << m.second << ", source " << m.source << ", mask " << m.mask << ")";
        requests.add (request);
    }
    return requests.joinIntoString ("; ");
}

/** What the log gained since the last call. */
juce::String newLogText()
{
    ensureLogging();
    static int start = 0;
    const auto log = testsupport::readLog();
    return log.substring (std::exchange (start, log.length()));
}

const juce::String asked = "Full screen: the window manager's full-screen state asked for the window.";
const juce::String notAsked = "Full screen: no window manager takes a full-screen state; the window covers its display itself.";
const juce::String added = "_NET_WM_STATE add _NET_WM_STATE_FULLSCREEN";
const juce::String addedAndRemoved = added + "; _NET_WM_STATE remove _NET_WM_STATE_FULLSCREEN";
} // namespace

// Where a window manager says it takes the state, the window asks for it and out of it again;
// elsewhere it covers the display by itself, as JUCE's kiosk mode has it. Either way the window
// gets its bounds back.
TEST (DesktopFullScreen, AWindowAsksTheWindowManagerForItsFullScreenStateWhereOneSaysItTakesIt)
{
    if (! runsScenarioHere())
        return;

    struct Case { const char* what; Announced announced; bool asks; };
    const Case cases[] {
        { "twm, which says nothing of itself", Announced::nothing, false },
        { "a window manager that takes the state", Announced::theState, true },
        { "a window manager that takes other states only", Announced::otherStates, false },
        { "the check left behind by a window manager that has ended", Announced::byOneThatHasEnded, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const Announcement announcement (c.announced);
        TargetWindow window ({ 100, 120, 400, 300 });
        ASSERT_TRUE (window.awaitSettled());
        DesktopFullScreen fullScreen;
        const RootMessages sent;
        newLogText();

        fullScreen.set (window, true);
        EXPECT_TRUE (DesktopFullScreen::isOn (window));
        EXPECT_EQ (window.getBounds(), screen);
        EXPECT_EQ (requestsFor (window, sent.messages), c.asks ? added : juce::String());
        EXPECT_EQ (testsupport::occurrences (newLogText(), c.asks ? asked : notAsked), 1);
        // Taken up by the window manager: the state is its to write.
        EXPECT_EQ (ownStates (window), "");

        fullScreen.set (window, false);
        EXPECT_FALSE (DesktopFullScreen::isOn (window));
        EXPECT_EQ (window.getBounds(), juce::Rectangle<int> (100, 120, 400, 300));
        EXPECT_EQ (requestsFor (window, sent.messages), c.asks ? addedAndRemoved : juce::String());
    }
}

// EWMH: a window not mapped yet carries its state itself, which the window manager reads as it maps
// the window.
TEST (DesktopFullScreen, AWindowNotYetMappedCarriesTheStateItselfBesideTheOthersItHas)
{
    if (! runsScenarioHere())
        return;

    const Announcement announcement (Announced::theState);
    juce::Component window;
    window.setBounds (100, 120, 400, 300);
    window.addToDesktop (0);
    writeItems (nativeWindowOf (window), "_NET_WM_STATE", XA_ATOM,
                { (unsigned long) Atoms::getCreating (display(), "_NET_WM_STATE_SKIP_TASKBAR") });
    DesktopFullScreen fullScreen;
    const RootMessages sent;

    fullScreen.set (window, true);
    EXPECT_EQ (ownStates (window), "_NET_WM_STATE_SKIP_TASKBAR, _NET_WM_STATE_FULLSCREEN");
    EXPECT_EQ (requestsFor (window, sent.messages), added);
    fullScreen.set (window, false);
    EXPECT_EQ (ownStates (window), "_NET_WM_STATE_SKIP_TASKBAR");
    EXPECT_EQ (requestsFor (window, sent.messages), addedAndRemoved);
}

// A change of the window's style (its opacity, its shadow) has JUCE make its native window again:
// the new one is in the window manager's full-screen state too, and leaves it as the old one would.
TEST (DesktopFullScreen, ANativeWindowMadeAgainInFullScreenAsksForTheStateAgain)
{
    if (! runsScenarioHere())
        return;

    const Announcement announcement (Announced::theState);
    TargetWindow window ({ 100, 120, 400, 300 });
    ASSERT_TRUE (window.awaitSettled());
    DesktopFullScreen fullScreen;
    fullScreen.set (window, true);
    const auto first = nativeWindowOf (window);
    const RootMessages sent;
    newLogText();

    window.addToDesktop (juce::ComponentPeer::windowAppearsOnTaskbar | juce::ComponentPeer::windowHasDropShadow);
    ASSERT_NE (nativeWindowOf (window), first);
    EXPECT_EQ (requestsFor (window, sent.messages), added);
    EXPECT_EQ (testsupport::occurrences (newLogText(), asked), 1);
    EXPECT_TRUE (DesktopFullScreen::isOn (window));
    EXPECT_EQ (window.getBounds(), screen);

    fullScreen.set (window, false);
    EXPECT_EQ (requestsFor (window, sent.messages), addedAndRemoved);
    EXPECT_EQ (window.getBounds(), juce::Rectangle<int> (100, 120, 400, 300));
}

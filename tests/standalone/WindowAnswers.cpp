// Whether a window's program answers, measured from outside as the user would feel it: the
// program's message thread moves the focus back to its window when the window is asked to take it.
//   SonolumeWindowAnswers hold                    keeps the window protocol's names on the display;
//                                                 start it before the program, which reads them as
//                                                 it starts (a bare virtual display has none)
//   SonolumeWindowAnswers watch WINDOW SECONDS    asks the window every 100 ms for that long and
//                                                 prints the longest wait for an answer, in seconds
#include <X11/Xlib.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <unistd.h>

namespace
{
using Clock = std::chrono::steady_clock;

/** A single wait is given up after this long: the program no longer answers at all. */
constexpr auto longestWait = std::chrono::seconds (60);
/** JUCE's message loop reads the X events that arrived together with others only once more come,
    so a question that came while it was busy may wait for the next one: it is asked again. */
constexpr auto askAgainAfter = std::chrono::milliseconds (100);

bool isWithin (Display* display, Window focus, Window window)
{
    while (focus != None && focus != PointerRoot)
    {
        if (focus == window)
            return true;
        Window root = None, parent = None, *children = nullptr;
        unsigned int count = 0;
        if (XQueryTree (display, focus, &root, &parent, &children, &count) == 0)
            return false;
        if (children != nullptr)
            XFree (children);
        focus = parent;
    }
    return false;
}

/** Takes the focus from the window and asks it to take the focus back; how long it took to, in
    seconds. */
double askOnce (Display* display, Window window, Atom protocols, Atom takeFocus)
{
    XSetInputFocus (display, DefaultRootWindow (display), RevertToPointerRoot, CurrentTime);
    XSync (display, False);

    XEvent event {};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = protocols;
    event.xclient.format = 32;
    event.xclient.data.l[0] = (long) takeFocus;
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent (display, window, False, NoEventMask, &event);
    XFlush (display);

    const auto asked = Clock::now();
    auto lastAsk = asked;
    for (;;)
    {
        Window focus = None;
        int revert = 0;
        XGetInputFocus (display, &focus, &revert);
        const auto waited = Clock::now() - asked;
        if (isWithin (display, focus, window) || waited > longestWait)
            return std::chrono::duration<double> (waited).count();
        if (Clock::now() - lastAsk > askAgainAfter)
        {
            XSendEvent (display, window, False, NoEventMask, &event);
            XFlush (display);
            lastAsk = Clock::now();
        }
        std::this_thread::sleep_for (std::chrono::milliseconds (2));
    }
}
} // namespace

int main (int argc, char** argv)
{
    auto* display = XOpenDisplay (nullptr);
    if (display == nullptr)
    {
        std::fprintf (stderr, "no display\n");
        return 2;
    }
    const auto protocols = XInternAtom (display, "WM_PROTOCOLS", False);
    const auto takeFocus = XInternAtom (display, "WM_TAKE_FOCUS", False);
    XSync (display, False);

    if (argc == 2 && std::strcmp (argv[1], "hold") == 0)
    {
        for (;;)
            pause();
    }
    if (argc != 4 || std::strcmp (argv[1], "watch") != 0)
    {
        std::fprintf (stderr, "usage: %s hold | watch WINDOW SECONDS\n", argv[0]);
        return 2;
    }

    const auto window = (Window) std::strtoul (argv[2], nullptr, 0);
    const auto end = Clock::now() + std::chrono::duration<double> (std::atof (argv[3]));
    double longest = 0.0;
    while (Clock::now() < end)
    {
        const auto waited = askOnce (display, window, protocols, takeFocus);
        longest = waited > longest ? waited : longest;
        std::this_thread::sleep_for (std::chrono::milliseconds (100));
    }
    std::printf ("%.3f\n", longest);
    XCloseDisplay (display);
    return 0;
}

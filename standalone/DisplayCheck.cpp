#include "DisplayCheck.h"
#include "engine/support/Log.h"

#include <juce_core/juce_core.h>

#include <X11/Xlib.h>

#include <iostream>

namespace
{
// JUCE's own choice where DISPLAY names nothing.
const char* const fallbackDisplay = ":0.0";

/** What a start without a display says, after the program's name on stderr and after the
    subsystem's prefix in the log. */
juce::String describeUnreachableDisplay (const juce::String& named)
{
    const auto tried = named.isNotEmpty() ? "\"" + named + "\" (named by DISPLAY)"
                                          : "\"" + juce::String (fallbackDisplay) + "\" (DISPLAY is not set)";
    return "cannot open the X display " + tried + " -- start Sonolume from a desktop session, or set DISPLAY "
           "to a running X server, for example DISPLAY=:0 Sonolume";
}
} // namespace

bool canOpenTheDisplay()
{
    const auto named = juce::SystemStats::getEnvironmentVariable ("DISPLAY", {});
    if (auto* display = XOpenDisplay (named.isNotEmpty() ? named.toRawUTF8() : fallbackDisplay))
    {
        XCloseDisplay (display);
        return true;
    }

    const auto text = describeUnreachableDisplay (named);
    std::cerr << "Sonolume: " << text << std::endl;
    ensureLogging();
    logLine ("Display: " + text);
    return false;
}

#pragma once

// Whether the X display the program would show its windows on can be reached. Asked before JUCE's
// window system is touched: without a display JUCE's X11 code fails its assertions and crashes as
// the first window is made.

/** True when the display opens that DISPLAY names, or ":0.0" where it is unset or empty, as JUCE
    falls back to. Otherwise one line on stderr and in the log names the display tried and how to
    give one, and the answer is false. */
bool canOpenTheDisplay();

#pragma once
#include "canvas/kit/look/OndelaLookAndFeel.h"

/** The look-and-feel of the standalone window and the default of every desktop window: made on
    first use, deleted as JUCE shuts down (the program's quit, the plug-in's unload) and made
    again if JUCE starts again. Message thread only. */
OndelaLookAndFeel& sharedWindowLookAndFeel();

#pragma once
#include "canvas/kit/look/OndelaLookAndFeel.h"

/** The look-and-feel of the standalone window and the default of every desktop window: made on
    first use, destroyed only when the process ends. Message thread only. */
OndelaLookAndFeel& sharedWindowLookAndFeel();

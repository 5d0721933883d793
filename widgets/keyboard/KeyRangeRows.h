#pragma once
#include "canvas/VizWidget.h"
#include "canvas/inspector/SettingsStack.h"
#include "widgets/keyboard/KeyboardSkins.h"

// The "Keys" and "Start" rows with which a keyboard or a piano roll picks its range among the
// classic keyboard sizes: "Keys" moves the range to a preset (keeping a start on a C where it
// fits), "Start" moves it keeping its key count. Start notes are named in the widget's scheme and
// key. Message thread only.

struct KeyRangeRows
{
    int keys, start;
};

/** Appends the two rows; each change goes through setRange, then onChanged. */
KeyRangeRows addKeyRangeRows (SettingsStack& rows, VizWidget& widget, std::function<KeyRange()> getRange,
                              std::function<void (KeyRange)> setRange, std::function<void()> onChanged);

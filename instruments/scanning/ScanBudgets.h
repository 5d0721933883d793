#pragma once

// The times of a plug-in scan in milliseconds, before its environment scales them (see
// ScanEnvironment), and its lane counts.
namespace scanbudgets
{
/** How long a lane waits for one file, and for a file that failed before. */
constexpr double fileMs = 30000.0;
constexpr double retriedFileMs = 90000.0;

/** What the helper is told: a little more than the lane waits, so that the lane gives up first
    and the helper's own end is only the last resort. */
constexpr double helperFileMs = 31500.0;
constexpr double helperRetriedFileMs = 91500.0;

/** How long a scan through the plug-in list's own scan waits for its worker's reply. */
constexpr double outOfProcessReplyMs = 30000.0;

constexpr double slowReplyMs = 5000.0;
constexpr double stillRunningLogMs = 5000.0;
constexpr double listSaveMs = 2000.0;

/** Not scaled: one wait for a reply, and the timer periods. */
constexpr int replySliceMs = 50;
constexpr int helperScanTimerMs = 100;
constexpr int inProcessScanTimerMs = 1;

/** Lanes: the physical cores less two, within these bounds. */
constexpr int fewestLanes = 2;
constexpr int mostLanes = 6;
constexpr int coresLeftFree = 2;
} // namespace scanbudgets

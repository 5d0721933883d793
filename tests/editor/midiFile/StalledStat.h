#pragma once
#include <juce_core/juce_core.h>

// A file on a mount that has stopped answering, as a stat of its path meets it, without a mount:
// this test program's own stat and stat64 (JUCE's) stand in front of the C library's. Any thread.
namespace stalledstat
{
/** While it lives, a stat of the file's path waits until it is let go, on any thread but the
    message thread; there it is counted instead, so that a test that finds it does not hang. One
    at a time. */
class StalledStat
{
public:
    explicit StalledStat (const juce::File& file);
    /** Lets go the stats that still wait. */
    ~StalledStat();

    void letGo();
    /** The stats of the path that wait now. */
    int countWaiting() const;
    /** The stats of the path that the message thread made. */
    int countOnMessageThread() const;

    JUCE_DECLARE_NON_COPYABLE (StalledStat)
};
} // namespace stalledstat

#pragma once
#include <functional>
#include <sys/types.h>

// Waits for the child processes that nothing else waits for, so that none is left defunct while
// the program runs: JUCE's ChildProcess neither tells a child's id nor waits for it once it has
// gone. A thread of its own ("Child Reaper"), made on first use and never destroyed, looks every
// tenth of a second whether each child it was given has ended. Any thread.
namespace childreaper
{
/** Runs start, which starts a child process on the calling thread without telling its id, and
    returns that id: the one child the thread made meanwhile, as the kernel lists the thread's
    children; 0 where it made none or more than one, or the kernel lists no children. */
pid_t startedChild (const std::function<void()>& start);

/** Has the reaper's thread wait for the child, which is ended or told to end. */
void waitFor (pid_t child);
} // namespace childreaper

#pragma once
#include <juce_core/juce_core.h>

// Whether a listening unix socket's queue is full, so that the kernel refuses connections to it,
// asked of the kernel's socket diagnostics: a connection of our own would wait in the queue. Any thread.
namespace UnixSocketQueues
{
/** Whether one of the paths is a listening socket whose queue is full. False where the kernel's
    socket diagnostics cannot be read. */
bool anyFull (const juce::StringArray& socketPaths);
} // namespace UnixSocketQueues

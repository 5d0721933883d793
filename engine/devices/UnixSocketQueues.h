#pragma once
#include <juce_core/juce_core.h>

// Whether a unix socket listens, and whether its queue is full, so that the kernel refuses
// connections to it, asked of the kernel's socket diagnostics: a connection of our own would wait
// in the queue, and a file left by a server that ended looks like one that listens. Any thread.
namespace UnixSocketQueues
{
/** Whether one of the paths is a listening socket whose queue is full. False where the kernel's
    socket diagnostics cannot be read. */
bool anyFull (const juce::StringArray& socketPaths);

/** Whether the path is a socket that someone listens on. True for any socket file where the
    kernel's socket diagnostics cannot be read. */
bool isListening (const juce::String& socketPath);
} // namespace UnixSocketQueues

#pragma once
#include <juce_core/juce_core.h>

#include <sys/types.h>

// The ffmpeg child of one encode: started with an argument array, its input /dev/null, its output
// and errors into the log, no other descriptor of the program. Started, awaited and ended on the
// message thread; hasEnded may be asked from the threads that write to it.
class EncoderProcess
{
public:
    EncoderProcess() = default;

    /** Ends and reaps a child that is still there. */
    ~EncoderProcess();

    /** Starts args[0] with the arguments; outputFd (or /dev/null when -1) takes its output and
        errors. False with the system's text in error. */
    bool spawn (const juce::StringArray& args, int outputFd, juce::String& error);

    /** Started and not yet reaped. */
    bool exists() const { return pid > 0; }

    /** Whether the child has ended, leaving it to be reaped; its exit code then goes to code. */
    bool hasEnded (int& code) const;

    /** Waits up to that long for the end, then reaps; true when it ended. */
    bool waitForExit (int milliseconds);

    /** Kills the child and whatever it started. */
    void kill();

    /** The exit code once reaped: 1 for a child ended by a signal. */
    int getExitCode() const { return exitCode; }

    pid_t getPid() const { return pid; }

private:
    pid_t pid = 0;
    int exitCode = 1;

    EncoderProcess (const EncoderProcess&) = delete;
    EncoderProcess& operator= (const EncoderProcess&) = delete;
};

#pragma once
#include <juce_core/juce_core.h>

#include <sys/types.h>

// An ffmpeg child (one encode, or the probe of its encoders): started with an argument array, its
// input /dev/null, its output and errors where the caller says, no other descriptor of the
// program. Started on the message thread, awaited and ended by the thread that finishes the take;
// hasEnded may be asked from the threads that write to it.
class EncoderProcess
{
public:
    EncoderProcess() = default;

    /** Ends and reaps a child that is still there. */
    ~EncoderProcess();

    /** Starts args[0] with the arguments; outputFd takes its output and errorFd its errors
        (/dev/null for -1). False with the system's text in error. */
    bool spawn (const juce::StringArray& args, int outputFd, int errorFd, juce::String& error);

    /** Started and not yet reaped. */
    bool exists() const { return pid > 0; }

    /** Whether the child has ended, leaving it to be reaped; its exit code then goes to code. */
    bool hasEnded (int& code) const;

    /** Waits up to that long for the end, then reaps; true when it ended. Once the child was
        signalled, whatever it started is killed before it is reaped. */
    bool waitForExit (int milliseconds);

    /** Asks the child and whatever it started to end (SIGINT): ffmpeg then stops reading, ends
        its file with what it has encoded and exits. */
    void askToEnd();

    /** Kills the child and whatever it started. */
    void kill();

    /** The exit code once reaped: 1 for a child ended by a signal. */
    int getExitCode() const { return exitCode; }

    pid_t getPid() const { return pid; }

private:
    void signalGroup (int signal);

    pid_t pid = 0;
    int exitCode = 1;
    bool signalled = false;

    EncoderProcess (const EncoderProcess&) = delete;
    EncoderProcess& operator= (const EncoderProcess&) = delete;
};

#pragma once
#include <juce_core/juce_core.h>

#include <atomic>

/** What a read on another thread last heard from its file, for a watcher that bounds how long
    the read may wait on it. Written by the reading thread, read by any. */
struct FileReadProgress
{
    /** The millisecond counter when the file last answered (opened, gave bytes). */
    std::atomic<juce::uint32> lastAnswerMs { juce::Time::getMillisecondCounter() };
    /** False once the read is done with the file and only works on its bytes. */
    std::atomic<bool> waitingOnFile { true };

    void fileAnswered() noexcept { lastAnswerMs = juce::Time::getMillisecondCounter(); }
};

/** A file's bytes, or the reason there are none, in words that name the file. */
struct BoundedFileRead
{
    juce::MemoryBlock bytes;
    juce::String error;

    /** The bytes as text, in the encoding their editor saved them in (decodeFileText). */
    juce::String text() const;
};

/** What the file is where it is no regular file ("a named pipe", "a device", "a folder", "a
    socket"), asked without opening it: a named pipe's open waits for a writer. Empty for a regular
    file and for one that cannot be asked after (a missing one), which an open then finds. Any
    thread; a file on a mount that has stopped answering holds it for as long as the mount does. */
juce::String kindOfNonRegularFile (const juce::File& file);

/** Reads a regular file whole, at most maxBytes of it. A named pipe, a device or a folder is
    refused unopened, with what it is. A file larger than maxBytes is refused, by its stated size
    or, for one whose stated size says less (as files of /proc do), once maxBytes + 1 bytes have
    been read. A read error refuses the file with its reason. Any thread; a file on a mount that
    has stopped answering holds it for as long as the mount does. */
BoundedFileRead readRegularFile (const juce::File& file, juce::int64 maxBytes, FileReadProgress* progress = nullptr);

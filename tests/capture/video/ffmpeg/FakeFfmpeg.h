#pragma once
#include <juce_core/juce_core.h>

#include <cstdlib>
#include <sys/stat.h>

// Fake ffmpeg executables: shell scripts that a test writes into a temporary folder of its own.
class FakeFfmpegFolder
{
public:
    FakeFfmpegFolder()
    {
        char pattern[] = "/tmp/sonolume-fake-ffmpeg-XXXXXX";
        folder = juce::File (juce::String (::mkdtemp (pattern)));
    }

    ~FakeFfmpegFolder() { folder.deleteRecursively(); }

    /** Writes a /bin/sh script at the relative path (folders made as needed); executable unless asked not to be. */
    juce::File writeScript (const juce::String& relativePath, const juce::String& body, bool executable = true) const
    {
        const auto file = folder.getChildFile (relativePath);
        file.getParentDirectory().createDirectory();
        file.replaceWithText ("#!/bin/sh\n" + body + "\n", false, false, "\n");
        ::chmod (file.getFullPathName().toRawUTF8(), executable ? 0755 : 0644);
        return file;
    }

    juce::File folder;
};

/** A script body that lists the encoders named, as "-encoders" does. */
inline juce::String listEncoders (const juce::StringArray& encoders)
{
    juce::String body ("echo 'Encoders:'\n");
    for (const auto& name : encoders)
        body << "echo ' V....D " << name << "              some encoder'\n";
    return body;
}

/** A script prologue that sets in1, in2, ... to the "-i" inputs and out to the last argument. */
inline juce::String readInputs()
{
    return "n=0; prev=; out=\n"
           "for a in \"$@\"; do\n"
           "  if [ \"$prev\" = \"-i\" ]; then n=$((n+1)); eval \"in$n=\\$a\"; fi\n"
           "  prev=$a; out=$a\n"
           "done\n";
}

/** Waits up to five seconds for the file to hold what a script wrote whole, and gives it trimmed:
    text that ends with a line break, as echo's and ls's do. Text without one is still being
    written. */
inline juce::String awaitText (const juce::File& file)
{
    const auto written = [&file]
    {
        const auto text = file.loadFileAsString();
        return text.endsWithChar ('\n') ? text.trim() : juce::String();
    };
    for (int i = 0; i < 500 && written().isEmpty(); ++i)
        juce::Thread::sleep (10);
    return written();
}

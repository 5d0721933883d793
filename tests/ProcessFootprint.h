#pragma once
#include <juce_core/juce_core.h>

#include <unistd.h>

// What a process holds as the kernel lists it: the files it has mapped (its libraries), the
// names of its threads and its child processes, so that a test can tell what a piece of code
// left behind in its host.
namespace testsupport
{
/** The files mapped into this process whose path holds any of the parts, each once. */
inline juce::StringArray mappedFilesHolding (const juce::StringArray& parts)
{
    juce::StringArray found;
    for (const auto& line : juce::StringArray::fromLines (juce::File ("/proc/self/maps").loadFileAsString()))
    {
        const auto path = line.fromFirstOccurrenceOf ("/", true, false);
        for (const auto& part : parts)
            if (path.contains (part))
                found.addIfNotAlreadyThere (path);
    }
    return found;
}

/** The names of this process's threads, one entry per thread. */
inline juce::StringArray threadNames()
{
    juce::StringArray names;
    for (const auto& task : juce::File ("/proc/self/task").findChildFiles (juce::File::findDirectories, false))
        names.add (task.getChildFile ("comm").loadFileAsString().trim());
    names.sort (false);
    return names;
}

/** The threads of now that the earlier list has not (a name counted as often as it runs). */
inline juce::StringArray threadsSince (juce::StringArray earlier)
{
    juce::StringArray added;
    for (const auto& name : threadNames())
        if (const auto index = earlier.indexOf (name); index >= 0)
            earlier.remove (index);
        else
            added.add (name);
    return added;
}

/** This process's child processes, each as its name and state ("sh Z" for a defunct shell that
    nothing has waited for), sorted. */
inline juce::StringArray childProcesses()
{
    juce::StringArray children;
    for (const auto& entry : juce::File ("/proc").findChildFiles (juce::File::findDirectories, false))
    {
        if (entry.getFileName().getIntValue() <= 0)
            continue;
        // stat: pid (name) state ppid ...
        const auto stat = entry.getChildFile ("stat").loadFileAsString();
        const auto fields = juce::StringArray::fromTokens (stat.fromLastOccurrenceOf (")", false, false).trim(), false);
        if (fields.size() >= 2 && fields[1].getIntValue() == (int) getpid())
            children.add (stat.fromFirstOccurrenceOf ("(", false, false).upToLastOccurrenceOf (")", false, false) + " " + fields[0]);
    }
    children.sort (false);
    return children;
}

/** The names of this process's children that have ended and that nothing has waited for. */
inline juce::StringArray defunctChildren()
{
    juce::StringArray defunct;
    for (const auto& child : childProcesses())
        if (child.endsWith (" Z"))
            defunct.add (child.dropLastCharacters (2));
    return defunct;
}
} // namespace testsupport

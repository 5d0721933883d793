#include "instruments/hosting/DeadMansPedal.h"

DeadMansPedal::DeadMansPedal (juce::File fileToUse) : file (std::move (fileToUse))
{
}

juce::StringArray DeadMansPedal::readLines (const juce::File& file)
{
    // The byte-order mark tells loadFileAsString the encoding; lines end in CR LF, LF or CR.
    auto lines = juce::StringArray::fromLines (file.loadFileAsString());
    lines.removeEmptyStrings (true);
    return lines;
}

void DeadMansPedal::read()
{
    lines = readLines (file);
}

void DeadMansPedal::markStarted (const juce::String& pluginFile)
{
    lines.removeString (pluginFile);
    lines.add (pluginFile);
    write();
}

void DeadMansPedal::markFinished (const juce::String& pluginFile)
{
    lines.removeString (pluginFile);
    write();
}

void DeadMansPedal::write() const
{
    // Each line feed becomes CR LF; nothing follows the last line.
    file.replaceWithText (lines.joinIntoString ("\n"), true, true, "\r\n");
}

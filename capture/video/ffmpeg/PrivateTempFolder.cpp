/*
 * Makes one folder at a time with mkdtemp and deletes it, contents included, on the next create,
 * on remove or on destruction.
 */
#include "capture/video/ffmpeg/PrivateTempFolder.h"

#include <cstdlib>

PrivateTempFolder::~PrivateTempFolder()
{
    remove();
}

bool PrivateTempFolder::create (const juce::String& prefix)
{
    remove();
    const auto pattern = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile (prefix + "XXXXXX");
    // mkdtemp overwrites the six X characters in place, so it needs this writable copy.
    auto name = pattern.getFullPathName().toStdString();
    if (::mkdtemp (name.data()) == nullptr) // mode 0700
        return false;
    folder = juce::File (juce::String::fromUTF8 (name.c_str()));
    return true;
}

void PrivateTempFolder::remove()
{
    if (folder != juce::File())
        folder.deleteRecursively (false);
    folder = juce::File();
}

#include "editor/clipboard/X11Clipboard.h"

JUCE_IMPLEMENT_SINGLETON (X11Clipboard)

X11Clipboard::~X11Clipboard()
{
    clearSingletonInstance();
}

bool X11Clipboard::copyFiles (const juce::StringArray& paths)
{
    juce::StringArray files;
    for (const auto& path : paths)
        if (juce::File::isAbsolutePath (path) && juce::File (path).existsAsFile())
            files.add (juce::File (path).getFullPathName());

    if (files.isEmpty())
        return false;

    // Copies in turn, so that the owner kept is the one that took the clipboard last.
    const juce::ScopedLock hold (lock);
    auto next = std::make_unique<X11SelectionOwner> (ClipboardFileLists (files));
    if (! next->start())
        return false;

    // The previous owner answers what was asked of it before it lost the clipboard, then ends.
    owner.swap (next);
    if (next != nullptr)
        next->stopAfterLoss();
    return true;
}

bool copyFilesToX11Clipboard (const juce::StringArray& paths)
{
    return X11Clipboard::getInstance()->copyFiles (paths);
}

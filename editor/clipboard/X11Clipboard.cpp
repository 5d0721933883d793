#include "editor/clipboard/X11Clipboard.h"
#include "engine/support/ReaperThread.h"

JUCE_IMPLEMENT_SINGLETON (X11Clipboard)

namespace
{
// An owner's thread only closes its connection: longer means the X server holds it up.
constexpr int endWaitMs = 1000;

/** Stops the owner, within the time, or hands it to "Clipboard Reaper", which waits for its thread
    however long the server holds it up. */
void letGo (std::unique_ptr<X11SelectionOwner> owner)
{
    if (owner == nullptr || owner->stop (endWaitMs))
        return;

    static auto& reaper = ReaperThread::start ("Clipboard Reaper");
    reaper.add ([held = std::shared_ptr<X11SelectionOwner> (std::move (owner))]() mutable { held.reset(); });
}
} // namespace

X11Clipboard::~X11Clipboard()
{
    letGo (std::move (owner));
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
    {
        letGo (std::move (next));
        return false;
    }

    // The previous owner answers what was asked of it before it lost the clipboard, then ends.
    owner.swap (next);
    if (next != nullptr && ! next->stopAfterLoss (endWaitMs))
        letGo (std::move (next));
    return true;
}

bool copyFilesToX11Clipboard (const juce::StringArray& paths)
{
    return X11Clipboard::getInstance()->copyFiles (paths);
}

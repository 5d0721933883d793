#pragma once
#include "editor/clipboard/X11SelectionOwner.h"

#include <juce_events/juce_events.h>

// The process's one owner of the X11 clipboard's file lists: each copy starts a new selection
// owner, which takes the clipboard from the previous one, and then lets the previous one go.
// Deleted at JUCE's shutdown (the program's quit, the plug-in's unload), which ends the running
// owner's thread. No copy or shutdown waits on an X server that stalls for longer than a few
// seconds: the owners it holds up are left to a thread that waits for them. Any thread, one copy
// at a time.
class X11Clipboard : private juce::DeletedAtShutdown
{
public:
    X11Clipboard() = default;
    ~X11Clipboard() override;

    /** Offers the paths that name existing files, in their order: false, leaving the clipboard as
        it was, when none does; false when there is no display or the server refused the
        clipboard. */
    bool copyFiles (const juce::StringArray& paths);

    JUCE_DECLARE_SINGLETON (X11Clipboard, false)

private:
    //==============================================================================
    juce::CriticalSection lock;
    std::unique_ptr<X11SelectionOwner> owner;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (X11Clipboard)
};

/** Puts the files on the X11 clipboard for pasting into a file manager or another program; see
    X11Clipboard::copyFiles. */
bool copyFilesToX11Clipboard (const juce::StringArray& paths);

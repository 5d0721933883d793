#pragma once
#include <juce_core/juce_core.h>

#include <functional>
#include <memory>

#include "engine/updates/UpdateBackend.h"

// The processor's wrapper of the update library (standalone program only): sets it up once,
// asks it for a check, and hands its answers to the editor's callbacks on the message thread.
// Everything but the library's hooks runs on the message thread.
class AutoUpdater
{
public:
    AutoUpdater() = default;
    ~AutoUpdater();

    //==============================================================================
    /** Sets the update library up and starts its automatic checks, once. Without a back end or
        a valid signing key it logs why and leaves update checks off; it never tries again. */
    void initialise();

    /** A check with the library's own windows; nothing unless initialised. */
    void checkWithUi();

    /** Stops the library when initialised; harmless at any time. */
    void shutdown();

    bool isInitialised() const noexcept { return initialised; }

    //==============================================================================
    /** Called on the message thread with the library's answers. */
    std::function<void()> onUpdateFound, onNoUpdate, onError;

private:
    bool initialised = false;
    bool setUpTried = false;
    std::unique_ptr<UpdateBackend> backend;

    JUCE_DECLARE_WEAK_REFERENCEABLE (AutoUpdater)
    JUCE_DECLARE_NON_COPYABLE (AutoUpdater)
};

/** The updater that was set up last; empty before that, after its shutdown and once it is gone.
    The library's hooks look it up when their answer reaches the message thread. */
juce::WeakReference<AutoUpdater>& activeAutoUpdater();

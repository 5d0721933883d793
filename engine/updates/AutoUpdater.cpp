/*
 * Runs the update back end through one set-up, checks on request and a shutdown, and carries its
 * answers to the message thread. The hooks are plain function pointers without arguments, so they
 * cannot carry their updater with them. They find it through one shared weak reference, which
 * initialise fills and shutdown empties.
 */
#include "engine/updates/AutoUpdater.h"
#include "engine/updates/UpdateServer.h"
#include "engine/support/Log.h"

#include <juce_events/juce_events.h>

namespace
{
constexpr int automaticChecksOn = 1;
// 21600 seconds are 6 hours.
constexpr int checkIntervalSeconds = 21600;

using Callback = std::function<void()> AutoUpdater::*;

// The library calls these on its own thread: they only post the answer to the message thread,
// where it goes to whichever updater is active by then.
template <Callback callback>
void postAnswer()
{
    juce::MessageManager::callAsync ([]
    {
        // Looked up when the message runs, not when it is posted: an answer that arrives after
        // shutdown finds null and is dropped.
        if (auto* updater = activeAutoUpdater().get())
            if (auto& answer = updater->*callback)
                answer();
    });
}
} // namespace

juce::WeakReference<AutoUpdater>& activeAutoUpdater()
{
    static juce::WeakReference<AutoUpdater> active;
    return active;
}

AutoUpdater::~AutoUpdater()
{
    shutdown();
    // Weak references held elsewhere turn null here, before the members are destroyed.
    masterReference.clear();
}

void AutoUpdater::initialise()
{
    JUCE_ASSERT_MESSAGE_THREAD
    if (initialised || setUpTried)
        return;
    // Set before the attempt, so a failed set-up also counts as the one try.
    setUpTried = true;

    backend = createUpdateBackend();
    if (backend == nullptr)
    {
        logLine ("Updates: update library not available -- update checks are off.");
        return;
    }

    const auto& server = UpdateServer::current();
    if (! server.hasValidSigningKey())
    {
        logLine ("Updates: no valid update signing key -- update checks are off.");
        backend.reset();
        return;
    }

    // Must come before init, since the checks it starts may answer from another thread at once.
    activeAutoUpdater() = this;
    backend->setFeedAddress (server.getFeedAddress().toRawUTF8());
    backend->setPublicKey (server.publicKey.toRawUTF8());
    backend->setAutomaticChecks (automaticChecksOn);
    backend->setCheckInterval (checkIntervalSeconds);
    backend->setUpdateFoundHook (postAnswer<&AutoUpdater::onUpdateFound>);
    backend->setNoUpdateHook (postAnswer<&AutoUpdater::onNoUpdate>);
    backend->setErrorHook (postAnswer<&AutoUpdater::onError>);
    backend->init();
    initialised = true;
}

void AutoUpdater::checkWithUi()
{
    JUCE_ASSERT_MESSAGE_THREAD
    if (initialised)
        backend->checkWithUi();
}

void AutoUpdater::shutdown()
{
    if (initialised)
    {
        backend->cleanup();
        backend.reset();
        // setUpTried stays true, so initialise does nothing after a shutdown.
        initialised = false;
    }

    // Another updater set up since stays the one that answers go to.
    if (activeAutoUpdater().get() == this)
        activeAutoUpdater() = nullptr;
}

/*
 * Passes a restart from the calling thread to the message thread through a Shared state that the
 * posted lambda co-owns. Each request draws a ticket from asked; the lambda raises done to it and
 * signals changed, which wakes the waiting request and end.
 */
#include "engine/devices/jack/JackBlockSizeFollow.h"

#include <juce_events/juce_events.h>

void JackBlockSizeFollow::begin (std::function<void()> restart)
{
    end();
    shared = std::make_shared<Shared>();
    shared->restart = std::move (restart);
}

void JackBlockSizeFollow::end()
{
    std::unique_lock hold (shared->lock);
    shared->restart = nullptr;
    shared->changed.notify_all();
    shared->changed.wait (hold, [this] { return ! shared->restarting || shared->restartingThread == std::this_thread::get_id(); });
}

void JackBlockSizeFollow::restartAndWait()
{
    const auto state = shared;
    std::unique_lock hold (state->lock);
    if (! state->restart)
        return;
    const auto ticket = ++state->asked;
    hold.unlock();

    const auto posted = juce::MessageManager::callAsync ([state, ticket]
    {
        std::unique_lock held (state->lock);
        if (state->restart && state->done < ticket)
        {
            // Copied, because end may empty the shared function while this one runs. The lock is
            // released meanwhile, so a restart that itself calls end can take it.
            const auto restart = state->restart;
            state->restarting = true;
            state->restartingThread = std::this_thread::get_id();
            held.unlock();
            restart();
            held.lock();
            state->restarting = false;
        }
        state->done = std::max (state->done, ticket);
        state->changed.notify_all();
    });
    if (! posted)
        return;

    hold.lock();
    state->changed.wait_for (hold, std::chrono::milliseconds (waitLimitMs), [&] { return state->done >= ticket || ! state->restart; });
}

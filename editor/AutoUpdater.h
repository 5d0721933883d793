#pragma once

// Wraps the update library of the standalone program. Message thread only.
class AutoUpdater
{
public:
    /** Shuts the update library down when it was initialised; never fails. */
    void shutdown();

    bool isInitialised() const noexcept { return initialised; }

private:
    bool initialised = false;
};

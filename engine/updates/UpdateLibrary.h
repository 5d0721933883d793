#pragma once
#include <juce_core/juce_core.h>

#include <array>

#include "engine/updates/UpdateBackend.h"

// The update library bound at run time: a shared library whose C functions are found by name.
// Made and called on the message thread, like every back end.
class UpdateLibrary : public UpdateBackend
{
public:
    /** The library's file on this system. No build of it exists for Linux: empty, nothing loads. */
    static constexpr const char* systemLibraryFile = "";

    /** The library in that file with all of its functions, or nothing. An empty name is refused,
        since the system would hand back the program itself. */
    static std::unique_ptr<UpdateBackend> open (const juce::String& file);

    void setFeedAddress (const char* utf8Address) override;
    void setPublicKey (const char* base64Key) override;
    void setAutomaticChecks (int enabled) override;
    void setCheckInterval (int seconds) override;
    void setUpdateFoundHook (Hook hook) override;
    void setNoUpdateHook (Hook hook) override;
    void setErrorHook (Hook hook) override;
    void init() override;
    void checkWithUi() override;
    void cleanup() override;

    /** The library's functions, in the order of their names' table. */
    enum Function
    {
        setFeedAddressFunction,
        setPublicKeyFunction,
        setAutomaticChecksFunction,
        setCheckIntervalFunction,
        setUpdateFoundHookFunction,
        setNoUpdateHookFunction,
        setErrorHookFunction,
        initFunction,
        checkWithUiFunction,
        cleanupFunction,
        functionCount
    };

private:
    UpdateLibrary() = default;

    template <typename Signature>
    Signature* function (Function which) const
    {
        return reinterpret_cast<Signature*> (functions[(size_t) which]);
    }

    juce::DynamicLibrary library;
    std::array<void*, functionCount> functions {};
};

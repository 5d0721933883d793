/*
 * Binds the update library by looking up each C function by name and keeping the addresses in one
 * array. Each override picks its address by enum value and casts it to the matching signature
 * before calling. An object leaves open only with its array complete, so the overrides call
 * without a null check.
 */
#include "engine/updates/UpdateLibrary.h"

namespace
{
// The order must match the Function enum, because position is the only link between a name and its
// use: entry 7, "win_sparkle_init", is what initFunction fetches. A swapped pair would still
// compile and call a function through the wrong signature.
constexpr std::array<const char*, UpdateLibrary::functionCount> functionNames {
    "win_sparkle_set_appcast_url",
    "win_sparkle_set_eddsa_public_key",
    "win_sparkle_set_automatic_check_for_updates",
    "win_sparkle_set_update_check_interval",
    "win_sparkle_set_did_find_update_callback",
    "win_sparkle_set_did_not_find_update_callback",
    "win_sparkle_set_error_callback",
    "win_sparkle_init",
    "win_sparkle_check_update_with_ui",
    "win_sparkle_cleanup",
};

using TextFunction = void (const char*);
using NumberFunction = void (int);
using HookFunction = void (UpdateBackend::Hook);
using PlainFunction = void();
} // namespace

std::unique_ptr<UpdateBackend> UpdateLibrary::open (const juce::String& file)
{
    if (file.isEmpty())
        return nullptr;

    // The constructor is private, so std::make_unique cannot be used here. The object owns the
    // library handle: an early return below closes the library again.
    std::unique_ptr<UpdateLibrary> loaded (new UpdateLibrary());
    if (! loaded->library.open (file))
        return nullptr;

    // A library that lacks any one function is not the update library, or one too old to use.
    for (size_t i = 0; i < functionNames.size(); ++i)
        if ((loaded->functions[i] = loaded->library.getFunction (functionNames[i])) == nullptr)
            return nullptr;

    return loaded;
}

void UpdateLibrary::setFeedAddress (const char* utf8Address) { function<TextFunction> (setFeedAddressFunction) (utf8Address); }
void UpdateLibrary::setPublicKey (const char* base64Key) { function<TextFunction> (setPublicKeyFunction) (base64Key); }
void UpdateLibrary::setAutomaticChecks (int enabled) { function<NumberFunction> (setAutomaticChecksFunction) (enabled); }
void UpdateLibrary::setCheckInterval (int seconds) { function<NumberFunction> (setCheckIntervalFunction) (seconds); }
void UpdateLibrary::setUpdateFoundHook (Hook hook) { function<HookFunction> (setUpdateFoundHookFunction) (hook); }
void UpdateLibrary::setNoUpdateHook (Hook hook) { function<HookFunction> (setNoUpdateHookFunction) (hook); }
void UpdateLibrary::setErrorHook (Hook hook) { function<HookFunction> (setErrorHookFunction) (hook); }
void UpdateLibrary::init() { function<PlainFunction> (initFunction)(); }
void UpdateLibrary::checkWithUi() { function<PlainFunction> (checkWithUiFunction)(); }
void UpdateLibrary::cleanup() { function<PlainFunction> (cleanupFunction)(); }

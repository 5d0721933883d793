#pragma once
#include "engine/support/BackEndFactory.h"
#include "engine/updates/UpdateBackend.h"
#include "engine/updates/UpdateServer.h"
#include "engine/support/Log.h"
#include "tests/AwaitMessages.h"

#include <memory>
#include <thread>

namespace updatestest
{
/** 44 base64 characters that decode to 32 bytes. */
inline const juce::String validKey = "AQIDBAUGBwgJCgsMDQ4PEBESExQVFhcYGRobHB0eHyA=";
inline const juce::String testHost = "updates.example.org";

/** What the back end was asked, in order, and the hooks it was given; it outlives the back end,
    which the updater owns. */
struct UpdateCalls
{
    juce::StringArray calls;
    UpdateBackend::Hook found = nullptr, noUpdate = nullptr, error = nullptr;
};

class FakeUpdateBackend : public UpdateBackend
{
public:
    explicit FakeUpdateBackend (std::shared_ptr<UpdateCalls> recordToKeep) : record (std::move (recordToKeep)) {}

    void setFeedAddress (const char* address) override { add ("feed " + juce::String::fromUTF8 (address)); }
    void setPublicKey (const char* key) override { add ("key " + juce::String (key)); }
    void setAutomaticChecks (int enabled) override { add ("automatic " + juce::String (enabled)); }
    void setCheckInterval (int seconds) override { add ("interval " + juce::String (seconds)); }
    void setUpdateFoundHook (Hook hook) override { record->found = hook; add ("found hook"); }
    void setNoUpdateHook (Hook hook) override { record->noUpdate = hook; add ("no-update hook"); }
    void setErrorHook (Hook hook) override { record->error = hook; add ("error hook"); }
    void init() override { add ("init"); }
    void checkWithUi() override { add ("check"); }
    void cleanup() override
    {
        add ("cleanup");
        logLine ("test: update library cleanup");
    }

private:
    void add (const juce::String& call) { record->calls.add (call); }

    std::shared_ptr<UpdateCalls> record;
};

/** The calls of a set-up with the test server and that key. */
inline juce::StringArray setUpCalls (const juce::String& key = validKey)
{
    return { "feed https://" + testHost + "/appcast-win.xml", "key " + key, "automatic 1", "interval 21600",
             "found hook", "no-update hook", "error hook", "init" };
}

/** While it lives, the maker makes fakes that write into `record`, and the server is the test's
    host with the given key. */
struct FakeUpdates
{
    explicit FakeUpdates (const juce::String& key = validKey)
    {
        BackEndFactory<UpdateBackend>::set ([calls = record] { return std::make_unique<FakeUpdateBackend> (calls); });
        UpdateServer::replace ({ testHost, key });
    }

    ~FakeUpdates()
    {
        BackEndFactory<UpdateBackend>::set (nullptr);
        UpdateServer::replace (builtInServer);
    }

    const UpdateServer builtInServer = UpdateServer::current();
    std::shared_ptr<UpdateCalls> record = std::make_shared<UpdateCalls>();
};

/** Calls the hook that many times from a thread of its own, as the library does, and waits. */
inline void fireFromThread (UpdateBackend::Hook hook, int times = 1)
{
    std::thread library ([hook, times]
                         {
                             for (int i = 0; i < times; ++i)
                                 hook();
                         });
    library.join();
}

/** Runs the message loop until everything posted so far has been delivered. */
inline bool deliverPostedMessages()
{
    auto reached = std::make_shared<std::atomic<bool>> (false);
    juce::MessageManager::callAsync ([reached] { *reached = true; });
    return testsupport::await ([reached] { return reached->load(); });
}
} // namespace updatestest

#pragma once
#include <memory>

// The update library as the program drives it: one operation per function of the library's C
// interface. Everything but the hooks runs on the message thread; the library calls the hooks on
// a thread of its own.
class UpdateBackend
{
public:
    /** What the library calls when a check ends: no arguments, no result. */
    using Hook = void (*)();

    virtual ~UpdateBackend() = default;

    virtual void setFeedAddress (const char* utf8Address) = 0;
    /** The base64 public key that verifies downloaded updates. */
    virtual void setPublicKey (const char* base64Key) = 0;
    virtual void setAutomaticChecks (int enabled) = 0;
    virtual void setCheckInterval (int seconds) = 0;
    virtual void setUpdateFoundHook (Hook hook) = 0;
    virtual void setNoUpdateHook (Hook hook) = 0;
    virtual void setErrorHook (Hook hook) = 0;
    /** Starts the library, and with it the automatic checks. */
    virtual void init() = 0;
    /** A check that shows the library's own windows. */
    virtual void checkWithUi() = 0;
    /** Stops the library's thread and windows. */
    virtual void cleanup() = 0;
};

/** The maker's back end when one is set (tests set fakes), else the update library loaded at run
    time; nothing when neither exists. */
std::unique_ptr<UpdateBackend> createUpdateBackend();

#pragma once
#include <functional>
#include <memory>

// The maker of one platform back end (video recorder, live output, desktop capture, camera). A
// platform that has the back end sets its maker at start-up; tests set a maker of fakes. Without
// a maker the back end is unavailable and make() gives nothing. Set and used on the message thread.
template <typename Interface>
class BackEndFactory
{
public:
    using Maker = std::function<std::unique_ptr<Interface>()>;

    /** Replaces the maker; an empty one makes the back end unavailable. */
    static void set (Maker newMaker) { maker() = std::move (newMaker); }

    static bool isSet() { return maker() != nullptr; }

    /** A new back end, or nothing when there is no maker or it failed. */
    static std::unique_ptr<Interface> make() { return isSet() ? maker()() : nullptr; }

private:
    static Maker& maker()
    {
        static Maker current;
        return current;
    }
};

#include "editor/window/SharedWindowLookAndFeel.h"

namespace
{
// Deleted as JUCE shuts down, after every window: a static object would outlive JUCE's leak
// counters of the pictures that it makes on first use (the file chooser's folder and file icons).
class SharedWindowLook final : public OndelaLookAndFeel,
                               private juce::DeletedAtShutdown
{
public:
    ~SharedWindowLook() override { clearSingletonInstance(); }

    JUCE_DECLARE_SINGLETON_SINGLETHREADED_MINIMAL (SharedWindowLook)
};

JUCE_IMPLEMENT_SINGLETON (SharedWindowLook)
} // namespace

OndelaLookAndFeel& sharedWindowLookAndFeel()
{
    return *SharedWindowLook::getInstance();
}

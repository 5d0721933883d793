#include "canvas/window/DesktopFollowing.h"
#include "canvas/window/QueuedWindowEvents.h"
#include "canvas/window/WindowFrame.h"
#include "canvas/window/WorkArea.h"
#include "engine/support/Log.h"

namespace
{
constexpr int readIntervalMs = 500;
} // namespace

// The desktop as the first window that follows it opens.
DesktopFollowing::DesktopFollowing()
{
    watch.poll();
    startTimer (readIntervalMs);
}

DesktopFollowing::~DesktopFollowing()
{
    stopTimer();
}

// A window may go as another is fitted (an owner hears of the move): each is looked for again.
void DesktopFollowing::timerCallback()
{
    const auto changed = watch.poll();
    for (auto* follower : juce::Array<Follower*> (followers))
        if (followers.contains (follower))
            follower->follow (changed);

    // The reads and moves may have left window events waiting in Xlib: any window's will do.
    for (auto* follower : followers)
        if (follower->window != nullptr && follower->window->isOnDesktop())
        {
            wakeForQueuedWindowEvents (*follower->window);
            break;
        }
}

//==============================================================================
DesktopFollowing::Follower::Follower (juce::Component& windowToFollow, const juce::String& windowName)
    : window (&windowToFollow), name (windowName)
{
    following->followers.add (this);
}

DesktopFollowing::Follower::~Follower()
{
    following->followers.removeFirstMatchingValue (this);
}

void DesktopFollowing::Follower::openCentred (juce::Rectangle<int> area, juce::BorderSize<int> frameRoom)
{
    jassert (opening != nullptr);
    auto wanted = opening (area);
    wanted.frame = frameRoom;
    put (WindowGeometry::centredOpeningBounds (wanted, area));
}

// JUCE gives a window in full screen its display's area as it goes full screen, and its bounds
// from before as it leaves: for the screen as it was.
void DesktopFollowing::Follower::follow (bool changed)
{
    if (window == nullptr || ! window->isOnDesktop() || ! window->isVisible())
        return;

    auto& desktop = juce::Desktop::getInstance();
    const auto fullScreen = desktop.getKioskModeComponent() == window.getComponent();
    if (! changed && (fullScreen || ! changedInFullScreen))
        return;

    const auto before = window->getBounds();
    const auto area = findWorkArea (window);
    if (fullScreen)
    {
        changedInFullScreen = true;
        if (const auto* display = desktop.getDisplays().getDisplayForRect (window->getScreenBounds()))
            put (display->totalArea);
    }
    else if (area)
    {
        changedInFullScreen = false;
        auto wanted = opening (*area);
        wanted.frame = findWindowFrame (*window).value_or (juce::BorderSize<int>());
        const auto bounds = wantsFitting != nullptr && wantsFitting() ? WindowGeometry::openingBounds (before, wanted, *area)
                                                                      : WindowGeometry::followingBounds (before, wanted, *area);
        if (bounds != before)
            put (bounds);
    }

    const auto after = window->getBounds();
    logLine ("Screen changed: work area " + (area ? area->toString() : juce::String ("none")) + ", " + name
             + (after == before ? " stays at " : " fitted again from " + before.toString() + " to ") + after.toString() + ".");
}

void DesktopFollowing::Follower::put (juce::Rectangle<int> bounds)
{
    if (place != nullptr)
        place (bounds);
    else
        window->setBounds (bounds);
}

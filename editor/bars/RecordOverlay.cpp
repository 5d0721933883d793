/*
 * Carries short-lived messages on a layer that is visible only while one of them shows. Each
 * message places the layer, shows it and starts a polling timer; the timer hides the layer and
 * stops itself once the toast, its fade and the badge are done.
 */
#include "editor/bars/RecordOverlay.h"

namespace
{
constexpr int badgePollMs = 33;
constexpr int toastMargin = 12, toastHeight = 44, toastMinimumWidth = 120;
constexpr int badgeX = 16, badgeY = 12, badgeWidth = 96, badgeHeight = 18;
} // namespace

RecordOverlay::RecordOverlay()
{
    setInterceptsMouseClicks (false, false);
    setOpaque (false);
    setVisible (false);
    addChildComponent (toast);
    addChildComponent (badge);
}

RecordOverlay::~RecordOverlay()
{
    stopTimer();
}

void RecordOverlay::setTarget (juce::Component* newTarget, juce::Rectangle<int> newArea, int newTopInset)
{
    JUCE_ASSERT_MESSAGE_MANAGER_IS_LOCKED
    target = newTarget;
    area = newArea;
    if (newTopInset != topInset)
    {
        // setBounds() calls resized() only when the size changes, so a new inset alone has to move
        // the toast from here.
        topInset = newTopInset;
        resized();
    }
    updateBounds();
}

void RecordOverlay::updateBounds()
{
    if (area.getWidth() <= 0 || area.getHeight() <= 0)
        return;

    auto* parent = getParentComponent();
    // The area is used as it stands when the parent is the target, or when the target is gone,
    // which the SafePointer then reports as null.
    if (parent != nullptr && target != nullptr && target != parent)
        setBounds (parent->getLocalArea (target, area));
    else
        setBounds (area);
}

void RecordOverlay::showToast (const juce::String& text, int milliseconds)
{
    JUCE_ASSERT_MESSAGE_THREAD
    showOverlay();
    toast.show (text, milliseconds);
}

void RecordOverlay::showRecordingBadge (bool recording)
{
    JUCE_ASSERT_MESSAGE_THREAD
    showOverlay();
    badge.show (recording);
}

void RecordOverlay::showOverlay()
{
    updateBounds();
    if (! isVisible())
    {
        setVisible (true);
        // Passing false raises the overlay without taking the keyboard focus from the canvas.
        toFront (false);
    }
    if (! isTimerRunning())
        startTimer (badgePollMs);
}

bool RecordOverlay::isShowingSomething()
{
    // The toast's fade runs on a picture of it after the toast itself has hidden.
    return toast.isVisible() || badge.isVisible() || juce::Desktop::getInstance().getAnimator().isAnimating (&toast);
}

void RecordOverlay::timerCallback()
{
    if (isShowingSomething())
        return;

    setVisible (false);
    stopTimer();
}

void RecordOverlay::resized()
{
    // An overlay 500 px wide leaves 476 px, so a toast that wants 300 gets 300 and starts at x =
    // 188. The minimum limits the room, not the toast: a shorter one keeps its ideal width.
    const auto width = juce::jmin (juce::jmax (getWidth() - 2 * toastMargin, toastMinimumWidth), toast.getIdealWidth());
    toast.setBounds (getWidth() - width - toastMargin, topInset + toastMargin, width, toastHeight);
    badge.setBounds (badgeX, badgeY, badgeWidth, badgeHeight);
}

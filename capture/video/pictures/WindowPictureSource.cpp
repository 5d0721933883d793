/*
 * Finds a window's component by its native handle and paints it into pool pictures from a timer.
 * target must come first: it stores the component, scale and physical size from which the caller
 * works out the geometry for start. Ticks, start and stop share the message thread, so stop never
 * interrupts a painting.
 */
#include "capture/video/pictures/WindowPictureSource.h"

WindowPictureSource::~WindowPictureSource()
{
    stop();
}

bool WindowPictureSource::target (void* nativeHandle)
{
    JUCE_ASSERT_MESSAGE_THREAD
    window = nullptr;
    for (int i = 0; i < juce::ComponentPeer::getNumPeers(); ++i)
    {
        auto* peer = juce::ComponentPeer::getPeer (i);
        if (peer == nullptr || peer->getNativeHandle() != nativeHandle)
            continue;

        auto& component = peer->getComponent();
        window = &component;
        scale = peer->getPlatformScaleFactor() * juce::Component::getApproximateScaleFactorForComponent (&component);
        physicalWidth = juce::roundToInt (component.getWidth() * scale);
        physicalHeight = juce::roundToInt (component.getHeight() * scale);
        return true;
    }
    return false;
}

void WindowPictureSource::start (const VideoTakeGeometry& geometry, int fps, VideoPicturePool& poolToFill, VideoTakeCounters& countersToKeep)
{
    JUCE_ASSERT_MESSAGE_THREAD
    cropRows = geometry.cropRows;
    pool = &poolToFill;
    counters = &countersToKeep;
    // Whole milliseconds: 60 fps gives 1000 / 60 = 16 ms. An fps below 1 counts as 1, which avoids
    // a division by zero.
    startTimer (1000 / juce::jmax (1, fps));
}

void WindowPictureSource::stop()
{
    JUCE_ASSERT_MESSAGE_THREAD
    stopTimer();
    pool = nullptr;
    counters = nullptr;
}

void WindowPictureSource::timerCallback()
{
    // A window that has gone makes no pictures; the writer repeats the last one.
    if (pool == nullptr || ! pool->isAccepting() || window == nullptr)
        return;

    const auto now = videoTakeClock();
    ++counters->arrived;
    if (counters->firstPicture.load() < 0)
        counters->firstPicture = now;

    const auto index = pool->takeFree();
    if (index < 0)
        return; // the writer is behind: this picture is dropped

    paint (pool->image (index));
    pool->submit (index);
    counters->paintMicroseconds += videoTakeClock() - now;
    ++counters->painted;
}

void WindowPictureSource::paint (juce::Image& picture)
{
    // The pool reuses its images, so the old pixels would show through wherever the component is
    // transparent.
    picture.clear (picture.getBounds());
    juce::Graphics g (picture);
    // The shift applies after the scaling, so cropRows counts physical rows: with scale 2 and
    // cropRows 60, logical row 30 lands on picture row 0.
    g.addTransform (juce::AffineTransform::scale ((float) scale).translated (0.0f, (float) -cropRows));
    window->paintEntireComponent (g, true);
}

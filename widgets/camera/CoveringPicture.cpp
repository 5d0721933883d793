/*
 * Keeps a scaled picture of the latest frame for painting. Small sizes are scaled inside show;
 * larger ones are left in waiting for the thread, which puts the result in finished until collect
 * takes it. The lock guards those two slots, while shown and picture are not touched by the
 * thread.
 */
#include "widgets/camera/CoveringPicture.h"
#include "widgets/camera/CameraWidget.h"

namespace
{
constexpr int stopTimeoutMs = 2000;
} // namespace

CoveringPicture::CoveringPicture()
    : juce::Thread ("Sonolume Camera Scaler")
{
}

CoveringPicture::~CoveringPicture()
{
    // The exit flag is set before the signal, so the thread, woken from its endless wait, sees it
    // and leaves the loop.
    signalThreadShouldExit();
    wake.signal();
    stopThread (stopTimeoutMs);
}

juce::Image CoveringPicture::make (const Job& job, CoverScaler& scaler)
{
    juce::Image made (juce::Image::ARGB, job.size.x, job.size.y, false, juce::SoftwareImageType());
    scaler.scale (job.frame, made, CameraWidget::coverTransform (job.frame.getBounds(), (float) job.size.x, (float) job.size.y), job.mirrored);
    return made;
}

bool CoveringPicture::sameJob (const Job& a, const Job& b)
{
    // Images compare by the pixel data they share, not by content, so a new frame with equal
    // pixels still counts as a new job.
    return a.frame == b.frame && a.mirrored == b.mirrored && a.size == b.size;
}

bool CoveringPicture::show (const juce::Image& frame, bool mirrored, juce::Point<int> size)
{
    const Job job { frame, mirrored, { juce::jmax (1, size.x), juce::jmax (1, size.y) } };
    if (sameJob (job, shown) && (picture.isValid() || frame.isNull() || job.size.x * job.size.y > largestMadeAtOnce))
        return false;
    shown = job;

    if (frame.isNull() || job.size.x * job.size.y <= largestMadeAtOnce)
    {
        {
            const juce::ScopedLock hold (lock);
            // A large job still waiting is out of date now; one already being scaled is dropped in
            // collect, since shown has changed.
            waiting.reset();
        }
        picture = frame.isNull() ? juce::Image() : make (job, scaler);
        return true;
    }

    {
        const juce::ScopedLock hold (lock);
        // Replaces a job not yet begun, so a slow scaler skips to the newest frame.
        waiting = job;
    }
    if (! isThreadRunning())
        startThread();
    wake.signal();
    return false;
}

bool CoveringPicture::collect()
{
    std::optional<std::pair<Job, juce::Image>> taken;
    {
        const juce::ScopedLock hold (lock);
        taken.swap (finished);
    }
    // a picture of a frame or size no longer shown is dropped
    if (! taken.has_value() || ! sameJob (taken->first, shown))
        return false;
    picture = taken->second;
    return true;
}

const juce::Image& CoveringPicture::pictureFor (juce::Point<int> size)
{
    size = { juce::jmax (1, size.x), juce::jmax (1, size.y) };
    if (shown.frame.isValid() && (! picture.isValid() || picture.getWidth() != size.x || picture.getHeight() != size.y))
    {
        // a large picture comes from the scaling thread; until then the one there is will do
        if (size != shown.size)
            show (shown.frame, shown.mirrored, size);
        else if (size.x * size.y <= largestMadeAtOnce)
            picture = make (shown, scaler);
    }
    return picture;
}

void CoveringPicture::run()
{
    while (! threadShouldExit())
    {
        wake.wait (-1);
        std::optional<Job> job;
        {
            const juce::ScopedLock hold (lock);
            job.swap (waiting);
        }
        if (! job.has_value() || threadShouldExit())
            continue;

        // Made outside the lock, so show and collect do not wait for the scaling, and with the
        // thread's own scaler, because a CoverScaler keeps tables that two threads must not share.
        auto made = make (*job, threadScaler);
        const juce::ScopedLock hold (lock);
        finished.emplace (std::move (*job), std::move (made));
    }
}

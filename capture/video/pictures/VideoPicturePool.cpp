/*
 * Passes picture indices round a loop under one mutex: takeFree claims one, submit queues it,
 * takeReady hands out the oldest and giveBack frees it. Pixels are painted and read outside the
 * lock, by whoever holds the index. The ring of three cannot overflow while callers submit only
 * what takeFree gave them, once each.
 */
#include "capture/video/pictures/VideoPicturePool.h"

void VideoPicturePool::allocate (int width, int height)
{
    const std::scoped_lock sl (lock);
    for (size_t i = 0; i < images.size(); ++i)
    {
        // A software image, so that its pixels stay where they are and any thread may read them.
        images[i] = juce::Image (juce::Image::ARGB, width, height, true, juce::SoftwareImageType());
        const juce::Image::BitmapData bitmap (images[i], juce::Image::BitmapData::readOnly);
        data[i] = bitmap.data;
        pitch = bitmap.lineStride;
        free[i] = true;
    }
    readyHead = readyCount = 0;
    woken = false;
    accepting = false;
}

int VideoPicturePool::takeFree()
{
    const std::scoped_lock sl (lock);
    for (size_t i = 0; i < free.size(); ++i)
        if (free[i])
        {
            free[i] = false;
            return (int) i;
        }
    return -1;
}

void VideoPicturePool::submit (int index)
{
    {
        const std::scoped_lock sl (lock);
        // With readyHead 2 and readyCount 2 the slot is (2 + 2) % 3 = 1, just past the newest
        // entry.
        ready[(size_t) ((readyHead + readyCount) % size)] = index;
        ++readyCount;
    }
    painted.notify_one();
}

int VideoPicturePool::takeReady (int milliseconds)
{
    std::unique_lock sl (lock);
    painted.wait_for (sl, std::chrono::milliseconds (milliseconds), [this] { return readyCount > 0 || woken; });
    // woken stays set until the next allocate, so pictures still queued at a wake are not handed
    // out.
    if (woken || readyCount == 0)
        return -1;

    const auto index = ready[(size_t) readyHead];
    readyHead = (readyHead + 1) % size;
    --readyCount;
    return index;
}

void VideoPicturePool::giveBack (int index)
{
    const std::scoped_lock sl (lock);
    free[(size_t) index] = true;
}

void VideoPicturePool::wake()
{
    {
        const std::scoped_lock sl (lock);
        woken = true;
    }
    painted.notify_all();
}

#pragma once
#include <juce_graphics/juce_graphics.h>

#include <array>
#include <condition_variable>
#include <mutex>

// Three pictures of a video take's capture size, reused for the whole take: the message thread
// paints into a free one and hands it on; the picture writer thread takes them in the order
// painted and gives each back once ffmpeg has it. Premultiplied BGRA in memory, rows packed.
class VideoPicturePool
{
public:
    static constexpr int size = 3;

    /** Makes the pictures, all free, cleared, not yet accepting. Message thread, before the writer starts. */
    void allocate (int width, int height);

    /** Whether the writer wants pictures: from the moment ffmpeg opened the video pipe. */
    void setAccepting (bool shouldAccept) { accepting = shouldAccept; }
    bool isAccepting() const { return accepting.load(); }

    /** A free picture to paint into, or -1 when every one is painted or being written. Message thread. */
    int takeFree();

    /** Hands a painted picture to the writer. Message thread. */
    void submit (int index);

    /** The oldest painted picture, waiting up to that long; -1 when none came or wake was called. Writer thread. */
    int takeReady (int milliseconds);

    /** Gives a written picture back. Writer thread. */
    void giveBack (int index);

    /** Ends a wait of takeReady at once. Any thread. */
    void wake();

    juce::Image& image (int index) { return images[(size_t) index]; }
    const juce::uint8* pixels (int index) const { return data[(size_t) index]; }
    int rowPitch() const { return pitch; }

private:
    std::array<juce::Image, size> images;
    std::array<const juce::uint8*, size> data {};
    int pitch = 0;

    std::mutex lock;
    std::condition_variable painted;
    std::array<bool, size> free {};
    std::array<int, size> ready {};   // a queue of indices: readyCount of them from readyHead
    int readyHead = 0, readyCount = 0;
    bool woken = false;
    std::atomic<bool> accepting { false };
};

/*
 * Carries stereo audio from push to a StemFile through two channel buffers indexed by one FIFO,
 * which drain empties on each time slice and finish empties a last time before closing the file.
 */
#include "capture/takes/StemWriter.h"

#include <algorithm>

StemWriter::StemWriter (std::unique_ptr<StemFile> fileToWrite)
    : file (std::move (fileToWrite))
{
    jassert (file != nullptr && file->isOpen());
    for (auto& side : queued)
        side.resize ((size_t) fifo.getTotalSize());
}

StemWriter::~StemWriter()
{
    finish();
}

bool StemWriter::hasRoomFor (int numFrames) const noexcept
{
    return fifo.getFreeSpace() >= numFrames;
}

bool StemWriter::push (const float* left, const float* right, int numFrames) noexcept
{
    if (numFrames <= 0 || left == nullptr || right == nullptr)
        return true;
    if (! hasRoomFor (numFrames))
        return false;

    // The scope publishes the frames when it is destroyed, after both channels are copied. A block
    // may wrap: 512 frames from slot 65530 of 65537 split into 7 and 505.
    const auto scope = fifo.write (numFrames);
    const float* sides[] { left, right };
    for (size_t channel = 0; channel < 2; ++channel)
    {
        auto* side = queued[channel].data();
        std::copy_n (sides[channel], scope.blockSize1, side + scope.startIndex1);
        std::copy_n (sides[channel] + scope.blockSize1, scope.blockSize2, side + scope.startIndex2);
    }
    return true;
}

void StemWriter::drain()
{
    const auto scope = fifo.read (fifo.getNumReady());
    const auto write = [this] (int start, int count)
    {
        if (count <= 0)
            return;
        const float* sides[] { queued[0].data() + start, queued[1].data() + start };
        // The result can go unread: the file keeps its first error, which finish returns.
        file->write (sides, count);
    };
    write (scope.startIndex1, scope.blockSize1);
    write (scope.startIndex2, scope.blockSize2);
}

juce::String StemWriter::finish()
{
    drain();
    return file->close();
}

int StemWriter::useTimeSlice()
{
    drain();
    return drainIntervalMs;
}

#include "capture/takes/MidiPerformanceRecorder.h"

void MidiPerformanceRecorder::push (juce::int64 sampleTime, const juce::uint8* data, int numBytes) noexcept
{
    if (! isRecording() || numBytes <= 0 || numBytes > 3)
        return;

    MidiTakeEvent event;
    event.sampleTime = sampleTime;
    std::copy_n (data, numBytes, event.bytes);
    event.size = (juce::uint8) numBytes;
    fifo.push (event);
}

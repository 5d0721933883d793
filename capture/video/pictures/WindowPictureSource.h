#pragma once
#include "capture/video/VideoTakeCounters.h"
#include "capture/video/VideoTakeGeometry.h"
#include "capture/video/pictures/VideoPicturePool.h"

#include <juce_gui_basics/juce_gui_basics.h>

// The pictures of a video take: every 1000 / fps ms the message thread paints the window's
// component into a free picture of the pool, at the display's scale and without the cropped rows,
// as the window would look to a screen capture with alpha. Painting the component rather than
// reading the screen keeps the parts that other windows cover, and the transparency that a
// display without a compositor does not keep. A picture that finds no free image is dropped.
class WindowPictureSource : private juce::Timer
{
public:
    WindowPictureSource() = default;
    ~WindowPictureSource() override;

    /** Finds the window whose native handle this is; false when no window of the program has it. */
    bool target (void* nativeHandle);

    /** The targeted window's size in physical pixels, and its scale (physical pixels a logical one). */
    int getPhysicalWidth() const { return physicalWidth; }
    int getPhysicalHeight() const { return physicalHeight; }
    double getScale() const { return scale; }

    /** Paints into the pool, once it accepts pictures, until stop. */
    void start (const VideoTakeGeometry& geometry, int fps, VideoPicturePool& pool, VideoTakeCounters& counters);
    void stop();

private:
    void timerCallback() override;
    void paint (juce::Image& picture);

    juce::Component::SafePointer<juce::Component> window;
    int physicalWidth = 0, physicalHeight = 0;
    double scale = 1.0;
    int cropRows = 0;
    VideoPicturePool* pool = nullptr;
    VideoTakeCounters* counters = nullptr;

    JUCE_DECLARE_NON_COPYABLE (WindowPictureSource)
};

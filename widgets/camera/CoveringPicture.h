#pragma once
#include "widgets/camera/CoverScaler.h"

#include <optional>

// The camera widget's picture: the newest frame scaled to cover the painted size, mirrored if
// wanted, made once per frame and size so that a paint is a plain copy. A small picture is made at
// once; a large one on a scaling thread of its own, as the frame comes from the capture's thread
// anyway, and the next tick collects it (a frame still waiting when a newer one comes is dropped).
// Message thread, but for that scaling thread inside.
class CoveringPicture : private juce::Thread
{
public:
    /** Pictures of up to this many pixels (about a millisecond of scaling) are made at once on the
        message thread. */
    static constexpr int largestMadeAtOnce = 640 * 360;

    CoveringPicture();
    /** Waits for a picture being made. */
    ~CoveringPicture() override;

    /** Shows that frame from now on at that size in pixels; an empty frame shows nothing. True
        when the picture changed at once, false when it is being made or nothing changed. */
    bool show (const juce::Image& frame, bool mirrored, juce::Point<int> size);

    /** Takes a picture the scaling thread finished for the frame and size shown: true when the
        picture changed. */
    bool collect();

    /** The picture for that size: made at once when the last one has another size (after a
        resize) and it is small; a large one is asked of the scaling thread, and meanwhile the
        picture there is (of another size, or none) stands in. Empty while no frame is shown. */
    const juce::Image& pictureFor (juce::Point<int> size);

private:
    struct Job
    {
        juce::Image frame;
        bool mirrored = false;
        juce::Point<int> size;
    };

    /** The covering picture of a job, written by that scaler. */
    static juce::Image make (const Job& job, CoverScaler& scaler);
    static bool sameJob (const Job& a, const Job& b);
    void run() override;

    // message thread
    Job shown;
    juce::Image picture;
    CoverScaler scaler;

    // shared with the scaling thread under the lock
    juce::CriticalSection lock;
    std::optional<Job> waiting;
    std::optional<std::pair<Job, juce::Image>> finished;
    juce::WaitableEvent wake;

    CoverScaler threadScaler;   // the scaling thread's own

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CoveringPicture)
};

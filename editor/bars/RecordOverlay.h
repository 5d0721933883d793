#pragma once
#include "canvas/kit/controls/Toast.h"

// The see-through layer over the editor's canvas that carries the toast, through which every
// part of the program shows a short message. It takes no clicks and no focus. Message thread only
// (placed also by an editor built on a host's thread under the message manager's lock).
class RecordOverlay : public juce::Component,
                      public juce::Timer
{
public:
    RecordOverlay();
    ~RecordOverlay() override;

    /** How long almost every notice shows. */
    static constexpr int noticeMs = 3000;

    //==============================================================================
    /** Covers the area, given in the target's coordinates, keeping topInset pixels free above
        the toast. An empty area leaves the overlay where it was. */
    void setTarget (juce::Component* newTarget, juce::Rectangle<int> newArea, int newTopInset);

    /** Places the overlay over its area, in its parent's coordinates. */
    void updateBounds();

    /** Shows the text in the toast for that long (3000 ms almost everywhere); a second message
        replaces the first and restarts the time. */
    void showToast (const juce::String& text, int milliseconds);

    Toast& getToast() noexcept { return toast; }

    //==============================================================================
    void resized() override;
    /** Hides the overlay once nothing on it shows any more. */
    void timerCallback() override;

private:
    void showOverlay();
    bool isShowingSomething();

    juce::Component::SafePointer<juce::Component> target;
    juce::Rectangle<int> area;
    int topInset = 0;
    Toast toast;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RecordOverlay)
};

#pragma once
#include "canvas/VizWidget.h"
#include "capture/camera/CameraCapture.h"
#include "canvas/kit/layers/PictureTiles.h"
#include "widgets/camera/CoveringPicture.h"

// The canvas widget of kind "camera": the live picture of one camera, scaled to cover the widget,
// mirrored if wanted, inside a rounded outline; each new frame is scaled once, a large picture on
// a scaling thread. It owns the capture that delivers the frames on
// its own thread, polls it every tick, and reopens a feed that stalls, waiting longer after each
// attempt that brings no frame. Old captures are closed on the camera reaper thread, so neither a
// reopen nor the widget's removal waits for a device. Without a camera back end it shows that
// cameras are unavailable. Message thread only.
class CameraWidget : public VizWidget
{
public:
    //==============================================================================
    /** Makes its capture, unopened: the first tick opens it. */
    CameraWidget();
    ~CameraWidget() override;

    //==============================================================================
    /** Empty means the default device. */
    const juce::String& getDevice() const noexcept { return camDevice; }
    bool getMirror() const noexcept { return camMirror; }
    /** Rounding as a share of half the shorter side; painted within 0..1. */
    float getCorner() const noexcept { return camCorner; }

    /** Stores the device; an opened feed reopens on it. */
    void setDevice (const juce::String& name);
    /** The current frame is shown the new way at once; the feed is not reopened. */
    void setMirror (bool mirror);
    void setCorner (float corner);

    /** The message shown while there is no picture: an error, a reconnect, or nothing. */
    const juce::String& getStatus() const noexcept { return status; }
    /** The text painted in place of the picture; empty while there is one. */
    juce::String placeholderText() const;
    /** The newest frame, or its mirror image: what the widget shows, at the frame's size (the
        mirror image is made when asked for; the picture mirrors as it scales). */
    const juce::Image& getDisplayImage() const;
    /** The current capture; none without a back end. */
    const CameraCapture* getCapture() const noexcept { return capture.get(); }

    /** Where the picture goes in a widget of that size: covering it, centred, aspect kept. */
    static juce::AffineTransform coverTransform (juce::Rectangle<int> imageArea, float width, float height);
    /** The outline's corner radius for that size and rounding. */
    static float cornerRadius (float width, float height, float corner);

    //==============================================================================
    void tick() override;
    void saveAttributes (juce::XmlElement& element) const override;
    void loadAttributes (const juce::XmlElement& element) override;
    bool showsFontAndGlow() const override { return false; }
    std::unique_ptr<SettingsEditorBase> createSettingsEditor (std::function<void()> onChanged) override;

    void paint (juce::Graphics& g) override;
    /** The picture is made for the new size at once (or on the scaling thread), not while painting. */
    void resized() override;

private:
    //==============================================================================
    enum class Notice
    {
        none,
        reconnecting
    };

    void reopenFeed (Notice notice);
    int deviceIndex() const;
    /** Hands the frame to the covering picture at the painted size; true when it changed at once. */
    bool showFrame();
    /** The widget's size in the pixels of the last paint. */
    juce::Point<int> paintedSize() const;

    //==============================================================================
    std::unique_ptr<CameraCapture> capture;
    juce::String camDevice;
    bool camMirror = true;
    float camCorner = 0.05f;
    juce::Image frame;
    mutable juce::Image mirroredFrame;   // made when asked for
    CoveringPicture covering;
    PictureTiles pictureTiles;           // all opaque: the covering picture is
    float paintScale = 1.0f;
    juce::int64 lastFrameCount = -1;
    juce::String status;
    bool opened = false;
    int stallTicks = 0;
    int backoff = 0;
    bool hadFrame = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CameraWidget)
};

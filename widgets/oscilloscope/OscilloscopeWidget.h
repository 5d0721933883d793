#pragma once
#include "canvas/VizWidget.h"
#include "canvas/inspector/BackdropFlags.h"
#include "canvas/kit/glow/GlowPainter.h"
#include "engine/realtime/ScopeBuffer.h"
#include "widgets/common/BandColourFilters.h"
#include "widgets/common/ColumnCurve.h"
#include "widgets/common/CurveGlow.h"
#include "widgets/common/StaticLayer.h"

// The canvas widget of kind "oscilloscope": the waveform of the analysed mix as a glowing trace,
// held still on its rising zero crossing while the trigger is on, in the accent, a colour map's
// gradient, or as short segments tinted by each sample's band colour. Each tick copies twice the
// window of mid frames from the scope history: the older half is where the trigger looks, the
// newer half the window itself. Message thread only.
class OscilloscopeWidget : public VizWidget
{
public:
    //==============================================================================
    explicit OscilloscopeWidget (ScopeBuffer& scopeBuffer);
    ~OscilloscopeWidget() override;

    static constexpr int accentColours = 0;
    static constexpr int bandColours = 1;

    //==============================================================================
    // Settings, each as the layout reads it.

    /** The window in milliseconds, kept as given; each tick limits it to 64..16384 samples. */
    void setTimeMs (float milliseconds);
    void setTrigger (bool on);
    /** 0 the accent, 1 band colours, k >= 2 the colour map k - 1. */
    void setColourMode (int mode);

    float getTimeMs() const noexcept { return timeMs; }
    bool getTrigger() const noexcept { return trigger; }
    int getColourMode() const noexcept { return colourMode; }
    BackdropFlags& getBackdrop() noexcept { return backdrop; }

    //==============================================================================
    /** The window in samples of the last tick. */
    int getWindowSamples() const noexcept { return windowSamples; }
    /** The mid samples the last tick read: twice the window. */
    const juce::Array<float>& getSamples() const noexcept { return mid; }
    /** One band colour per sample, filled by ticks in band colours. */
    const std::vector<juce::Colour>& getSampleColours() const noexcept { return sampleColours; }
    const BandColourFilters& getBandFilters() const noexcept { return bandFilters; }

    /** Where the shown samples start in what the tick read: on the rising zero crossing nearest to
        the newest window while the trigger is on, else at the newest window. */
    int traceStart() const noexcept;

    //==============================================================================
    void tick() override;
    void applyColourMap (int mapId) override;
    void saveAttributes (juce::XmlElement& element) const override;
    void loadAttributes (const juce::XmlElement& element) override;
    std::unique_ptr<SettingsEditorBase> createSettingsEditor (std::function<void()> onChanged) override;

    void paint (juce::Graphics& g) override;

private:
    //==============================================================================
    int shownLength() const noexcept;
    /** Every how many samples a point of the trace is taken. */
    int pointStep (int length) const noexcept;
    juce::Point<float> pointOf (int sample, int start, int length) const noexcept;
    void paintSegments (juce::Graphics& g, int start, int length, int step);
    void paintTrace (juce::Graphics& g, int start, int length, int step);

    //==============================================================================
    ScopeBuffer& scope;
    juce::Array<float> left, right, mid;
    int windowSamples = 0;
    BandColourFilters bandFilters;
    std::vector<juce::Colour> sampleColours;
    GlowPainter glow;   // gives the glow's layers; CurveGlow draws them
    CurveGlow traceGlow;
    std::vector<juce::Point<float>> tracePoints;
    ColumnCurve curve;
    std::vector<juce::PixelARGB> segmentColours;   // band colours per pixel column
    juce::ColourGradient traceGradient;            // a colour map's down the trace, and its strip
    std::vector<juce::PixelARGB> traceStrip;
    StaticLayer staticLayer;   // the backdrop and the centre line

    // settings
    float timeMs = 20.0f;
    bool trigger = true;
    int colourMode = accentColours;
    BackdropFlags backdrop;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OscilloscopeWidget)
};

/** The factory's maker: an oscilloscope of the processor's scope history. */
std::unique_ptr<VizWidget> makeOscilloscopeWidget (ScopeBuffer& scopeBuffer);

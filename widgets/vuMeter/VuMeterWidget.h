#pragma once
#include "canvas/VizWidget.h"
#include "canvas/inspector/BackdropFlags.h"
#include "widgets/common/BarGlow.h"
#include "widgets/common/ScopeFrames.h"
#include "widgets/common/StaticLayer.h"

// The canvas widget of kind "vuMeter": one or two vertical bar meters of the analysed mix on a
// -60 to 0 dB scale, each bar a short-term RMS level with fast or slow ballistics, a line for the
// held peak and a dot that lights within 0.1 dB of full scale. It reads the scope history in its
// tick. Message thread only.
class VuMeterWidget : public VizWidget
{
public:
    /** What one meter shows; levels in dB. */
    struct MeterState
    {
        float level = -120.0f;
        float peak = -120.0f;
        int holdTicks = 0;
        bool clip = false;
        int clipTicks = 0;
    };

    enum Channel
    {
        stereo, leftChannel, rightChannel, midChannel, sideChannel
    };

    /** Ticks the held peak stays before it falls, and the clip dot after the last clip. */
    static constexpr int peakHoldTicks = 48;
    static constexpr int clipHoldTicks = 90;

    explicit VuMeterWidget (const ScopeBuffer& scopeBuffer);
    ~VuMeterWidget() override;

    //==============================================================================
    /** 0 Stereo, 1 Left, 2 Right, 3 Mid, 4 Side; limited to 0..4. */
    void setChannel (int newChannel);
    void setFast (bool shouldBeFast);
    /** A colour map id; 0 paints the bar in the plain accent. Any value is kept. */
    void setColourMap (int mapId);

    int getChannel() const noexcept { return channel; }
    bool isFast() const noexcept { return fast; }
    int getColourMap() const noexcept { return colorMap; }
    const BackdropFlags& getBackdrop() const noexcept { return backdrop; }
    /** The single meter, or the left one in Stereo. */
    const MeterState& getMeterA() const noexcept { return meterA; }
    /** The right meter in Stereo; kept as it was in the single-channel modes. */
    const MeterState& getMeterB() const noexcept { return meterB; }

    /** One tick of ballistics for a window measured at rmsDb and peakDb. */
    static void applyBallistics (MeterState& meter, float rmsDb, float peakDb, bool fast);

    /** Where a level sits on the column: (dB + 60) / 60 within 0..1. */
    static float scaleFraction (float dB);

    /** The label under a meter: "L" or "R" in Stereo (meter 0 or 1), else the channel's letter. */
    juce::String meterLabel (int meterIndex) const;

    //==============================================================================
    void tick() override;
    void applyColourMap (int mapId) override;
    void saveAttributes (juce::XmlElement& element) const override;
    void loadAttributes (const juce::XmlElement& element) override;
    std::unique_ptr<SettingsEditorBase> createSettingsEditor (std::function<void()> onChanged) override;

    void paint (juce::Graphics& g) override;

private:
    //==============================================================================
    /** Where one meter draws what: the well, the bar (a part of the column), the held peak's
        line, and the bar's colour. */
    struct MeterPicture
    {
        juce::Rectangle<float> well, column, bar, peak, label;
        juce::Colour barColour;
    };

    /** The wells of the meters shown: one, or two side by side in Stereo. */
    std::vector<juce::Rectangle<float>> wells() const;
    MeterPicture pictureOf (juce::Rectangle<float> well, const MeterState& meter) const;

    /** The chosen signal's RMS and peak in the window, then its ballistics. */
    void measure (int signal, MeterState& meter);
    /** A meter over whatever opaque paint covers afterwards (the next meter's well). */
    void drawMeter (juce::Graphics& g, const MeterPicture& picture, const MeterState& meter, const juce::String& label,
                    BarGlow& glow, StaticLayer& well, juce::Rectangle<int> coveredLater);
    /** The bar over its part of the colour map's gradient, which spans the whole column. */
    void fillGradientBar (juce::Graphics& g, const MeterPicture& picture);

    //==============================================================================
    const ScopeBuffer& scope;
    int channel = stereo;
    bool fast = true;
    int colorMap = 0;
    BackdropFlags backdrop;
    MeterState meterA, meterB;
    ScopeFrames frames;
    BarGlow glowA, glowB;
    StaticLayer wellA, wellB;

    // the gradient's colour in each pixel row of the column, with what it was made for
    struct GradientRows
    {
        int map = -1;
        bool light = false;
        juce::Rectangle<float> column;
        std::vector<juce::Colour> colours;   // from row 0 of the widget
    } gradientRows;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VuMeterWidget)
};

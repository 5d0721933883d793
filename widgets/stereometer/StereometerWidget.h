#pragma once
#include "canvas/VizWidget.h"
#include "canvas/inspector/BackdropFlags.h"
#include "widgets/common/BandColourFilters.h"
#include "widgets/common/BarGlow.h"
#include "widgets/common/ScopeFrames.h"
#include "widgets/common/StaticLayer.h"

// The canvas widget of kind "stereometer": the stereo image of the newest 50 ms of the analysed
// mix as dots or a trace, on a 45-degree Lissajous plot or a polar plot (angle the left/right
// balance, radius the level), with a phase-correlation bar from -1 to +1; or the correlation as a
// number only. Dots take the accent, the band balance, a colour map by level or the left/right
// balance. It reads the scope history in its tick. Message thread only.
class StereometerWidget : public VizWidget
{
public:
    enum Mode
    {
        lissajousMode, correlationMode, linearMode, scaledMode
    };

    enum Style
    {
        dotStyle, lineStyle
    };

    /** Dot modes 2..6 are the colour maps Magma..Neon (map id dotMode - 1). */
    enum DotMode
    {
        staticDots = 0, multibandDots = 1, rgbDots = 7
    };

    /** Where the plot and the correlation bar go, for the widget's size and settings. */
    struct Geometry
    {
        juce::Rectangle<float> plot, bar;   // bar empty without the correlation bar
        juce::Point<float> centre;
        float scopeRadius;
    };

    explicit StereometerWidget (const ScopeBuffer& scopeBuffer);
    ~StereometerWidget() override;

    //==============================================================================
    // Setters keep any value (other modes draw the correlation number) and repaint.
    void setMode (int newMode);
    void setStyle (int newStyle);
    void setDotMode (int newDotMode);
    void setUnipolar (bool shouldFold);
    /** 0 Auto, 1..4 the gains 1, 2, 4, 8. */
    void setGain (int newGain);
    void setCorrelationBar (bool shouldShow);

    int getMode() const noexcept { return mode; }
    int getStyle() const noexcept { return style; }
    int getDotMode() const noexcept { return dotMode; }
    bool isUnipolar() const noexcept { return stereoUnipolar; }
    int getGain() const noexcept { return stereoGain; }
    bool showsCorrelationBar() const noexcept { return stereoCorrBar; }
    const BackdropFlags& getBackdrop() const noexcept { return backdrop; }

    /** Smoothed phase correlation, -1..1. */
    float getCorrelation() const noexcept { return correlation; }
    /** Smoothed peak of the stereo magnitude, behind the automatic gain. */
    float getPeakSmoothed() const noexcept { return peakSmoothed; }
    /** One colour per pair of the last tick, in the colouring dot modes. */
    const std::vector<juce::Colour>& getColours() const noexcept { return colours; }

    /** The gain the points are drawn with: the chosen one, or the automatic one (always in Scaled). */
    float plotGain() const;
    Geometry geometry() const;
    /** Where a left/right pair lands on the plot of that centre, radius and gain. */
    juce::Point<float> mapPoint (float left, float right, juce::Point<float> centre, float radius, float gain) const;
    /** A guide ring (polar modes) or diamond (Lissajous) at scale s of the radius. */
    juce::Path makeGuidePath (juce::Point<float> centre, float radius, float scale) const;
    /** "Correlation " and the correlation with two decimals. */
    juce::String correlationText() const;

    //==============================================================================
    void tick() override;
    void applyColourMap (int mapId) override;
    void saveAttributes (juce::XmlElement& element) const override;
    void loadAttributes (const juce::XmlElement& element) override;
    std::unique_ptr<SettingsEditorBase> createSettingsEditor (std::function<void()> onChanged) override;

    void paint (juce::Graphics& g) override;

private:
    //==============================================================================
    bool isPolar() const noexcept { return mode == linearMode || mode == scaledMode; }
    bool hasPlot() const noexcept { return mode == lissajousMode || isPolar(); }
    void colourPairs();
    /** What the points, the number and the bar show, hashed, and the area they lie in. */
    std::pair<juce::uint64, juce::RectangleList<int>> shownContent() const;
    /** Every how many pairs of a tick one is drawn. */
    static int pointStride (int count);
    void paintGuides (juce::Graphics& g, const Geometry& geometry) const;
    /** Where on the backdrop's plain middle the guides and the bar's scale can draw. */
    std::vector<juce::Rectangle<float>> staticReach (const Geometry& geometry) const;
    void paintPoints (juce::Graphics& g, const Geometry& geometry) const;
    /** The labels and the track of the correlation bar, which stay put. */
    void paintCorrelationScale (juce::Graphics& g, juce::Rectangle<float> bar) const;
    /** What moves on the bar: the filled part, its glow and the centre mark. */
    void paintCorrelationBar (juce::Graphics& g, juce::Rectangle<float> bar);

    //==============================================================================
    const ScopeBuffer& scope;
    int mode = scaledMode;
    int style = dotStyle;
    int dotMode = multibandDots;
    BackdropFlags backdrop;
    bool stereoCorrBar = true;
    bool stereoUnipolar = false;
    int stereoGain = 0;
    float correlation = 0.0f;
    float peakSmoothed = 0.0f;
    int silentTicks = 0;   // ticks of digital silence in a row
    BandColourFilters bandFilters;
    std::vector<juce::Colour> colours;
    ScopeFrames frames;
    BarGlow glow;
    StaticLayer staticLayer;   // backdrop, guides and the correlation bar's scale

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StereometerWidget)
};

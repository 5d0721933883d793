#pragma once
#include "canvas/VizWidget.h"
#include "canvas/inspector/BackdropFlags.h"
#include "engine/dsp/ColourMapPosition.h"
#include "engine/dsp/FftAnalyser.h"
#include "engine/realtime/ScopeBuffer.h"
#include "widgets/common/ColumnBars.h"
#include "widgets/common/ColumnCurve.h"
#include "widgets/common/CurveGlow.h"
#include "widgets/common/StaticLayer.h"

// The canvas widget of kind "spectrum": the magnitude spectrum of the analysed mix on a log, mel
// or linear axis from 20 Hz, as colour bars, a glowing curve over a gradient fill, or both, with a
// falling ghost of the held peaks, guides and the note nearest the strongest bin. Each tick copies
// the newest mid frames from the scope history, transforms them and lets every bin fall with its
// ballistics; paint reduces the bins to one point per pixel column. Message thread only.
class SpectrumWidget : public VizWidget
{
public:
    //==============================================================================
    /** What the widget reads time from: milliseconds of a high-resolution counter for the fall,
        and of the system's millisecond counter for the highlight. Tests give their own. */
    struct Clocks
    {
        std::function<double()> highResolutionMs;
        std::function<juce::uint32()> milliseconds;
    };

    explicit SpectrumWidget (ScopeBuffer& scopeBuffer);
    ~SpectrumWidget() override;

    void setClocks (Clocks newClocks) { clocks = std::move (newClocks); }

    //==============================================================================
    // Settings, each as the layout reads it (see the attribute rules in loadAttributes).

    void setAutoFft (bool automatic);
    /** Clamped to 10..14 by the analyser; an unchanged order keeps the bins. */
    void setFftOrder (int order);
    /** 1 Mel, 2 Linear, any other value Log. */
    void setScale (int newScale);
    /** 0 bars, 1 curve and fill, 2 bars and curve, any other value all three. */
    void setShape (int newShape);
    void setShowNote (bool show);
    void setPeakHold (bool hold);
    /** dB per octave about 1 kHz, for display only. */
    void setSlope (float dbPerOctave);
    /** dB per sixtieth of a second, at least 0.01; the peaks fall at 0.42 times it. */
    void setFall (float dbPerSixtieth);
    /** A colour map id, kept as given. */
    void setColourMap (int mapId);
    /** 0 off, 1 Level, 2 Contrast (clamped); a change restarts the reference. */
    void setHighlight (int mode);
    /** 0..1. */
    void setHighlightAmount (float amount);

    bool getAutoFft() const noexcept { return autoFft; }
    int getScale() const noexcept { return scale; }
    int getShape() const noexcept { return shape; }
    bool getShowNote() const noexcept { return showNote; }
    bool getPeakHold() const noexcept { return peakHold; }
    float getSlope() const noexcept { return slope; }
    float getFall() const noexcept { return analyser.fallRate; }
    int getColourMap() const noexcept { return colourMap; }
    int getHighlight() const noexcept { return highlight.mode; }
    float getHighlightAmount() const noexcept { return highlightAmount; }
    BackdropFlags& getBackdrop() noexcept { return backdrop; }

    //==============================================================================
    /** The FFT, its window and every bin's current, displayed and peak level. */
    const FftAnalyser& getAnalyser() const noexcept { return analyser; }

    /** Per bin 0..1 while highlighting runs, else empty. */
    const std::vector<float>& getHighlightValues() const noexcept { return highlightValues; }

    /** The level the highlight measures against, in dB. */
    float getHighlightReference() const noexcept { return highlight.peak; }

    /** Whether bars, fill and glow follow the highlight values now. */
    bool isHighlighting() const noexcept;

    /** How bright a bar or fill column is drawn for a highlight value at the amount in force. */
    float highlightFactor (float value) const noexcept;

    /** "A4  440 Hz" for the strongest bin above -82 dB, else empty. */
    juce::String noteReadout() const;

    /** The plot: 3 px in from every side. */
    juce::Rectangle<float> plotArea() const;

    /** The points of the level curve and of the ghost that the last paint drew, one per pixel
        column at most. */
    const std::vector<juce::Point<float>>& getLevelPoints() const noexcept { return levelPoints; }
    const std::vector<juce::Point<float>>& getPeakPoints() const noexcept { return peakPoints; }

    //==============================================================================
    void tick() override;
    void applyColourMap (int mapId) override;
    void saveAttributes (juce::XmlElement& element) const override;
    void loadAttributes (const juce::XmlElement& element) override;
    std::unique_ptr<SettingsEditorBase> createSettingsEditor (std::function<void()> onChanged) override;

    void paint (juce::Graphics& g) override;

private:
    //==============================================================================
    void updateBins (double seconds);
    void updateHighlight();

    /** The bins reduced to one point per pixel column of the plot as it is now. */
    void preparePoints();
    /** A hash of what the points, the readout and the glow show. */
    juce::uint64 signature() const;

    // painting, in the order drawn
    void paintGuides (juce::Graphics& g, juce::Rectangle<float> plot, double sampleRate) const;
    /** True when the offsets had to be made again. */
    bool updateBinCache (int bins, double sampleRate, float plotWidth);
    void collectPoints (juce::Rectangle<float> plot);
    void updateColumnColours (int columns);
    void paintBars (juce::Graphics& g, juce::Rectangle<float> plot);
    void paintCurve (juce::Graphics& g, juce::Rectangle<float> plot);
    void updateFillColours (int columns, float fillAlpha);
    /** Fills under the curve in the columns' fill colours. */
    void paintFill (juce::Graphics& g, juce::Rectangle<float> plot);
    /** The glow's strength: its highlight at the loudest point. */
    float glowFactor() const;
    void paintReadout (juce::Graphics& g, juce::Rectangle<float> plot) const;
    juce::Colour baseColour() const;

    //==============================================================================
    ScopeBuffer& scope;
    Clocks clocks;
    FftAnalyser analyser;
    juce::Array<float> left, right, mid;
    bool ticked = false;
    double previousTickMs = 0.0;

    // settings
    bool autoFft = true;
    int scale = 0;
    int shape = 1;
    bool showNote = true;
    bool peakHold = true;
    float slope = 0.0f;
    int colourMap = 1;
    float highlightAmount = 0.7f;
    BackdropFlags backdrop;

    // highlight: the record's mode and reference, and the slow per-bin averages of Contrast
    SpectrumHighlight highlight;
    std::vector<float> binAverages;
    bool highlightPrimed = false;
    juce::uint32 lastHighlightMs = 0;
    std::vector<float> highlightValues;

    // per-bin x offsets and display tilts, with what they were built for
    struct BinCache
    {
        int bins = 0;
        double sampleRate = 0.0;
        float width = -1.0f;
        int scale = -1;
        float slope = 0.0f;
        std::vector<float> x, tilt;
    } binCache;

    // one opaque colour per plot column, with what it was built for
    struct ColumnColours
    {
        int columns = 0;
        int map = -1;
        juce::Colour accent, base;
        std::vector<juce::Colour> colours;
    } columnColours;

    // what the fill colours were made from, while they do not follow the highlight
    struct FillKey
    {
        int columns = 0;
        int map = -1;
        juce::Colour accent, base;
        bool highlighted = true;
    } fillKey;
    std::vector<juce::PixelARGB> fillColours;   // per pixel column of the widget
    juce::ColourGradient strokeGradient;        // a colour map's along the curve, and its strip
    std::vector<juce::PixelARGB> strokeStrip;
    juce::Rectangle<float> preparedPlot;

    std::vector<juce::Point<float>> levelPoints, peakPoints;
    std::vector<float> pointHighlights;
    std::vector<ColumnBars::Bar> bars;   // this paint's, kept for their storage
    ColumnBars barWriter;
    ColumnCurve curve, ghost;
    CurveGlow glow;
    StaticLayer staticLayer;   // the backdrop and guides

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SpectrumWidget)
};

/** The factory's maker: a spectrum of the processor's scope history. */
std::unique_ptr<VizWidget> makeSpectrumWidget (ScopeBuffer& scopeBuffer);

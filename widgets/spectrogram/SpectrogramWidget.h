#pragma once
#include "canvas/VizWidget.h"
#include "canvas/inspector/BackdropFlags.h"
#include "engine/realtime/ScopeBuffer.h"
#include "engine/dsp/SpectrogramAnalyser.h"
#include "widgets/spectrogram/SpectrogramRing.h"

#include <array>

// The canvas widget of kind "spectrogram": a scrolling picture of the analysed mix, time along
// one side and a log frequency axis from 20 Hz to 20 kHz along the other. Each tick analyses the
// newest mid frames, Classic (Hann spectrum) or Sharp (reassigned multitaper), tilts, smooths and
// colours the rows and writes them as one line of the ring picture; paint shows the ring
// unrolled. Message thread only.
class SpectrogramWidget : public VizWidget
{
public:
    //==============================================================================
    explicit SpectrogramWidget (ScopeBuffer& scopeBuffer);
    ~SpectrogramWidget() override;

    //==============================================================================
    // Settings, each as the layout reads it.

    /** Sharp (reassigned) or Classic. */
    void setReassign (bool sharp);
    /** The weight of each new row power: 0.999 and above smooth nothing; 0, below 0 or not a
        number is ignored (it would freeze or run away). */
    void setSmoothing (float alpha);
    /** Automatic sizes follow the frequency axis's length; switching them on takes effect at once. */
    void setAutoFft (bool automatic);
    /** The order asked for (clamped to 10..14), applied at once. */
    void setFftOrder (int order);
    /** dB per octave above 1 kHz. */
    void setTilt (float dbPerOctave);
    /** A colour map id, kept as given. */
    void setColourMap (int mapId);
    /** 0 Horizontal, any other value Vertical; a change rebuilds the picture. */
    void setOrientation (int orientation);
    /** 1 Linear, any other value Logarithmic. */
    void setCurve (int newCurve);
    /** Brightness: levels are multiplied by 1 + 2 x boost on the map. */
    void setBoost (float newBoost);

    bool getReassign() const noexcept { return reassign; }
    float getSmoothing() const noexcept { return smoothAlpha; }
    bool getAutoFft() const noexcept { return autoFft; }
    float getTilt() const noexcept { return tilt; }
    int getColourMap() const noexcept { return colourMap; }
    int getOrientation() const noexcept { return orientation; }
    bool isVertical() const noexcept { return orientation != 0; }
    int getCurve() const noexcept { return curve; }
    float getBoost() const noexcept { return boost; }
    BackdropFlags& getBackdrop() noexcept { return backdrop; }

    /** The order analysed now; -1 before the first. */
    int getOrderInUse() const noexcept { return analyser.getOrder(); }
    /** The order that the axis's length picks: 13 from 420 px, 12 from 240 px, else 11. */
    int automaticOrder() const noexcept;
    bool isPrepared() const noexcept { return prepared; }

    /** The last column's rows, row 0 the highest frequency: power, and level in dB with the tilt. */
    const std::vector<float>& getRowPowers() const noexcept { return rowPowers; }
    const std::vector<float>& getRowLevels() const noexcept { return rowLevels; }
    const SpectrogramRing& getRing() const noexcept { return ring; }

    /** The axis the rows run on now. */
    SpectrogramAnalyser::Axis axis() const;

    /** The colour table entry, 0..255, that draws a row of that level. */
    static int intensityIndex (float levelDb, int curve, float boost) noexcept;

    //==============================================================================
    void tick() override;
    void applyColourMap (int mapId) override;
    void saveAttributes (juce::XmlElement& element) const override;
    void loadAttributes (const juce::XmlElement& element) override;
    std::unique_ptr<SettingsEditorBase> createSettingsEditor (std::function<void()> onChanged) override;

    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    //==============================================================================
    void updateColourTable();

    //==============================================================================
    ScopeBuffer& scope;
    SpectrogramAnalyser analyser;
    SpectrogramRing ring;
    juce::Array<float> left, right, mid;
    bool prepared = false;
    int requestedOrder = 12;

    // settings
    bool reassign = false;
    float smoothAlpha = 0.75f;
    bool autoFft = true;
    float tilt = 3.0f;
    int colourMap = 1;
    int orientation = 0;
    int curve = 0;
    float boost = 0.0f;
    BackdropFlags backdrop;

    // per row: power, level and the smoothing's history; the column being written
    std::vector<float> rowPowers, rowLevels, history;
    std::vector<juce::Colour> column;

    struct ColourTable
    {
        int map = -1;
        juce::Colour accent, base;
        std::array<juce::Colour, 256> colours;
    } colourTable;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SpectrogramWidget)
};

/** The factory's maker: a spectrogram of the processor's scope history. */
std::unique_ptr<VizWidget> makeSpectrogramWidget (ScopeBuffer& scopeBuffer);

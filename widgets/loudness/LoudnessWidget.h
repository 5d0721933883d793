#pragma once
#include "canvas/VizWidget.h"
#include "canvas/inspector/BackdropFlags.h"
#include "canvas/kit/glow/GlowPainter.h"
#include "engine/dsp/LoudnessHistory.h"
#include "widgets/common/ScopeFrames.h"
#include "engine/dsp/KWeightingFilter.h"

// The canvas widget of kind "loudness": one large number, the K-weighted loudness of the analysed
// mix over 400 ms or 3 s (without gating) or its RMS level over 300 ms or 1 s, a caption with the
// measure and the highest sample peak seen, and a bar on a -60 to 0 scale. It measures the scope
// history in 100 ms blocks in its tick. Message thread only.
class LoudnessWidget : public VizWidget
{
public:
    enum Mode
    {
        momentaryLoudness, shortTermLoudness, fastRms, slowRms
    };

    /** What the readout shows when no block has any power. */
    static constexpr double silentReading = -120.0;

    explicit LoudnessWidget (const ScopeBuffer& scopeBuffer);
    ~LoudnessWidget() override;

    //==============================================================================
    /** Any value is kept; one outside 0..3 reads as LUFS-M. */
    void setMode (int newMode);

    int getMode() const noexcept { return mode; }
    const BackdropFlags& getBackdrop() const noexcept { return backdrop; }
    const LoudnessHistory& getHistory() const noexcept { return history; }
    /** The largest sample of either channel since the meter last started. */
    float getPeak() const noexcept { return peak; }
    int getBlockLength() const noexcept { return blockLength; }

    /** The reading of that mode (LUFS or dB), silentReading when its blocks hold no power. */
    double readingFor (int readoutMode) const;
    /** The number as shown: one decimal, or "-∞" at the silent reading. */
    juce::String valueText() const;
    /** The measure, then "   peak " and the peak in dBFS (one decimal) or "-∞". */
    juce::String captionText() const;

    //==============================================================================
    void tick() override;
    void saveAttributes (juce::XmlElement& element) const override;
    void loadAttributes (const juce::XmlElement& element) override;
    std::unique_ptr<SettingsEditorBase> createSettingsEditor (std::function<void()> onChanged) override;

    void paint (juce::Graphics& g) override;

private:
    //==============================================================================
    /** Restarts the meter for the rate: empty histories, no peak, filters designed for it. */
    void prepare (double rate);
    void measureFrame (float left, float right) noexcept;

    //==============================================================================
    const ScopeBuffer& scope;
    LoudnessHistory history;
    float peak = 0.0f;
    int mode = momentaryLoudness;
    BackdropFlags backdrop;
    double preparedRate = 0.0;
    ScopeFrames frames;
    GlowPainter glow;

    double sampleRate = 48000.0;
    KWeightingFilter leftWeighting, rightWeighting;
    int blockLength = 4800;
    int blockFrames = 0;
    double weightedSum = 0.0, plainSum = 0.0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LoudnessWidget)
};

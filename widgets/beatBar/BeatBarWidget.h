#pragma once
#include "canvas/VizWidget.h"
#include "canvas/kit/glow/GlowPainter.h"

class Metronome;

// The canvas widget of kind "beatBar": one cell per beat of the metronome's bar, as blocks or
// dots, the current beat lit and dimming through the beat, a row of subdivision ticks and the
// bar-and-beat and tempo readouts. It reads the metronome that the audio thread advances and
// repaints on every heartbeat while the metronome runs. Message thread only.
class BeatBarWidget : public VizWidget
{
public:
    enum Style { blocks = 0, dots = 1 };

    /** Reads the processor's metronome, which outlives the widget. */
    explicit BeatBarWidget (const Metronome& metronomeToShow);
    ~BeatBarWidget() override;

    //==============================================================================
    /** 0 Blocks, 1 Dots; other values are limited to those. */
    void setStyle (int newStyle);
    void setShowBpm (bool show);
    void setShowBar (bool show);

    int getStyle() const noexcept { return style; }
    bool getShowBpm() const noexcept { return showBpm; }
    bool getShowBar() const noexcept { return showBar; }

    /** What a paint shows of the metronome now: beats 1..16, subdivision 1 or more, a phase
        within 0..1 (0 for a host's non-number) and the readouts' texts. */
    struct Beat
    {
        int beats = 1, subdivision = 1;
        bool active = false;
        int beat = 0;
        float phase = 0.0f;
        juce::String barText, bpmText;
    };

    Beat readBeat() const;

    /** The fill of cell u: the downbeat's or the beat colour dimmed through the beat when it is
        the current one, else the panel colour. */
    juce::Colour cellFill (const Beat& shown, int u) const;

    //==============================================================================
    void tick() override;
    void saveAttributes (juce::XmlElement& element) const override;
    void loadAttributes (const juce::XmlElement& element) override;
    std::unique_ptr<SettingsEditorBase> createSettingsEditor (std::function<void()> onChanged) override;

    void paint (juce::Graphics& g) override;

private:
    //==============================================================================
    const Metronome& metronome;
    int style = blocks;
    bool showBpm = true;
    bool showBar = true;
    int lastBeatCount = 0;
    bool wasActive = false;
    GlowPainter glow;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BeatBarWidget)
};

/** The beat bar the widget factory makes, reading the processor's metronome. */
std::unique_ptr<VizWidget> makeBeatBarWidget (const Metronome& metronome);

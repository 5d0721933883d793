/*
 * Copies the metronome's values into a Beat, picks cell colours from that copy, and decides on
 * each tick whether a repaint is due. The style and the two readout flags change through setters
 * that repaint just when the value differs; loading a layout and the settings rows both use them,
 * so one limit on the style holds for either path.
 */
#include "widgets/beatBar/BeatBarWidget.h"
#include "canvas/kit/layers/ComponentPicture.h"
#include "canvas/inspector/SettingsStack.h"
#include "canvas/musicControls/MetronomeBar.h"
#include "canvas/kit/look/Theme.h"
#include "engine/dsp/Metronome.h"
#include "widgets/common/WidgetAttributes.h"
#include "widgets/common/SettingsRowAction.h"

namespace
{
constexpr int beatGlowStyle = 5;
constexpr int maxBeats = 16;
constexpr float dimmingThroughTheBeat = 0.35f;

// The layout keys, in the order they are written.
constexpr const char* styleKey = "beatBarStyle";
constexpr const char* showBpmKey = "beatBarShowBpm";
constexpr const char* showBarKey = "beatBarShowBar";

/** A host's tempo may be anything: a non-number reads 0, a huge one stays within int. */
juce::String bpmText (double bpm)
{
    // The finite test comes first because jlimit passes a NaN through; infinity also ends as 0.
    // The limit keeps the rounding inside int: 1.0e12 shows as 1000000000, and 119.6 as 120.
    const auto shown = std::isfinite (bpm) ? juce::roundToInt (juce::jlimit (-1.0e9, 1.0e9, bpm)) : 0;
    return juce::String (shown) + " BPM";
}
} // namespace

BeatBarWidget::BeatBarWidget (const Metronome& metronomeToShow)
    : metronome (metronomeToShow)
{
    glow.setStyle (beatGlowStyle);
    ComponentPicture::attach (*this);
}

BeatBarWidget::~BeatBarWidget() = default;

std::unique_ptr<VizWidget> makeBeatBarWidget (const Metronome& metronome)
{
    return std::make_unique<BeatBarWidget> (metronome);
}

//==============================================================================
void BeatBarWidget::setStyle (int newStyle)
{
    // Limited before the comparison, so 7 becomes 1 and changes nothing when dots are already
    // shown.
    newStyle = juce::jlimit ((int) blocks, (int) dots, newStyle);
    if (newStyle == style)
        return;
    style = newStyle;
    repaint();
}

void BeatBarWidget::setShowBpm (bool show)
{
    if (show == showBpm)
        return;
    showBpm = show;
    repaint();
}

void BeatBarWidget::setShowBar (bool show)
{
    if (show == showBar)
        return;
    showBar = show;
    repaint();
}

//==============================================================================
BeatBarWidget::Beat BeatBarWidget::readBeat() const
{
    // Each value is loaded on its own, so the metronome can advance between two loads; one Beat
    // handed to every cellFill call keeps the cells on the same beat.
    Beat shown;
    shown.beats = juce::jlimit (1, maxBeats, metronome.numerator.load());
    shown.subdivision = juce::jmax (1, metronome.subdivision.load());
    shown.active = metronome.isRunning() || metronome.followingHost.load();
    shown.beat = metronome.beat.load();

    // a host's position of NaN reaches the fraction; it must not reach a colour
    const auto fraction = metronome.fraction.load();
    shown.phase = std::isfinite (fraction) ? juce::jlimit (0.0f, 1.0f, fraction) : 0.0f;

    // Bar and beat count from 0 and are shown from 1: bar 3, beat 0 reads 4.1. Widening before the
    // addition keeps the largest int from overflowing.
    shown.barText = juce::String ((juce::int64) metronome.bar.load() + 1) + "." + juce::String ((juce::int64) shown.beat + 1);
    shown.bpmText = bpmText (metronome.shownBpm.load());
    return shown;
}

juce::Colour BeatBarWidget::cellFill (const Beat& shown, int u) const
{
    // A stopped metronome lights no cell, whatever beat it last held. Halfway through a beat the
    // brightness factor is 1 - 0.35 * 0.5 = 0.825, and it ends at 0.65.
    if (shown.active && u == shown.beat)
        return beatColour (u == 0).withMultipliedBrightness (1.0f - dimmingThroughTheBeat * shown.phase);
    return theme().controlBackground;
}

//==============================================================================
void BeatBarWidget::tick()
{
    const auto active = metronome.isRunning() || metronome.followingHost.load();
    const auto beatCount = metronome.beatCounter.load();

    // stopped: once more to show it, then only when a beat still moves (a host's clock, a restart)
    if (active || wasActive || beatCount != lastBeatCount)
    {
        // After a stop, wasActive is still true for one tick, which repaints and clears it; the
        // next tick with an unchanged count does nothing.
        repaint();
        lastBeatCount = beatCount;
        wasActive = active;
    }
}

//==============================================================================
void BeatBarWidget::saveAttributes (juce::XmlElement& element) const
{
    element.setAttribute (styleKey, style);
    writeFlagAttribute (element, showBpmKey, showBpm);
    writeFlagAttribute (element, showBarKey, showBar);
}

void BeatBarWidget::loadAttributes (const juce::XmlElement& element)
{
    setStyle (readIntAttribute (element, styleKey, style, blocks, dots));
    setShowBpm (readLayoutFlag (element, showBpmKey, showBpm));
    setShowBar (readLayoutFlag (element, showBarKey, showBar));
    repaint();
}

std::unique_ptr<SettingsEditorBase> BeatBarWidget::createSettingsEditor (std::function<void()> onChanged)
{
    auto stack = makeSettingsStack();

    const auto apply = settingsRowAction (*this, onChanged);

    stack->addSection ("Look");
    // The names must stay in the order of the Style enum, as the chosen index goes straight to
    // setStyle.
    stack->addChoice ("Style", { "Blocks", "Dots" }, style, apply ([] (BeatBarWidget& w, int index) { w.setStyle (index); }));
    stack->addToggle ("Show BPM", showBpm, apply ([] (BeatBarWidget& w, bool on) { w.setShowBpm (on); }));
    stack->addToggle ("Show bar", showBar, apply ([] (BeatBarWidget& w, bool on) { w.setShowBar (on); }));
    return stack;
}

/*
 * Turns the scope's samples into a loudness or RMS reading and a running peak. Each tick reads a
 * short stretch of frames and feeds them one by one to measureFrame, which closes a block every
 * 100 ms and stores its weighted and plain power in a ring. The readings are worked out from that
 * ring on demand, so the mode only selects what is averaged and never affects the measuring. A
 * changed sample rate restarts everything through prepare before any frame of that tick is
 * measured.
 */
#include "widgets/loudness/LoudnessWidget.h"
#include "canvas/inspector/SettingsStack.h"
#include "widgets/common/ContentSignature.h"
#include "widgets/common/SettingsRowAction.h"
#include "widgets/common/WidgetAttributes.h"

namespace
{
constexpr const char* modeKey = "mode";

constexpr double blockSeconds = 0.1;
constexpr double loudnessOffset = -0.691;   // so that a 1 kHz sine reads its level
constexpr double powerFloor = 1.0e-12;

const juce::String minusInfinity = juce::String::fromUTF8 ("-\xe2\x88\x9e");

/** Per mode: the caption and how many of the newest blocks the reading averages. */
struct ReadoutRule
{
    const char* caption;
    int blocks;
    bool kWeighted;
};
// Indexed by mode, so the order must match the Mode enum and the rows of the settings editor. At
// 100 ms a block, 4 blocks make 400 ms and 30 make 3 s.
constexpr ReadoutRule readoutRules[] = {
    { "LUFS-M", 4, true },
    { "LUFS-S", 30, true },
    { "RMS", 3, false },
    { "RMS", 10, false },
};

const ReadoutRule& ruleFor (int mode)
{
    return readoutRules[juce::isPositiveAndBelow (mode, (int) std::size (readoutRules)) ? mode : 0];
}
} // namespace

LoudnessWidget::LoudnessWidget (const ScopeBuffer& scopeBuffer)
    : scope (scopeBuffer)
{
}

LoudnessWidget::~LoudnessWidget() = default;

//==============================================================================
void LoudnessWidget::setMode (int newMode)
{
    // No restart is needed: both powers are stored for each block, so the new mode reads from
    // blocks already measured.
    mode = newMode;
    repaint();
}

double LoudnessWidget::readingFor (int readoutMode) const
{
    const auto& rule = ruleFor (readoutMode);
    const auto mean = rule.kWeighted ? history.meanLoudness (rule.blocks) : history.meanPower (rule.blocks);
    // Written as a negated comparison so that a NaN mean also counts as silence. The floor of
    // 1e-12 is -120 dB, the same as silentReading; a weighted mean just above it comes to about
    // -120.7 with the offset, and valueText shows that as minus infinity as well.
    if (! (mean > powerFloor))
        return silentReading;
    return 10.0 * std::log10 (mean) + (rule.kWeighted ? loudnessOffset : 0.0);
}

juce::String LoudnessWidget::valueText() const
{
    const auto reading = readingFor (mode);
    return reading <= silentReading ? minusInfinity : juce::String (reading, 1);
}

juce::String LoudnessWidget::captionText() const
{
    // The test for zero keeps log10 away from it, and tiny peaks stop at -100.0. A peak of 0.5
    // shows as -6.0.
    const auto peakText = peak > 0.0f ? juce::String (juce::jmax (20.0 * std::log10 ((double) peak), -100.0), 1) : minusInfinity;
    return juce::String (ruleFor (mode).caption) + "   peak " + peakText;
}

//==============================================================================
void LoudnessWidget::prepare (double rate)
{
    sampleRate = rate > 0.0 ? rate : 48000.0;
    blockLength = juce::jmax (1, (int) std::lround (blockSeconds * sampleRate));
    blockFrames = 0;
    weightedSum = plainSum = 0.0;
    history = {};
    peak = 0.0f;
    leftWeighting.design (sampleRate);
    rightWeighting.design (sampleRate);
    // Keeps the rate as given, not the 48000 substituted for a rate of zero or less. Tick compares
    // against this value, so a scope that goes on reporting zero does not restart the meter on
    // each tick.
    preparedRate = rate;
}

void LoudnessWidget::tick()
{
    const auto rate = scope.getSampleRate();
    if (std::abs (rate - preparedRate) > 0.5)
        prepare (rate);

    // a sixtieth of a second a tick, whatever time passed
    frames.read (scope, ScopeFrames::windowLength (rate / 60.0, 1, ScopeBuffer::size));
    for (int i = 0; i < frames.size(); ++i)
        measureFrame (frames.left[(size_t) i], frames.right[(size_t) i]);

    // the reading as shown: its texts and the bar's end
    repaintWhenChanged (ContentSignature().addText (valueText()).addText (captionText()).addPosition (layout().filled.getRight()).get());
}

void LoudnessWidget::measureFrame (float left, float right) noexcept
{
    peak = juce::jmax (peak, std::abs (left), std::abs (right));
    // The filters carry state from sample to sample, so frames must arrive in order and each must
    // pass through, whichever mode is shown.
    const auto weightedLeft = (double) leftWeighting.process (left);
    const auto weightedRight = (double) rightWeighting.process (right);
    weightedSum += weightedLeft * weightedLeft + weightedRight * weightedRight;
    plainSum += (double) left * left + (double) right * right;

    if (++blockFrames < blockLength)
        return;

    // the channels' powers add up for loudness and average for RMS
    history.newest = (history.newest + 1) % LoudnessHistory::capacity;
    // Both sums cover two channels, hence the extra 2 for the plain power. A full-scale sine in
    // both channels has a mean square of 0.5 in each, so the plain power is 0.5 and RMS reads -3.0
    // dB.
    history.kWeightedPower[(size_t) history.newest] = weightedSum / blockLength;
    history.plainPower[(size_t) history.newest] = plainSum / (2.0 * blockLength);
    history.count = juce::jmin (history.count + 1, LoudnessHistory::capacity);
    weightedSum = plainSum = 0.0;
    blockFrames = 0;
}

//==============================================================================
void LoudnessWidget::saveAttributes (juce::XmlElement& element) const
{
    // The mode is saved as stored, even outside the table, rather than as the 0 it reads as.
    element.setAttribute (modeKey, mode);
    writeBackdropFlags (element, backdrop);
}

void LoudnessWidget::loadAttributes (const juce::XmlElement& element)
{
    setMode (readLayoutInt (element, modeKey, mode));
    readBackdropFlags (element, backdrop);
    repaint();
}

std::unique_ptr<SettingsEditorBase> LoudnessWidget::createSettingsEditor (std::function<void()> onChanged)
{
    auto stack = makeSettingsStack();
    const auto bind = settingsRowAction (*this, onChanged);

    stack->addSection ("Display");
    // a mode outside the list reads as LUFS-M, so the row shows that
    stack->addChoice ("Mode", { "LUFS Momentary", "LUFS Short-term", "RMS Fast", "RMS Slow" },
                      juce::isPositiveAndBelow (mode, (int) std::size (readoutRules)) ? mode : 0,
                      bind ([] (LoudnessWidget& w, int row) { w.setMode (row); }));

    stack->addSection ("Look");
    stack->addBackdropRows (backdrop, *this, onChanged, false);
    return stack;
}

/*
 * Sizes the strip, names the sounding notes and draws what the strip holds. headerLabels does the
 * layout: it measures each text, centres it on its key, has assignLanes separate those that
 * collide, and returns boxes that paint only has to fill. Key positions come from the keyboard
 * component, so its range and key width must be set before that. The button's click area is a
 * result of painting: paint clears it, paintSustainButton sets it and mouseDown tests it.
 */
#include "canvas/kit/text/TextMeasure.h"
#include "canvas/kit/layers/PixelGrid.h"
#include "canvas/kit/look/Theme.h"
#include "engine/theory/ChordDegrees.h"
#include "engine/theory/KeyTable.h"
#include "engine/theory/NoteNaming.h"
#include "widgets/keyboard/KeyboardWidget.h"

// The widget's strip above the keys: note labels stacked in lanes where they would overlap, and
// the Sustain button; and the labels the keys carry themselves.

namespace
{
constexpr int smallestLabelHeader = 24;
constexpr const char* sustainText = "Sustain";

// A label's horizontal extent, centre - half to centre + half, used only to assign lanes.
struct LabelSpan
{
    float centre, half;
    juce::String text;
    int lane = 0;
};

/** Each label, by centre, takes the lowest lane where it clears the label before it; returns the
    number of lanes. */
int assignLanes (std::vector<LabelSpan>& labels)
{
    std::sort (labels.begin(), labels.end(), [] (const LabelSpan& a, const LabelSpan& b) { return a.centre < b.centre; });
    std::vector<float> laneEnds;
    for (auto& label : labels)
    {
        const auto left = label.centre - label.half;
        // Touching counts as clear. With half widths of 10 and centres 10, 25 and 45, the first
        // takes lane 0 up to 20, the second starts at 15 and opens lane 1, and the third starts at
        // 35 and returns to lane 0.
        const auto free = std::find_if (laneEnds.begin(), laneEnds.end(), [left] (float end) { return end <= left; });
        label.lane = (int) std::distance (laneEnds.begin(), free);
        // The lane number is taken before this because push_back invalidates free; the 0 is
        // overwritten at once.
        if (free == laneEnds.end())
            laneEnds.push_back (0.0f);
        laneEnds[(size_t) label.lane] = label.centre + label.half;
    }
    return juce::jmax (1, (int) laneEnds.size());
}
} // namespace

int KeyboardWidget::headerHeight() const
{
    const auto height = getHeight();
    const auto labelsAbove = showNoteNames && labelPlacement == 0;
    // Without labels above, only the button needs room: 0.16 of the height, so 32 px in a widget
    // 200 px tall.
    if (! labelsAbove)
        return showSustain ? juce::jlimit (16, 44, pixelgrid::roundToEven (0.16f * (float) height)) : 0;

    // tall enough for labels sized by the key width, at most half the widget
    int whiteKeys = 0;
    for (int note = lowNote; note <= highNote; ++note)
        whiteKeys += OndelaKeyboardComponent::isBlackKey (note) ? 0 : 1;
    // Worked out from the widget's width, not asked of the keys, because resized calls this before
    // it gives them their new width.
    const auto keyWidth = whiteKeys == 0 || getWidth() < 1 ? 12.0f : (float) (getWidth() - 1) / (float) whiteKeys;
    const auto size = juce::jlimit (9.0f, 28.0f, 0.62f * keyWidth);
    const auto wanted = pixelgrid::roundToEven (2.5f * size);
    if (wanted < smallestLabelHeader)
        return smallestLabelHeader;
    // A key width of 50 gives the largest size, 28, and so wants 70 px; a widget 100 px tall
    // allows 50.
    return juce::jmin (wanted, juce::jmax (height / 2, smallestLabelHeader));
}

juce::String KeyboardWidget::noteLabelText (int note) const
{
    if (note < 0)
        return "?";

    const auto pitchClass = pitchClassOf (note);
    if (labelMode != 0)
    {
        // Degrees count from the chord root while there is one, else from the key's tonic. An
        // empty degree falls through to the note name.
        const auto reference = chordRoot >= 0 ? chordRoot : getKeyInfo (getKeyIndex()).tonic;
        const auto degree = degreeLabel (pitchClass, reference, chordType, labelMode == 2);
        if (degree.isNotEmpty())
            return degree;
    }
    return pitchClassNameInKey (pitchClass, juce::jmin (getEffectiveNoteNames(), 2), getKeyIndex());
}

void KeyboardWidget::rebuildKeyLabels()
{
    // The map stays empty unless labels belong on the keys, and passing it on empty takes old
    // labels away.
    std::map<int, juce::String> labels;
    if (showNoteNames && labelPlacement == 1)
        for (const auto note : soundingNotes)
            if (note >= keyboardComponent.getRangeStart() && note <= keyboardComponent.getRangeEnd())
                labels[note] = noteLabelText (note);

    // the widest text a label of this mode can have sizes them all, so they do not jump
    const juce::String sizingTexts[] = { longestNoteName (juce::jmin (getEffectiveNoteNames(), 2), getKeyIndex()), "bVII", "#11" };
    // setNoteLabelMode keeps labelMode within 0..2, which makes it a valid index here.
    keyboardComponent.setLabelSizingText (sizingTexts[labelMode]);
    keyboardComponent.setKeyLabels (std::move (labels));
}

//==============================================================================
void KeyboardWidget::paint (juce::Graphics& g)
{
    // Cleared before the early return, so that a button no longer drawn leaves no click area
    // behind.
    sustainButtonArea = {};
    const auto header = headerHeight();
    if (header < 1)
        return;

    const auto labels = headerLabels();
    if (! labels.empty())
    {
        g.setFont (getFont (headerLabelSize(), 500));
        g.setColour (theme().textPrimary);
        for (const auto& label : labels)
            g.drawText (label.text, label.box, juce::Justification::centred, false);
    }
    if (showSustain)
        paintSustainButton (g, header);
}

float KeyboardWidget::headerLabelSize() const
{
    // The factor and limits match those in headerHeight; change them together, or the text no
    // longer suits the strip.
    return juce::jlimit (9.0f, 28.0f, 0.62f * keyboardComponent.getKeyWidth());
}

std::vector<KeyboardWidget::HeaderLabel> KeyboardWidget::headerLabels() const
{
    const auto header = headerHeight();
    if (header < 1 || ! showNoteNames || labelPlacement != 0)
        return {};

    const auto size = headerLabelSize();
    const auto labelFont = getFont (size, 500);
    std::vector<LabelSpan> spans;
    for (const auto note : soundingNotes)
    {
        if (note < keyboardComponent.getRangeStart() || note > keyboardComponent.getRangeEnd())
            continue;
        const auto key = keyboardComponent.getRectangleForKey (note);
        if (key.isEmpty())
            continue;
        auto text = noteLabelText (note);
        // The extra 3 px on each side keep texts that share a lane at least 6 px apart.
        const auto half = (float) measureTextWidth (labelFont, text) / 2.0f + 3.0f;
        spans.push_back ({ key.getCentreX(), half, std::move (text) });
    }
    if (spans.empty())
        return {};

    const auto lanes = assignLanes (spans);
    // Rows shrink when lanes pile up: at size 9 a 24 px header gives one lane 13 px, but three
    // lanes 8 px each.
    const auto rowHeight = juce::jmin ((float) header / (float) lanes, size + 4.0f);
    const auto shownHeight = (float) juce::jmin (getHeight(), header);
    std::vector<HeaderLabel> labels;
    for (const auto& span : spans)
    {
        // The box may be wider than the span that chose the lane, so boxes in a lane can overlap
        // while their centred texts do not.
        const auto width = juce::jmax (2.0f * span.half, juce::jmax (2.2f * size, 32.0f));
        const juce::Rectangle<float> box { span.centre - width / 2.0f, shownHeight - (float) (span.lane + 1) * rowHeight, width, rowHeight };
        labels.push_back ({ span.text, box.getSmallestIntegerContainer(), span.lane });
    }
    return labels;
}

void KeyboardWidget::paintSustainButton (juce::Graphics& g, int header)
{
    const auto on = isSustainOn != nullptr && isSustainOn();
    const auto h = (float) header;
    const auto dot = juce::jmin (0.4f * h, 20.0f);
    const auto fontSize = juce::jlimit (11.0f, 24.0f, 0.4f * h);
    // The button keeps to the top 20 px even when labels make the header taller.
    const auto buttonHeight = juce::jmax (juce::jmin (header, 20), 0);

    const juce::Rectangle<float> dotArea { 6.0f, ((float) buttonHeight - dot) / 2.0f, dot, dot };
    if (on)
    {
        g.setColour (theme().accent);
        g.fillEllipse (dotArea);
    }
    else
    {
        g.setColour (theme().textMuted);
        g.drawEllipse (dotArea, 1.5f);
    }

    const auto buttonFont = getFont (fontSize, 500);
    const auto textLeft = pixelgrid::roundToEven (dot) + 12;
    const auto textWidth = juce::jmax (0, getWidth() - pixelgrid::roundToEven (dot) - 18);
    g.setFont (buttonFont);
    g.setColour (on ? theme().textPrimary : theme().textSecondary);
    g.drawText (sustainText, textLeft, 0, textWidth, buttonHeight, juce::Justification::centredLeft, false);

    const auto glyphWidth = measureTextWidth (buttonFont, sustainText);
    // The area starts at 6 and the text at dot + 12, hence dot + 6 before the text's width; it
    // ends 4 px past the text if there is room. It spans the whole header height, not just the
    // button's.
    sustainButtonArea = { 6, 0, juce::jmax (0, pixelgrid::roundToEven (dot) + 6 + juce::jmin (textWidth, glyphWidth + 4)), juce::jmin (getHeight(), header) };
}

void KeyboardWidget::mouseDown (const juce::MouseEvent& event)
{
    // The area is empty until the first paint, so earlier clicks do nothing; a missing function
    // also disables the button.
    if (! showSustain || isSustainOn == nullptr || onSustainToggled == nullptr || ! sustainButtonArea.contains (event.getPosition()))
        return;
    // The state is asked for at the click, so the switch is reversed from what it is now, not from
    // what was last drawn.
    onSustainToggled (! isSustainOn());
    repaint();
}

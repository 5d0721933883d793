/*
 * Turns the chord in each note snapshot into two strings, a symbol and a numeral, and draws one or
 * both as large text. New notes and naming changes both end in refreshTexts, which rebuilds the
 * strings from the stored chord and repaints only if one differs. The label mode never touches the
 * strings: textLines picks from them at paint time and works out font, box and colour from the
 * current size, so no layout is kept between paints.
 */
#include "widgets/chordName/ChordNameWidget.h"
#include "canvas/inspector/SettingsStack.h"
#include "canvas/kit/text/TextMeasure.h"
#include "canvas/kit/look/Theme.h"
#include "engine/theory/ChordDegrees.h"
#include "engine/theory/ChordDetection.h"
#include "engine/theory/KeyTable.h"
#include "widgets/common/SettingsRowAction.h"
#include "widgets/common/WidgetAttributes.h"

namespace
{
constexpr const char* chordLabelModeKey = "chordLabelMode";
constexpr const char* noChordText = "--";
constexpr int sideMargins = 12;
constexpr float bothSplit = 0.58f;
} // namespace

//==============================================================================
void ChordNameWidget::setLabelMode (int mode)
{
    mode = juce::jlimit (0, 2, mode);
    if (mode == labelMode)
        return;
    labelMode = mode;
    repaint();
}

void ChordNameWidget::onNotes (const NoteSnapshot& snapshot)
{
    // The chord is kept because a later key or naming change must spell it again without new
    // notes.
    chord = snapshot.chord;
    refreshTexts();
}

void ChordNameWidget::namingChanged()
{
    refreshTexts();
}

void ChordNameWidget::refreshTexts()
{
    // Without a chord both strings are empty, which textLines takes as the sign to show the
    // dashes.
    const auto absent = chord.root < 0 || chord.type == noChord;
    const auto symbol = absent ? juce::String() : chordDisplayName (chord, getEffectiveNoteNames(), getKeyIndex());
    const auto numeral = absent ? juce::String() : romanNumeral (chord, getKeyInfo (getKeyIndex()).tonic);
    if (symbol == symbolText && numeral == romanText)
        return;

    symbolText = symbol;
    romanText = numeral;
    repaint();
}

//==============================================================================
void ChordNameWidget::saveAttributes (juce::XmlElement& element) const
{
    element.setAttribute (chordLabelModeKey, labelMode);
}

void ChordNameWidget::loadAttributes (const juce::XmlElement& element)
{
    setLabelMode (readIntAttribute (element, chordLabelModeKey, labelMode, 0, 2));
}

std::unique_ptr<SettingsEditorBase> ChordNameWidget::createSettingsEditor (std::function<void()> onChanged)
{
    auto stack = makeSettingsStack();
    const auto apply = settingsRowAction (*this, std::move (onChanged));
    stack->addSection ("Display");
    // The row order is the label mode itself, 0 to 2, so the rows can't be reordered without
    // changing the meaning of the saved number.
    stack->addChoice ("Label", { "Chord symbol", "Roman numeral", "Both" }, labelMode,
                      apply ([] (ChordNameWidget& w, int index) { w.setLabelMode (index); }));
    return stack;
}

//==============================================================================
float ChordNameWidget::fitSizeToWidth (const juce::Font& font, const juce::String& text, float size, float limit)
{
    if (text.isEmpty() || limit <= 0.0f || size <= 0.0f)
        return size;

    // Width is taken to grow in step with size: text 250 wide at size 100 with a limit of 200
    // gives 80.
    const auto width = measureLineWidth (font.withHeight (juce::jlimit (0.1f, 10000.0f, size)), text);
    return width > limit && width > 0.0f ? size * limit / width : size;
}

ChordNameWidget::TextLine ChordNameWidget::fittedLine (const juce::String& text, float size, int weight, juce::Rectangle<int> box,
                                                       juce::Justification justification, juce::Colour colour) const
{
    // The margins leave 6 pixels each side of centred text: a width of 200 gives a limit of 188.
    // The limit stays at 1 or more because fitSizeToWidth returns the size unshrunk for a limit of
    // zero or less.
    const auto limit = (float) juce::jmax (1, getWidth() - sideMargins);
    const auto unfitted = getFont (size, weight);
    return { text, unfitted.withHeight (fitSizeToWidth (unfitted, text, size, limit)), box, justification, colour };
}

std::vector<ChordNameWidget::TextLine> ChordNameWidget::textLines() const
{
    const auto width = getWidth();
    const auto height = (float) getHeight();
    const auto& primary = labelMode == 1 ? romanText : symbolText;
    const auto& palette = theme();

    if (primary.isEmpty())
        return { { noChordText, getFont (juce::jlimit (14.0f, 320.0f, 0.6f * height), 400), getLocalBounds(),
                   juce::Justification::centred, palette.textMuted } };

    if (labelMode != 2)
        return { fittedLine (primary, juce::jlimit (18.0f, 320.0f, 0.6f * height), 600, getLocalBounds(),
                             juce::Justification::centred, palette.textPrimary) };

    // the symbol stands on the split line and the numeral hangs from it
    const auto split = juce::jmin (getHeight(), juce::roundToInt (bothSplit * height));
    // At height 200 the split is at 116, the symbol starts at size 90 and the numeral at 56 before
    // fitting to width.
    return { fittedLine (symbolText, juce::jlimit (16.0f, 320.0f, 0.45f * height), 600, { 0, 0, width, split },
                         juce::Justification::centredBottom, palette.textPrimary),
             fittedLine (romanText, juce::jlimit (12.0f, 200.0f, 0.28f * height), 500, { 0, split, width, getHeight() - split },
                         juce::Justification::centredTop, palette.textSecondary) };
}

void ChordNameWidget::paint (juce::Graphics& g)
{
    for (const auto& line : textLines())
    {
        g.setColour (line.colour);
        g.setFont (line.font);
        g.drawText (line.text, line.box, line.justification, false);
    }
}

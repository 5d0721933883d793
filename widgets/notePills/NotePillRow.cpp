/*
 * Lays equal pills in a row at full height, their shared width taken from a sample text rather
 * than from the labels. Setters return early when nothing changes and otherwise lay the row out
 * again, since labels, sample, font and alignment can each affect the positions.
 */
#include "widgets/notePills/NotePillRow.h"
#include "canvas/kit/text/TextMeasure.h"
#include "widgets/common/NoteFont.h"

namespace
{
int baseSize (int height)
{
    return juce::jlimit (24, 72, juce::roundToInt (0.72f * (float) height));
}
} // namespace

void NotePillRow::setSizingSample (const juce::String& sample)
{
    if (sample == sizingSample)
        return;
    sizingSample = sample;
    resized();
}

void NotePillRow::setPills (const std::vector<juce::String>& newLabels)
{
    if (newLabels == labels)
        return;

    labels = newLabels;
    // New labels replace all the pills, even those whose text stays the same, because a pill's
    // text is const.
    pills.clear();
    for (const auto& label : labels)
        addAndMakeVisible (pills.add (new NotePill (label, fontFamily)));
    resized();
}

void NotePillRow::setAlignment (int newAlignment)
{
    newAlignment = juce::jlimit (0, 2, newAlignment);
    if (newAlignment == alignment)
        return;
    alignment = newAlignment;
    resized();
}

void NotePillRow::setFontFamily (const juce::String& family)
{
    if (family == fontFamily)
        return;
    fontFamily = family;
    for (auto* pill : pills)
        pill->setFontFamily (family);
    resized();
}

int NotePillRow::pillWidth() const
{
    const auto height = (float) getHeight();
    const auto size = baseSize (getHeight());
    if (sizingSample.isEmpty())
        return size;

    const auto fontSize = juce::jlimit (9.0f, 30.0f, 0.5f * height);
    const auto textWidth = measureTextWidth (noteFontFor (fontFamily, fontSize, 500), sizingSample);
    // At height 40 the font is 20 and the padding 18, so a 30 px sample gives 48.
    return juce::jmax (size, textWidth + juce::roundToInt (0.9f * fontSize));
}

void NotePillRow::resized()
{
    const auto count = pills.size();
    const auto width = pillWidth();
    const auto gap = juce::jmax (3, juce::roundToInt (0.2f * (float) baseSize (getHeight())));
    const auto total = count == 0 ? 0 : count * width + (count - 1) * gap;
    // Three 48 px pills with gaps of 6 take 156; in 200 px they start at 44 right-aligned, 22
    // centred and 0 left-aligned.
    const auto first = alignment == 2 ? getWidth() - total : alignment == 1 ? (getWidth() - total) / 2 : 0;

    for (int i = 0; i < count; ++i)
        pills[i]->setBounds (first + i * (width + gap), 0, width, getHeight());
}

/*
 * Settles one text colour and one text size for the whole keyboard, then writes each label at the
 * bottom of its key. The size comes from the key width and a single measured text before any key
 * is visited. Both the skinned and the neon paint path call paintKeyLabels last, which keeps the
 * text above fills, glow and edges.
 */
#include "canvas/kit/look/Fonts.h"
#include "canvas/kit/text/TextMeasure.h"
#include "widgets/keyboard/OndelaKeyboardComponent.h"

// Labels drawn on lit keys: one size for all, fitted to the key width, in a colour that reads on
// every lit key of the skin.

namespace
{
constexpr float smallestLabel = 8.0f;
constexpr float measuringHeight = 100.0f;
} // namespace

// Judges black and white text by their worst case over twelve note fills, each laid over both key
// bodies. With lightnesses from 0.3 to 0.8, black scores 0.3 and white 0.2, so black is taken; a
// tie gives black too.
juce::Colour OndelaKeyboardComponent::labelContrastColour() const
{
    auto minLight = 1.0f, minDark = 1.0f;
    for (int pitchClass = 0; pitchClass < 12; ++pitchClass)
    {
        const auto fill = noteFill (pitchClass);
        for (const auto body : { skin.whiteBottom, skin.blackBottom })
        {
            const auto lit = body.isTransparent() ? fill : body.overlaidWith (fill);
            const auto lightness = lit.getPerceivedBrightness();
            minLight = juce::jmin (minLight, lightness);
            minDark = juce::jmin (minDark, 1.0f - lightness);
        }
    }
    return minLight >= minDark ? juce::Colours::black : juce::Colours::white;
}

void OndelaKeyboardComponent::paintKeyLabels (juce::Graphics& g)
{
    if (keyLabels.empty())
        return;

    // Without a set sizing text the label with the most characters stands in, the first of them on
    // equal length.
    auto sizingText = labelSizingText;
    if (sizingText.isEmpty())
        for (const auto& [note, text] : keyLabels)
            if (text.length() > sizingText.length())
                sizingText = text;

    const auto family = labelFontFamily.isNotEmpty() ? labelFontFamily : getInterfaceFontFamily();
    const auto sizingWidth = (float) measureTextWidth (fontForFamily (family, measuringHeight, 500), sizingText);
    const auto whiteWidth = getKeyWidth();
    const auto maxSize = juce::jlimit (8.0f, 22.0f, 0.62f * whiteWidth);
    // Width is taken to grow in step with font size: a text 200 wide at height 100, given a space
    // of 17, gets 17 / 170 * 100 = 10. The 0.85 lets text overrun by about 18%, which
    // drawFittedText may squeeze back.
    const auto fit = [&] (float space)
    {
        return space <= 0.0f || sizingWidth <= 0.0f ? 0.0f : juce::jmin (space / (0.85f * sizingWidth) * measuringHeight, maxSize);
    };
    const auto whiteSize = fit (whiteWidth - 2.0f - 2.0f * skin.whiteInset);
    const auto blackSize = fit (0.7f * whiteWidth - 2.0f);

    // one size for every label; when black keys would need too small a text they go without
    auto size = juce::jmin (whiteSize, blackSize);
    // At key width 20, no inset and sizing width 200, white keys allow 10.6 but black ones 7.1, so
    // only white keys are labelled, at 10.6.
    const auto labelBlackKeys = size >= smallestLabel;
    if (! labelBlackKeys)
        size = whiteSize;
    if (size < smallestLabel)
        return;

    g.setColour (skin.labelColourOverride != 0 ? juce::Colour (skin.labelColourOverride) : labelContrastColour());
    g.setFont (fontForFamily (family, size, 500));
    const auto belowBlackKeys = 0.7f * (float) getHeight();

    for (const auto& [note, text] : keyLabels)
    {
        if (note < getRangeStart() || note > getRangeEnd() || text.isEmpty() || (isBlackKey (note) && ! labelBlackKeys))
            continue;
        const auto key = getRectangleForKey (note);
        if (key.isEmpty())
            continue;

        juce::Rectangle<float> area;
        if (skin.isNeon())
            area = keyShape (note, skin.whiteInset).body;
        else if (isBlackKey (note))
            area = key;
        else
            area = juce::Rectangle<float>::leftTopRightBottom (key.getX(), belowBlackKeys, key.getRight(), key.getBottom())
                       .reduced (whiteKeyInset (note), 0.0f);

        // The gap below the text follows its size, but takes at most a third of a low area, and
        // never less than 2 pixels.
        const auto margin = juce::jmax (2.0f, juce::jmin (0.33f * area.getHeight(), 0.55f * size));
        const juce::Rectangle<float> box { area.getX() + 1.0f, area.getY(), juce::jmax (area.getWidth() - 2.0f, 0.0f),
                                           juce::jmax (area.getHeight() - margin, 0.0f) };
        g.drawFittedText (text, box.getSmallestIntegerContainer(), juce::Justification::centredBottom, 1, 0.7f);
    }
}

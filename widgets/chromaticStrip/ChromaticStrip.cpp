/*
 * Paints twelve boxes in a row, lights those that match the root or a sounding pitch class, and
 * writes a name under each. Setters store a value and ask for a repaint; the names are rebuilt
 * only when scheme or key changes, while lit state and geometry are worked out afresh in each
 * paint. A paint goes boxes, glow, names, and the glow is clipped away from the lit cells.
 */
#include "widgets/chromaticStrip/ChromaticStrip.h"
#include "canvas/kit/glow/GlowSetting.h"
#include "canvas/kit/look/Theme.h"
#include "engine/theory/NoteNaming.h"
#include "widgets/common/FramedBox.h"
#include "widgets/common/NoteFont.h"

namespace
{
constexpr int stripGlowStyle = 3;
constexpr float cellGap = 3.0f;
constexpr float cellCorner = 1.0f;
constexpr float stripLeastLabelSqueeze = 0.75f;

/** The whole pixels a cell touches. */
juce::Rectangle<int> coveringPixels (juce::Rectangle<float> area)
{
    // Rounding outward takes in the partly covered edge pixels, so a cell from 33.0 to 63.5 gives
    // 33 to 64 and the glow can't tint its edge.
    return juce::Rectangle<int>::leftTopRightBottom ((int) std::floor (area.getX()), (int) std::floor (area.getY()),
                                                     (int) std::ceil (area.getRight()), (int) std::ceil (area.getBottom()));
}
} // namespace

ChromaticStrip::ChromaticStrip()
{
    glow.setStyle (stripGlowStyle);
    // neighbouring lit cells glow as one shape, as they always have
    glow.setOverlaps (PieceGlow::Overlaps::blurredTogether);
    // The setters return early on an unchanged value, so the names for the default scheme and key
    // have to be made here.
    refreshNames();
}

//==============================================================================
void ChromaticStrip::setNotes (int chordRoot, std::vector<int> soundingPitchClasses)
{
    root = chordRoot;
    pitchClasses = std::move (soundingPitchClasses);
    repaint();
}

void ChromaticStrip::setScheme (int namingScheme)
{
    if (namingScheme == scheme)
        return;
    scheme = namingScheme;
    refreshNames();
    repaint();
}

void ChromaticStrip::setKeyIndex (int index)
{
    if (index == keyIndex)
        return;
    keyIndex = index;
    refreshNames();
    repaint();
}

void ChromaticStrip::setFontFamily (const juce::String& family)
{
    if (family == fontFamily)
        return;
    fontFamily = family;
    repaint();
}

void ChromaticStrip::refreshNames()
{
    for (int pitchClass = 0; pitchClass < 12; ++pitchClass)
        names[(size_t) pitchClass] = pitchClassNameInKey (pitchClass, scheme, keyIndex);
}

bool ChromaticStrip::isLit (int pitchClass) const
{
    // A root that isn't among the sounding pitch classes still lights its cell; a root of -1
    // matches no cell.
    return pitchClass == root || std::find (pitchClasses.begin(), pitchClasses.end(), pitchClass) != pitchClasses.end();
}

//==============================================================================
juce::Rectangle<float> ChromaticStrip::Geometry::cell (int pitchClass) const
{
    return { (float) pitchClass * (cellWidth + cellGap), (float) glowMargin, cellWidth, cellHeight };
}

ChromaticStrip::Geometry ChromaticStrip::geometry() const
{
    const auto height = (float) getHeight();
    const auto labelHeight = juce::jlimit (12, 40, juce::roundToInt (0.22f * height));
    const auto glowMargin = isGlowEnabled() ? juce::jlimit (4, 24, juce::roundToInt (0.14f * height)) : 0;
    // For a strip of 393 by 100 with glow, the label row is 22, the margin above the cells 14, and
    // each cell 30 by 64. The cells end at 78, where the label row starts.
    return { labelHeight, glowMargin, ((float) getWidth() - 11.0f * cellGap) / 12.0f, height - (float) (glowMargin + labelHeight) };
}

void ChromaticStrip::paint (juce::Graphics& g)
{
    const auto shape = geometry();
    if (! shape.hasCells())
        return;

    const auto& palette = theme();
    for (int pitchClass = 0; pitchClass < 12; ++pitchClass)
    {
        const auto lit = isLit (pitchClass);
        paintFramedBox (g, shape.cell (pitchClass), lit ? palette.accent : palette.controlBackground, lit ? palette.accent : palette.outline);
    }

    // The glow comes before the names so that it doesn't cover them.
    if (isGlowEnabled())
        paintGlow (g, shape);

    g.setColour (palette.textMuted);
    g.setFont (noteFontFor (fontFamily, juce::jlimit (8.0f, 20.0f, 0.72f * (float) shape.labelHeight), 400));
    for (int pitchClass = 0; pitchClass < 12; ++pitchClass)
    {
        const auto cell = shape.cell (pitchClass);
        const juce::Rectangle<int> box ((int) cell.getX(), getHeight() - shape.labelHeight, (int) cell.getWidth(), shape.labelHeight);
        g.drawFittedText (names[(size_t) pitchClass], box, juce::Justification::centred, 1, stripLeastLabelSqueeze);
    }
}

void ChromaticStrip::paintGlow (juce::Graphics& g, const Geometry& shape)
{
    std::vector<juce::Path> litCells;
    juce::RectangleList<int> aroundCells (getLocalBounds());
    for (int pitchClass = 0; pitchClass < 12; ++pitchClass)
    {
        if (! isLit (pitchClass))
            continue;
        const auto cell = shape.cell (pitchClass);
        litCells.emplace_back().addRoundedRectangle (cell, cellCorner);
        // Taken out of the clip region, which starts as the whole strip; unlit cells stay in it,
        // so a neighbour's glow can fall on them.
        aroundCells.subtract (coveringPixels (cell));
    }
    if (litCells.empty())
        return;

    // the glow shows around the lit cells, never on them
    const juce::Graphics::ScopedSaveState saved (g);
    g.reduceClipRegion (aroundCells);
    glow.setArea (getLocalBounds(), juce::jmax (0, juce::roundToInt (0.35f * shape.cellHeight)));
    glow.draw (g, shape.cellHeight, { { theme().accent, 1.0f, std::move (litCells) } });
}

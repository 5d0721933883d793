/*
 * Draws the ring from shapes prepared ahead of painting. A change of notes, root highlight or size
 * runs rebuildShapes, which stores the geometry, the lines between lit nodes and the paths for the
 * glows; paint and radiusAt read that stored geometry, so nothing is drawn until a usable size has
 * arrived. Naming changes rebuild just the labels, and a new font needs only a repaint. Painting
 * goes from back to front: line glow, lines, node glow, then discs with their labels.
 */
#include "widgets/circleOfFifths/CircleOfFifthsChart.h"
#include "canvas/kit/glow/GlowSetting.h"
#include "canvas/kit/look/Theme.h"
#include "engine/theory/NoteNaming.h"
#include "widgets/common/NoteFont.h"

namespace
{
constexpr int circleGlowStyle = 1;
constexpr int smallestSide = 60;
constexpr float lineWidth = 2.0f;
constexpr float circleLeastLabelSqueeze = 0.7f;
} // namespace

CircleOfFifthsChart::CircleOfFifthsChart()
{
    // Nodes close together glow as one shape, as they always have (their wide glows summed would
    // stray several steps); the lines' glows add up within two, and the few lines a ring can have
    // keep their masks.
    nodeGlow.setStyle (circleGlowStyle);
    nodeGlow.setOverlaps (PieceGlow::Overlaps::blurredTogether);
    lineGlow.setStyle (circleGlowStyle);
    // Needed because setScheme and setUseSharps return early on the default values, which would
    // leave the nodes unnamed.
    refreshLabels();
}

//==============================================================================
void CircleOfFifthsChart::setNotes (std::vector<int> newPitchClasses, int newRoot)
{
    // The comparison is by order too, so callers have to pass the pitch classes sorted or the same
    // set counts as a change.
    if (newPitchClasses == pitchClasses && newRoot == root)
        return;
    pitchClasses = std::move (newPitchClasses);
    root = newRoot;
    rebuildShapes();
    repaint();
}

void CircleOfFifthsChart::setHighlightRoot (bool shouldHighlight)
{
    if (shouldHighlight == highlightRoot)
        return;
    highlightRoot = shouldHighlight;
    // The highlighted root has a larger radius, so the glow path of its node changes with the
    // flag.
    rebuildShapes();
    repaint();
}

void CircleOfFifthsChart::setFontFamily (const juce::String& family)
{
    if (family == fontFamily)
        return;
    fontFamily = family;
    repaint();
}

void CircleOfFifthsChart::setScheme (int namingScheme)
{
    if (namingScheme == scheme)
        return;
    scheme = namingScheme;
    refreshLabels();
    repaint();
}

void CircleOfFifthsChart::setUseSharps (bool sharps)
{
    if (sharps == useSharps)
        return;
    useSharps = sharps;
    refreshLabels();
    repaint();
}

void CircleOfFifthsChart::refreshLabels()
{
    for (int position = 0; position < 12; ++position)
    {
        // Labels are stored by ring position, not pitch class: position 1 holds pitch class 7.
        const auto pitchClass = pitchClassAt (position);
        labels[(size_t) position] = useSharps ? sharpNoteName (pitchClass, scheme) : flatNoteName (pitchClass, scheme);
    }
}

//==============================================================================
juce::Point<float> CircleOfFifthsChart::Geometry::nodeCentre (int position) const
{
    // Each position is 30 degrees. Position 0 gives -90 degrees, the top; position 3 gives 0, the
    // right, since y grows downward and the angle runs clockwise.
    const auto angle = ((float) position / 6.0f - 0.5f) * juce::MathConstants<float>::pi;
    return { centre.x + ringRadius * std::cos (angle), centre.y + ringRadius * std::sin (angle) };
}

CircleOfFifthsChart::Geometry CircleOfFifthsChart::geometry() const
{
    const auto width = (float) getWidth(), height = (float) getHeight();
    const auto side = juce::jmin (width, height);
    const auto nodeRadius = juce::jlimit (9.0f, 56.0f, 0.068f * side);
    const auto rootRadius = 1.2f * nodeRadius;
    // Room for the enlarged root is kept even with the highlight off, so the ring doesn't move
    // when it is switched. With a side of 400 the node radius is 27.2, the root radius 32.64 and
    // the ring radius 159.36, which leaves 8 pixels outside an enlarged node.
    const auto ringRadius = 0.5f * side - rootRadius - 8.0f;
    const auto drawable = getWidth() >= smallestSide && getHeight() >= smallestSide && nodeRadius <= ringRadius;
    return { drawable, { width / 2.0f, height / 2.0f }, nodeRadius, rootRadius, ringRadius };
}

bool CircleOfFifthsChart::isLitAt (int position) const
{
    return std::find (pitchClasses.begin(), pitchClasses.end(), pitchClassAt (position)) != pitchClasses.end();
}

bool CircleOfFifthsChart::isStrongAt (int position) const
{
    // With the highlight on and no root, or a root that doesn't sound, no node is strong.
    return isLitAt (position) && (! highlightRoot || (root >= 0 && position == positionOf (root)));
}

float CircleOfFifthsChart::radiusAt (int position) const
{
    // Sounding isn't asked for here, so a silent root is enlarged as well.
    return highlightRoot && root >= 0 && position == positionOf (root) ? shape.rootRadius : shape.nodeRadius;
}

void CircleOfFifthsChart::resized()
{
    rebuildShapes();
}

void CircleOfFifthsChart::rebuildShapes()
{
    // Comes first, because radiusAt and the centres below read the stored shape.
    shape = geometry();
    lines.clear();
    lineSegments.clear();
    litNodes.clear();

    std::vector<int> lit;
    for (int position = 0; position < 12; ++position)
    {
        if (! isLitAt (position))
            continue;
        lit.push_back (position);
        const auto radius = radiusAt (position);
        const auto centre = shape.nodeCentre (position);
        litNodes.emplace_back().addEllipse (centre.x - radius, centre.y - radius, 2.0f * radius, 2.0f * radius);
    }

    // each segment is its own subpath; two nodes make one line, three or more a closed ring
    const auto segments = lit.size() == 2 ? 1 : lit.size() >= 3 ? lit.size() : 0;
    for (size_t i = 0; i < segments; ++i)
    {
        const auto from = shape.nodeCentre (lit[i]), to = shape.nodeCentre (lit[(i + 1) % lit.size()]);
        lines.startNewSubPath (from);
        lines.lineTo (to);
        // a line's glow piece runs the same way whichever chord lit it, so that its masks are found again
        const auto [first, last] = std::minmax (lit[i], lit[(i + 1) % lit.size()]);
        auto& segment = lineSegments.emplace_back();
        segment.startNewSubPath (shape.nodeCentre (first));
        segment.lineTo (shape.nodeCentre (last));
    }
}

//==============================================================================
void CircleOfFifthsChart::paint (juce::Graphics& g)
{
    if (! shape.drawable)
        return;

    const auto accent = theme().accent;
    const auto radius = shape.nodeRadius;
    const juce::PathStrokeType stroke (lineWidth);
    if (isGlowEnabled() && ! lineSegments.empty())
    {
        lineGlow.setArea (getLocalBounds(), juce::jmax (0, juce::roundToInt (0.8f * radius)));
        lineGlow.draw (g, 0.8f * radius, { { accent, 1.0f, lineSegments } }, stroke);
    }
    g.setColour (accent.withAlpha ((juce::uint8) 0x8C));
    g.strokePath (lines, stroke);

    if (isGlowEnabled() && ! litNodes.empty())
    {
        nodeGlow.setArea (getLocalBounds(), juce::jmax (0, juce::roundToInt (1.3f * radius)));
        nodeGlow.draw (g, 2.0f * radius, { { accent, 1.0f, litNodes } });
    }

    for (int position = 0; position < 12; ++position)
        paintNode (g, position);
}

void CircleOfFifthsChart::paintNode (juce::Graphics& g, int position)
{
    const auto& palette = theme();
    const auto radius = radiusAt (position);
    const auto box = juce::Rectangle<float> (2.0f * radius, 2.0f * radius).withCentre (shape.nodeCentre (position));
    const auto lit = isLitAt (position);
    const auto strong = isStrongAt (position);

    // a disc looks one of three ways, each drawn once at its place and size
    const auto kind = (lit ? 1u : 0u) | (strong ? 2u : 0u);
    // Kinds in use are 0 unlit, 1 lit and 3 strong, as strong implies lit. The lambda captures
    // just these two flags, so whatever else should alter a disc has to go into the kind too.
    nodeDiscs.draw (g, kind, box, [lit, strong] (juce::Graphics& dg, juce::Rectangle<float> area) { paintDisc (dg, area, lit, strong); });

    g.setColour (strong ? juce::Colours::white : lit ? palette.textPrimary : palette.textSecondary);
    g.setFont (noteFontFor (fontFamily, juce::jlimit (9.0f, 40.0f, 0.95f * radius), 600));
    g.drawFittedText (labels[(size_t) position], box.toNearestInt(), juce::Justification::centred, 1, circleLeastLabelSqueeze);
}

void CircleOfFifthsChart::paintDisc (juce::Graphics& g, juce::Rectangle<float> box, bool lit, bool strong)
{
    const auto& palette = theme();

    // the disc under the node hides the lines that meet at its centre
    const auto inner = juce::jmax (0.0f, box.getWidth() - 2.0f);
    // Needed for lit nodes in particular, whose fill can be translucent; staying one pixel inside
    // keeps this colour from showing at the disc's rim.
    g.setColour (palette.plotBackground);
    g.fillEllipse (box.getX() + 1.0f, box.getY() + 1.0f, inner, inner);

    g.setColour (strong ? palette.accent : lit ? palette.accent.withAlpha ((juce::uint8) 0x61) : palette.controlBackground);
    g.fillEllipse (box);
    g.setColour (lit ? palette.accent : palette.textMuted);
    g.drawEllipse (box, lit ? 2.0f : 1.0f);
}

#include "canvas/kit/layers/LayerBlit.h"
#include "canvas/kit/look/ColourMaps.h"
#include "canvas/kit/look/Theme.h"
#include "engine/theory/KeyTable.h"
#include "widgets/common/NoteColours.h"
#include "widgets/common/WidgetBackdrop.h"
#include "widgets/keyboard/KeyboardWidget.h"
#include "widgets/pianoRoll/PianoRollWidget.h"

// The roll's picture: backdrop, guides, the glow around the bars, then the bars, black keys on top.

namespace
{
constexpr float blackKeyShade = 0.72f;
constexpr float pastFarEdge = 4.0f;   // a bar older than the window reaches this far beyond the edge
constexpr float glowShare = 0.35f;    // of the key width: how far the glow spreads at amount 1
constexpr float backdropCorner = 4.0f;
constexpr float borderAlpha = 0.45f;
constexpr int fadeBuckets = 16;

/** A bar's outline: square corners on the now-line side while the note is held. */
void addBarOutline (juce::Path& path, const PianoRollWidget::RollBar& bar, bool nowLineAtTop)
{
    if (bar.radius <= 0.5f)
    {
        path.addRectangle (bar.x, bar.y, bar.width, bar.height);
        return;
    }
    const auto roundTop = ! bar.active || ! nowLineAtTop;
    const auto roundBottom = ! bar.active || nowLineAtTop;
    path.addRoundedRectangle (bar.x, bar.y, bar.width, bar.height, bar.radius, bar.radius,
                              roundTop, roundTop, roundBottom, roundBottom);
}
} // namespace

juce::Colour PianoRollWidget::noteColour (int note, const Lanes& lanes) const
{
    auto colour = rollColor != autoNoteColours ? noteColourForMode (rollColor, pitchClassOf (note), pitchClassOf (getKeyIndex()))
                : lanes.keyboard != nullptr    ? lanes.keyboard->getKeyboard().noteColour (note)
                                               : theme().accent;
    colour = colour.withAlpha (1.0f);
    if (rollBlackDark && OndelaKeyboardComponent::isBlackKey (note))
        colour = scaleColourBrightness (colour, blackKeyShade, colour.getFloatAlpha());
    return colour;
}

const std::vector<PianoRollWidget::RollBar>& PianoRollWidget::buildBars (const Lanes& lanes, double now)
{
    bars.clear();
    bars.reserve (history.size());

    const auto height = (double) getHeight();
    const auto reach = juce::jmax (height, 1.0);
    const auto pixelsPerSecond = reach / windowSeconds();

    for (const auto& entry : history)
    {
        const auto lane = lanes.of (entry.note);
        if (lane.isEmpty())
            continue;

        const auto tail = (entry.active ? 0.0 : now - entry.end) * pixelsPerSecond;
        if (tail > reach)
            continue;
        const auto head = juce::jmin ((now - entry.start) * pixelsPerSecond, reach + pastFarEdge);
        if (tail >= head)
            continue;

        const auto colour = noteColour (entry.note, lanes);
        const auto fraction = tail / reach;
        const auto fade = rollFade && fraction >= 0.0 ? 1.0 - juce::jmin (1.0, fraction) : 1.0;
        const auto alpha = juce::jmin (255, (int) std::lround (colour.getAlpha() * fade));
        const auto barHeight = (float) (head - tail);

        bars.push_back ({ lane.getStart(),
                          (float) (rollDir == 0 ? tail : height - head),
                          lane.getLength(),
                          barHeight,
                          juce::jmin (barHeight / 2.0f, lanes.keyUnit * rollCorner / 2.0f),
                          colour.withAlpha ((juce::uint8) alpha),
                          entry.active,
                          OndelaKeyboardComponent::isBlackKey (entry.note),
                          juce::jlimit (0, fadeBuckets - 1, (int) (fade * fadeBuckets)) });
    }
    return bars;
}

//==============================================================================
void PianoRollWidget::paint (juce::Graphics& g)
{
    if (getWidth() <= 0 || getHeight() <= 0)
        return;

    // Fading bars change everywhere as they age, and a picture off whole pixels would not show
    // what a paint shows: those paint everything.
    const auto now = clock();
    const auto scale = g.getInternalContext().getPhysicalPixelScaleFactor();
    if (rollFade || ! LayerBlit::landsOnWholePixels (g, {}, scale))
    {
        picture.reset (0, 0, 1.0f);
        paintAt (g, now);
        return;
    }
    paintFromPicture (g, now, scale);
}

void PianoRollWidget::paintAt (juce::Graphics& g, double now)
{
    if (backdrop.showBg)
        fillWidgetBackdrop (g, getLocalBounds().toFloat());

    const auto lanes = currentLanes();
    if (backdrop.showGuides)
        paintGuides (g, lanes);

    buildBars (lanes, now);
    if (bars.empty())
        return;

    if (const auto glow = getEffectiveGlow(); glow.enabled)
        paintGlow (g, lanes.keyUnit * glowShare * glow.amount);
    paintBars (g);
}

PianoRollWidget::PictureKey PianoRollWidget::pictureKeyFor (const Lanes& lanes, float scale) const
{
    // the keyboard followed lends its geometry and its note colours
    auto lanesKey = geometrySignature (lanes);
    if (lanes.keyboard != nullptr)
    {
        const auto& keys = lanes.keyboard->getKeyboard();
        lanesKey ^= ((juce::uint64) (keys.getNoteColourMode() + 2) << 8) ^ ((juce::uint64) keys.getKeyTableIndex() << 16)
                    ^ ((juce::uint64) (keys.getSkin().isNeon() ? 1 : 0) << 24);
    }
    else
    {
        lanesKey = ((juce::uint64) rollLow << 8) ^ (juce::uint64) rollHigh;
    }
    return { getWidth(), getHeight(), scale, rollDir, rollColor, getKeyIndex(), rollSpeed, rollCorner,
             rollBlackDark, rollBorder, backdrop.showBg, backdrop.showGuides, lanesKey };
}

void PianoRollWidget::paintFromPicture (juce::Graphics& g, double now, float scale)
{
    const auto lanes = currentLanes();
    const auto key = pictureKeyFor (lanes, scale);
    auto look = LookStamp::current();
    const auto width = juce::roundToInt ((float) getWidth() * scale), height = juce::roundToInt ((float) getHeight() * scale);
    const auto rowsPerSecond = (double) height / windowSeconds();
    const auto rows = std::floor ((now - pictureTime) * rowsPerSecond);
    const auto paintAtPictureTime = [this] (juce::Graphics& pg) { paintAt (pg, pictureTime); };

    if (! picture.isValid() || key != pictureKey || look != pictureLook || historyCut || rows < 0.0 || rows >= (double) height)
    {
        picture.reset (width, height, scale);
        pictureKey = key;
        pictureLook = std::move (look);
        historyCut = false;
        notesChanged = false;
        pictureTime = now;
        picture.redraw ({ 0, height }, paintAtPictureTime);
        // a first picture shows exactly what a paint shows; the kept one rounds its translucent
        // edges a step or two apart
        paintAt (g, now);
        return;
    }

    // Bars keep their place relative to the moment, so the picture moves by whole rows and the
    // moment it shows moves with it (never more than a row behind). What changes besides is near
    // the edges: bars growing, starting and ending at the now-line, the far edge, the corners.
    const auto moved = (int) rows;
    if (moved == 0 && ! notesChanged)
    {
        picture.draw (g);   // nothing moved or began since
        return;
    }
    notesChanged = false;
    pictureTime += (double) moved / rowsPerSecond;
    const auto glow = getEffectiveGlow();
    const auto around = lanes.keyUnit * (glow.enabled ? glowShare * glow.amount : 0.0f) + lanes.keyUnit * rollCorner / 2.0f;
    const auto nearEdge = (int) std::ceil ((around + 3.0f) * scale);
    const auto farEdge = (int) std::ceil ((around + pastFarEdge + backdropCorner + 2.0f) * scale);

    picture.scroll (rollDir == 0 ? moved : -moved);
    if (rollDir == 0)
    {
        picture.redraw ({ 0, moved + nearEdge }, paintAtPictureTime);
        picture.redraw ({ height - farEdge, height }, paintAtPictureTime);
    }
    else
    {
        picture.redraw ({ height - moved - nearEdge, height }, paintAtPictureTime);
        picture.redraw ({ 0, farEdge }, paintAtPictureTime);
    }
    picture.draw (g);
}

void PianoRollWidget::paintGuides (juce::Graphics& g, const Lanes& lanes) const
{
    const auto height = (float) getHeight();
    g.setColour (theme().outline);

    // a line at the left of every C
    for (int note = lanes.low + pitchClassOf (-lanes.low); note <= lanes.high; note += 12)
        if (const auto lane = lanes.of (note); ! lane.isEmpty())
            g.fillRect (juce::Rectangle<float> (lane.getStart(), 0.0f, 1.0f, height));

    const auto nowLine = rollDir == 0 ? 0.0f : height;
    g.fillRect (juce::Rectangle<float> (0.0f, nowLine - 0.75f, (float) getWidth(), 1.5f));
}

void PianoRollWidget::paintBars (juce::Graphics& g) const
{
    juce::Path outline;
    for (const bool blackKeys : { false, true })
    {
        for (const auto& bar : bars)
        {
            if (bar.blackKey != blackKeys)
                continue;

            outline.clear();
            addBarOutline (outline, bar, rollDir == 0);
            g.setColour (bar.colour);
            g.fillPath (outline);

            if (rollBorder)
            {
                g.setColour (juce::Colours::black.withAlpha (juce::jmin (1.0f, borderAlpha * bar.colour.getFloatAlpha())));
                g.strokePath (outline, juce::PathStrokeType (1.0f));
            }
        }
    }
}

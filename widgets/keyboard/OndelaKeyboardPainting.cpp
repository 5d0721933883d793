#include "canvas/VizWidget.h"
#include "canvas/kit/glow/GlowPainter.h"
#include "canvas/kit/glow/GlowSetting.h"
#include "canvas/kit/layers/PixelGrid.h"
#include "canvas/kit/look/Fonts.h"
#include "canvas/kit/look/Theme.h"
#include "widgets/keyboard/OndelaKeyboardComponent.h"

#include <optional>

// The keyboard's paint order and its keys: bodies, lit and hovered fills, shadows, edges and
// octave labels. The glow and the on-key labels have files of their own.

namespace
{
constexpr juce::uint8 sideStripAlpha = 0x4C;
constexpr juce::uint32 blackKeyShadowColour = 0x66000000;

juce::ColourGradient verticalGradient (juce::Colour top, float y, juce::Colour bottom, float bottomY)
{
    return { top, 0.0f, y, bottom, 0.0f, bottomY, false };
}
} // namespace

void OndelaKeyboardComponent::fillKeyBody (juce::Graphics& g, juce::Rectangle<float> area, float radius)
{
    // one fill of the outline, so that a translucent fill is equally strong everywhere
    juce::Path outline;
    addKeyOutline (outline, area, radius);
    g.fillPath (outline);
}

void OndelaKeyboardComponent::addKeyOutline (juce::Path& path, juce::Rectangle<float> area, float radius)
{
    const auto r = juce::jmin (radius, area.getWidth() / 2.0f, area.getHeight() / 2.0f);
    if (r > 0.5f)
        path.addRoundedRectangle (area.getX(), area.getY(), area.getWidth(), area.getHeight(), r, r, false, false, true, true);
    else
        path.addRectangle (area);
}

//==============================================================================
void OndelaKeyboardComponent::paint (juce::Graphics& g)
{
    // painted on its own (a repaint of the keyboard alone), the widget's glow still holds
    std::optional<ScopedGlowOverride> widgetGlow;
    if (const auto* widget = findParentComponentOfClass<VizWidget>())
    {
        const auto glow = widget->getEffectiveGlow();
        widgetGlow.emplace (glow.enabled, glow.amount);
    }

    const auto lit = isGlowEnabled() ? litKeys() : LitKeys();
    if (skin.isNeon())
        paintNeon (g, lit);
    else
        paintWithSkin (g, lit);
}

void OndelaKeyboardComponent::paintWithSkin (juce::Graphics& g, const LitKeys& lit)
{
    // Pictures of the base's pass and of both passes with nothing lit: the whole picture shows
    // wherever no key differs from it and no white key's glow reaches. There the beds' picture,
    // the keys that differ, the glow and the black keys' pass are layered as without pictures.
    const auto stamp = idleStamp();
    const auto bounds = getLocalBounds();
    const auto withPictures = kept.keyBeds.prepare (g, bounds, stamp, [this] (juce::Graphics& kg) { paintIdle (kg, false); })
                              && kept.idleKeys.prepare (g, bounds, stamp, [this] (juce::Graphics& kg) { paintIdle (kg, true); });
    if (withPictures)
    {
        const auto differing = keysNotIdle (false);
        auto layered = differing;
        layered.add (keysNotIdle (true));
        layered.add (whiteKeysGlowReach (lit));
        layered.clipTo (bounds);

        juce::RectangleList<int> untouched (bounds);
        untouched.subtract (layered);
        kept.idleKeys.draw (g, untouched);
        auto beds = layered;
        beds.subtract (differing);
        kept.keyBeds.draw (g, beds);
        for (const auto& area : differing)
            paintKeysIn (g, area);
        if (! lit.empty())
            paintGlow (g, lit, false);

        const juce::Graphics::ScopedSaveState saved (g);
        if (g.reduceClipRegion (layered))
            paintBlackKeyPass (g, true, isGlowEnabled());
    }
    else
    {
        juce::KeyboardComponentBase::paint (g);
        if (! lit.empty())
            paintGlow (g, lit, false);
        // the black keys again, above the white keys' glow
        paintBlackKeyPass (g, true, isGlowEnabled());
    }
    if (! lit.empty())
        paintGlow (g, lit, true);

    if (keyEdge > 0.0f)
        paintKeyEdges (g);
    paintKeyLabels (g);
}

void OndelaKeyboardComponent::paintIdle (juce::Graphics& g, bool withBlackKeyPass)
{
    const juce::ScopedValueSetter<bool> idle (kept.paintingIdleKeys, true);
    juce::KeyboardComponentBase::paint (g);
    if (withBlackKeyPass)
        paintBlackKeyPass (g, true, isGlowEnabled());
}

void OndelaKeyboardComponent::paintKeysIn (juce::Graphics& g, juce::Rectangle<int> area)
{
    const juce::Graphics::ScopedSaveState saved (g);
    if (! g.reduceClipRegion (area))
        return;

    // White keys do not overlap the black keys of other octaves: all white keys first, then all
    // black keys, paints what the base's octave after octave does.
    auto& base = static_cast<juce::KeyboardComponentBase&> (*this);
    base.drawKeyboardBackground (g, getLocalBounds().toFloat());
    for (const auto black : { false, true })
        for (int note = getRangeStart(); note <= getRangeEnd(); ++note)
            if (const auto key = getRectangleForKey (note); isBlackKey (note) == black && key.intersects (area.toFloat()))
            {
                if (black)
                    base.drawBlackKey (note, g, key);
                else
                    base.drawWhiteKey (note, g, key);
            }
}

void OndelaKeyboardComponent::paintNeon (juce::Graphics& g, const LitKeys& lit)
{
    if (! lit.empty())
    {
        paintGlow (g, lit, false);
        paintGlow (g, lit, true);
    }
    juce::KeyboardComponentBase::paint (g);
    paintBlackKeyPass (g, false, isGlowEnabled());
    paintKeyLabels (g);
}

juce::RectangleList<int> OndelaKeyboardComponent::keysNotIdle (bool blackKeysPass) const
{
    // a lit black key casts no shadow while glow is on: what its shadow would darken differs too
    const auto shadowReach = 3 * shadowRadius() + shadowOffset().y;
    juce::RectangleList<int> keys;
    for (int note = getRangeStart(); note <= getRangeEnd(); ++note)
    {
        const auto down = isKeyDown (note);
        if (blackKeysPass && ! isBlackKey (note))
            continue;
        if (down || note == hoverNote || (! blackKeysPass && keyLabels.count (note) > 0))
        {
            // The base's pass a pixel wider each side: JUCE rasterises a fraction of a pixel on a
            // clip's edge otherwise than away from it, and a lit key's side strips end on its edges.
            const auto key = getRectangleForKey (note).getSmallestIntegerContainer();
            keys.add (blackKeysPass ? (down ? key.expanded (shadowReach) : key) : key.expanded (1, 0));
        }
    }
    return keys;
}

juce::RectangleList<int> OndelaKeyboardComponent::whiteKeysGlowReach (const LitKeys& lit) const
{
    juce::RectangleList<int> reach;
    if (lit.empty() || ! isGlowEnabled())
        return reach;
    const auto around = GlowPainter::reach (0, getKeyWidth());
    for (const auto& key : lit)
        if (! isBlackKey (key.note))
            reach.add (getRectangleForKey (key.note).getSmallestIntegerContainer().expanded (around));
    return reach;
}

juce::uint64 OndelaKeyboardComponent::idleStamp() const
{
    juce::uint64 stamp = 14695981039346656037ull;
    const auto mix = [&stamp] (juce::uint64 value) { stamp = (stamp ^ value) * 1099511628211ull; };
    mix (kept.getLookChanges());
    mix ((juce::uint64) juce::roundToInt (getKeyWidth() * 256.0f));
    mix ((juce::uint64) getRangeStart());
    mix ((juce::uint64) getRangeEnd());
    mix ((juce::uint64) juce::roundToInt (getLowestVisibleKey() * 256.0f));
    mix ((juce::uint64) getOctaveForMiddleC());
    mix (showOctaveLabels ? 1u : 0u);
    mix ((juce::uint64) namingScheme);
    mix ((juce::uint64) keyTableIndex);
    return stamp;
}

int OndelaKeyboardComponent::shadowRadius() const
{
    return juce::jmax (2, pixelgrid::roundToEven (0.3f * getKeyWidth()));
}

juce::Point<int> OndelaKeyboardComponent::shadowOffset() const
{
    return { 0, juce::jmax (1, pixelgrid::roundToEven (0.08f * getKeyWidth())) };
}

void OndelaKeyboardComponent::paintBlackKeyPass (juce::Graphics& g, bool withShadows, bool glowOn)
{
    const auto radius = shadowRadius();
    const auto offset = shadowOffset();

    for (int note = getRangeStart(); note <= getRangeEnd(); ++note)
    {
        if (! isBlackKey (note))
            continue;

        const auto down = ! kept.paintingIdleKeys && isKeyDown (note);
        const auto over = isHoveredForDrawing (note);
        if (skin.isNeon())
        {
            paintNeonKey (g, note, down, over);
            continue;
        }

        const auto area = getRectangleForKey (note);
        if (withShadows && ! (glowOn && down))
        {
            // Keys of one size share a shadow, whose blurred image then serves them all: drawn at
            // the key's origin, the outline is the same to the last bit for each of them.
            auto& shadow = kept.blackKeyShadow ({ area.getWidth(), area.getHeight() }, radius, offset, juce::Colour (blackKeyShadowColour));

            juce::Path outline;
            addKeyOutline (outline, area.withPosition (0.0f, 0.0f), skin.blackCorner);
            const juce::Graphics::ScopedSaveState saved (g);
            g.addTransform (juce::AffineTransform::translation (area.getPosition()));
            shadow.render (g, outline);
        }
        paintBlackKeyBody (g, note, area, down, over);
    }
}

void OndelaKeyboardComponent::paintBlackKeyBody (juce::Graphics& g, int note, juce::Rectangle<float> area, bool down, bool over)
{
    kept.keyBodies.draw (g, blackBody, area, [this] (juce::Graphics& bg, juce::Rectangle<float> body)
                    {
                        bg.setGradientFill (verticalGradient (skin.blackTop, body.getY(), skin.blackBottom, body.getBottom()));
                        fillKeyBody (bg, body, skin.blackCorner);
                    });

    if (down || over)
        paintKeyFill (g, area, down ? litColour (note, noteFill (note)) : theme().keyHover, skin.blackCorner);
}

void OndelaKeyboardComponent::paintKeyFill (juce::Graphics& g, juce::Rectangle<float> body, juce::Colour colour, float radius)
{
    // Drawn alone onto nothing, a fill is its colour times its coverage: its picture blended shows
    // what filling does, and the inside of a key is one even colour that the blit need not read.
    const auto kind = ((juce::uint64) colour.getARGB() << 32) | (juce::uint64) juce::roundToInt (radius * 256.0f);
    kept.keyFills.draw (g, kind, body, [colour, radius] (juce::Graphics& fg, juce::Rectangle<float> key)
                   {
                       fg.setColour (colour);
                       fillKeyBody (fg, key, radius);
                   });
}

void OndelaKeyboardComponent::paintNeonKey (juce::Graphics& g, int note, bool down, bool over)
{
    if (down)
        g.setColour (litColour (note, noteFill (note)));
    else if (over)
        g.setColour (noteFill (note).withAlpha (skin.hoverAlpha));
    else
        return;   // idle keys are invisible on the neon skin

    const auto shape = keyShape (note, skin.whiteInset);
    juce::Path path;
    if (! shape.upper.isEmpty())
        path.addRectangle (shape.upper);
    if (! shape.body.isEmpty())
        addKeyOutline (path, shape.body, isBlackKey (note) ? skin.blackCorner : skin.whiteCorner);
    g.fillPath (path);
}

//==============================================================================
void OndelaKeyboardComponent::drawWhiteNote (int midiNoteNumber, juce::Graphics& g, juce::Rectangle<float> area, bool isDown,
                                             bool, juce::Colour, juce::Colour textColour)
{
    const auto down = isKeyDownForDrawing (midiNoteNumber, isDown);
    const auto over = isHoveredForDrawing (midiNoteNumber);
    if (skin.isNeon())
    {
        paintNeonKey (g, midiNoteNumber, down, over);
        paintOctaveLabel (g, midiNoteNumber, area, textColour);
        return;
    }

    const auto x = area.getX(), y = area.getY(), w = area.getWidth(), h = area.getHeight();
    const auto inset = whiteKeyInset (midiNoteNumber);
    const juce::Rectangle<float> body { x + inset, y, juce::jmax (w - 2.0f * inset, 0.0f), juce::jmax (h, 0.0f) };

    // the body and the shade under the black keys, the same on every key of a size
    kept.keyBodies.draw (g, whiteBody, body, [this] (juce::Graphics& bg, juce::Rectangle<float> key)
                    {
                        const auto top = key.getY(), height = key.getHeight();
                        bg.setGradientFill (verticalGradient (skin.whiteTop, top, skin.whiteBottom, top + height));
                        fillKeyBody (bg, key, skin.whiteCorner);

                        const auto shade = isLightTheme() ? juce::jmin (8.0f, 0.10f * height) : juce::jmin (12.0f, 0.14f * height);
                        bg.setGradientFill (verticalGradient (theme().keyShadow, top, theme().keyShadow.withAlpha ((juce::uint8) 0), top + shade));
                        bg.fillRect (key.withHeight (shade));
                    });

    if (down || over)
        paintKeyFill (g, body, down ? litColour (midiNoteNumber, noteFill (midiNoteNumber)) : theme().keyHover, skin.whiteCorner);

    // a lit key grown by the glow keeps faint marks of the gaps it closed
    if (inset <= 0.0f && skin.whiteInset > 0.0f)
    {
        const auto stripHeight = juce::jmax (h - skin.whiteCorner, 0.0f);
        g.setColour (skin.backgroundColour.withAlpha (sideStripAlpha));
        g.fillRect (x, y, skin.whiteInset, stripHeight);
        g.fillRect (x + w - skin.whiteInset, y, skin.whiteInset, stripHeight);
    }

    paintOctaveLabel (g, midiNoteNumber, area, textColour);
}

void OndelaKeyboardComponent::drawBlackNote (int midiNoteNumber, juce::Graphics& g, juce::Rectangle<float> area, bool isDown,
                                             bool, juce::Colour)
{
    if (! skin.isNeon())
        paintBlackKeyBody (g, midiNoteNumber, area, isKeyDownForDrawing (midiNoteNumber, isDown), isHoveredForDrawing (midiNoteNumber));
}

void OndelaKeyboardComponent::paintOctaveLabel (juce::Graphics& g, int note, juce::Rectangle<float> area, juce::Colour textColour)
{
    if (! showOctaveLabels || (! kept.paintingIdleKeys && keyLabels.count (note) > 0))
        return;
    const auto text = getWhiteNoteText (note);
    if (text.isEmpty())
        return;

    g.setColour (textColour);
    g.setFont (getInterfaceFont (juce::jlimit (8.0f, 26.0f, 0.6f * getKeyWidth()), 400).withHorizontalScale (0.8f));
    g.drawText (text, juce::Rectangle<float> (area.getX() + 1.0f, area.getY(), juce::jmax (area.getWidth() - 1.0f, 0.0f),
                                              juce::jmax (area.getHeight() - 2.0f, 0.0f)),
                juce::Justification::centredBottom, false);
}

//==============================================================================
void OndelaKeyboardComponent::paintKeyEdges (juce::Graphics& g)
{
    const auto t = edgeThickness();
    const auto& background = skin.backgroundColour;
    g.setColour (background.withAlpha ((juce::uint8) juce::jmin (255, pixelgrid::roundToEven ((float) background.getAlpha() * keyEdge))));

    {
        // the white keys' left edges, kept off the black keys and stopped above the round corners
        const juce::Graphics::ScopedSaveState saved (g);
        juce::RectangleList<int> outsideBlackKeys (getLocalBounds());
        for (int note = getRangeStart(); note <= getRangeEnd(); ++note)
            if (isBlackKey (note))
                outsideBlackKeys.subtract (getRectangleForKey (note).toNearestInt());
        g.reduceClipRegion (outsideBlackKeys);

        for (int note = getRangeStart() + 1; note <= getRangeEnd(); ++note)
        {
            if (isBlackKey (note))
                continue;
            const auto key = getRectangleForKey (note);
            const auto top = pixelgrid::roundToEven (key.getY());
            g.fillRect (pixelgrid::roundToEven (key.getX()) - t / 2, top, t,
                        juce::jmax (pixelgrid::roundToEven (key.getBottom()) - top - pixelgrid::roundToEven (skin.whiteCorner), 0));
        }
    }

    // a ring around every black key's sides and bottom
    for (int note = getRangeStart(); note <= getRangeEnd(); ++note)
    {
        if (! isBlackKey (note))
            continue;
        const auto key = getRectangleForKey (note);
        const auto thickness = (float) t;
        juce::Path ring;
        ring.setUsingNonZeroWinding (false);
        addKeyOutline (ring, { key.getX() - thickness, key.getY(), key.getWidth() + 2.0f * thickness, key.getHeight() + thickness },
                       thickness + skin.blackCorner);
        addKeyOutline (ring, key, skin.blackCorner);
        g.fillPath (ring);
    }
}

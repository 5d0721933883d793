#include "canvas/VizWidget.h"
#include "canvas/kit/look/Fonts.h"
#include "canvas/kit/glow/GlowSetting.h"
#include "canvas/kit/look/Theme.h"
#include "widgets/keyboard/OndelaKeyboardComponent.h"

#include <optional>

// The keyboard's paint order and its keys: bodies, lit and hovered fills, shadows, edges and
// octave labels. The glow and the on-key labels have files of their own.

namespace
{
constexpr juce::uint8 sideStripAlpha = 0x4C;
constexpr juce::uint32 blackKeyShadowColour = 0x66000000;

int roundToEven (float value)
{
    return (int) std::nearbyint (value);
}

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
    juce::KeyboardComponentBase::paint (g);
    if (! lit.empty())
        paintGlow (g, lit, false);

    // the black keys again, above the white keys' glow
    paintBlackKeyPass (g, true, isGlowEnabled());
    if (! lit.empty())
        paintGlow (g, lit, true);

    if (keyEdge > 0.0f)
        paintKeyEdges (g);
    paintKeyLabels (g);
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

void OndelaKeyboardComponent::paintBlackKeyPass (juce::Graphics& g, bool withShadows, bool glowOn)
{
    const auto whiteWidth = getKeyWidth();
    const auto radius = juce::jmax (2, roundToEven (0.3f * whiteWidth));
    const juce::Point<int> offset { 0, juce::jmax (1, roundToEven (0.08f * whiteWidth)) };

    for (int note = getRangeStart(); note <= getRangeEnd(); ++note)
    {
        if (! isBlackKey (note))
            continue;

        const auto down = isKeyDown (note);
        const auto over = note == hoverNote;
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
            auto& shadow = blackKeyShadows.try_emplace ({ area.getWidth(), area.getHeight() },
                                                        DropShadow { { juce::Colour (blackKeyShadowColour), radius, offset, 0 } })
                               .first->second;
            shadow.setRadius (0, radius);
            shadow.setOffset (0, offset);
            shadow.setColour (0, juce::Colour (blackKeyShadowColour));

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
    keyBodies.draw (g, blackBody, area, [this] (juce::Graphics& bg, juce::Rectangle<float> body)
                    {
                        bg.setGradientFill (verticalGradient (skin.blackTop, body.getY(), skin.blackBottom, body.getBottom()));
                        fillKeyBody (bg, body, skin.blackCorner);
                    });

    if (down)
        g.setColour (litColour (note, noteFill (note)));
    else if (over)
        g.setColour (theme().keyHover);
    else
        return;
    fillKeyBody (g, area, skin.blackCorner);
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
    const auto over = midiNoteNumber == hoverNote;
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
    keyBodies.draw (g, whiteBody, body, [this] (juce::Graphics& bg, juce::Rectangle<float> key)
                    {
                        const auto top = key.getY(), height = key.getHeight();
                        bg.setGradientFill (verticalGradient (skin.whiteTop, top, skin.whiteBottom, top + height));
                        fillKeyBody (bg, key, skin.whiteCorner);

                        const auto shade = isLightTheme() ? juce::jmin (8.0f, 0.10f * height) : juce::jmin (12.0f, 0.14f * height);
                        bg.setGradientFill (verticalGradient (theme().keyShadow, top, theme().keyShadow.withAlpha ((juce::uint8) 0), top + shade));
                        bg.fillRect (key.withHeight (shade));
                    });

    if (down || over)
    {
        g.setColour (down ? litColour (midiNoteNumber, noteFill (midiNoteNumber)) : theme().keyHover);
        fillKeyBody (g, body, skin.whiteCorner);
    }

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
        paintBlackKeyBody (g, midiNoteNumber, area, isKeyDownForDrawing (midiNoteNumber, isDown), midiNoteNumber == hoverNote);
}

void OndelaKeyboardComponent::paintOctaveLabel (juce::Graphics& g, int note, juce::Rectangle<float> area, juce::Colour textColour)
{
    if (! showOctaveLabels || keyLabels.count (note) > 0)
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
    g.setColour (background.withAlpha ((juce::uint8) juce::jmin (255, roundToEven ((float) background.getAlpha() * keyEdge))));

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
            const auto top = roundToEven (key.getY());
            g.fillRect (roundToEven (key.getX()) - t / 2, top, t,
                        juce::jmax (roundToEven (key.getBottom()) - top - roundToEven (skin.whiteCorner), 0));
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

#include "canvas/kit/glow/GlowSetting.h"
#include "widgets/keyboard/OndelaKeyboardComponent.h"

// The glow around lit keys: a group per colour and pedal state, each lit key a piece of it whose
// blurred masks are kept, drawn around the keys and never over them.

namespace
{
constexpr float sustainedGlowStrength = 0.42f;

/** Sustained-only keys sort after the others, then by colour. */
juce::uint64 glowKey (const OndelaKeyboardComponent::LitKey& key)
{
    return ((juce::uint64) (key.sustainedOnly ? 1 : 0) << 32) | (juce::uint64) key.colour.getARGB();
}

/** The largest whole-pixel rectangle inside the area. */
juce::Rectangle<int> innerPixels (juce::Rectangle<float> area)
{
    return juce::Rectangle<int>::leftTopRightBottom ((int) std::ceil (area.getX()), (int) std::ceil (area.getY()),
                                                     (int) std::floor (area.getRight()), (int) std::floor (area.getBottom()));
}

/** Takes the inside of a key body out of the clip: above the round corners and between them. The
    two pieces meet on one whole-pixel row, so that no row across the key is left to the glow. */
void excludeBody (juce::RectangleList<int>& clip, juce::Rectangle<float> body, float radius)
{
    const auto r = juce::jmin (radius, body.getWidth() / 2.0f, body.getHeight() / 2.0f);
    if (r <= 0.5f)
    {
        clip.subtract (innerPixels (body));
        return;
    }
    const auto seam = (int) std::floor (body.getBottom() - r);
    const auto inside = innerPixels (body);
    clip.subtract (inside.withBottom (juce::jmax (inside.getY(), seam)));
    clip.subtract (innerPixels (body.reduced (r, 0.0f)).withTop (juce::jmax (inside.getY(), seam)));
}
} // namespace

void OndelaKeyboardComponent::paintGlow (juce::Graphics& g, const LitKeys& lit, bool blackKeys)
{
    const auto whiteWidth = getKeyWidth();
    if (! isGlowEnabled() || whiteWidth <= 0.0f)
        return;

    // each lit key one piece of its colour and pedal state's group
    const auto radius = blackKeys ? skin.blackCorner : skin.whiteCorner;
    std::map<juce::uint64, std::vector<juce::Path>> groups;
    juce::RectangleList<int> aroundKeys (getLocalBounds());

    for (const auto& key : lit)
    {
        if (isBlackKey (key.note) != blackKeys || getRectangleForKey (key.note).isEmpty())
            continue;

        const auto shape = keyShape (key.note, skin.isNeon() ? skin.whiteInset : whiteKeyInset (key.note));
        juce::Path piece;
        if (! shape.upper.isEmpty())
        {
            piece.addRectangle (shape.upper);
            aroundKeys.subtract (innerPixels (shape.upper));
        }
        if (! shape.body.isEmpty())
        {
            addKeyOutline (piece, shape.body, radius);
            excludeBody (aroundKeys, shape.body, radius);
        }
        if (! piece.isEmpty())
            groups[glowKey (key)].push_back (std::move (piece));
    }
    if (groups.empty())
        return;

    // the black keys' bodies cover what the white keys' glow would light under them
    if (! blackKeys && ! skin.isNeon())
        for (int note = getRangeStart(); note <= getRangeEnd(); ++note)
            if (isBlackKey (note))
                excludeBody (aroundKeys, getRectangleForKey (note), skin.blackCorner);

    std::vector<PieceGlow::Group> glows;
    for (auto& [key, pieces] : groups)
    {
        const auto sustainedOnly = (key >> 32) != 0;
        glows.push_back ({ juce::Colour ((juce::uint32) (key & 0xFFFFFFFFu)), sustainedOnly ? sustainedGlowStrength : 1.0f, std::move (pieces) });
    }

    const juce::Graphics::ScopedSaveState saved (g);
    g.reduceClipRegion (aroundKeys);
    (blackKeys ? kept.blackKeysGlow : kept.whiteKeysGlow).draw (g, whiteWidth, glows);
}

#pragma once
#include "canvas/kit/glow/DropShadow.h"
#include "canvas/kit/glow/PieceGlow.h"
#include "canvas/kit/layers/IdleLayer.h"
#include "canvas/kit/layers/SpriteCache.h"

#include <functional>
#include <map>
#include <vector>

// What the keyboard keeps between paints: pictures of its keys with nothing lit, of key bodies
// and fills, the black keys' shadows, the glows' kept masks and pictures, and the lit keys and
// hover its last repaint was asked for, so that a refresh repaints only keys that changed.
// Message thread only.
class KeyboardPaintCache
{
public:
    /** A key that is down, as the last refresh saw it. */
    struct LitKey
    {
        int note;
        juce::Colour colour;      // the key's note colour
        bool sustainedOnly;       // sounds only through the pedal, and the fade is on
        bool operator== (const LitKey&) const = default;
    };

    /** Ascending by note. */
    using LitKeys = std::vector<LitKey>;

    //==============================================================================
    /** A new skin: every picture and mask goes, and the idle pictures' stamp changes. */
    void forgetLook();
    /** A new key size or range: the shadows and the glows' masks go. */
    void forgetSize();

    /** Counts the looks forgotten, for the idle pictures' stamp. */
    juce::uint32 getLookChanges() const noexcept { return lookChanges; }

    /** The shadow that black keys of that size share, set to the radius, offset and colour. */
    DropShadow& blackKeyShadow (juce::Point<float> keySize, int radius, juce::Point<int> offset, juce::Colour colour);

    /** The keys lit now (collect fills the list it is given) and the hovered note against those of
        the last call: the notes whose light or hover changed, none when nothing did. */
    const std::vector<int>& changedKeys (const std::function<void (LitKeys&)>& collect, int hoverNote);

    //==============================================================================
    PieceGlow whiteKeysGlow, blackKeysGlow;
    SpriteCache keyBodies;             // unlit bodies, by key size
    SpriteCache keyFills;              // lit and hovered fills, by colour and size
    IdleLayer keyBeds, idleKeys;       // the base's pass, and both passes, with nothing lit
    bool paintingIdleKeys = false;     // while either idle picture is made

private:
    std::map<std::pair<float, float>, DropShadow> blackKeyShadows;   // by key size
    juce::uint32 lookChanges = 0;
    LitKeys lastLitKeys, refreshedLitKeys;
    int lastHoverNote = -1;
    std::vector<int> changed;
};

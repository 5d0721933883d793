/*
 * Drops kept pictures when the look or key size changes, shares one shadow among keys of equal
 * size, and finds the keys to repaint by comparing two lists of lit keys.
 */
#include "widgets/keyboard/KeyboardPaintCache.h"

#include <algorithm>

void KeyboardPaintCache::forgetLook()
{
    ++lookChanges;
    keyBodies.clear();
    keyFills.clear();
    whiteKeysGlow.clear();
    blackKeysGlow.clear();
}

void KeyboardPaintCache::forgetSize()
{
    blackKeyShadows.clear();
    whiteKeysGlow.clear();
    blackKeysGlow.clear();
}

DropShadow& KeyboardPaintCache::blackKeyShadow (juce::Point<float> keySize, int radius, juce::Point<int> offset, juce::Colour colour)
{
    // try_emplace leaves an existing shadow as it is, so the setters below bring it to this call's
    // values.
    auto& shadow = blackKeyShadows.try_emplace ({ keySize.x, keySize.y }, DropShadow { { colour, radius, offset, 0 } }).first->second;
    shadow.setRadius (0, radius);
    shadow.setOffset (0, offset);
    shadow.setColour (0, colour);
    return shadow;
}

const std::vector<int>& KeyboardPaintCache::changedKeys (const std::function<void (LitKeys&)>& collect, int hoverNote)
{
    changed.clear();
    // The list still holds keys from an earlier call, so collect must replace them, not append.
    collect (refreshedLitKeys);
    if (hoverNote == lastHoverNote && refreshedLitKeys == lastLitKeys)
        return changed;

    // a key whose colour or pedal state changed is in both lists' difference
    std::vector<LitKey> difference;
    // Both lists must be sorted by note. A key that changes colour differs in both, so its note is
    // returned twice; the hover part below can also add -1.
    std::set_symmetric_difference (lastLitKeys.begin(), lastLitKeys.end(), refreshedLitKeys.begin(), refreshedLitKeys.end(),
                                   std::back_inserter (difference),
                                   [] (const LitKey& a, const LitKey& b)
                                   {
                                       return std::make_tuple (a.note, a.sustainedOnly, a.colour.getARGB())
                                              < std::make_tuple (b.note, b.sustainedOnly, b.colour.getARGB());
                                   });
    for (const auto& key : difference)
        changed.push_back (key.note);
    if (hoverNote != lastHoverNote)
        for (const auto note : { hoverNote, lastHoverNote })
            changed.push_back (note);

    std::swap (lastLitKeys, refreshedLitKeys);
    lastHoverNote = hoverNote;
    return changed;
}

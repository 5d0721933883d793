/*
 * Collects the look settings in force into one value and compares two such values, so the holder
 * of a finished picture can tell whether it still matches.
 */
#include "canvas/kit/layers/LookStamp.h"
#include "canvas/kit/glow/GlowSetting.h"
#include "canvas/kit/look/Fonts.h"
#include "engine/theory/NoteNaming.h"

#include <cstring>

static_assert (std::is_trivially_copyable_v<ThemePalette>);

LookStamp LookStamp::current()
{
    LookStamp stamp;
    stamp.palette = theme();
    stamp.light = isLightTheme();
    stamp.interfaceScale = uiScale;
    stamp.interfaceFont = interfaceFontFamily();
    stamp.noteFont = noteFontFamily();
    stamp.namingScheme = getNoteNamingScheme();
    stamp.glowEnabled = isGlowEnabled();
    stamp.glowAmount = currentGlowAmount();
    return stamp;
}

bool LookStamp::operator== (const LookStamp& other) const
{
    // The palette is compared as raw bytes, which suits a trivially copyable type: equal bytes
    // mean equal palettes, so a match cannot hide a change.
    return std::memcmp (&palette, &other.palette, sizeof (ThemePalette)) == 0 && light == other.light
           && interfaceScale == other.interfaceScale && interfaceFont == other.interfaceFont && noteFont == other.noteFont
           && namingScheme == other.namingScheme && glowEnabled == other.glowEnabled && glowAmount == other.glowAmount;
}

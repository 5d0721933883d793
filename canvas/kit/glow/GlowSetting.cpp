/*
 * Keeps the app-wide glow choice and the single override that hides it from the readers while
 * active. A second begin replaces the first one's values and an end does not bring them back; the
 * scoped class restores the whole state.
 */
#include "canvas/kit/glow/GlowSetting.h"

GlowSetting& appGlowSetting()
{
    static GlowSetting setting;
    return setting;
}

GlowOverride& glowOverride()
{
    static GlowOverride state;
    return state;
}

bool isGlowEnabled()
{
    return glowOverride().active ? glowOverride().enabled : appGlowSetting().enabled;
}

float currentGlowAmount()
{
    return glowOverride().active ? glowOverride().amount : appGlowSetting().amount;
}

void beginGlowOverride (bool enabled, float amount)
{
    glowOverride() = { true, enabled, amount };
}

void endGlowOverride()
{
    glowOverride().active = false;
}

ScopedGlowOverride::ScopedGlowOverride (bool enabled, float amount)
    : saved (glowOverride())
{
    beginGlowOverride (enabled, amount);
}

ScopedGlowOverride::~ScopedGlowOverride()
{
    glowOverride() = saved;
}

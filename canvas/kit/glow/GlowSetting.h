#pragma once

// The process-wide glow switch and amount, and the override through which a widget's frame lets
// the widget paint with its own glow choice. Message thread only, read while painting.

struct GlowSetting
{
    bool enabled = true;
    float amount = 1.0f;
};

struct GlowOverride
{
    bool active = false;
    bool enabled = true;
    float amount = 1.0f;
};

/** The app-wide values, copied by the editor from its settings. */
GlowSetting& appGlowSetting();

/** The override in force while a frame paints its widget. */
GlowOverride& glowOverride();

/** The override's values while it is active, else the app-wide ones. */
bool isGlowEnabled();
float currentGlowAmount();

/** The unscoped pair a frame calls in paint and paintOverChildren. */
void beginGlowOverride (bool enabled, float amount);
void endGlowOverride();

// Switches the override on for its lifetime and then restores what was there before.
class ScopedGlowOverride
{
public:
    ScopedGlowOverride (bool enabled, float amount);
    ~ScopedGlowOverride();

    ScopedGlowOverride (const ScopedGlowOverride&) = delete;
    ScopedGlowOverride& operator= (const ScopedGlowOverride&) = delete;

private:
    const GlowOverride saved;
};

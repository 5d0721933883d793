#pragma once
#include <vector>

class VizWidget;

/** The glow a widget had in a layout written before each widget had a glow mode: an on/off flag
    and an amount. */
struct LegacyGlow
{
    VizWidget* widget;
    bool on;
    float amount;
};

/** When the widgets that draw glow disagree, each keeps its old flag and amount as its own glow;
    when they agree, every widget keeps following the app's glow. Logs which it was. Message
    thread only. */
void applyLegacyGlow (const std::vector<LegacyGlow>& glows);

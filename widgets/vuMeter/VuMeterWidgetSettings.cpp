/*
 * Builds the VU meter's inspector panel, where a choice row starts from the widget's current value
 * and writes the picked row back through a setter.
 */
#include "canvas/inspector/SettingsStack.h"
#include "canvas/kit/look/ColourMaps.h"
#include "widgets/common/SettingsRowAction.h"
#include "widgets/vuMeter/VuMeterWidget.h"

// The VU meter's rows in the inspector: channel, ballistics, gradient and background.

std::unique_ptr<SettingsEditorBase> VuMeterWidget::createSettingsEditor (std::function<void()> onChanged)
{
    auto stack = makeSettingsStack();
    const auto bind = settingsRowAction (*this, onChanged);

    stack->addSection ("Source");
    // The row number is the Channel value itself, so these texts must keep the order of that enum.
    stack->addChoice ("Channel", { "Stereo", "Left", "Right", "Mid", "Side" }, channel,
                      bind ([] (VuMeterWidget& w, int index) { w.setChannel (index); }));

    stack->addSection ("Display");
    // Fast is row 0, so the flag is turned round in both directions.
    stack->addChoice ("Ballistics", { "Fast", "Slow" }, fast ? 0 : 1,
                      bind ([] (VuMeterWidget& w, int index) { w.setFast (index == 0); }));

    stack->addSection ("Look");
    // The index in colourMapNames is stored as the map id.
    stack->addChoice ("Gradient", colourMapNames(), colorMap,
                      bind ([] (VuMeterWidget& w, int index) { w.setColourMap (index); }));
    stack->addBackdropRows (backdrop, *this, onChanged, false);
    return stack;
}

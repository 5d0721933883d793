#include "widgets/WidgetFactory.h"
#include "canvas/WidgetKinds.h"
#include "widgets/PlaceholderWidget.h"
#include "widgets/keyboard/KeyboardWidget.h"
#include "widgets/musicStaff/MusicStaffWidget.h"
#include "widgets/pianoRoll/PianoRollWidget.h"

std::unique_ptr<VizWidget> createWidget (const juce::String& kind, const WidgetServices& services)
{
    if (kind == "keyboard")
        return std::make_unique<KeyboardWidget> (services.keyboardState, services.isSustainOn, services.onSustainToggled);
    if (kind == "pianoRoll")
        return std::make_unique<PianoRollWidget>();
    if (kind == "musicStaff")
        return std::make_unique<MusicStaffWidget>();

    // every other kind shows a placeholder until its own class takes its place here
    if (const auto* info = findWidgetKind (kind))
        return std::make_unique<PlaceholderWidget> (info->displayName);
    return {};
}

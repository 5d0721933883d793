#include "widgets/WidgetFactory.h"
#include "canvas/WidgetKinds.h"
#include "widgets/PlaceholderWidget.h"
#include "widgets/camera/CameraWidget.h"
#include "widgets/keyboard/KeyboardWidget.h"

std::unique_ptr<VizWidget> createWidget (const juce::String& kind, const WidgetServices& services)
{
    if (kind == "keyboard")
        return std::make_unique<KeyboardWidget> (services.keyboardState, services.isSustainOn, services.onSustainToggled);
    if (kind == "camera")
        return std::make_unique<CameraWidget>();

    // every other kind shows a placeholder until its own class takes its place here
    if (const auto* info = findWidgetKind (kind))
        return std::make_unique<PlaceholderWidget> (info->displayName);
    return {};
}

#include "widgets/WidgetFactory.h"
#include "canvas/WidgetKinds.h"
#include "widgets/PlaceholderWidget.h"

std::unique_ptr<VizWidget> createWidget (const juce::String& kind, [[maybe_unused]] const WidgetServices& services)
{
    // every kind shows a placeholder until its own class takes its place here
    if (const auto* info = findWidgetKind (kind))
        return std::make_unique<PlaceholderWidget> (info->displayName);
    return {};
}

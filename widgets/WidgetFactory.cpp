#include "widgets/WidgetFactory.h"
#include "canvas/WidgetKinds.h"
#include "widgets/PlaceholderWidget.h"
#include "widgets/keyboard/KeyboardWidget.h"
#include "widgets/oscilloscope/OscilloscopeWidget.h"
#include "widgets/spectrogram/SpectrogramWidget.h"
#include "widgets/spectrum/SpectrumWidget.h"

std::unique_ptr<VizWidget> createWidget (const juce::String& kind, const WidgetServices& services)
{
    if (kind == "keyboard")
        return std::make_unique<KeyboardWidget> (services.keyboardState, services.isSustainOn, services.onSustainToggled);
    if (kind == "spectrum")
        return makeSpectrumWidget (services.scopeBuffer);
    if (kind == "spectrogram")
        return makeSpectrogramWidget (services.scopeBuffer);
    if (kind == "oscilloscope")
        return makeOscilloscopeWidget (services.scopeBuffer);

    // every other kind shows a placeholder until its own class takes its place here
    if (const auto* info = findWidgetKind (kind))
        return std::make_unique<PlaceholderWidget> (info->displayName);
    return {};
}

#include "canvas/WidgetPopOut.h"
#include "canvas/VizWidget.h"
#include "canvas/kit/look/Theme.h"
#include "canvas/window/WorkArea.h"

namespace
{
constexpr int margin = 8;
constexpr float maxDisplayWidth = 0.92f, maxDisplayHeight = 0.85f;
constexpr int popOutMinimumWidth = 200, popOutMinimumHeight = 120;

juce::Point<int> contentSize (int width, int height, std::optional<juce::Rectangle<int>> area)
{
    auto size = juce::Point<int> (width, height) + juce::Point<int> (2 * margin, 2 * margin);
    if (area)
    {
        size.x = juce::jmin (size.x, juce::roundToInt ((float) area->getWidth() * maxDisplayWidth));
        size.y = juce::jmin (size.y, juce::roundToInt ((float) area->getHeight() * maxDisplayHeight));
    }
    return { juce::jmax (size.x, popOutMinimumWidth), juce::jmax (size.y, popOutMinimumHeight) };
}
} // namespace

WidgetPopOut::WidgetPopOut (const juce::String& title, juce::Component& widget, int width, int height)
    : DocumentWindow (title, theme().appBackground, closeButton, false)
{
    // Off the desktop until it is whole: on the desktop, each of these would show a new native
    // window where it was made, which a window manager may place before the move reaches it.
    setUsingNativeTitleBar (true);
    holder.show (widget);

    // Most of the main screen's work area at most, centred on it.
    const auto area = findWorkArea (nullptr);
    const auto size = contentSize (width, height, area);
    holder.setSize (size.x, size.y);
    setContentNonOwned (&holder, true);

    setResizable (true, false);
    if (area)
        setBounds (area->withSizeKeepingCentre (getWidth(), getHeight()));
    else
        centreWithSize (getWidth(), getHeight());
    addToDesktop();
    setVisible (true);
}

WidgetPopOut::~WidgetPopOut()
{
    clearContentComponent();
}

void WidgetPopOut::closeButtonPressed()
{
    if (onClose)
        juce::MessageManager::callAsync (onClose);
}

//==============================================================================
void WidgetPopOut::Holder::show (juce::Component& widget)
{
    shown = &widget;
    addAndMakeVisible (widget);
    resized();
}

juce::Component* WidgetPopOut::Holder::getShown() const noexcept
{
    return shown != nullptr && shown->getParentComponent() == this ? shown.getComponent() : nullptr;
}

void WidgetPopOut::Holder::paint (juce::Graphics& g)
{
    // everything the widget draws glows by its own choice, as on its frame
    if (const auto* widget = dynamic_cast<const VizWidget*> (getShown()))
    {
        const auto glow = widget->getEffectiveGlow();
        beginGlowOverride (glow.enabled, glow.amount);
        glowOverridden = true;
    }
    g.fillAll (theme().appBackground);
}

void WidgetPopOut::Holder::paintOverChildren (juce::Graphics&)
{
    if (std::exchange (glowOverridden, false))
        endGlowOverride();
}

void WidgetPopOut::Holder::resized()
{
    if (auto* widget = getShown())
        widget->setBounds (margin, margin, juce::jmax (getWidth() - 2 * margin, 0), juce::jmax (getHeight() - 2 * margin, 0));
}

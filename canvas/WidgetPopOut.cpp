#include "canvas/WidgetPopOut.h"
#include "canvas/VizWidget.h"
#include "canvas/kit/look/Theme.h"
#include "canvas/window/WorkArea.h"

namespace
{
constexpr int margin = 8;
constexpr float maxDisplayWidth = 0.92f, maxDisplayHeight = 0.85f;
constexpr int popOutMinimumWidth = 200, popOutMinimumHeight = 120;

/** The widget's size with the margin, within most of the work area. */
juce::Point<int> contentSize (juce::Point<int> widget, juce::Rectangle<int> area)
{
    return { juce::jmin (widget.x + 2 * margin, juce::roundToInt ((float) area.getWidth() * maxDisplayWidth)),
             juce::jmin (widget.y + 2 * margin, juce::roundToInt ((float) area.getHeight() * maxDisplayHeight)) };
}
} // namespace

WidgetPopOut::WidgetPopOut (const juce::String& title, juce::Component& widget, int width, int height)
    : DocumentWindow (title, theme().appBackground, closeButton, false), desktopFollower (*this, "pop-out " + title)
{
    // Off the desktop until it is whole: on the desktop, each of these would show a new native
    // window where it was made, which a window manager may place before the move reaches it.
    setUsingNativeTitleBar (true);
    holder.show (widget);
    setContentNonOwned (&holder, false);
    setResizable (true, false);

    // Most of the main screen's work area at most, centred on it.
    desktopFollower.opening = [this, widgetSize = juce::Point<int> (width, height)] (juce::Rectangle<int> area)
    {
        const auto borders = getContentComponentBorder();
        return WindowGeometry::Opening { contentSize (widgetSize, area), 0.0, { borders.getLeftAndRight(), borders.getTopAndBottom() },
                                         {}, { popOutMinimumWidth, popOutMinimumHeight } };
    };
    // Without a display, at its smallest.
    desktopFollower.openCentred (findWorkArea (nullptr).value_or (juce::Rectangle<int>()), {});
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

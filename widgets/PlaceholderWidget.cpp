/*
 * Carries the attributes of a kind from loading to saving without interpreting them, and paints
 * the kind's name.
 */
#include "widgets/PlaceholderWidget.h"
#include "canvas/LayoutWidgetKeys.h"
#include "canvas/kit/Theme.h"

PlaceholderWidget::PlaceholderWidget (const juce::String& kindDisplayName)
    : displayName (kindDisplayName)
{
}

void PlaceholderWidget::saveAttributes (juce::XmlElement& element) const
{
    for (const auto& attribute : kindAttributes)
        element.setAttribute (attribute.name, attribute.value.toString());
}

void PlaceholderWidget::loadAttributes (const juce::XmlElement& element)
{
    // Keys that belong to the layout itself are skipped, so saving does not write them from here.
    // A second load replaces values by name and keeps names that the new element lacks.
    for (int i = 0; i < element.getNumAttributes(); ++i)
        if (! isLayoutWidgetKey (element.getAttributeName (i)))
            kindAttributes.set (element.getAttributeName (i), element.getAttributeValue (i));
}

void PlaceholderWidget::paint (juce::Graphics& g)
{
    g.setColour (theme().textMuted);
    g.setFont (getFont (14.0f, 500));
    g.drawFittedText (displayName, getLocalBounds().reduced (6), juce::Justification::centred, 2);
}

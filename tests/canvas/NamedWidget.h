#pragma once
#include "canvas/LayoutWidgetKeys.h"
#include "canvas/VizWidget.h"
#include "canvas/kit/Theme.h"

/** A light stand-in for a real widget in canvas tests and benchmarks: it shows a name and writes
    back the kind's own layout attributes exactly as it read them. */
class NamedWidget : public VizWidget
{
public:
    explicit NamedWidget (const juce::String& nameToShow) : name (nameToShow) {}

    void saveAttributes (juce::XmlElement& element) const override
    {
        for (const auto& attribute : kindAttributes)
            element.setAttribute (attribute.name, attribute.value.toString());
    }

    void loadAttributes (const juce::XmlElement& element) override
    {
        for (int i = 0; i < element.getNumAttributes(); ++i)
            if (! isLayoutWidgetKey (element.getAttributeName (i)))
                kindAttributes.set (element.getAttributeName (i), element.getAttributeValue (i));
    }

    void paint (juce::Graphics& g) override
    {
        g.setColour (theme().textMuted);
        g.setFont (getFont (14.0f, 500));
        g.drawFittedText (name, getLocalBounds().reduced (6), juce::Justification::centred, 2);
    }

private:
    const juce::String name;
    juce::NamedValueSet kindAttributes;   // in the order first read
};

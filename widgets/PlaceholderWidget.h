#pragma once
#include "canvas/VizWidget.h"

// Stands in for a kind whose own class is not there: it shows the kind's name and writes back the
// kind's own layout attributes exactly as it read them, so a saved layout loses nothing.
// Message thread only.
class PlaceholderWidget : public VizWidget
{
public:
    explicit PlaceholderWidget (const juce::String& kindDisplayName);

    void saveAttributes (juce::XmlElement& element) const override;
    void loadAttributes (const juce::XmlElement& element) override;

    void paint (juce::Graphics& g) override;

private:
    const juce::String displayName;
    juce::NamedValueSet kindAttributes;   // in the order first read

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PlaceholderWidget)
};

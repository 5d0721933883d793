#include "options/pages/interface/AccentCallOut.h"
#include "options/OptionsStyle.h"

AccentCallOut::~AccentCallOut()
{
    stopListening();
}

void AccentCallOut::open (juce::Rectangle<int> screenArea, juce::Colour current)
{
    JUCE_ASSERT_MESSAGE_THREAD
    stopListening();

    auto picker = std::make_unique<juce::ColourSelector> (juce::ColourSelector::showSliders | juce::ColourSelector::showColourspace, 4);
    picker->setCurrentColour (current, juce::dontSendNotification);
    picker->setSize (280, 300);
    picker->setColour (juce::ColourSelector::backgroundColourId, optionsStyle::calloutBackground());
    picker->setColour (juce::ColourSelector::labelTextColourId, optionsStyle::primaryText());
    picker->addChangeListener (this);
    picker->addComponentListener (this);
    selector = picker.get();

    // No parent: the call-out is a window of its own, so it may reach beyond the options window.
    juce::CallOutBox::launchAsynchronously (std::move (picker), screenArea, nullptr);
}

void AccentCallOut::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (selector != nullptr && source == selector.getComponent() && onColourChange)
        onColourChange (selector->getCurrentColour().withAlpha ((juce::uint8) 0xFF));
}

void AccentCallOut::componentBeingDeleted (juce::Component&)
{
    // Only the open selector is listened to; by now it is a plain Component, so no longer a
    // ColourSelector that the safe pointer would return.
    selector = nullptr;
    if (onClosed)
        onClosed();
}

void AccentCallOut::stopListening()
{
    if (selector == nullptr)
        return;
    selector->removeChangeListener (this);
    selector->removeComponentListener (this);
    selector = nullptr;
}

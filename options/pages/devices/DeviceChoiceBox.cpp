#include "options/pages/devices/DeviceChoiceBox.h"

DeviceChoiceBox::DeviceChoiceBox()
{
    onChange = [this] { changed(); };
}

bool DeviceChoiceBox::keyPressed (const juce::KeyPress& key)
{
    const auto before = getSelectedId();
    const auto used = juce::ComboBox::keyPressed (key);
    stepped = stepped || getSelectedId() != before;
    return used;
}

// The box tells of a change after the key that made it, once for any number of keys.
void DeviceChoiceBox::changed()
{
    if (std::exchange (stepped, false))
        startTimer (restMilliseconds);
    else
        take();
}

void DeviceChoiceBox::take()
{
    stopTimer();
    if (onChoice)
        onChoice();
}

void DeviceChoiceBox::timerCallback()
{
    take();
}

/*
 * Holds one on/off state that a click or a key press flips through setOn(), which notifies only on
 * a real change.
 */
#include "canvas/kit/controls/ToggleSwitch.h"
#include "canvas/kit/controls/TabStop.h"
#include "canvas/kit/look/Theme.h"

ToggleSwitch::ToggleSwitch()
{
    setWantsKeyboardFocus (true);
}

void ToggleSwitch::setOn (bool shouldBeOn, bool notify)
{
    if (on == shouldBeOn)
        return;

    // Stored before the callback, so a handler that sets the same state again ends at the check
    // above.
    on = shouldBeOn;
    repaint();
    if (notify && onChange)
        onChange (on);
}

void ToggleSwitch::mouseUp (const juce::MouseEvent& event)
{
    const auto p = event.position;
    // Releasing the mouse outside the switch leaves it as it was.
    if (p.x >= 0 && p.x < (float) getWidth() && p.y >= 0 && p.y < (float) getHeight())
        setOn (! on, true);
}

bool ToggleSwitch::keyPressed (const juce::KeyPress& key)
{
    if (! isPressKey (key) || ! isEnabled() || ! isUncovered (*this))
        return false;
    setOn (! on, true);
    return true;
}

void ToggleSwitch::paint (juce::Graphics& g)
{
    // The track is at most 38 by 21, at the left and centred in height.
    const auto tw = (float) juce::jmin (getWidth(), 38);
    const auto th = (float) juce::jmin (getHeight(), 21);
    const auto y0 = ((float) getHeight() - th) / 2;

    g.setColour (on ? theme().accent : theme().switchTrackOff);
    g.fillRoundedRectangle (0.0f, y0, tw, th, th / 2);

    // A 21 px track has a 17 px knob, at x = 2 when off and 38 - 17 - 2 = 19 when on.
    const auto d = juce::jmax (th - 4, 0.0f);
    const juce::Rectangle<float> knob (on ? tw - d - 2 : 2.0f, y0 + 2, d, d);
    g.setColour (juce::Colours::white);
    g.fillEllipse (knob);
    if (! on)
    {
        g.setColour (theme().outline);
        g.drawEllipse (knob, 1.0f);
    }
}

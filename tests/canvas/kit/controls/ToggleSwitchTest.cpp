/*
 * Checks an on/off switch through its state, its change callback and its painted pixels. Input
 * goes straight to the mouse and key handlers, so no window or real focus is needed. The input
 * tests collect the callback's values in a vector, which shows both how often it ran and with
 * which state, and the switch keeps its state from one case to the next.
 */
#include "canvas/kit/controls/ToggleSwitch.h"
#include "tests/canvas/kit/CanvasTestSupport.h"

#include <gtest/gtest.h>

TEST (ToggleSwitch, NotifiesOnlyRealChangesAndOnlyWhenAsked)
{
    ToggleSwitch toggle;
    std::vector<bool> calls;
    toggle.onChange = [&] (bool on) { calls.push_back (on); };

    // The switch starts off, so the first call changes nothing. The second turns it on silently,
    // the third finds it on already, and just the fourth is a change that also asks for the
    // callback, which leaves a single false in the list.
    toggle.setOn (false, true);
    toggle.setOn (true, false);
    toggle.setOn (true, true);
    toggle.setOn (false, true);
    EXPECT_EQ (calls, std::vector<bool> { false });
    EXPECT_FALSE (toggle.isOn());
}

TEST (ToggleSwitch, AReleaseInsideFlipsItAndOneOutsideDoesNothing)
{
    ToggleSwitch toggle;
    toggle.setSize (38, 21);
    std::vector<bool> calls;
    toggle.onChange = [&] (bool on) { calls.push_back (on); };

    struct Case { float x, y; bool flips; };
    // The right and bottom edges are exclusive: 37.5 is inside a width of 38, and 38.0 is not. The
    // three flips among the five cases give on, off, on.
    for (const auto& c : { Case { 0.0f, 0.0f, true }, Case { 37.5f, 20.5f, true }, Case { 38.0f, 10.0f, false },
                           Case { 10.0f, -1.0f, false }, Case { 20.0f, 10.0f, true } })
    {
        const bool before = toggle.isOn();
        toggle.mouseUp (canvastest::mouseUpAt (toggle, c.x, c.y));
        EXPECT_EQ (toggle.isOn(), c.flips ? ! before : before) << c.x << ", " << c.y;
    }
    EXPECT_EQ (calls, (std::vector<bool> { true, false, true }));
}

TEST (ToggleSwitch, DrawsAtMost38PxOfTrackAtTheLeftEdge)
{
    canvastest::resetLook();
    ToggleSwitch toggle;
    toggle.setSize (80, 30);
    toggle.setOn (true, false);

    auto image = canvastest::paintComponent (toggle);
    // The sample points avoid the knob, which covers x = 26 when on and x = 11 when off. Centred
    // in 30 px, the 21 px track starts at 4.5, so row 3 lies above it.
    EXPECT_EQ (image.getPixelAt (12, 15), theme().accent) << "track";
    EXPECT_EQ (image.getPixelAt (26, 15), juce::Colour (0xFFFFFFFF)) << "the knob sits at the right end when on";
    EXPECT_EQ (image.getPixelAt (50, 15).getAlpha(), 0) << "nothing right of the track";
    EXPECT_EQ (image.getPixelAt (12, 3).getAlpha(), 0) << "the 21 px track is centred vertically";

    toggle.setOn (false, false);
    image = canvastest::paintComponent (toggle);
    EXPECT_EQ (image.getPixelAt (30, 15), theme().switchTrackOff);
    EXPECT_EQ (image.getPixelAt (11, 15), juce::Colour (0xFFFFFFFF)) << "the knob sits at the left end when off";
}

// Tab gives a switch the keyboard; while it has it Return or Space flips an enabled switch as a
// click does, and nothing else does.
TEST (ToggleSwitch, ReturnOrSpaceFlipsAnEnabledSwitch)
{
    ToggleSwitch toggle;
    toggle.setSize (38, 21);
    toggle.setVisible (true);
    EXPECT_TRUE (toggle.getWantsKeyboardFocus());
    std::vector<bool> calls;
    toggle.onChange = [&] (bool on) { calls.push_back (on); };

    using Key = juce::KeyPress;
    struct Case { Key key; bool enabled, flips; };
    const Case cases[] {
        { Key (Key::spaceKey, {}, ' '), true, true },
        { Key (Key::returnKey), true, true },
        { Key (Key::spaceKey, juce::ModifierKeys::shiftModifier, ' '), true, false },
        { Key ('x', {}, 'x'), true, false },
        { Key (Key::escapeKey), true, false },
        { Key (Key::spaceKey, {}, ' '), false, false },
    };
    for (const auto& c : cases)
    {
        toggle.setEnabled (c.enabled);
        const auto before = toggle.isOn();
        // The return value tells JUCE whether the key was used up, so a key that flips nothing has
        // to return false and stay free for other components.
        EXPECT_EQ (toggle.keyPressed (c.key), c.flips) << c.key.getTextDescription();
        EXPECT_EQ (toggle.isOn(), c.flips ? ! before : before) << c.key.getTextDescription();
    }
    EXPECT_EQ (calls, (std::vector<bool> { true, false }));
}

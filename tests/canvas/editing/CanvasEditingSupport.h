#pragma once
#include "canvas/layout/LayoutText.h"
#include "tests/canvas/CanvasFixture.h"

// A canvas in edit mode with 100 px cells (1200 x 800, 12 x 8), and mouse gestures on its frames
// made of synthesised events, as a person's press, drag steps and release reach a frame.

namespace editingtest
{
using Mods = juce::ModifierKeys;
const Mods leftButton (Mods::leftButtonModifier);
const Mods shiftPress (Mods::leftButtonModifier | Mods::shiftModifier);
const Mods ctrlDrag (Mods::leftButtonModifier | Mods::ctrlModifier);

/** A mouse event on the component at a position in its own coordinates. */
inline juce::MouseEvent mouseAt (juce::Component& component, juce::Point<int> position, Mods mods,
                                 juce::Point<int> pressedAt, bool dragged)
{
    const auto now = juce::Time::getCurrentTime();
    return { juce::Desktop::getInstance().getMainMouseSource(), position.toFloat(), mods, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f,
             &component, &component, now, pressedAt.toFloat(), now, 1, dragged };
}

inline juce::Rectangle<float> cellsOf (const WidgetFrame& frame) { return { frame.gx, frame.gy, frame.gw, frame.gh }; }

/** Cells equal within float rounding, printed when not. */
inline ::testing::AssertionResult cellsNear (juce::Rectangle<float> actual, juce::Rectangle<float> expected)
{
    const auto near = [] (float a, float b) { return std::abs (a - b) < 1.0e-4f; };
    if (near (actual.getX(), expected.getX()) && near (actual.getY(), expected.getY())
        && near (actual.getWidth(), expected.getWidth()) && near (actual.getHeight(), expected.getHeight()))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "cells " << actual.toString() << " are not " << expected.toString();
}
} // namespace editingtest

class EditingFixture : public CanvasFixture
{
protected:
    EditingFixture()
    {
        canvas.setBounds (0, 0, 1200, 800);
        canvas.setEditMode (true);
    }

    /** A frame laid out at its cells. */
    WidgetFrame& place (const juce::String& kind, float gx, float gy, float gw, float gh)
    {
        add (kind, gx, gy, gw, gh);
        canvas.layoutFrames();
        return *canvas.getFrames().getLast();
    }

    /** The loaded layout file's text as the canvas writes it for undo. */
    juce::String layoutNow() const { return layoutText (*canvas.toXml (false)); }

    //==============================================================================
    /** A press at a point in canvas pixels. */
    void press (WidgetFrame& f, juce::Point<int> at, editingtest::Mods mods = editingtest::leftButton)
    {
        pressedAt = at;
        lastOffset = {};
        wasDragged = false;
        f.mouseDown (editingtest::mouseAt (f, at - f.getPosition(), mods, at - f.getPosition(), false));
    }

    /** A drag step to the press point plus the offset; the frame may have moved under the mouse. */
    void dragBy (WidgetFrame& f, juce::Point<int> offset, editingtest::Mods mods = editingtest::leftButton)
    {
        lastOffset = offset;
        wasDragged = true;
        const auto origin = f.getPosition();
        f.mouseDrag (editingtest::mouseAt (f, pressedAt + offset - origin, mods, pressedAt - origin, true));
    }

    void release (WidgetFrame& f)
    {
        const auto origin = f.getPosition();
        f.mouseUp (editingtest::mouseAt (f, pressedAt + lastOffset - origin, {}, pressedAt - origin, wasDragged));
    }

    /** Press, drag there in three steps, release. */
    void dragFrame (WidgetFrame& f, juce::Point<int> at, juce::Point<int> offset, editingtest::Mods dragMods = editingtest::leftButton,
                    editingtest::Mods pressMods = editingtest::leftButton)
    {
        press (f, at, pressMods);
        for (int step = 1; step <= 3; ++step)
            dragBy (f, offset * step / 3, dragMods);
        release (f);
    }

    juce::Point<int> pressedAt, lastOffset;
    bool wasDragged = false;
};

/*
 * Lays out eight widget frames in two rows, forces them into fixed edit-mode states and saves
 * pictures of them in a dark and a light theme, at single and double size. The checks fail only
 * when a picture cannot be saved; whether it looks right is for a person to judge. The theme and
 * the default look are set before the frames are built, and the frames are gone before that look
 * is.
 */
#include "canvas/WidgetFrame.h"
#include "canvas/WidgetKinds.h"
#include "canvas/kit/look/OndelaLookAndFeel.h"
#include "tests/canvas/kit/CanvasTestSupport.h"
#include "tests/canvas/NamedWidget.h"
#include "tests/SavePicture.h"

#include <gtest/gtest.h>

namespace
{
// Frames in the states a person must check, on the edit canvas: selected with its gear, hovered,
// plain, popped out; the second row with the gear and the pop-back button under the mouse.
class FrameStates : public juce::Component
{
public:
    // Frames are stored row by row, four to a row, so index 4 lies below 0 and 7 below 3. Edit
    // mode comes first, since a frame ignores hovering outside it.
    FrameStates()
    {
        const juce::StringArray kinds { "chordName", "spectrum", "keyBadge", "circleOfFifths" };
        for (int row = 0; row < 2; ++row)
        {
            for (int column = 0; column < kinds.size(); ++column)
            {
                auto frame = std::make_unique<WidgetFrame> (kinds[column], std::make_unique<NamedWidget> (findWidgetKind (kinds[column])->displayName));
                // The last frame spans x 770 to 1000 and y 230 to 380, which leaves a margin
                // inside the 1020 by 420 component.
                frame->setBounds (20 + column * 250, 40 + row * 190, 230, 150);
                addAndMakeVisible (*frame);
                frames.push_back (std::move (frame));
            }
        }
        for (auto& frame : frames)
            frame->setEditMode (true);

        for (const int index : { 0, 4 })
        {
            frames[(size_t) index]->selected = true;
            // Setting the selected field has no effect on the gear by itself; this call applies
            // the rule.
            frames[(size_t) index]->updateGearVisibility();
        }
        for (const int index : { 1, 5 })
            hover (*frames[(size_t) index]);
        for (const int index : { 3, 7 })
            popOut (*frames[(size_t) index]);

        hover (frames[4]->gearButton);
        hover (frames[7]->popBackButton);
        setSize (1020, 420);
    }

    void paint (juce::Graphics& g) override
    {
        g.fillAll (theme().canvasBackground);
        g.setColour (theme().textMuted);
        g.setFont (getNoteFont (11.0f, 500));
        const char* captions[] { "SELECTED WITH GEAR", "HOVERED", "PLAIN", "POPPED OUT" };
        for (int column = 0; column < 4; ++column)
            g.drawText (captions[column], 20 + column * 250, 12, 230, 20, juce::Justification::centredLeft);
        // The first row of frames ends at y 190 and the second begins at 230, so these captions
        // fit in the gap.
        g.drawText ("GEAR UNDER THE MOUSE", 20, 202, 400, 20, juce::Justification::centredLeft);
        g.drawText ("BRING BACK UNDER THE MOUSE", 770, 202, 240, 20, juce::Justification::centredLeft);
    }

private:
    // Calls the handler directly with a made-up event, so the picture does not depend on where the
    // real mouse is.
    static void hover (juce::Component& component)
    {
        const auto now = juce::Time::getCurrentTime();
        component.mouseEnter ({ juce::Desktop::getInstance().getMainMouseSource(), { 5.0f, 5.0f }, {}, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                                &component, &component, now, { 5.0f, 5.0f }, now, 0, false });
    }

    /** What the canvas does to pop a widget out, without the window. */
    static void popOut (WidgetFrame& frame)
    {
        frame.poppedOut = true;
        frame.removeChildComponent (frame.getWidget());
        frame.popBackButton.setVisible (true);
        // The bounds have not changed, so JUCE would not call this itself. It must follow the
        // flag, because the layout of a popped-out frame differs and hides the gear.
        frame.resized();
    }

    // Owns the frames; the parent's child list only points to them.
    std::vector<std::unique_ptr<WidgetFrame>> frames;
};

/** At twice the size too, as on a high-density screen, where the gear's details show. */
juce::Image paintAtDoubleSize (juce::Component& component)
{
    // The drawing itself is scaled, not a finished picture enlarged, so 1020 by 420 becomes 2040
    // by 840 with real detail.
    auto image = canvastest::blankImage (component.getWidth() * 2, component.getHeight() * 2);
    juce::Graphics g (image);
    g.addTransform (juce::AffineTransform::scale (2.0f));
    component.paintEntireComponent (g, false);
    return image;
}

void writeFrameStates (int mode, juce::uint32 accent, const juce::String& name)
{
    canvastest::resetLook();
    applyTheme (mode, juce::Colour (accent));
    OndelaLookAndFeel lookAndFeel;
    juce::LookAndFeel::setDefaultLookAndFeel (&lookAndFeel);
    {
        FrameStates states;
        ASSERT_TRUE (testsupport::savePicture (canvastest::paintComponent (states), name + ".png"));
        ASSERT_TRUE (testsupport::savePicture (paintAtDoubleSize (states), name + "@2x.png"));
    }
    juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
}
} // namespace

TEST (FramePictures, DarkTheme)
{
    writeFrameStates (0, 0xFFFF5B5B, "widget-frames-dark");
}

TEST (FramePictures, LightTheme)
{
    writeFrameStates (1, 0xFF2F6FED, "widget-frames-light");
}

/*
 * Renders the inspector off screen, once per theme, and saves the results as PNG files. Each pass
 * applies the theme, installs a fake MIDI input, builds a widget with its settings stack and
 * paints the inspector 20 px inside a blank image. The test then checks the size, one background
 * pixel and that saving worked.
 */
#include "canvas/kit/look/OndelaLookAndFeel.h"
#include "tests/canvas/inspector/InspectorTestSupport.h"
#include "tests/SavePicture.h"
#include "tests/engine/devices/midi/FakeMidiDevices.h"

#include <gtest/gtest.h>

using namespace inspectortest;

namespace
{
// The inspector as the editor shows it: 360 px wide, a widget's settings stack above the open
// inherited block, over the canvas colour.
juce::Image paintInspector (int themeMode)
{
    applyTheme (themeMode, juce::Colour (0xFFFF5B5B));
    OndelaLookAndFeel lookAndFeel;
    FakeMidiDevices fakes;
    fakes.addInput ("Keys", "keys-1");
    fakes.install();

    StackWidget widget;
    widget.setGlow (1, 0.6f);
    widget.setNoteNames (0);
    widget.setMidiDevice ("keys-1", "Keys");

    WidgetInspector inspector;
    inspector.setLookAndFeel (&lookAndFeel);
    inspector.setSize (360, 400);
    inspector.setWidget ("Spectrum", {}, widget.createSettingsEditor ([] {}), &widget);
    // The width comes first, then the height the inspector asks for, so the 400 px above is only
    // provisional.
    inspector.setSize (360, inspector.getIdealHeight (2000));

    auto image = canvastest::blankImage (inspector.getWidth() + 40, inspector.getHeight() + 40, theme().canvasBackground);
    {
        juce::Graphics g (image);
        g.setOrigin (20, 20);
        inspector.paintEntireComponent (g, false);
    }
    inspector.setLookAndFeel (nullptr);
    return image;
}
} // namespace

TEST (InspectorPictures, DarkAndLight)
{
    canvastest::resetLook();
    for (const auto& [mode, name] : { std::pair { 0, "inspector-dark.png" }, std::pair { 1, "inspector-light.png" } })
    {
        const auto image = paintInspector (mode);
        EXPECT_EQ (image.getWidth(), 400);
        // The 260 is the stack: two 30 px sections plus five 40 px rows. The last 40 is the margin
        // above and below.
        EXPECT_EQ (image.getHeight(), 24 + 260 + 5 * 32 + 70 + 166 + 40) << "stack, open block with five rows, header and footer";
        EXPECT_TRUE (canvastest::coloursNear (image.getPixelAt (200, 60), theme().cardBackground, 2)) << name;
        EXPECT_TRUE (testsupport::savePicture (image, name));
    }
}

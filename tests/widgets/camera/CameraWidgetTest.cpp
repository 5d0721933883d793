/*
 * Checks the camera widget's defaults, its three stored attributes, its settings rows and its
 * painting at the standard sizes. The attribute tests hand stored text to shared helpers and
 * compare the text that comes back. The tests of rows and painting work on a CameraRig, which is
 * opened only where a picture is wanted. Values pass from a row to the widget and from there into
 * the saved element, so a row test ends by saving.
 */
#include "tests/widgets/AttributeChecks.h"
#include "tests/widgets/SettingsRows.h"
#include "tests/widgets/camera/CameraRig.h"

// The camera widget as the canvas, the layout and the inspector see it.
using widgettest::singleLine;

TEST (CameraWidget, TheFactoryMakesItWithItsDefaultsAndWithoutFontAndGlowRows)
{
    widgettest::FakeServices services;
    const auto made = createWidget ("camera", services.get());
    auto* widget = dynamic_cast<CameraWidget*> (made.get());
    // The cast gives null both when nothing was made and when the widget is of another class.
    // ASSERT leaves the test here, before the pointer is used.
    ASSERT_NE (widget, nullptr);
    EXPECT_FALSE (widget->showsFontAndGlow());
    EXPECT_FALSE (widget->usesMidiDevice());
    EXPECT_FALSE (widget->hasNoteNameOption());
    EXPECT_EQ (widget->getNumChildComponents(), 0);

    juce::XmlElement saved ("Widget");
    widget->saveAttributes (saved);
    // Comparing the whole element also fixes the order of the attributes and shows that defaults
    // are written out, not left off.
    EXPECT_EQ (singleLine (saved), R"(<Widget camDevice="" camMirror="1" camCorner="0.05"/>)");
}

TEST (CameraWidget, TheThreeKeysRoundTripThroughACanvasLayoutInOrder)
{
    // Each value differs from its default, so a key lost on the way would show. The ampersand in
    // the device name also has to survive XML escaping.
    widgettest::expectRoundTripInOrder ("camera", widgettest::widgetElement ({ { "camDevice", "USB Camera (2) & Co" },
                                                                               { "camMirror", "0" },
                                                                               { "camCorner", "0.3" } }));
}

// Read with the current values as defaults and without clamping; only what a float cannot hold
// is kept within its range, so that the value read back is the value written.
TEST (CameraWidget, AttributesAreReadUnclampedWithTheCurrentValuesAsDefaults)
{
    // Each row holds the key, the stored text and the text expected after loading and saving.
    // Values that are not finite leave the corner at its current 0.05, while a word without a
    // number reads as 0. 1e300 is too large for a float and becomes the largest finite one. Spaces
    // and tabs in a device name are kept, since the name is not trimmed.
    const std::initializer_list<widgettest::ReadBackRow> rows {
        { "camCorner", "2.5", "2.5" },
        { "camCorner", "-1", "-1" },
        { "camCorner", "1e300", "3.4028235e+38" },
        { "camCorner", "-1e300", "-3.4028235e+38" },
        { "camCorner", "nan", "0.05" },
        { "camCorner", "inf", "0.05" },
        { "camCorner", "corner", "0" },
        { "camMirror", "0", "0" },
        { "camMirror", "7", "0" },   // JUCE reads only "1", "t" and "y" as on
        { "camMirror", "false", "0" },
        { "camDevice", "", "" },
        { "camDevice", "  Cam\tA ", "  Cam\tA " },
    };
    widgettest::expectReadBack ("camera", rows);

    // and what is written reads back as itself
    for (const auto& row : rows)
        EXPECT_EQ (widgettest::readBack ("camera", { { row.key, row.readBack } }, row.key), row.readBack) << row.key << "=\"" << row.value << "\"";
}

TEST (CameraWidget, TheRowsAreDeviceMirrorAndCornersWhichStoreTheirValues)
{
    CameraRig rig;
    int changes = 0;
    const auto editor = rig.widget().createSettingsEditor ([&] { ++changes; });
    const auto& rows = settingsrows::stackOf (*editor);
    EXPECT_EQ (settingsrows::captions (rows).joinIntoString ("|"), "[Source]|Device|[Look]|Mirror|Corners");
    EXPECT_EQ (settingsrows::selected (rows, "Device"), 0);

    auto* corners = settingsrows::control<juce::Slider> (rows, "Corners");
    ASSERT_NE (corners, nullptr);
    EXPECT_EQ (corners->getMinimum(), 0.0);
    EXPECT_EQ (corners->getMaximum(), 1.0);
    EXPECT_EQ (corners->getInterval(), 0.02);
    // 0.05 lies half-way between the steps 0.04 and 0.06. As a float it is slightly above 0.05, so
    // 0.06 is the nearer step. Building the editor must not write that rounded value back, which
    // the next check confirms.
    EXPECT_NEAR (corners->getValue(), 0.06, 1.0e-9) << "the step nearest 0.05; the widget keeps 0.05 until it moves";
    EXPECT_FLOAT_EQ (rig.widget().getCorner(), 0.05f);
    EXPECT_EQ (rows.getRow (settingsrows::find (rows, "Corners")).valueLabel, nullptr) << "no value text";

    // Attached after the editor is built, so only repaints caused by the rows count. Neither this
    // count nor the change count is reset, so the 2 after the mirror row means one more for each.
    auto& repaints = widgettest::RepaintCounter::attach (rig.widget());
    settingsrows::slide (rows, "Corners", 0.5);
    EXPECT_FLOAT_EQ (rig.widget().getCorner(), 0.5f);
    EXPECT_EQ (repaints.whole, 1);
    EXPECT_EQ (changes, 1);

    settingsrows::flip (rows, "Mirror", false);
    EXPECT_FALSE (rig.widget().getMirror());
    EXPECT_EQ (repaints.whole, 2);
    EXPECT_EQ (changes, 2);

    juce::XmlElement saved ("Widget");
    rig.widget().saveAttributes (saved);
    // The mirror and corner set through the rows are saved, and the device, whose row was not
    // touched, stays empty.
    EXPECT_EQ (singleLine (saved), R"(<Widget camDevice="" camMirror="0" camCorner="0.5"/>)");

    // rows used after the widget has gone change nothing
    rig.removeWidget();
    settingsrows::flip (rows, "Mirror", true);
    settingsrows::choose (rows, "Device", 1);
    EXPECT_EQ (changes, 2);
}

// The sizes every widget must paint at, with a picture and without one.
TEST (CameraWidget, PaintsAtTheStandardSizesWithAndWithoutAPicture)
{
    // The two sizes are pinned by index, so a change to the shared list or its order is noticed
    // here.
    const auto sizes = widgettest::standardSizes ("camera");
    EXPECT_EQ (juce::Point<int> (sizes[1].width, sizes[1].height), juce::Point<int> (77, 52));
    EXPECT_EQ (juce::Point<int> (sizes[2].width, sizes[2].height), juce::Point<int> (367, 242));

    CameraRig rig;
    // The pass without a picture has to come first, because the rig is opened once and nothing
    // closes it again inside the loop.
    for (const bool withPicture : { false, true })
    {
        if (withPicture)
            rig.open();
        for (const auto& size : sizes)
        {
            rig.h().setSize (size.width, size.height);
            const auto image = rig.h().paint();
            // A width of zero still yields an image one pixel wide, hence the lower limit of 1.
            EXPECT_EQ (image.getWidth(), juce::jmax (1, size.width)) << size.name;
        }
    }
}

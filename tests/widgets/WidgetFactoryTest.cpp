#include "canvas/WidgetKinds.h"
#include "engine/processor/Processor.h"
#include "tests/TestSupport.h"
#include "tests/widgets/WidgetHarness.h"
#include "widgets/PlaceholderWidget.h"
#include "widgets/WidgetFactory.h"
#include "widgets/keyboard/KeyboardWidget.h"
#include "widgets/musicStaff/MusicStaffWidget.h"
#include "widgets/pianoRoll/PianoRollWidget.h"

#include <gtest/gtest.h>

namespace
{
// The processor's objects without a processor: the factory only hands them on.
struct Services
{
    widgettest::FakeServices fakes;
    WidgetServices services = fakes.get();
};
} // namespace

TEST (WidgetFactory, EveryRegisteredKindYieldsAWidgetAndNothingElseDoes)
{
    Services s;
    for (const auto& kind : widgetKinds())
    {
        const auto widget = createWidget (kind.id, s.services);
        EXPECT_NE (widget, nullptr) << kind.id;
    }

    EXPECT_NE (dynamic_cast<KeyboardWidget*> (createWidget ("keyboard", s.services).get()), nullptr);
    EXPECT_NE (dynamic_cast<PianoRollWidget*> (createWidget ("pianoRoll", s.services).get()), nullptr);
    EXPECT_NE (dynamic_cast<MusicStaffWidget*> (createWidget ("musicStaff", s.services).get()), nullptr);

    for (const auto* text : { "", "Keyboard", "keyboard ", "Camera", "sequencer" })
        EXPECT_EQ (createWidget (text, s.services), nullptr) << "\"" << text << "\"";
}

TEST (WidgetFactory, APlaceholderWritesBackTheKindsOwnAttributesUnchanged)
{
    Services s;
    auto widget = createWidget ("camera", s.services);
    ASSERT_NE (widget, nullptr);

    const auto stored = juce::parseXML (R"(<Widget type="camera" gx="0.5" gy="1" gw="12" gh="3" font="" uid="a-b"
        glowMode="1" glowAmount="0.8" noteNames="-1" midiDeviceId="" midiDeviceName="" glow="1"
        padDeviceId="old" padDeviceName="Old" camZoom="1.25" camDevice="k-1" camLabel="C &amp; E"/>)");
    ASSERT_NE (stored, nullptr);
    widget->loadAttributes (*stored);

    // as the layout writer does: the shared keys first, then the kind's
    juce::XmlElement written ("Widget");
    written.setAttribute ("type", "camera");
    written.setAttribute ("uid", "a-b");
    widget->saveAttributes (written);

    EXPECT_EQ (written.toString (juce::XmlElement::TextFormat().singleLine().withoutHeader()),
               R"(<Widget type="camera" uid="a-b" camZoom="1.25" camDevice="k-1" camLabel="C &amp; E"/>)");

    // a later load (defaults, then a duplicate's own values) replaces keys and keeps the others
    juce::XmlElement update ("Widget");
    update.setAttribute ("camZoom", "2");
    update.setAttribute ("camMirror", "4");
    widget->loadAttributes (update);
    juce::XmlElement again ("Widget");
    widget->saveAttributes (again);
    EXPECT_EQ (again.toString (juce::XmlElement::TextFormat().singleLine().withoutHeader()),
               R"(<Widget camZoom="2" camDevice="k-1" camLabel="C &amp; E" camMirror="4"/>)");
}

TEST (WidgetFactory, APlaceholderShowsTheKindsDisplayName)
{
    PlaceholderWidget widget ("Circle of Fifths");
    widget.setSize (220, 60);
    juce::Image image (juce::Image::ARGB, 220, 60, true);
    {
        juce::Graphics g (image);
        widget.paintEntireComponent (g, false);
    }
    int inked = 0;
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 220; ++x)
            inked += image.getPixelAt (x, y).getAlpha() > 0 ? 1 : 0;
    EXPECT_GT (inked, 200) << "the name is drawn";
}

TEST (WidgetServices, TheProcessorsVelocitiesAndSustainReachTheWidgets)
{
    const auto processor = testsupport::makeProcessor (juce::AudioProcessor::wrapperType_Standalone);
    int canvasRepaints = 0;
    const auto services = WidgetServices::of (*processor, [&] { ++canvasRepaints; });

    EXPECT_EQ (&services.keyboardState, &processor->keyboardState);
    EXPECT_EQ (&services.metronome, &processor->metronome);
    EXPECT_EQ (&services.scopeBuffer, &processor->scopeBuffer);

    processor->noteVelocities[61].store (77);
    struct Row { int note; int velocity; };
    for (const auto row : { Row { 128, 100 }, Row { -1, 100 }, Row { 60, 0 }, Row { 61, 77 } })
        EXPECT_EQ (services.noteVelocity (row.note), row.velocity) << row.note;

    services.onSustainToggled (true);
    EXPECT_TRUE (processor->sustainEnabled.load());
    EXPECT_TRUE (services.isSustainOn());
    EXPECT_EQ (canvasRepaints, 1);
    services.onSustainToggled (false);
    EXPECT_FALSE (services.isSustainOn());
    EXPECT_EQ (canvasRepaints, 2);
}

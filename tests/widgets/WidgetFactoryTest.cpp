/*
 * Tests the factory's mapping from kind id to widget, and the bundle of references and callbacks
 * that connects widgets to the processor. The factory test runs on the harness's fake services,
 * while the second test builds a real processor and checks that reads and writes through the
 * bundle reach it.
 */
#include "canvas/WidgetKinds.h"
#include "processor/Processor.h"
#include "tests/processor/MakeProcessor.h"
#include "tests/TestSupport.h"
#include "tests/widgets/WidgetHarness.h"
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
    // Must be declared before services, which is initialised from it and keeps callbacks pointing
    // into it.
    widgettest::FakeServices fakes;
    WidgetServices services = fakes.get();
};
} // namespace

TEST (WidgetFactory, EveryRegisteredKindYieldsAWidgetAndNothingElseDoes)
{
    Services s;
    // Walks the program's own list of kinds, so a kind added there without a factory branch fails
    // here.
    for (const auto& kind : widgetKinds())
    {
        const auto widget = createWidget (kind.id, s.services);
        EXPECT_NE (widget, nullptr) << kind.id;
    }

    EXPECT_NE (dynamic_cast<KeyboardWidget*> (createWidget ("keyboard", s.services).get()), nullptr);
    EXPECT_NE (dynamic_cast<PianoRollWidget*> (createWidget ("pianoRoll", s.services).get()), nullptr);
    EXPECT_NE (dynamic_cast<MusicStaffWidget*> (createWidget ("musicStaff", s.services).get()), nullptr);

    // Ids must match exactly: a capital letter or a trailing space is enough to get null.
    for (const auto* text : { "", "Keyboard", "keyboard ", "Camera", "sequencer" })
        EXPECT_EQ (createWidget (text, s.services), nullptr) << "\"" << text << "\"";
}

TEST (WidgetServices, TheProcessorsVelocitiesAndSustainReachTheWidgets)
{
    const auto processor = testsupport::makeProcessor (juce::AudioProcessor::wrapperType_Standalone);
    int canvasRepaints = 0;
    const auto services = WidgetServices::of (*processor, [&] { ++canvasRepaints; });

    // Compares addresses, because a copy with equal contents would not follow the processor's
    // later changes.
    EXPECT_EQ (&services.keyboardState, &processor->keyboardState);
    EXPECT_EQ (&services.metronome, &processor->metronome);
    EXPECT_EQ (&services.scopeBuffer, &processor->scopeBuffer);

    // Stored after the bundle was made, so the 77 expected below shows that velocities are read at
    // the time of the call.
    processor->noteVelocities[61].store (77);
    struct Row { int note; int velocity; };
    // Notes 128 and -1 lie outside the 128 MIDI notes and answer 100, while note 60 is in range
    // and answers its stored 0.
    for (const auto row : { Row { 128, 100 }, Row { -1, 100 }, Row { 60, 0 }, Row { 61, 77 } })
        EXPECT_EQ (services.noteVelocity (row.note), row.velocity) << row.note;

    // Each toggle must set the processor's flag and ask for exactly one canvas repaint, hence the
    // counts 1 and 2.
    services.onSustainToggled (true);
    EXPECT_TRUE (processor->sustainEnabled.load());
    EXPECT_TRUE (services.isSustainOn());
    EXPECT_EQ (canvasRepaints, 1);
    services.onSustainToggled (false);
    EXPECT_FALSE (services.isSustainOn());
    EXPECT_EQ (canvasRepaints, 2);
}

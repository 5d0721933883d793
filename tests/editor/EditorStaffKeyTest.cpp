#include "canvas/layout/LayoutLibrary.h"
#include "canvas/layout/LayoutText.h"
#include "tests/editor/EditorHarness.h"
#include "tests/processor/MakeProcessor.h"
#include "tests/widgets/WidgetHarness.h"
#include "widgets/musicStaff/MusicStaffWidget.h"

#include <gtest/gtest.h>

// The key a staff brings back: an editor without a program key takes the first key a staff of the
// working layout pins, and only a key of the table pins one.

namespace
{
using Wrapper = juce::AudioProcessor::WrapperType;

/** Writes a working layout holding one staff per key, in that order. */
void writeLayoutWithStaffKeys (const std::vector<const char*>& keys)
{
    widgettest::FakeServices services;
    WidgetCanvas canvas ([&services] (const juce::String& kind) { return createWidget (kind, services.get()); });
    canvas.setSize (widgettest::defaultCanvas.first, widgettest::defaultCanvas.second);
    for (size_t i = 0; i < keys.size(); ++i)
        canvas.addWidget ("musicStaff", (float) (6 * i), 0.0f, 6.0f, 4.0f, {});

    auto layout = canvas.toXml (false);
    size_t i = 0;
    for (auto* widget : layout->getChildWithTagNameIterator ("Widget"))
        widget->setAttribute ("keyIndex", keys[i++]);
    ASSERT_TRUE (writeTextFile (widgetLayoutPath(), layoutText (*layout)));
}
} // namespace

TEST (EditorStaffKey, AStaffInTheWorkingLayoutBringsBackOnlyAKeyOfTheTable)
{
    struct Case { std::vector<const char*> staffKeys; int expected; };
    const Case cases[] = {
        { { "5" }, 5 },
        { { "99" }, 0 },          // a hand-edited key of no row is not taken
        { { "24" }, 0 },
        { { "-3" }, 0 },
        { { "99", "5" }, 5 },     // nor does it hide a later staff's key
        { { "23" }, 23 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::StringArray (c.staffKeys.data(), (int) c.staffKeys.size()).joinIntoString (", "));
        writeLayoutWithStaffKeys (c.staffKeys);
        auto processor = testsupport::makeProcessor (Wrapper::wrapperType_VST3);
        processor->globalKeyIndex = -1;
        AudioPluginAudioProcessorEditor editor (*processor);
        editor.stopTimer();

        ASSERT_EQ (editor.getCanvas()->getFrames().size(), (int) c.staffKeys.size());
        EXPECT_EQ (processor->globalKeyIndex, c.expected);
        for (const auto* frame : editor.getCanvas()->getFrames())
            EXPECT_EQ (frame->getWidget()->getKeyIndex(), c.expected);
    }
}

TEST (EditorStaffKey, TheStaffsKeyMenuMakesItsChoiceTheProgramsKey)
{
    writeLayoutWithStaffKeys ({ "2" });
    auto processor = testsupport::makeProcessor (Wrapper::wrapperType_VST3);
    processor->globalKeyIndex = 7;
    AudioPluginAudioProcessorEditor editor (*processor);
    editor.stopTimer();
    auto* staff = dynamic_cast<MusicStaffWidget*> (editor.getCanvas()->getFrames().getFirst()->getWidget());
    ASSERT_NE (staff, nullptr);
    EXPECT_EQ (staff->getKeyIndex(), 7) << "a program key wins over the staff's";

    staff->keyMenuItemChosen (15);
    EXPECT_EQ (processor->globalKeyIndex, 14);
    EXPECT_EQ (staff->getKeyOverride(), 2) << "what the layout pinned stays until it is read again";
}

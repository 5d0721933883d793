#include "tests/engine/devices/midi/FakeMidiDevices.h"

#include <gtest/gtest.h>

// The fake MIDI devices stand in for the program's only while they live: a whole test program
// run in one process must find the devices that were there before once a fake is gone.

namespace
{
bool listsInput (const juce::String& identifier)
{
    for (const auto& info : MidiDevices::get().getInputs())
        if (info.identifier == identifier)
            return true;
    return false;
}
} // namespace

TEST (FakeMidiDevices, AGoneFakeLeavesTheDevicesThatWereThereBefore)
{
    struct Row { const char* what; int installs; };
    for (const auto row : { Row { "installed once", 1 }, Row { "installed twice", 2 } })
    {
        auto* const before = &MidiDevices::get();
        {
            FakeMidiDevices fake;
            fake.addInput ("Fake keys", "fake-keys");
            for (int i = 0; i < row.installs; ++i)
                fake.install();
            EXPECT_NE (&MidiDevices::get(), before) << row.what;
            EXPECT_TRUE (listsInput ("fake-keys")) << row.what;
        }
        EXPECT_EQ (&MidiDevices::get(), before) << row.what;
        // the devices back in place answer, without the gone fake's
        EXPECT_FALSE (listsInput ("fake-keys")) << row.what;
    }
}

TEST (FakeMidiDevices, NestedFakesGoInTheOrderTheyCame)
{
    auto* const original = &MidiDevices::get();
    {
        FakeMidiDevices outer;
        outer.addInput ("Outer keys", "outer");
        outer.install();
        auto* const outerDevices = &MidiDevices::get();
        {
            FakeMidiDevices inner;
            inner.addInput ("Inner keys", "inner");
            inner.install();
            EXPECT_TRUE (listsInput ("inner"));
            EXPECT_FALSE (listsInput ("outer"));
        }
        EXPECT_EQ (&MidiDevices::get(), outerDevices);
        EXPECT_TRUE (listsInput ("outer"));
        EXPECT_FALSE (listsInput ("inner"));
    }
    EXPECT_EQ (&MidiDevices::get(), original);
}

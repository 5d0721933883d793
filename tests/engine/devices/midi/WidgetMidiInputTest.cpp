/*
 * Plays messages through a fake input port into the widget's MIDI input and checks the velocity
 * held per note, the change count and which device is open. Choosing a device tries to open it at
 * once; later losses and recoveries are picked up in timerCallback(), which the tests call by hand
 * so that no test has to wait for a timer.
 */
#include "engine/devices/midi/WidgetMidiInput.h"
#include "tests/engine/devices/midi/FakeMidiDevices.h"

#include <gtest/gtest.h>

namespace
{
struct WidgetMidiInputFixture : public ::testing::Test
{
    WidgetMidiInputFixture()
    {
        fakes.addInput ("Keys A", "id-a");
        fakes.addInput ("Keys B", "id-b");
        fakes.install();
    }

    // Must outlive the input below: an open port removes itself from the fake's list when it is
    // destroyed.
    FakeMidiDevices fakes;
    WidgetMidiInput input;
};
} // namespace

TEST_F (WidgetMidiInputFixture, KeepsTheVelocityOfEachNoteAndCountsEveryChange)
{
    input.setWantedDevice ("id-a", "Keys A");
    ASSERT_TRUE (input.isDeviceOpen());

    struct Row { const char* what; juce::MidiMessage message; int note; int velocity; bool counts; };
    // The rows build on each other. Note 60 starts on channel 3 with velocity 90 and the third row
    // clears it from channel 1, so velocities are held per note, whatever the channel. The last
    // two rows read note 64, already 0 from the note-off.
    const Row rows[] = {
        { "note-on", juce::MidiMessage::noteOn (3, 60, (juce::uint8) 90), 60, 90, true },
        { "second note-on", juce::MidiMessage::noteOn (1, 64, (juce::uint8) 20), 64, 20, true },
        { "note-on with velocity 0 is a note-off", juce::MidiMessage::noteOn (1, 60, (juce::uint8) 0), 60, 0, true },
        { "note-off", juce::MidiMessage::noteOff (1, 64), 64, 0, true },
        { "reset all controllers changes nothing", juce::MidiMessage::controllerEvent (1, 121, 0), 64, 0, false },
        { "pitch bend changes nothing", juce::MidiMessage::pitchWheel (1, 9000), 64, 0, false },
    };

    for (const auto& row : rows)
    {
        const auto before = input.getChangeCount();
        // Sending succeeds only on a port that is open and started, so this also checks that the
        // input started its port.
        ASSERT_TRUE (fakes.send ("id-a", row.message)) << row.what;
        EXPECT_EQ (input.getVelocity (row.note), row.velocity) << row.what;
        EXPECT_EQ (input.getChangeCount() != before, row.counts) << row.what;
    }
}

TEST_F (WidgetMidiInputFixture, AllNotesOffAndAllSoundOffClearEveryNote)
{
    input.setWantedDevice ("id-a", {});
    for (const int controller : { 123, 120 })
    {
        fakes.send ("id-a", juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100));
        fakes.send ("id-a", juce::MidiMessage::noteOn (1, 127, (juce::uint8) 1));
        // Sent on channel 16 while the notes came in on channel 1: clearing ignores the channel.
        // Note 127 with velocity 1 covers the highest note and the softest note-on.
        fakes.send ("id-a", juce::MidiMessage::controllerEvent (16, controller, 0));
        EXPECT_EQ (input.getVelocity (60), 0) << controller;
        EXPECT_EQ (input.getVelocity (127), 0) << controller;
    }
}

TEST_F (WidgetMidiInputFixture, ClosesAVanishedDeviceAndReopensItWhenItIsBack)
{
    input.setWantedDevice ("id-b", "Keys B");
    fakes.send ("id-b", juce::MidiMessage::noteOn (1, 62, (juce::uint8) 70));

    // The fake drops the device from its list but leaves the port open, so closing it is up to the
    // timer callback.
    fakes.removeInput ("id-b");
    const auto before = input.getChangeCount();
    input.timerCallback();
    EXPECT_FALSE (input.isDeviceOpen());
    EXPECT_EQ (input.getVelocity (62), 0);
    // Clearing the held note counts as a change, even though no message arrived.
    EXPECT_NE (input.getChangeCount(), before);
    EXPECT_EQ (fakes.openPortCount ("id-b"), 0);

    input.timerCallback();
    EXPECT_FALSE (input.isDeviceOpen());

    fakes.addInput ("Keys B", "id-b");
    input.timerCallback();
    EXPECT_TRUE (input.isDeviceOpen());
    EXPECT_EQ (input.getOpenId(), "id-b");
    // One opening came from setWantedDevice() and one from the callback after the device returned.
    EXPECT_EQ (fakes.timesOpened ("id-b"), 2);
}

TEST_F (WidgetMidiInputFixture, FindsADeviceByNameWhenItsIdentifierChanged)
{
    input.setWantedDevice ("id-old", "Keys B");
    EXPECT_TRUE (input.isDeviceOpen());
    // The identifier reported is that of the device found, not the outdated one asked for.
    EXPECT_EQ (input.getOpenId(), "id-b");
}

TEST_F (WidgetMidiInputFixture, AnEmptyIdentifierNeverOpensAnything)
{
    // The name matches a listed device, but without an identifier the search by name is not used.
    input.setWantedDevice ({}, "Keys A");
    input.timerCallback();
    EXPECT_FALSE (input.isDeviceOpen());
    EXPECT_EQ (fakes.timesOpened ("id-a"), 0);

    input.setWantedDevice ("id-a", {});
    // Wanting no device also closes the port that the line before opened.
    input.setWantedDevice ({}, {});
    input.timerCallback();
    EXPECT_FALSE (input.isDeviceOpen());
    EXPECT_EQ (fakes.openPortCount ("id-a"), 0);
}

TEST_F (WidgetMidiInputFixture, ADeviceThatRefusesIsTriedAgainEverySecond)
{
    fakes.refuseToOpen ("id-a");
    input.setWantedDevice ("id-a", {});
    EXPECT_FALSE (input.isDeviceOpen());

    // The device is still refused, so this attempt fails too, and the wish has to survive it for
    // the next one to succeed.
    input.timerCallback();
    EXPECT_FALSE (input.isDeviceOpen());

    fakes.allowToOpen ("id-a");
    input.timerCallback();
    EXPECT_TRUE (input.isDeviceOpen());
}

TEST_F (WidgetMidiInputFixture, CloseClearsAndCountsEvenWhenNothingWasOpen)
{
    const auto before = input.getChangeCount();
    input.close();
    // Exactly one step is expected here, where the other tests just ask whether the count moved.
    EXPECT_EQ (input.getChangeCount(), before + 1);
}

/*
 * Runs housekeeping passes over fake devices and checks three things after them: the "MIDI: "
 * lines a pass logged, the enable state left in the fake manager, and the inputs housekeeping says
 * it knows or has enabled. Tests change the device list or the manager's state between passes,
 * then call reconcile() again, so what housekeeping remembers from earlier passes decides the
 * outcome. Whole line lists are compared in order, so a repeated or unexpected "MIDI: " line fails
 * a test just as a missing one does.
 */
#include "engine/devices/midi/MidiInputHousekeeping.h"
#include "engine/support/Log.h"
#include "tests/engine/devices/midi/FakeMidiDevices.h"
#include "tests/LogWatch.h"

#include <gtest/gtest.h>

namespace
{
// The fakes are installed in the constructor body, after all members exist and before a test makes
// its first pass.
struct MidiInputHousekeepingFixture : public ::testing::Test
{
    MidiInputHousekeepingFixture()
    {
        ensureLogging();
        fakes.install();
    }

    /** One pass; the log lines it wrote that begin with "MIDI: ". */
    juce::StringArray reconcile (const juce::String& hardwareMidiOutId = {})
    {
        // The watch has to exist before the pass starts, so that lines from earlier passes are not
        // counted as this one's.
        const LogWatch log;
        triedToEnable = housekeeping.reconcile (manager, hardwareMidiOutId);
        return log.newLinesStartingWith ("MIDI: ");
    }

    // Reads the fake manager's map directly instead of asking housekeeping, so the two can be
    // checked against each other. An identifier the manager was never told about counts as
    // disabled.
    bool enabled (const juce::String& identifier) const
    {
        const auto found = fakes.managerEnabled.find (identifier);
        return found != fakes.managerEnabled.end() && found->second;
    }

    // Declared first and so destroyed last: the fake devices stay installed until housekeeping and
    // the manager are gone.
    FakeMidiDevices fakes;
    juce::AudioDeviceManager manager;
    MidiInputHousekeeping housekeeping;
    bool triedToEnable = false;
};

using Lines = juce::StringArray;
} // namespace

TEST_F (MidiInputHousekeepingFixture, EnablesEveryNewInputOnceAndAgainOnlyAfterItWasForgotten)
{
    fakes.addInput ("Keys A", "id-a");
    fakes.addInput ("Pads", "id-p");
    EXPECT_EQ (reconcile(), Lines ({ "MIDI: enabled input 'Keys A'", "MIDI: enabled input 'Pads'" }));
    EXPECT_TRUE (triedToEnable);
    EXPECT_TRUE (enabled ("id-a") && enabled ("id-p"));

    // Both inputs are known by now, so a second pass neither logs nor reports an attempt.
    EXPECT_EQ (reconcile(), Lines());
    EXPECT_FALSE (triedToEnable);

    // After a stall every input is reconsidered; those still enabled are reported again.
    housekeeping.forgetKnownInputs();
    EXPECT_EQ (reconcile(), Lines ({ "MIDI: enabled input 'Keys A'", "MIDI: enabled input 'Pads'" }));
    EXPECT_EQ (housekeeping.getEnabledInputs(), Lines ({ "id-a", "id-p" }));
}

TEST_F (MidiInputHousekeepingFixture, NeverEnablesTheInputOfThePortItSendsToAndSaysSoOnce)
{
    fakes.addOutput ("Loop Port", "out-loop");
    fakes.addOutput ("Synth Out", "out-synth");
    fakes.addInput ("Loop Port", "in-loop");
    fakes.addInput ("Keys", "in-keys");

    // The two ends have different identifiers, "out-loop" and "in-loop"; the name "Loop Port" is
    // what they share.
    EXPECT_EQ (reconcile ("out-loop"), Lines ({ "MIDI: not auto-enabling 'Loop Port' -- it is the port Sonolume transmits to "
                                                "(feedback loop guard)",
                                                "MIDI: enabled input 'Keys'" }));
    // The guarded input stays disabled over these passes, yet the notice is not repeated.
    for (int pass = 0; pass < 3; ++pass)
        EXPECT_EQ (reconcile ("out-loop"), Lines()) << "pass " << pass;
    EXPECT_FALSE (enabled ("in-loop"));

    // An output that is not there names no port; the send port of another device is no guard.
    housekeeping.forgetKnownInputs();
    EXPECT_EQ (reconcile ("out-gone"), Lines ({ "MIDI: enabled input 'Loop Port'", "MIDI: enabled input 'Keys'" }));
}

TEST_F (MidiInputHousekeepingFixture, KeepsAnInputTheUserSwitchedOffOffWhenJuceReopensIt)
{
    fakes.addInput ("Keys A", "id-a");
    reconcile();

    // Needed here because setEnabled() logs outside a pass, where the fixture's reconcile() is not
    // watching.
    const LogWatch log;
    housekeeping.setEnabled (manager, "id-a", false);
    EXPECT_EQ (log.newLinesStartingWith ("MIDI: "), Lines ({ "MIDI: user disabled input 'id-a'" }));
    EXPECT_FALSE (enabled ("id-a"));
    EXPECT_EQ (reconcile(), Lines());

    // Written straight into the manager's map, past housekeeping, so the manager now contradicts
    // the user's choice.
    fakes.managerEnabled["id-a"] = true;        // a device-list change made the manager reopen it
    EXPECT_EQ (reconcile(), Lines ({ "MIDI: re-asserting user-disabled input 'id-a' -- JUCE re-opened it on a device-list change" }));
    EXPECT_FALSE (enabled ("id-a"));
    EXPECT_TRUE (housekeeping.getEnabledInputs().isEmpty());
    EXPECT_EQ (reconcile(), Lines());

    // Gone and back, it stays off; the user's "on" wins again.
    fakes.removeInput ("id-a");
    // This pass lets housekeeping see the input missing. Without it, removal and return would fall
    // between two passes and go unnoticed.
    reconcile();
    fakes.addInput ("Keys A", "id-a");
    EXPECT_EQ (reconcile(), Lines());
    EXPECT_FALSE (enabled ("id-a"));

    housekeeping.setEnabled (manager, "id-a", true);
    EXPECT_TRUE (enabled ("id-a"));
    EXPECT_EQ (housekeeping.getEnabledInputs(), Lines ({ "id-a" }));
    // Switching it on by hand leaves nothing for the next pass to enable or announce.
    EXPECT_EQ (reconcile(), Lines());
}

TEST_F (MidiInputHousekeepingFixture, ReleasesAVanishedInputOnceAndEnablesItAgainWhenItIsBack)
{
    fakes.addInput ("Keys A", "id-a");
    reconcile();

    fakes.removeInput ("id-a");
    // Removing the input changes just the fake's list; its enable entry is still true until this
    // pass releases it.
    EXPECT_EQ (reconcile(), Lines ({ "MIDI: input gone, released 'id-a'" }));
    EXPECT_FALSE (enabled ("id-a"));
    EXPECT_TRUE (housekeeping.getKnownInputs().isEmpty());
    EXPECT_EQ (reconcile(), Lines());

    fakes.addInput ("Keys A", "id-a");
    EXPECT_EQ (reconcile(), Lines ({ "MIDI: enabled input 'Keys A'" }));
    EXPECT_TRUE (enabled ("id-a"));
}

TEST_F (MidiInputHousekeepingFixture, RetriesAnInputThatFailsToOpenOnEveryPassUntilItOpens)
{
    fakes.addInput ("Busy Keys", "id-busy");
    fakes.refuseToOpen ("id-busy");

    // A refused input stays disabled in the fake manager even when asked to enable. Unlike the
    // loop guard notice, this failure is logged on each pass, and the pass still reports that it
    // tried.
    for (int pass = 0; pass < 3; ++pass)
    {
        EXPECT_EQ (reconcile(), Lines ({ "MIDI: FAILED to open input 'Busy Keys' -- will retry" })) << "pass " << pass;
        EXPECT_TRUE (triedToEnable);
    }
    // Staying out of the known inputs keeps it eligible for the next attempt.
    EXPECT_FALSE (housekeeping.getKnownInputs().contains ("id-busy"));

    fakes.allowToOpen ("id-busy");
    EXPECT_EQ (reconcile(), Lines ({ "MIDI: enabled input 'Busy Keys'" }));
    EXPECT_TRUE (enabled ("id-busy"));
    EXPECT_EQ (reconcile(), Lines());
}

TEST_F (MidiInputHousekeepingFixture, ClearsADefaultMidiOutput)
{
    // No inputs are listed, so the clearing line is all the pass may log.
    fakes.managerDefaultOutput = "out-loop";
    EXPECT_EQ (reconcile(), Lines ({ "MIDI: clearing a default MIDI output ('out-loop') -- Sonolume does not use one, and "
                                     "it forms a feedback loop through a loopback port" }));
    EXPECT_TRUE (fakes.managerDefaultOutput.isEmpty());
    EXPECT_EQ (reconcile(), Lines());
}

TEST_F (MidiInputHousekeepingFixture, AnEmptyIdentifierChangesNothing)
{
    const LogWatch log;
    housekeeping.setEnabled (manager, {}, true);
    EXPECT_TRUE (log.newLinesStartingWith ("MIDI: ").isEmpty());
    EXPECT_TRUE (housekeeping.getKnownInputs().isEmpty());
    // Stricter than checking for a disabled input: the fake stores an entry even when enabling
    // fails, so an empty map shows the manager was never asked.
    EXPECT_TRUE (fakes.managerEnabled.empty());
}

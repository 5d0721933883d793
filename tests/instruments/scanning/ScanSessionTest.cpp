#include "instruments/scanning/ScanSession.h"
#include "tests/instruments/scanning/ScanningTestSupport.h"

#include <gtest/gtest.h>

TEST (ScanSession, RunsTwoToSixLanesLeavingTwoCoresFree)
{
    const std::pair<int, int> rows[] { { 1, 2 }, { 3, 2 }, { 4, 2 }, { 5, 3 }, { 7, 5 }, { 8, 6 }, { 12, 6 }, { 64, 6 } };
    for (const auto& [cores, lanes] : rows)
        EXPECT_EQ (ScanSession::laneCountFor (cores), lanes) << cores << " cores";
}

TEST (ScanSession, ShowsTheFirstTwoFilesInFlightInTextOrderAndCountsTheRest)
{
    double now = 10000.0;
    auto environment = ScanEnvironment::standard();
    environment.clock = [&now] { return now; };
    juce::KnownPluginList list;
    ScanSession session (list, environment, juce::File ("~/pedal.txt"), {}, {}, 4);
    EXPECT_EQ (session.getInFlightText(), "");

    // Three lanes load a.vst3, c.vst3 and b.vst3 for 1, 2 and 3 s.
    session.setInFlight (2, "/home/u/.vst3/b.vst3");
    now += 1000.0;
    session.setInFlight (1, "/opt/vst3/c.vst3");
    now += 1000.0;
    session.setInFlight (0, "/home/u/.vst3/a.vst3");
    now += 999.0;
    EXPECT_EQ (session.getInFlightText(), "a.vst3 (0 s), b.vst3 (2 s), +1 more") << "whole seconds, rounded toward zero";
    now += 1.0;
    EXPECT_EQ (session.getInFlightText(), "a.vst3 (1 s), b.vst3 (3 s), +1 more");

    session.setInFlight (1, {});
    EXPECT_EQ (session.getInFlightText(), "a.vst3 (1 s), b.vst3 (3 s)");
    session.setInFlight (2, {});
    session.setInFlight (7, "/ignored.vst3");
    session.setInFlight (-1, "/ignored.vst3");
    EXPECT_EQ (session.getInFlightText(), "a.vst3 (1 s)");
    session.setInFlight (0, "no-folder.vst3");
    EXPECT_EQ (session.getInFlightText(), "no-folder.vst3 (0 s)");
}

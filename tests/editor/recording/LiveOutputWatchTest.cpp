/*
 * Checks how the state of a live output becomes a line of text, and how the heartbeat turns the
 * wish in the settings into starts and stops. The first part feeds describeLiveOutput a table of
 * states. The second changes settings, ticks a standalone editor and compares three records: the
 * starts and stops seen by the fake output, the error and running mode kept by the watch, and the
 * rows sent to the panel callback. A changed setting acts at a tick, so the expected counts depend
 * on exactly how many ticks came before.
 */
#include "editor/recording/LiveOutputStatus.h"
#include "engine/support/Log.h"
#include "tests/editor/WindowedEditor.h"
#include "tests/processor/TakesTestSupport.h"

// The editor's side of the live output: the status line for each state of an output, and the
// heartbeat that starts, stops and restarts the output of a standalone window to follow the
// settings, through the fake output.
namespace
{
/** An output in a given state, for the status line. */
struct StateOutput : LiveOutput
{
    bool start (void*, int, const juce::String&, int, juce::String&) override { return false; }
    void stop() override {}
    bool isRunning() const override { return running; }
    bool isConnected() const override { return connected; }
    bool reportsConnections() const override { return reports; }
    bool isPublishing() const override { return publishing; }
    void setTopCrop (int) override {}

    // Each flag is set on its own, so the table can also build mixed states, such as an output
    // that is publishing but not running.
    bool running = false, publishing = false, reports = false, connected = false;
};

/** A back end whose start fails without saying why. */
struct SilentRefusal : StateOutput
{
    bool start (void*, int, const juce::String&, int, juce::String& error) override
    {
        // With the text cleared, the watch has nothing to pass on and has to supply its own,
        // "Could not start Spout."
        error.clear();
        return false;
    }
};

} // namespace

TEST (LiveOutputStatus, FirstMatchingStateWins)
{
    struct Case { const char* name; bool available; const char* error; bool made, running, publishing, reports, connected; int mode; const char* status; };
    // The rows follow the order of precedence: being unavailable hides an error, an error hides a
    // running output, and a stopped output is off even if it claims to publish. The connection
    // ending appears only for an output that reports connections, and a mode above 2 reads as 2.
    const Case cases[] = {
        { "unavailable, even with an error", false, "Could not start Spout.", true, true, true, true, true, 0, "Not available in this build." },
        { "a start error", true, "The window cannot be captured.", true, true, true, false, false, 0, "The window cannot be captured." },
        { "never made", true, "", false, false, false, false, false, 0, "Off." },
        { "stopped", true, "", true, false, true, false, false, 0, "Off." },
        { "not announced", true, "", true, true, false, false, false, 0, "Starting - capturing, server not announced yet." },
        { "mode 0", true, "", true, true, true, false, false, 0, "Publishing as \"Sonolume\"." },
        { "mode 1", true, "", true, true, true, false, false, 1, "Publishing as \"Sonolume Premultiplied\"." },
        { "mode 2", true, "", true, true, true, false, false, 2, "Publishing as \"Sonolume\" + \"Sonolume Premultiplied\"." },
        { "mode 9 as 2", true, "", true, true, true, false, false, 9, "Publishing as \"Sonolume\" + \"Sonolume Premultiplied\"." },
        { "waiting", true, "", true, true, true, true, false, 0, "Publishing as \"Sonolume\" - waiting for an app to connect." },
        { "connected", true, "", true, true, true, true, true, 2, "Publishing as \"Sonolume\" + \"Sonolume Premultiplied\" - connected." },
    };

    for (const auto& c : cases)
    {
        StateOutput output;
        output.running = c.running;
        output.publishing = c.publishing;
        output.reports = c.reports;
        output.connected = c.connected;
        // An output that was never made is passed as null, which has to read as "Off." like a
        // stopped one.
        EXPECT_EQ (describeLiveOutput (c.available, c.error, c.made ? &output : nullptr, c.mode), c.status) << c.name;
    }
}

//==============================================================================
namespace
{
// The arguments of one call to onLiveOutputState. Rows are kept in the order of the calls, so
// panel.size() is also the number of reports.
struct PanelRow
{
    bool on, available;
    int mode;
    juce::String status;
};

class LiveOutputHeartbeat : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ensureLogging();
        windowed.attachAndSettle();
        // Set only after the window has settled, so panel starts empty whatever was reported while
        // the editor came up.
        watch().onLiveOutputState = [this] (bool on, bool available, int mode, const juce::String& status)
        {
            panel.push_back ({ on, available, mode, status });
        };
    }

    // The callback writes to panel, which is declared after windowed and therefore destroyed
    // before it. Closing the editor here ends the reports while panel still exists.
    void TearDown() override { windowed.closeEditor(); }

    LiveOutputWatch& watch() { return windowed.editor().liveOutput; }
    ProcessorSettings& settings() { return windowed.processor().settings; }
    void tick (int count = 1) { windowed.harness.tick (count); }
    void* nativeWindow() { return windowed.window.getPeer()->getNativeHandle(); }
    int titleBarHeight() { return windowed.editor().window.sizing.getTitleBarHeight(); }

    /** Asks for the output, whose start fails with that error. */
    void expectRefusal (const juce::String& error)
    {
        const LogWatch log;
        settings().syphonEnabled = true;
        tick();

        EXPECT_FALSE (settings().syphonEnabled);
        EXPECT_EQ (watch().getLastError(), error);
        EXPECT_EQ (log.newLinesStartingWith ("Spout"), juce::StringArray ("Spout: " + error));
        // The count is absolute, so this helper has to be called before anything else has added a
        // row.
        ASSERT_EQ (panel.size(), 1u);
        EXPECT_FALSE (panel[0].on);
        EXPECT_EQ (panel[0].status, error);

        // The refusal has switched the setting off, so these ten ticks find no wish to act on and
        // add neither a start nor a row.
        tick (10);
        EXPECT_EQ (panel.size(), 1u) << "not retried every tick";
    }

    // Declared before windowed, so the fake back ends are in place when the editor is built and
    // outlive it.
    FakeBackEnds fakes;
    WindowedEditor windowed;
    std::vector<PanelRow> panel;
};
} // namespace

TEST_F (LiveOutputHeartbeat, StartsWithTheWindowAndTheTitleBarAndClearsTheError)
{
    settings().syphonEnabled = true;
    settings().syphonAlphaMode = 1;
    tick();

    ASSERT_EQ (fakes.live->starts.size(), 1u);
    EXPECT_EQ (fakes.live->starts[0].window, nativeWindow());
    ASSERT_GT (titleBarHeight(), 0);
    EXPECT_EQ (fakes.live->starts[0].topCrop, titleBarHeight());
    EXPECT_EQ (fakes.live->starts[0].alphaMode, 1);
    EXPECT_TRUE (watch().getLastError().isEmpty());
    EXPECT_EQ (watch().getRunningAlphaMode(), 1);
    ASSERT_EQ (panel.size(), 1u);
    EXPECT_TRUE (panel[0].on);
    EXPECT_TRUE (panel[0].available);
    EXPECT_EQ (panel[0].mode, 1);
    EXPECT_EQ (panel[0].status, "Publishing as \"Sonolume Premultiplied\".");

    // Running unchanged: the crop every tick, the status only while the options show.
    tick (5);
    // One crop for each of the five ticks. The tick that started the output is not among them, as
    // it passed its crop to start() itself.
    EXPECT_EQ (fakes.live->topCrops, (std::vector<int> (5, titleBarHeight())));
    EXPECT_EQ (panel.size(), 1u);
    watch().isOptionsShowing = [] { return true; };
    tick (2);
    // One row from the start and one for each of the two ticks with the options showing: 1 + 2 =
    // 3.
    EXPECT_EQ (panel.size(), 3u);

    settings().syphonEnabled = false;
    tick();
    EXPECT_EQ (fakes.live->stops, 1);
    // -1 means that no output runs; 0 could not say so, being an alpha mode of its own.
    EXPECT_EQ (watch().getRunningAlphaMode(), -1);
    EXPECT_EQ (panel.back().status, "Off.");
    tick (10);
    EXPECT_EQ (fakes.live->starts.size(), 1u);
}

TEST_F (LiveOutputHeartbeat, AFailedStartTurnsTheSettingOffAndKeepsItsText)
{
    fakes.live->refusal = "The window cannot be captured.";
    expectRefusal ("The window cannot be captured.");

    // A start that works clears the error.
    fakes.live->refusal = {};
    settings().syphonEnabled = true;
    tick();
    EXPECT_TRUE (watch().getLastError().isEmpty());
    // This test sets no alpha mode, so the text follows the value the settings began with, which
    // is mode 1.
    EXPECT_EQ (panel.back().status, "Publishing as \"Sonolume Premultiplied\".");
}

TEST_F (LiveOutputHeartbeat, AFailedStartWithoutATextNamesTheOutput)
{
    // The editor exists already, so the test relies on the output being made no earlier than the
    // first tick that wants it.
    BackEndFactory<LiveOutput>::set ([] { return std::make_unique<SilentRefusal>(); });
    expectRefusal ("Could not start Spout.");
}

TEST_F (LiveOutputHeartbeat, AnAlphaModeChangeStopsOnOneTickAndStartsOnTheNext)
{
    settings().syphonEnabled = true;
    settings().syphonAlphaMode = 0;
    tick();
    ASSERT_EQ (fakes.live->starts.size(), 1u);

    const LogWatch log;
    settings().syphonAlphaMode = 2;
    // The change takes two ticks. This one finds an output running in mode 0 while 2 is wanted,
    // and only stops it; the setting stays on, so the next tick finds a wanted output that is not
    // running and starts it in mode 2.
    tick();
    EXPECT_EQ (fakes.live->stops, 1);
    EXPECT_EQ (fakes.live->starts.size(), 1u);
    EXPECT_EQ (watch().getRunningAlphaMode(), -1);
    EXPECT_EQ (log.newLinesStartingWith ("Spout"), juce::StringArray ("Spout: restarting for an alpha-mode change."));
    EXPECT_EQ (panel.back().status, "Off.");

    tick();
    ASSERT_EQ (fakes.live->starts.size(), 2u);
    EXPECT_EQ (fakes.live->starts[1].alphaMode, 2);
    EXPECT_EQ (watch().getRunningAlphaMode(), 2);
    EXPECT_EQ (panel.back().status, "Publishing as \"Sonolume\" + \"Sonolume Premultiplied\".");
}

TEST_F (LiveOutputHeartbeat, WithoutABackEndNothingStartsAndTheStatusSaysSo)
{
    fakes.setAvailable (true, false, true);
    settings().syphonEnabled = true;
    tick (1000);

    EXPECT_TRUE (fakes.live->starts.empty());
    EXPECT_TRUE (panel.empty());
    EXPECT_TRUE (settings().syphonEnabled) << "the wish stays for a build that has the output";
    // A missing back end is not treated as a failed start, which would have turned the setting off
    // and added a row. The status is therefore asked for directly.
    watch().refreshLiveOutputStatus();
    ASSERT_EQ (panel.size(), 1u);
    EXPECT_FALSE (panel[0].available);
    EXPECT_EQ (panel[0].status, "Not available in this build.");
}

TEST (LiveOutputInThePlugIn, TheHeartbeatNeverStartsIt)
{
    FakeBackEnds fakes;
    DisplayWithoutLayouts display;
    EditorHarness harness (juce::AudioProcessor::wrapperType_VST3);
    // In a standalone window this setting starts the output at the first tick. Under the plug-in
    // wrapper it is passed over for all 200 ticks, without counting as an error.
    harness.processor->settings.syphonEnabled = true;
    harness.tick (200);
    EXPECT_TRUE (fakes.live->starts.empty());
    EXPECT_TRUE (harness.editor->liveOutput.getLastError().isEmpty());
    harness.editor.reset();
}

/*
 * Runs processBlock over and over on a second thread while the test thread scrolls, drags, clicks,
 * edits and repaints the status bar with its metronome and transport bars. Both sides work on one
 * processor: the bars are attached to its metronome and its file player, which processBlock uses
 * as well. Everything is set up before the second thread exists, and that thread is stopped before
 * the final checks. The assertions only show that both sides ran often enough to meet; a race
 * shows up through ThreadSanitizer, not through an EXPECT.
 */
#include "editor/bars/StatusBar.h"
#include "processor/Processor.h"
#include "tests/canvas/kit/controls/ControlTestSupport.h"
#include "tests/instruments/player/LoadedFiles.h"
#include "tests/processor/MakeProcessor.h"
#include "tests/RepeatingThread.h"

#include <gtest/gtest.h>

#include <thread>

// The bars on the message thread against processBlock on its own thread: run under
// ThreadSanitizer, every value they share must be handed over without a race.
TEST (BarsThreads, TheBarsAndTheAudioThreadShareOnlyAtomics)
{
    controltest::useTheme (0);
    auto processor = testsupport::makeProcessor (juce::AudioProcessor::wrapperType_Standalone);
    processor->prepareToPlay (48000.0, 256);

    // A looping file of a few notes and the metronome running, set up before the audio starts.
    auto& player = processor->filePlayback.midiFilePlayer;
    testsupport::loadNoteRun (player, 8, 0.45);
    player.barTimes = std::make_shared<std::vector<float>> (std::vector<float> { 0.0f, 0.15f, 0.3f });
    player.looping = true;
    player.playing = true;
    processor->metronome.setRunning (true);

    StatusBar bar;
    bar.attachMetronome (&processor->metronome);
    bar.attachPlayer (&player);
    bar.setPlayerLoaded (true);
    bar.setSize (1100, 48);
    auto& metronomeBar = *bar.getMetronomeBar();
    auto& transportBar = *bar.getTransportBar();
    ASSERT_TRUE (metronomeBar.isVisible() && transportBar.isVisible());

    // Counted up on the audio thread and read in the loop condition on this one, so the counter
    // itself has to be atomic.
    std::atomic<int> blocks { 0 };
    // Once the thread runs, only its callback touches buffer and midi. They are declared before
    // it, so they are destroyed after it.
    juce::AudioBuffer<float> buffer (2, 256);
    juce::MidiBuffer midi;
    testsupport::RepeatingThread audio ([&]
                                        {
                                            buffer.clear();
                                            midi.clear();
                                            processor->processBlock (buffer, midi);
                                            ++blocks;
                                            std::this_thread::yield();
                                        });

    const auto centreOf = [] (juce::Rectangle<int> area) { return area.getCentre(); };
    // A fixed seed repeats the same seek positions in each run, though the number of rounds still
    // depends on the machine.
    juce::Random random (7);
    const auto end = juce::Time::getMillisecondCounter() + 2000;
    int round = 0;
    // At least two seconds, and on a busy machine until both sides have met often enough.
    while (juce::Time::getMillisecondCounter() < end || blocks.load() <= 50 || round <= 10)
    {
        ++round;
        // nextInt (1100) gives 0 to 1099, the x range of the 1100 px wide bar.
        bar.seekToX (random.nextInt (1100));
        const auto strip = centreOf (bar.getSeekStrip());
        bar.mouseDown (controltest::mouseEvent (bar, strip, strip));
        bar.mouseUp (controltest::mouseEvent (bar, strip, strip));

        const auto at = transportBar.getPlayArea().getCentre();
        transportBar.mouseUp (controltest::mouseEvent (transportBar, at, at));
        if (round % 3 == 0)
        {
            const auto loop = transportBar.getLoopArea().getCentre();
            transportBar.mouseUp (controltest::mouseEvent (transportBar, loop, loop));
        }

        // The direction flips from round to round, so the values go back and forth instead of
        // running into one end of their range.
        controltest::wheel (metronomeBar, centreOf (metronomeBar.getArea (MetronomeBar::bpmArea)), round % 2 == 0 ? 1.0f : -1.0f);
        controltest::drag (metronomeBar, centreOf (metronomeBar.getArea (MetronomeBar::beatsArea)), 0, round % 2 == 0 ? -16 : 16);
        controltest::wheel (metronomeBar, centreOf (metronomeBar.getArea (MetronomeBar::unitArea)), round % 4 < 2 ? 1.0f : -1.0f);
        if (round % 10 == 0)
            controltest::click (metronomeBar, centreOf (metronomeBar.getArea (MetronomeBar::playArea)));
        if (round % 7 == 0)
        {
            metronomeBar.beginEdit (1);
            // Types tempos from 90 to 149: round 7 gives 97, round 63 gives 93.
            metronomeBar.getValueEditor().setText (juce::String (90 + round % 60), false);
            metronomeBar.commitEdit();
        }

        // Timer callbacks are called by hand, because this loop occupies the thread that would
        // otherwise deliver them.
        metronomeBar.timerCallback();
        transportBar.timerCallback();
        bar.updateSeekProgress();
        canvastest::paintComponent (bar);
    }

    audio.stop();
    EXPECT_GT (blocks.load(), 50);
    EXPECT_GT (round, 10);
}

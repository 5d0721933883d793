/*
 * Changes a playing MIDI file player's settings, position and file on the test's own thread while
 * a second thread keeps calling processBlock. Two short songs are written to disk first; then each
 * round changes settings and, at intervals of their own, seeks, pauses, swaps or unloads the file.
 * The final counts show that both sides ran often enough to meet.
 */
#include "processor/Processor.h"
#include "tests/processor/LoadMidiFile.h"
#include "tests/processor/MakeProcessor.h"
#include "tests/RepeatingThread.h"
#include "tests/TestSupport.h"
#include "tests/instruments/player/MidiFileFixtures.h"

#include <gtest/gtest.h>

#include <thread>

using namespace midifixtures;

// The player's settings, requests and file swaps on the message thread against processBlock on
// an audio thread that, as JUCE's wrappers do, runs under the callback lock and skips the block
// while processing is suspended. Run under ThreadSanitizer: nothing may race.
TEST (PlayerThreads, SettingsRequestsAndSwapsMeetTheAudioThreadWithoutARace)
{
    auto processor = testsupport::makeProcessor (juce::AudioProcessor::wrapperType_Standalone);
    processor->prepareToPlay (48000.0, 256);

    const auto home = juce::File::getSpecialLocation (juce::File::userHomeDirectory);
    std::vector<juce::File> files;
    for (int f = 0; f < 2; ++f)
    {
        Track drums, notes;
        for (int i = 0; i < 64; ++i)
        {
            drums.push_back ({ 60.0 * i, Message::noteOn (10, 36 + i % 4, (juce::uint8) 100) });
            notes.push_back ({ 30.0 * i, Message::noteOn (1 + i % 3, 48 + (i * 7) % 24, (juce::uint8) 80) });
            // Each note ends 25 ticks after it starts and the next starts after 30, so the notes
            // never overlap.
            notes.push_back ({ 30.0 * i + 25.0, Message::noteOff (1 + i % 3, 48 + (i * 7) % 24) });
            notes.push_back ({ 30.0 * i + 5.0, Message::programChange (1, i % 8) });
        }
        // The songs differ only in tempo, 180 and 240 bpm, and in name.
        files.push_back (writeMidiFile (home.getChildFile ("song" + juce::String (f) + ".mid"), { { { 0.0, tempo (180.0 + 60 * f) } }, drums, notes }));
    }

    ASSERT_EQ (testsupport::loadMidiFileAndWait (processor->filePlayback, files[0]), "");
    auto& player = processor->filePlayback.midiFilePlayer;
    player.setPlaying (true);

    std::atomic<int> blocks { 0 };
    juce::AudioBuffer<float> buffer (2, 256);
    juce::MidiBuffer midi;
    // Declared after the counter and the buffers it captures by reference, so it is destroyed
    // before them even when an ASSERT returns early.
    testsupport::RepeatingThread audio ([&]
                                        {
                                            {
                                                const juce::ScopedLock sl (processor->getCallbackLock());
                                                if (! processor->isSuspended())
                                                {
                                                    midi.clear();
                                                    processor->processBlock (buffer, midi);
                                                    ++blocks;
                                                }
                                            }
                                            // Outside the lock's scope, so the other thread gets a
                                            // chance to take the callback lock between blocks.
                                            std::this_thread::yield();
                                        });

    // The fixed seed gives the same sequence of random values in each run; the threads' timing
    // still varies.
    juce::Random random (5);
    const auto end = juce::Time::getMillisecondCounter() + 1500;
    int round = 0;
    // At least a second and a half, and on a busy machine until both sides have met often enough.
    while (juce::Time::getMillisecondCounter() < end || blocks.load() <= 100 || round <= 100)
    {
        ++round;
        player.trackMute = random.nextInt (8);
        player.trackSolo = round % 5 == 0 ? 4 : 0;
        player.muteChannel10 = round % 2 == 0;
        player.programChanges = round % 3 == 0;
        player.tempoScale = 0.25 + random.nextDouble() * 1.75;
        player.looping = round % 4 != 0;
        // Reaches up to a second past the end of the file, so seeks beyond the length are covered
        // too.
        if (round % 3 == 0)
            player.seek (random.nextDouble() * (player.lengthSeconds + 1.0));
        if (round % 7 == 0)
            player.setPlaying (! player.playing);
        if (round % 50 == 0)
        {
            ASSERT_EQ (testsupport::loadMidiFileAndWait (processor->filePlayback, files[(size_t) (round / 50) % 2]), "");
        }
        // After round 170 there is no file until round 200 loads one, so the settings also change
        // on an empty player.
        if (round % 170 == 0)
            processor->filePlayback.unloadMidiFile();
        if (round % 11 == 0)
            player.setPlaying (true);

        juce::ignoreUnused (player.positionSeconds.load(), player.transportChangeCount.load());
        std::this_thread::sleep_for (std::chrono::microseconds (200));
    }

    audio.stop();
    EXPECT_GT (blocks.load(), 100);
    EXPECT_GT (round, 100);
}

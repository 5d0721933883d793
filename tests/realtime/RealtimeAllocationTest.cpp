/*
 * Counts the heap calls made by audio processing, and fails a test when a block that must run in
 * real time makes one. The replaced malloc family and C++ operators feed one shared counter, gated
 * by a flag that each thread has for itself. A test prepares a processor and its MIDI with the
 * flag off, sets the counter to zero, switches the flag on around processBlock alone and then
 * expects zero. The JACK test differs: its callback raises the flag on the server's process thread
 * and leaves it up. The tests also check that sound, files or messages really came out, since an
 * idle processor would give zero as well.
 */
#include "engine/devices/jack/JackDeviceType.h"
#include "processor/Processor.h"
#include "tests/instruments/player/LoadedFiles.h"
#include "tests/processor/MakeProcessor.h"
#include "tests/SampleFixtures.h"
#include "tests/TestSupport.h"
#include "tests/engine/devices/jack/JackDummyServer.h"
#include "tests/engine/devices/midi/FakeMidiDevices.h"
#include "tests/instruments/hosting/HostingTestSupport.h"
#include "tests/instruments/midiout/MidiOutTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <thread>

// Every allocation and release in this program goes through these counting replacements; they
// count only on a thread that has switched counting on, and only while it is on.
namespace
{
// Thread-local, so that the source threads, the take's writers and the loaders can allocate freely
// while the thread under test is counted.
thread_local bool countingOnThisThread = false;
// Atomic because the JACK test counts on one thread and reads on another.
std::atomic<int> countedCalls { 0 };

// Called from inside malloc and free, so it must not allocate itself: a heap call here would come
// straight back to it.
void noteCall() noexcept
{
    if (countingOnThisThread)
        countedCalls.fetch_add (1, std::memory_order_relaxed);
}

// Scopes do not nest: the destructor switches counting off rather than restoring the earlier
// state, so an inner scope would end the outer one's counting too.
struct ScopedCounting
{
    ScopedCounting() noexcept { countingOnThisThread = true; }
    ~ScopedCounting() { countingOnThisThread = false; }
};
} // namespace

namespace
{
// Does not count by itself. Both branches reach a replacement below, which does, so one operator
// new adds exactly one to the counter.
void* allocate (size_t size, size_t alignment = alignof (std::max_align_t))
{
    if (auto* block = alignment <= alignof (std::max_align_t) ? std::malloc (size) : aligned_alloc (alignment, size))
        return block;
    throw std::bad_alloc();
}
} // namespace

// Exported, so that the shared libraries' allocations (libstdc++'s, JUCE's system calls) come
// here too: the program is compiled with hidden symbols, as the layers are.
#pragma GCC visibility push (default)
extern "C"
{
// glibc's own entry points. The replacements forward to these because calling malloc or free by
// their usual names would recurse without end.
void* __libc_malloc (size_t);
void* __libc_calloc (size_t, size_t);
void* __libc_realloc (void*, size_t);
void* __libc_memalign (size_t, size_t);
void __libc_free (void*);

void* malloc (size_t size) { noteCall(); return __libc_malloc (size); }
void* calloc (size_t count, size_t size) { noteCall(); return __libc_calloc (count, size); }
// One call counts once, whether the block grows in place, moves or is new.
void* realloc (void* block, size_t size) { noteCall(); return __libc_realloc (block, size); }
void* aligned_alloc (size_t alignment, size_t size) { noteCall(); return __libc_memalign (alignment, size); }
void* memalign (size_t alignment, size_t size) { noteCall(); return __libc_memalign (alignment, size); }
// Reports failure through its return value, as POSIX callers expect, not through errno alone as
// the others do.
int posix_memalign (void** result, size_t alignment, size_t size)
{
    noteCall();
    *result = __libc_memalign (alignment, size);
    return *result != nullptr ? 0 : ENOMEM;
}
void free (void* block)
{
    // Releasing null gives nothing back to the heap, so it is not counted; otherwise a harmless
    // delete of an empty pointer would fail a test.
    if (block != nullptr)
        noteCall();
    __libc_free (block);
}
}

void* operator new (size_t size) { return allocate (size); }
void* operator new[] (size_t size) { return allocate (size); }
void* operator new (size_t size, std::align_val_t alignment) { return allocate (size, (size_t) alignment); }
void* operator new[] (size_t size, std::align_val_t alignment) { return allocate (size, (size_t) alignment); }
// The nothrow forms go to malloc directly, because allocate would throw where their callers expect
// null.
void* operator new (size_t size, const std::nothrow_t&) noexcept { return std::malloc (size); }
void* operator new[] (size_t size, const std::nothrow_t&) noexcept { return std::malloc (size); }
// All the delete forms can ignore size and alignment: glibc's free takes blocks from malloc and
// memalign alike. Each non-null delete therefore counts once, in free.
void operator delete (void* block) noexcept { std::free (block); }
void operator delete[] (void* block) noexcept { std::free (block); }
void operator delete (void* block, size_t) noexcept { std::free (block); }
void operator delete[] (void* block, size_t) noexcept { std::free (block); }
void operator delete (void* block, std::align_val_t) noexcept { std::free (block); }
void operator delete[] (void* block, std::align_val_t) noexcept { std::free (block); }
void operator delete (void* block, size_t, std::align_val_t) noexcept { std::free (block); }
void operator delete[] (void* block, size_t, std::align_val_t) noexcept { std::free (block); }
#pragma GCC visibility pop

namespace
{
/** A device thread that keeps pushing stereo blocks into one bridge slot until stopped. */
class SourceThread
{
public:
    // The thread holds the bridge by reference and starts at once, so the bridge must outlive this
    // object.
    SourceThread (AudioBridge& bridge, int slot, int blockFrames, double rate)
        : thread ([this, &bridge, slot, blockFrames, rate]
                  {
                      std::vector<float> samples ((size_t) blockFrames);
                      for (size_t i = 0; i < samples.size(); ++i)
                          samples[i] = 0.25f * std::sin (0.03f * (float) i);
                      const float* channels[] { samples.data(), samples.data() };
                      // The time one block lasts at the source's rate: 441 frames at 44100 Hz give
                      // 10000 microseconds, 256 at 96000 Hz give 2666 after truncation.
                      const auto pause = std::chrono::microseconds ((long) (1.0e6 * blockFrames / rate));
                      while (! stop)
                      {
                          bridge.push (slot, channels, 2, blockFrames, rate);
                          std::this_thread::sleep_for (pause);
                      }
                  })
    {
    }

    // The flag has to be set before the join, or the loop would not end. The wait is then at most
    // about one push and one pause.
    ~SourceThread()
    {
        stop = true;
        thread.join();
    }

private:
    // Declared before the thread, so it is initialised before the loop first reads it and
    // destroyed only after the thread is gone.
    std::atomic<bool> stop { false };
    std::thread thread;
};
} // namespace

TEST (Realtime, ProcessBlockNeverAllocatesAfterPrepare)
{
    countedCalls = 0;
    { // the counter works on this thread and only while switched on (the operators are called
      // directly: a new-expression whose block is never used may be left out by the compiler)
        const ScopedCounting counting;
        ::operator delete (::operator new (sizeof (int)));
    }
    ::operator delete (::operator new (sizeof (int)));
    // One for the malloc behind the new and one for the free behind the delete; the pair outside
    // the scope adds nothing. A counter that did not work would make the zero checks below pass
    // without meaning.
    ASSERT_EQ (countedCalls.load(), 2);

    auto processor = testsupport::makeProcessor (juce::AudioProcessor::wrapperType_VST3);
    auto& bridge = processor->routing.audioBridge;
    // Bit 1 here, and bits 2 and 3 on the next line, give the two sources three tracks beside the
    // app audio's. That makes the four stems expected at the end.
    bridge.setTrackMask (1, 0b0010);
    bridge.setTrackMask (2, 0b1100);
    processor->applyRecordTracks(); // with the app audio on track 1: all four
    processor->prepareToPlay (48000.0, 512);

    bridge.setEnabled (1, true);
    bridge.setEnabled (2, true);
    processor->externalSources.desktopCaptureActive = true;
    processor->noteTracker.sustainEnabled = true;
    processor->routing.passInputToOutput = true;
    processor->metronome.inCapture = true;
    processor->metronome.setRunning (true);
    // a four-stem WAV take and a MIDI take, drained by their own threads
    ASSERT_TRUE (processor->takes.startAudioTake());
    processor->takes.startMidiTake();

    auto& player = processor->filePlayback.midiFilePlayer;
    testsupport::loadNoteRun (player, 8, 0.5);
    player.looping = true;
    player.playing = true;

    // Neither source matches the processor's 48000 Hz and 512 frames. Both are declared after the
    // processor, so their threads are joined before the bridge goes away.
    const SourceThread desktop (bridge, 1, 441, 44100.0);
    const SourceThread input (bridge, 2, 256, 96000.0);

    juce::AudioBuffer<float> audio (2, 512);
    juce::MidiBuffer midi;
    midi.ensureSize (65536); // the host's buffer, reserved as hosts do

    // The self-check above left 2 here.
    countedCalls = 0;
    for (int block = 0; block < 1000; ++block)
    {
        // Changes the sound source every 200 blocks: 0, 1, 2, 0, 1 over the run, so that the
        // switches are counted as well as the steady playing.
        processor->soundSources.soundSource = (block / 200) % 3;
        if (block % 100 == 99)
            processor->noteTracker.panicRequested = true;
        // Done outside the counted scope, as a key press would come from another thread. The note
        // is held from block 7 to block 20 of every fifty.
        if (block % 50 == 7)
            processor->noteTracker.keyboardState.noteOn (1, 72, 0.7f);
        if (block % 50 == 20)
            processor->noteTracker.keyboardState.noteOff (1, 72, 0.0f);

        // The phase runs on from block to block, so the input is one continuous sine.
        for (int i = 0; i < 512; ++i)
            audio.setSample (0, i, 0.1f * std::sin (0.01f * (float) (block * 512 + i)));
        audio.copyFrom (1, 0, audio, 0, 0, 512);
        midi.clear();
        midi.addEvent (juce::MidiMessage::noteOn (1, 48 + block % 24, 0.8f), block % 512);
        // Ends the note begun three blocks earlier: block 3 gives 48 + 24 % 24 = 48, which block 0
        // started. Several notes thus overlap.
        midi.addEvent (juce::MidiMessage::noteOff (1, 48 + (block + 21) % 24), 100);
        // The sustain pedal goes down at block 0, up at 16, down at 32 and so on.
        if (block % 16 == 0)
            midi.addEvent (juce::MidiMessage::controllerEvent (1, 64, (block / 16) % 2 == 0 ? 127 : 0), 300);

        {
            const ScopedCounting counting;
            processor->processBlock (audio, midi);
        }

        // Leaves the source threads and the take's writers time to run between blocks; it lies
        // outside the counted scope.
        std::this_thread::sleep_for (std::chrono::microseconds (500));
    }

    EXPECT_EQ (countedCalls.load(), 0) << "allocations or releases inside processBlock";
    processor->takes.stopAudioTake();
    // The files are complete only once the recorder has closed them, so this wait must come before
    // their number and sizes are read.
    ASSERT_TRUE (processor->takes.recorder->waitUntilClosed (60000));
    EXPECT_EQ (processor->takes.recorder->getLastSavedFiles().size(), 4);
    // At 8 bytes a frame, the 1000 blocks make 4,096,000 bytes. The limit asks for more than 900
    // blocks' worth, 3,686,400.
    for (const auto& stem : processor->takes.recorder->getLastSavedFiles())
        EXPECT_GT (stem.getSize(), 900 * 512 * 8) << stem.getFileName() << ": the take's blocks";
    EXPECT_TRUE (processor->takes.stopMidiTake().saved.existsAsFile());
    EXPECT_GT (processor->noteTracker.panicReleasedCount.load(), 0u);
    EXPECT_GT (processor->routing.scopeBuffer.getSampleRate(), 0.0);
    EXPECT_GT (bridge.getSourceStats (1).cushion, 0) << "the desktop source played";
    EXPECT_GT (bridge.getSourceStats (2).cushion, 0) << "the input source played";
}

TEST (Realtime, TheBusiestPlayerBlockNeverAllocates)
{
    auto processor = testsupport::makeProcessor (juce::AudioProcessor::wrapperType_Standalone);
    processor->prepareToPlay (48000.0, 512);

    // Every note of every channel at the start of a file shorter than a block at double speed.
    std::vector<std::pair<double, juce::MidiMessage>> events;
    // 16 channels of 128 notes make 2048 events, all at time zero.
    for (int channel = 1; channel <= 16; ++channel)
        for (int note = 0; note < 128; ++note)
            events.emplace_back (0.0, juce::MidiMessage::noteOn (channel, note, (juce::uint8) 90));
    auto& player = processor->filePlayback.midiFilePlayer;
    // At double speed a 512-frame block covers about 21.3 ms of the file, more than its 15 ms. The
    // end comes after 360 frames, and the other 152 play from the start again.
    player.swapFile (testsupport::makeLoadedFile (events, 0.015));
    // Channel 10's 128 notes are needed to reach 2048.
    player.muteChannel10 = false;
    player.tempoScale = 2.0;
    player.looping = true;
    player.playing = true;

    juce::AudioBuffer<float> one (2, 1), whole (2, 512);
    juce::MidiBuffer midi;
    midi.ensureSize (65536);
    const auto play = [&] (juce::AudioBuffer<float>& audio)
    {
        midi.clear();
        const ScopedCounting counting;
        processor->processBlock (audio, midi);
    };

    countedCalls = 0;
    int busiest = 0;
    for (int round = 0; round < 10; ++round)
    {
        // two one-sample blocks leave all 2048 notes held; the next block ends them, plays a pass,
        // ends the file, ends that pass's notes and plays a pass from the start again
        player.seek (0.0);
        play (one);
        play (one);
        // The one-sample blocks have moved the position past time zero, where all the notes are,
        // so it must go back for them to play again.
        player.seek (0.0);
        play (whole);
        busiest = juce::jmax (busiest, processor->filePlayback.getBlockEvents().getNumEvents());
    }
    // 2048 note-offs for the held notes, then three runs that each reach the limit per call: a
    // pass's notes, their ends and the next pass's notes. An exact match shows that the worst
    // block really was the one counted.
    EXPECT_EQ (busiest, 2048 + 3 * MidiFilePlayer::maxEventsPerCall);
    EXPECT_EQ (countedCalls.load(), 0) << "allocations or releases inside processBlock";
}

TEST (Realtime, BothInstrumentsPlayTenVoicesWithoutAllocating)
{
    auto processor = testsupport::makeProcessor (juce::AudioProcessor::wrapperType_VST3);
    processor->prepareToPlay (48000.0, 512);

    // Layers, round robin, bend, pedal and release all take part.
    const auto folder = juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile ("piano");
    testsupport::writeSine (folder.getChildFile ("a.wav"), 220.0, 44100.0, 3.0);
    testsupport::writeStereoSine (folder.getChildFile ("b.wav"), 330.0, 331.0, 48000.0, 3.0);
    // Successive notes alternate between the first two regions, and the last group joins about
    // half of them as a quieter layer. The key centres 57 and 64 fit the samples' 220 and 330 Hz;
    // 45 makes the layer sound an octave higher.
    const auto sfz = testsupport::writeText (folder.getChildFile ("piano.sfz"),
                                             "<global> ampeg_release=0.3 ampeg_attack=0.005\n"
                                             "<group> seq_length=2\n"
                                             "<region> seq_position=1 sample=a.wav pitch_keycenter=57\n"
                                             "<region> seq_position=2 sample=b.wav pitch_keycenter=64 pan=20\n"
                                             "<group> lorand=0 hirand=0.5 volume=-12\n"
                                             "<region> sample=a.wav pitch_keycenter=45 tune=7\n");
    auto& sampled = *processor->soundSources.sampledInstrument;
    sampled.load ("piano", sfz);
    // Loading runs on another thread, so whether it succeeded can only be asked once that thread
    // is idle.
    while (! sampled.isLoadThreadIdle())
        std::this_thread::sleep_for (std::chrono::milliseconds (1));
    ASSERT_TRUE (sampled.isLoaded());

    juce::AudioBuffer<float> audio (2, 512);
    juce::MidiBuffer midi;
    midi.ensureSize (65536);
    // Plays the given number of blocks and returns the loudest level reached, so that a silent
    // instrument cannot pass for one that does not allocate.
    const auto play = [&] (int blocks)
    {
        float loudest = 0.0f;
        for (int block = 0; block < blocks; ++block)
        {
            midi.clear();
            // Every 60 blocks, ten notes from 48 to 75 in steps of three are struck again. The old
            // ones end at samples 0 to 9, before the new ones start at 20 to 29.
            if (block % 60 == 0)
                for (int voice = 0; voice < 10; ++voice)
                {
                    midi.addEvent (juce::MidiMessage::noteOff (1, 48 + 3 * voice), voice);
                    midi.addEvent (juce::MidiMessage::noteOn (1, 48 + 3 * voice, 0.9f), 20 + voice);
                }
            // Bends upwards from the centre, 8192, to 8192 + 31 * 64 = 10176, then drops back
            // every 32 blocks.
            midi.addEvent (juce::MidiMessage::pitchWheel (1, 8192 + (block % 32) * 64), 256);
            if (block % 16 == 8)
                midi.addEvent (juce::MidiMessage::controllerEvent (1, 64, (block / 16) % 2 == 0 ? 127 : 0), 100);

            {
                const ScopedCounting counting;
                processor->processBlock (audio, midi);
            }
            loudest = juce::jmax (loudest, audio.getMagnitude (0, 512));
        }
        return loudest;
    };

    countedCalls = 0;
    EXPECT_GT (play (300), 0.1f) << "the sampled instrument played";
    EXPECT_TRUE (sampled.isLoaded());
    EXPECT_EQ (countedCalls.load(), 0) << "allocations or releases while the sampled instrument played";

    sampled.unload();
    // A failed EXPECT does not end the test, so the reset keeps the sampled instrument's count out
    // of the synth's.
    countedCalls = 0;
    EXPECT_GT (play (300), 0.1f) << "the synth played";
    EXPECT_EQ (countedCalls.load(), 0) << "allocations or releases while the synth played";
}

TEST (Realtime, HostedInstrumentBlocksNeverAllocate)
{
    auto processor = testsupport::makeProcessor (juce::AudioProcessor::wrapperType_VST3);
    processor->prepareToPlay (48000.0, 512);
    processor->soundSources.soundSource = 1;
    auto& hosted = *processor->soundSources.externalInstrument;

    juce::AudioBuffer<float> audio (2, 512);
    juce::MidiBuffer midi;
    midi.ensureSize (65536);

    // Mono, stereo, four and eight outputs in a stereo block, then a block while the lock is busy.
    for (const auto outputs : { 1, 2, 4, 8 })
    {
        hostingtest::FakeBehaviour behaviour;
        behaviour.outputs = outputs;
        // Outside the counted scope: only the blocks played with the instance have to be free of
        // heap calls, not its installation.
        hosted.installInstance (std::make_unique<hostingtest::FakeInstance> ("Fake", behaviour));

        countedCalls = 0;
        for (int block = 0; block < 100; ++block)
        {
            midi.clear();
            midi.addEvent (juce::MidiMessage::noteOn (1, 48 + block % 24, 0.8f), block % 512);
            const ScopedCounting counting;
            processor->processBlock (audio, midi);
        }
        EXPECT_EQ (countedCalls.load(), 0) << outputs << " outputs";
        // The right channel must carry 0.1 when there is one output and 0.2 from two upwards, so
        // the outputs beyond the second must leave it unchanged.
        EXPECT_FLOAT_EQ (audio.getSample (1, 100), outputs == 1 ? 0.1f : 0.2f) << outputs << " outputs";
    }

    // Held until the test ends, and released before the processor is destroyed because it is
    // declared later.
    const testsupport::LockHolder busy (hosted.instanceLock);
    countedCalls = 0;
    for (int block = 0; block < 20; ++block)
    {
        midi.clear();
        midi.addEvent (juce::MidiMessage::noteOff (1, 48 + block % 24), block);
        const ScopedCounting counting;
        processor->processBlock (audio, midi);
    }
    EXPECT_EQ (countedCalls.load(), 0) << "while the lock was busy";
}

TEST (Realtime, TheHardwareOutputsEnqueueNeverAllocates)
{
    FakeMidiDevices fakes;
    fakes.addOutput ("Synth", "out");
    // The fakes must be in place before the processor is made, and the id set before
    // prepareToPlay, for the output to be open at the check below.
    fakes.install();

    auto processor = testsupport::makeProcessor (juce::AudioProcessor::wrapperType_VST3);
    processor->soundSources.hardwareMidiOutId = "out";
    processor->prepareToPlay (48000.0, 512);
    ASSERT_TRUE (processor->soundSources.hardwareMidiOut.isOpen());
    processor->soundSources.soundSource = 2;

    // Blocks of 64 notes, some with a SysEx too long for the queue's reserved room, which a
    // juce::MidiMessage would allocate for.
    std::vector<juce::uint8> sysEx (8000, 0x11);
    sysEx.front() = 0xf0;
    sysEx.back() = 0xf7;
    juce::AudioBuffer<float> audio (2, 512);
    juce::MidiBuffer midi;
    midi.ensureSize (65536);

    countedCalls = 0;
    for (int block = 0; block < 300; ++block)
    {
        midi.clear();
        for (int i = 0; i < 64; ++i)
            midi.addEvent (juce::MidiMessage::noteOn (1 + i % 16, (block + i) % 128, (juce::uint8) 100), i * 8);
        // Added as raw bytes, so no juce::MidiMessage is built here either.
        if (block % 10 == 0)
            midi.addEvent (sysEx.data(), (int) sysEx.size(), 256);

        {
            const ScopedCounting counting;
            processor->processBlock (audio, midi);
        }
        std::this_thread::sleep_for (std::chrono::microseconds (500));
    }
    EXPECT_EQ (countedCalls.load(), 0) << "allocations or releases inside processBlock";

    // A full queue drops what comes (by design), and a loaded machine drains it late: the marker
    // goes again until it is the last message out.
    const auto marker = juce::MidiMessage::controllerEvent (16, 7, 99);
    bool markerLast = false;
    for (int attempt = 0; attempt < 10 && ! markerLast; ++attempt)
    {
        midi.clear();
        midi.addEvent (marker, 0);
        processor->processBlock (audio, midi);
        // Once the marker is the last message out, what was queued before it has left too, and the
        // list is complete enough to examine.
        markerLast = hostingtest::runUntil ([&] { return midiouttest::endsWith (fakes.sentTo ("out"), marker); }, 1000);
    }
    ASSERT_TRUE (markerLast);

    const auto sent = fakes.sentTo ("out");
    // 19200 notes went in, but a full queue may drop some, so one block's worth is enough.
    EXPECT_GE (std::count_if (sent.begin(), sent.end(), [] (const auto& m) { return m.isNoteOn(); }), 64) << "the notes left";
    EXPECT_TRUE (std::none_of (sent.begin(), sent.end(), [] (const auto& m) { return m.isSysEx(); }));
}

// The program's JACK device on JACK's process thread: its cycles allocate and release nothing,
// with the output that the device, opened again on its first channel alone, no longer uses
// silenced at each, also those that hand a block larger than the callback was started with in
// parts while the server's block size changes (the message thread busy), and those after the
// callback restarted with each new size.
TEST (Realtime, AJackDevicesCyclesNeverAllocateAcrossBlockSizeChanges)
{
    JackDummyServer jack;
    ASSERT_TRUE (jack.isRunning());
    auto type = JackDeviceType::create();
    type->scanForDevices();
    const std::unique_ptr<juce::AudioIODevice> device (type->createDevice ("system", {}));
    ASSERT_NE (device, nullptr);
    // The second argument is a bit mask of outputs: 3 opens the first two, and 1, on the next
    // line, the first alone.
    ASSERT_EQ (device->open ({}, 3, 48000.0, 512), "");
    ASSERT_EQ (device->open ({}, 1, 48000.0, 512), "");

    /** Silence; counts on the process thread from its first block on, the device's own work
        around every later block included. */
    struct CountingCallback final : juce::AudioIODeviceCallback
    {
        void audioDeviceIOCallbackWithContext (const float* const*, int, float* const* outputs, int numOutputs, int numSamples,
                                               const juce::AudioIODeviceCallbackContext&) override
        {
            // Left on when the callback returns: a scoped flag would cover only this function and
            // miss the device's work before and after it.
            countingOnThisThread = true;
            for (int channel = 0; channel < numOutputs; ++channel)
                std::fill (outputs[channel], outputs[channel] + numSamples, 0.0f);
            // Comes last, so a block that has been seen here has already switched counting on.
            blocks.fetch_add (1);
        }
        void audioDeviceAboutToStart (juce::AudioIODevice*) override {}
        void audioDeviceStopped() override {}

        /** Twenty more blocks come within twenty seconds. */
        bool blocksArrive() const
        {
            // Counts from the present number, so each call waits for new blocks and not for those
            // already played.
            const auto target = blocks.load() + 20;
            return testsupport::await ([&] { return blocks.load() >= target; }, 20000, 10);
        }

        std::atomic<int> blocks { 0 };
    } callback;
    device->start (&callback);
    ASSERT_TRUE (callback.blocksArrive());

    // Starting up may have been counted from the first block on; what matters begins here.
    countedCalls = 0;
    for (const auto [size, busy] : { std::pair (2048, true), std::pair (256, false) })
    {
        ASSERT_EQ (jack.setBlockSize (size, busy), "") << size;
        // The twenty blocks awaited next come after the device has reported its new size, so
        // cycles at that size are counted too.
        EXPECT_TRUE (testsupport::await ([&] { return device->getCurrentBufferSizeSamples() == size; }, 10000)) << size;
        EXPECT_TRUE (callback.blocksArrive()) << size;
    }
    // Read before the stop, so that closing down does not enter the result.
    const auto counted = countedCalls.load();
    // The callback is declared after the device and is destroyed first, so the device must have
    // let go of it by then.
    device->stop();
    EXPECT_EQ (counted, 0) << "allocations or releases on JACK's process thread";
}

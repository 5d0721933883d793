/*
 * Reads SFZ instruments on threads of their own and mixes the current one into the audio block. A
 * load starts a reading thread, or takes up one that still reads the same path; once the read
 * ends, the thread queues publish on loadPool, which swaps the new player in. Each load and unload
 * moves generation on, and a result that carries an older number is dropped. shared->lock guards
 * the link between the reading threads and the instrument; lock guards the player, and render only
 * tries for it, so a swap costs a block and not a wait.
 */
#include "instruments/sampled/SampledInstrument.h"
#include "engine/realtime/MidiBytes.h"
#include "engine/support/Log.h"
#include "engine/support/ModulePinning.h"
#include "instruments/sampled/FileReadTurn.h"

#include <pthread.h>
#include <system_error>
#include <thread>
#include <utility>

namespace
{
constexpr int playerVoices = 128;
constexpr int allSoundOffController = 120, allNotesOffController = 123;
} // namespace

SampledInstrument::SampledInstrument()
{
    shared->instrument = this;
}

SampledInstrument::~SampledInstrument()
{
    // A load still reading finds the instrument gone whenever its files answer; queued swaps
    // never start, and one under way is waited for.
    ++generation;
    // Callbacks already posted to the message thread get null from their weak reference from here
    // on.
    masterReference.clear();
    if (currentLoad != nullptr)
        currentLoad->progress.abandoned = true;
    {
        // A reading thread queues its publish under this same lock, and only where the pointer is
        // not null. After this block no such thread can add a job, so the pool can be emptied for
        // good.
        const std::lock_guard hold (shared->lock);
        shared->instrument = nullptr;
        for (auto& left : loadThreads)
            if (left.load->reading)
                left.load->leftBehind = std::make_unique<LeftBehindNote> (describeLeftLoad (*left.load));
    }
    loadPool.removeAllJobs (true, -1);

    // Those that no longer read end at once.
    for (auto& done : loadThreads)
        if (done.load->leftBehind == nullptr)
            done.thread.join();
    // Joined threads are no longer joinable, so what stays in the list are the loads marked as
    // left behind.
    std::erase_if (loadThreads, [] (const LoadThread& done) { return ! done.thread.joinable(); });
    if (loadThreads.empty())
        return;

    // A host may unload the plug-in's library while these still run its code.
    pinModuleInMemory();
    for (auto& left : loadThreads)
    {
        logLine ("SFZ: left to its thread: " + describeLeftLoad (*left.load));
        // A std::thread destroyed while joinable ends the process, and a join would wait for files
        // that may not answer. The detached thread keeps its load and the shared state alive
        // through its own pointers.
        left.thread.detach();
    }
}

juce::String SampledInstrument::describeLeftLoad (const Load& load)
{
    const auto& files = load.progress.files;
    const auto silentMs = juce::Time::getMillisecondCounter() - files.lastAnswerMs.load();
    auto what = "the load of " + juce::File (load.path).getFileName();
    if (files.waitingOnFile.load() && silentMs >= waitShownAfterMs)
        what << ", its files silent for " << juce::String (silentMs / 1000) << " s";
    return what;
}

//==============================================================================
void SampledInstrument::load (const juce::String& id, const juce::File& sfzFile)
{
    JUCE_ASSERT_MESSAGE_MANAGER_IS_LOCKED
    loaded.store (false, std::memory_order_relaxed);
    loading.store (true, std::memory_order_relaxed);
    currentId.set (id);
    // Results of earlier loads are stale from here on, even one already queued in loadPool.
    const auto loadGeneration = ++generation;

    if (currentLoad != nullptr)
        currentLoad->progress.abandoned = true;
    currentLoad = nullptr;
    // What played before never plays again: its samples go before the new ones come.
    loadPool.addJob ([this] { releasePlayer(); });

    joinEndedLoads();
    const auto path = sfzFile.getFullPathName();
    if (takeUpLoadStillReading (loadGeneration, id, path))
    {
        logLine ("SFZ: the earlier load of " + sfzFile.getFileName() + " still reads its files: taken up instead of reading them again");
        return;
    }

    auto started = std::make_shared<Load> (path);
    started->generation = loadGeneration;
    started->id = id;
    currentLoad = started;
    if (! startReading (started))
    {
        logLine ("SFZ: cannot load " + sfzFile.getFileName() + ": no thread to read it on");
        loading.store (false, std::memory_order_relaxed);
    }
}

// Gives a thread that still reads this path the new generation and id. Choosing A, B, then A again
// as generations 1, 2 and 3 turns A's first load into number 3, so its result is wanted after all.
// The thread clears reading under this lock in the same step in which it compares generations, so
// a load found reading here is sure to see the new number.
bool SampledInstrument::takeUpLoadStillReading (int loadGeneration, const juce::String& id, const juce::String& path)
{
    const std::lock_guard hold (shared->lock);
    for (const auto& earlier : loadThreads)
    {
        auto& load = *earlier.load;
        if (! load.reading || load.path != path)
            continue;
        load.generation = loadGeneration;
        load.id = id;
        // The read may have given up already because abandoned was set; this makes the thread
        // start over instead of reporting a failure.
        load.takenUp = true;
        load.progress.abandoned = false;
        currentLoad = earlier.load;
        return true;
    }
    return false;
}

bool SampledInstrument::startReading (const std::shared_ptr<Load>& load)
{
    // The weak reference is made here, on the message thread; the thread only carries it.
    auto work = [shared = shared, load, read = reader, self = juce::WeakReference<SampledInstrument> (this)]
    {
        pthread_setname_np (pthread_self(), "SFZ Load");
        std::shared_ptr<SfzPlayer> fresh;
        for (auto readAgain = true; readAgain;)
        {
            // A new player for each try, so nothing of a read given up halfway stays in it.
            fresh = std::make_shared<SfzPlayer>();
            const auto success = readInTurn (read, *fresh, *load);

            // Held from the comparison until the job is queued: the destructor needs this lock
            // before it empties the pool, so the instrument cannot go in between.
            const std::lock_guard hold (shared->lock);
            auto* instrument = shared->instrument;
            const auto wanted = instrument != nullptr && instrument->generation.load() == load->generation;
            // Given up as it was abandoned, and taken up again meanwhile: the choice still wants it.
            readAgain = wanted && ! success && std::exchange (load->takenUp, false);
            // The exchange has cleared takenUp, so a file that fails again is reported and not
            // read for ever.
            if (readAgain)
                continue;

            load->reading = false;
            if (wanted)
                instrument->loadPool.addJob ([instrument, loadGeneration = load->generation, id = load->id, success, fresh, self]
                                             { instrument->publish (loadGeneration, id, success, fresh, self); });
        }
        // Outside the lock: the samples of a load no longer wanted go here.
        fresh.reset();
        // Only now: the swap is queued before the instrument looks idle.
        --shared->reading;
        // Set last, as joinEndedLoads joins on the message thread once it sees this: nothing but
        // the thread's return is left to wait for.
        load->ended = true;
    };

    // Room is made before the thread exists: if push_back had to allocate and failed, it would
    // destroy a running std::thread, which ends the process.
    loadThreads.reserve (loadThreads.size() + 1);
    // Counted before the thread starts, so that its own decrement cannot come first; the catch
    // takes it back where no thread was made.
    ++shared->reading;
    try
    {
        loadThreads.push_back ({ std::thread (std::move (work)), load });
        return true;
    }
    catch (const std::system_error&)
    {
        --shared->reading;
        return false;
    }
}

// Counts as waiting on files both while another load holds the path and during the read itself.
// The first fileAnswered starts the silence from now. An abandoned load returns false without
// reading.
bool SampledInstrument::readInTurn (const Reader& read, SfzPlayer& fresh, Load& load)
{
    auto& progress = load.progress;
    progress.files.waitingOnFile = true;
    progress.files.fileAnswered();
    auto success = false;
    if (const FileReadTurn turn (load.path, progress); turn.isHeld())
        success = ! progress.abandoned.load() && read (fresh, load.path, progress);
    progress.files.waitingOnFile = false;
    return success;
}

void SampledInstrument::joinEndedLoads()
{
    for (auto load = loadThreads.begin(); load != loadThreads.end();)
    {
        if (! load->load->ended.load())
        {
            ++load;
            continue;
        }
        load->thread.join();
        load = loadThreads.erase (load);
    }
}

void SampledInstrument::publish (int loadGeneration, const juce::String& id, bool success, std::shared_ptr<SfzPlayer> fresh,
                                 const juce::WeakReference<SampledInstrument>& self)
{
    if (generation.load() != loadGeneration)
        return;
    {
        const juce::ScopedLock sl (lock);
        // Asked again because the choice may have changed while this waited for the lock.
        if (generation.load() != loadGeneration)
            return;
        // The old player is now in fresh and is let go after the lock, so freeing its samples does
        // not keep render out. A failed load is swapped in too, but loaded then stays false.
        std::swap (player, fresh);
        prepare();
    }

    if (generation.load() != loadGeneration)
        return;
    if (onLoadChecked != nullptr)
        onLoadChecked();

    // An unload between the check and these stores moves the generation on, so the instrument
    // does not play even though loaded is set.
    loadedGeneration.store (loadGeneration);
    loaded.store (success, std::memory_order_relaxed);
    loading.store (false, std::memory_order_relaxed);

    // Both checks are made again on the message thread, since the instrument may be gone or
    // another one chosen by the time this runs.
    juce::MessageManager::callAsync ([self, loadGeneration, id, success]
    {
        if (auto* instrument = self.get())
            if (instrument->generation.load() == loadGeneration && instrument->onLoadFinished != nullptr)
                instrument->onLoadFinished (id, success);
    });
}

void SampledInstrument::releasePlayer()
{
    // An empty player and not null, because prepare calls the player without a check.
    auto empty = std::make_shared<SfzPlayer>();
    {
        const juce::ScopedLock sl (lock);
        std::swap (player, empty);
    }
    // The samples go here, outside the lock, as empty goes.
}

void SampledInstrument::unload()
{
    JUCE_ASSERT_MESSAGE_MANAGER_IS_LOCKED
    loaded.store (false, std::memory_order_relaxed);
    loading.store (false, std::memory_order_relaxed);
    // This alone silences render, through isLoaded. The player keeps its samples until the next
    // load releases them, and a thread still reading stays in loadThreads, where a later load of
    // the same path can take it up.
    ++generation;
    currentId.set ({});
    if (currentLoad != nullptr)
        currentLoad->progress.abandoned = true;
    currentLoad = nullptr;
}

// Reads currentLoad without a lock, so it belongs on the thread that calls load and unload.
bool SampledInstrument::isWaitingOnFiles() const noexcept
{
    if (currentLoad == nullptr || ! isLoading() || ! currentLoad->progress.files.waitingOnFile.load())
        return false;
    return juce::Time::getMillisecondCounter() - currentLoad->progress.files.lastAnswerMs.load() >= waitShownAfterMs;
}

// If publish for generation 4 passes its last check and an unload then makes it 5, loaded ends up
// true with loadedGeneration 4; 4 is not 5, so the answer is false.
bool SampledInstrument::isLoaded() const noexcept
{
    return loaded.load (std::memory_order_relaxed) && loadedGeneration.load() == generation.load();
}

void SampledInstrument::setPlayConfig (double newSampleRate, int newBlockSize)
{
    // Stored before the lock is tried: a queued job reads the newest values when it runs, so of
    // two quick calls the second one holds.
    sampleRate = newSampleRate;
    blockSize = newBlockSize;

    if (const juce::ScopedTryLock sl (lock); sl.isLocked())
    {
        prepare();
        return;
    }

    // A load holds the lock (or a block is rendering): the loading thread applies the new
    // configuration after it, before anything else it does.
    loadPool.addJob ([this]
    {
        const juce::ScopedLock sl (lock);
        prepare();
    });
}

// Call with lock held: it changes the player, scratch and the effects that render uses.
void SampledInstrument::prepare()
{
    const auto rate = sampleRate.load();
    const auto frames = juce::jmax (1, blockSize.load());
    player->setSampleRate (rate);
    player->setSamplesPerBlock (frames);
    player->setNumVoices (playerVoices);

    if (scratch.getNumSamples() < frames)
        scratch.setSize (2, frames);

    reverb.setSampleRate (rate);
    reverb.reset();
    // Makes the next addReverb set the parameters again.
    lastReverbWet = -1.0f;
    reverbTailSamples = reverbWet > reverbOff ? (int) std::ceil (reverbTailSeconds * rate) : 0;
    soundingFor = 0;
    limiter.prepare (rate);
}

//==============================================================================
bool SampledInstrument::render (juce::AudioBuffer<float>& output, const juce::MidiBuffer& midi, float gain)
{
    // False means that nothing was rendered and the block's MIDI was not handed over; true means
    // that the block was handled, even if it is silent.
    if (! isLoaded())
        return false;

    const juce::ScopedTryLock sl (lock);
    const auto numSamples = output.getNumSamples();
    // A block longer than the one prepared for is refused, as growing scratch here would allocate
    // while rendering.
    if (! sl.isLocked() || scratch.getNumSamples() < numSamples || output.getNumChannels() < 1)
        return false;

    handOver (midi);
    auto* const* pair = scratch.getArrayOfWritePointers();
    const auto played = player->renderBlock (pair, numSamples);
    if (! played && soundingFor <= 0)
        return true; // no voice and no reverb tail: the block is silent

    addReverb (numSamples);
    // Each block with a sounding voice restarts the countdown. With a tail of 1000 samples and
    // blocks of 512 it then goes to 488 and to -24, where the reverb is cleared; the next silent
    // block returns early.
    if (played)
        soundingFor = reverbTailSamples;
    else if ((soundingFor -= numSamples) <= 0)
        reverb.reset(); // the tail is over: what it still holds lies under -100 dBFS

    // After the reverb, so that the gain scales the tail as well, and before the limiter, so that
    // the limiter sees the final level.
    for (int c = 0; c < 2; ++c)
        juce::FloatVectorOperations::multiply (pair[c], gain, numSamples);
    limiter.process (pair, 2, numSamples);
    // Adds to what the output already holds. Channel 0 takes the left side, and channels from 1 on
    // take the right.
    for (int c = 0; c < output.getNumChannels(); ++c)
        output.addFrom (c, 0, scratch, juce::jmin (c, 1), 0, numSamples);
    return true;
}

void SampledInstrument::handOver (const juce::MidiBuffer& midi)
{
    // Raw bytes: a long message would allocate as a juce::MidiMessage. The channel is ignored.
    for (const auto event : midi)
    {
        const auto* data = event.data;
        const auto size = event.numBytes;
        const auto delay = event.samplePosition;
        // Messages under three bytes, such as program changes, get status 0 and match no branch
        // below.
        const auto status = size >= 3 ? data[0] & 0xf0 : 0;
        const auto first = size >= 3 ? data[1] & 0x7f : 0, second = size >= 3 ? data[2] & 0x7f : 0;

        // Controllers 120 and 123 are tested before the general 0xb0 branch, which would pass them
        // on as plain controllers. The bend joins two seven-bit halves, low one first, around 0:
        // bytes 0 and 64 give 64 * 128 + 0 - 8192 = 0, and 127 and 127 give 8191.
        if (midibytes::isNoteOn (data, size))
            player->noteOn (first, second, delay);
        else if (midibytes::isNoteOff (data, size))
            player->noteOff (first, second, delay);
        else if (midibytes::isController (data, size, allSoundOffController)
                 || midibytes::isController (data, size, allNotesOffController))
            player->allSoundOff (delay);
        else if (status == 0xb0)
            player->cc (first, second, delay);
        else if (status == 0xe0)
            player->pitchWheel (second * 128 + first - 8192, delay);
    }
}

juce::Reverb::Parameters SampledInstrument::reverbParameters (float wet) noexcept
{
    juce::Reverb::Parameters parameters;
    parameters.roomSize = 0.45f;
    parameters.damping = 0.5f;
    parameters.wetLevel = wet;
    parameters.dryLevel = 1.0f;
    parameters.width = 1.0f;
    parameters.freezeMode = 0.0f;
    return parameters;
}

void SampledInstrument::addReverb (int numSamples)
{
    if (reverbWet <= reverbOff)
        return;

    if (reverbWet != lastReverbWet)
    {
        reverb.setParameters (reverbParameters (reverbWet));
        lastReverbWet = reverbWet;
    }
    reverb.processStereo (scratch.getWritePointer (0), scratch.getWritePointer (1), numSamples);
}

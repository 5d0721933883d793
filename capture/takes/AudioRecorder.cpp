/*
 * Moves audio from the audio thread into stem files and reports how each take or clip ended. A
 * take's blocks go through writeBlock() into stem queues that a writer thread empties; a clip is
 * copied out of the history and written in one go by grabClip(). Both end as a job on the closer,
 * which closes the stems and publishes a result under listLock. The slots change hands only in
 * swapSlots(), under writerLock. Starting a take puts the stems on the writer thread before the
 * swap, and stopping swaps them out before taking them off it.
 */
#include "capture/takes/AudioRecorder.h"
#include "capture/takes/StemFile.h"
#include "capture/takes/StemWriter.h"
#include "engine/support/Log.h"

#include <cmath>
#include <utility>

namespace
{
// At 48000 Hz, 2048 frames are 42.67 ms and give 43, while 10 frames are 0.2 ms, round to 0 and
// are lifted to 1.
int framesToMs (juce::int64 frames, double sampleRate)
{
    // a dropped block is never reported as 0 ms
    return frames > 0 ? juce::jmax (1, (int) std::lround ((double) frames * 1000.0 / sampleRate)) : 0;
}

/** Logs a stem that did not reach the disk whole; the result names the first of them. */
void noteNotWritten (AudioRecorder::SaveResult& result, const juce::File& file, const juce::String& reason)
{
    logLine (juce::String (result.clip ? "WAV clip" : "WAV take") + ": could not write " + file.getFullPathName() + " (" + reason + ")");
    if (result.notWritten != juce::File())
        return;
    result.notWritten = file;
    result.reason = reason;
}

/** Writes a clip's stem into its file, header and all: why it failed, or empty. */
juce::String writeWholeStem (StemFile* stemFile, const float* const* sides, int frames)
{
    if (stemFile == nullptr || ! stemFile->isOpen())
    {
        const auto reason = stemFile != nullptr ? stemFile->close() : juce::String();
        // An empty string means success to the caller, so a failure that brings no words of its
        // own gets a fixed text.
        return reason.isNotEmpty() ? reason : "the file could not be made";
    }
    stemFile->write (sides, frames);
    return stemFile->flush();
}

/** Results that wait for a taker beyond these are dropped, the oldest first. */
constexpr size_t untakenResults = 8;

template <typename Item>
void keepForTaker (std::deque<Item>& untaken, Item item)
{
    untaken.push_back (std::move (item));
    // One removal is enough, as each call adds one item: the ninth pushes out the first.
    if (untaken.size() > untakenResults)
        untaken.pop_front();
}

template <typename Item>
bool takeOldest (std::deque<Item>& untaken, Item& item)
{
    if (untaken.empty())
        return false;
    item = std::move (untaken.front());
    untaken.pop_front();
    return true;
}
} // namespace

/** A clip's stem: written whole on the message thread, closed by the closer. */
struct AudioRecorder::ClipStem
{
    juce::File file;
    std::unique_ptr<StemFile> stemFile;
    /** Why it could not be written whole, or empty. */
    juce::String reason;
};

AudioRecorder::AudioRecorder (HistoryRing& clipHistory, StemCloser::ThreadStarter startCloserThread)
    : openStemFile ([] (const juce::File& file, double sampleRate, int bits) { return std::make_unique<StemFile> (file, sampleRate, bits); }),
      clipRing (clipHistory),
      closer (std::move (startCloserThread))
{
}

AudioRecorder::~AudioRecorder()
{
    // the closer, which goes first of the members, closes the take's stems before it ends
    stopTake();
    // stopTake() has taken the take's stems off this thread by now, so it has none of them left to
    // serve.
    writerThread.stopThread (2000);
}

juce::File AudioRecorder::defaultFolder()
{
    return juce::File::getSpecialLocation (juce::File::userMusicDirectory).getChildFile ("Sonolume Recordings");
}

//==============================================================================
bool AudioRecorder::startTake (double sampleRate, const int* tracks, int count)
{
    JUCE_ASSERT_MESSAGE_MANAGER_IS_LOCKED
    stopTake();
    // Written as a negation so that NaN is refused too. A take that was running has already been
    // stopped by then.
    if (! (sampleRate > 0.0))
        return false;

    const auto stems = juce::jlimit (1, maxStems, count);
    // Started with the first take and left running between takes; the destructor stops it.
    if (! writerThread.isThreadRunning())
        writerThread.startThread();

    Slots slots;
    juce::Array<juce::File> files;
    for (int i = 0; i < stems; ++i)
    {
        const auto file = makeTakeFile ("Sonolume Recording", stems, tracks != nullptr ? tracks[i] : i);
        auto stemFile = openStemFile (file, sampleRate, recBitDepth);
        if (stemFile == nullptr || ! stemFile->isOpen())
        {
            // The whole take is refused: no stem of it stays behind. Those opened already close
            // on the closer, which syncs them.
            stemFile.reset();
            file.deleteFile();
            closer.add ([opened = std::make_shared<Slots> (std::move (slots)), files]
            {
                *opened = {};
                // The slots are emptied first, so that the writers and their stem files are gone
                // before the names are deleted. The list lacks the stem that failed, which was
                // deleted above.
                for (const auto& made : files)
                    made.deleteFile();
            });
            return false;
        }
        slots[(size_t) i] = std::make_unique<StemWriter> (std::move (stemFile));
        files.add (file);
    }

    // This comes before the swap: from the swap on the audio thread fills the queues, and the
    // writer thread must already be emptying them.
    for (auto& slot : slots)
        if (slot != nullptr)
            writerThread.addTimeSliceClient (slot.get());
    // stopTake() left empty slots and a stem count of 0, so the slots and frame counts that come
    // back here hold nothing.
    swapSlots (slots, stems);
    takeFiles = files;
    takeRate = sampleRate;
    takeStartedMs = juce::Time::getMillisecondCounterHiRes();
    // The flag does not gate writeBlock(), which goes by activeStems: blocks are taken from the
    // swap on.
    takeRunning = true;
    return true;
}

void AudioRecorder::stopTake()
{
    JUCE_ASSERT_MESSAGE_MANAGER_IS_LOCKED
    auto slots = std::make_shared<Slots>();
    // Once this returns, no block is halfway into a stem and no later one can reach these slots.
    const auto frames = swapSlots (*slots, 0);
    // Removal waits for a callback in progress, so afterwards the closer's job is the only user of
    // the stems and may finish them.
    for (auto& slot : *slots)
        if (slot != nullptr)
            writerThread.removeTimeSliceClient (slot.get());
    if (! takeRunning.exchange (false))
        return;

    SaveResult result;
    result.files = std::exchange (takeFiles, {});
    result.droppedMs = framesToMs (frames.dropped, takeRate);
    // Dropped blocks count as handed, so a slow disk does not look like silence. At 48000 Hz,
    // 480000 frames hold 10 s; if the take ran 12 s, the 2 s gap is above the 1 s limit and
    // soundStopped() is true.
    result.heldSeconds = (double) frames.handed / takeRate;
    result.ranSeconds = (juce::Time::getMillisecondCounterHiRes() - takeStartedMs) / 1000.0;
    result.number = ++lastNumber;
    // The job is a std::function, which has to be copyable, so the move-only slots travel in a
    // shared_ptr. The job completes its own copy of the result; the one passed alongside serves
    // only to name a wait.
    close (result, [this, slots, result]() mutable
    {
        for (auto& slot : *slots)
        {
            // what the stem wrote stays on disk, whole or not
            if (slot != nullptr)
                if (const auto reason = slot->finish(); reason.isNotEmpty())
                    noteNotWritten (result, slot->getFile(), reason);
            // Each stem is let go before publish(), so whoever takes the result finds the files no
            // longer held here.
            slot.reset();
        }
        if (result.droppedMs > 0)
            logLine ("WAV take: dropped " + juce::String (result.droppedMs) + " ms of audio (the disk was too slow)");
        if (result.soundStopped())
            logLine ("WAV take: holds " + juce::String (result.heldSeconds, 1) + " s of the " + juce::String (result.ranSeconds, 1)
                     + " s it ran -- the sound stopped meanwhile");
        publish (result);
    });
}

AudioRecorder::TakeFrames AudioRecorder::swapSlots (Slots& slots, int stems)
{
    // Slots, stem count and frame counts change under one hold of the lock, so a block is counted
    // for the same take whose stems it meets. Zeroing the counts here readies them for the next
    // take.
    const juce::SpinLock::ScopedLockType sl (writerLock);
    std::swap (writers, slots);
    activeStems = stems;
    return std::exchange (takeFrames, {});
}

void AudioRecorder::writeBlock (const float* const* channels, int numChannels, int numFrames) noexcept
{
    if (channels == nullptr || numChannels < 2 || numFrames <= 0)
        return;

    const juce::SpinLock::ScopedTryLockType sl (writerLock);
    if (! sl.isLocked())
        return;

    // All stems or none, so that they stay in step: the writer thread only makes room meanwhile.
    const auto pairs = juce::jmin (numChannels / 2, activeStems);
    // Counted before the check for room, so handed includes what is dropped. Five channels and
    // four stems give two pairs, the odd channel being ignored; with no active stems nothing is
    // counted.
    if (pairs > 0)
        takeFrames.handed += numFrames;
    for (int i = 0; i < pairs; ++i)
    {
        if (auto* stem = writers[(size_t) i].get(); stem != nullptr && ! stem->hasRoomFor (numFrames))
        {
            takeFrames.dropped += numFrames;
            return;
        }
    }
    for (int i = 0; i < pairs; ++i)
        if (auto* stem = writers[(size_t) i].get())
            stem->push (channels[2 * i], channels[2 * i + 1], numFrames);
}

//==============================================================================
juce::Array<juce::File> AudioRecorder::grabClip (double seconds, const int* tracks, int count)
{
    JUCE_ASSERT_MESSAGE_MANAGER_IS_LOCKED
    auto stems = std::make_shared<std::vector<ClipStem>> (writeClip (seconds, tracks, count));
    // Gathered before close(), because from then on the stems belong to the job, which may run on
    // another thread. A file returned here can still be deleted later, if closing it fails.
    juce::Array<juce::File> written;
    for (const auto& stem : *stems)
        if (stem.reason.isEmpty())
            written.add (stem.file);

    // A clip without audio takes a number and publishes a result as well, one with no files.
    SaveResult result;
    result.clip = true;
    result.number = ++lastNumber;
    close (result, [this, stems, result]() mutable
    {
        for (auto& stem : *stems)
        {
            // one that failed already is given up without a sync
            const auto reason = stem.reason.isNotEmpty() ? stem.reason : stem.stemFile->close();
            // A missing stem file has had a reason since writeWholeStem(), so close() is never
            // called on null above. The object goes before its file is deleted below.
            stem.stemFile.reset();
            if (reason.isEmpty())
            {
                result.files.add (stem.file);
                continue;
            }

            // the history still holds the audio: the stem leaves no file
            stem.file.deleteFile();
            noteNotWritten (result, stem.file, reason);
        }
        publish (result);
    });
    return written;
}

std::vector<AudioRecorder::ClipStem> AudioRecorder::writeClip (double seconds, const int* tracks, int count)
{
    std::vector<ClipStem> written;
    const auto rate = clipRing.getSampleRate();
    if (! (rate > 0.0) || ! (seconds > 0.0))
        return written;

    const auto stems = juce::jlimit (1, maxStems, count);
    // The limit is applied before rounding, so a huge length cannot overflow the integer. At 48000
    // Hz, 15 s ask for 720000 frames; if only 96000 were ever written, the clip has those 2 s.
    const auto wanted = (juce::int64) std::llround (juce::jmin ((double) clipRing.getCapacity(), rate * seconds));
    const auto frames = (int) juce::jmin (wanted, clipRing.getTotalWritten());
    if (frames <= 0)
        return written;

    juce::AudioBuffer<float> clip (2 * stems, frames);
    // One read serves all stems, so they cover the same stretch of time; with a read for each stem
    // the history could move on in between.
    clipRing.readLatest (clip.getArrayOfWritePointers(), 2 * stems, frames);

    for (int i = 0; i < stems; ++i)
    {
        auto& stem = written.emplace_back();
        stem.file = makeTakeFile ("Sonolume Clip", stems, tracks != nullptr ? tracks[i] : i);
        stem.stemFile = openStemFile (stem.file, rate, recBitDepth);
        const float* sides[] { clip.getReadPointer (2 * i), clip.getReadPointer (2 * i + 1) };
        stem.reason = writeWholeStem (stem.stemFile.get(), sides, frames);
    }
    return written;
}

void AudioRecorder::publish (const SaveResult& result)
{
    const juce::ScopedLock sl (listLock);
    // A clip that left no file keeps the earlier list, while a take replaces it.
    if (! result.files.isEmpty() || ! result.clip)
        lastSavedFiles = result.files;
    lastResult = result;
    keepForTaker (untaken, result);
}

void AudioRecorder::close (const SaveResult& result, std::function<void()> job)
{
    // Called without listLock, so the closer can publish meanwhile. The job may even be done
    // before its wait is listed below; the number tells which wait and result belong together.
    const auto reason = closer.add (std::move (job));
    if (reason.isEmpty())
        return;

    const juce::ScopedLock sl (listLock);
    keepForTaker (untakenWaits, CloseWait { result.number, result.clip, reason });
}

bool AudioRecorder::waitUntilClosed (int timeoutMs)
{
    return closer.waitUntilDone (timeoutMs);
}

//==============================================================================
juce::File AudioRecorder::getFolder() const
{
    const auto path = recSaveDir.get();
    // A relative path falls back to the default folder just as an empty one does.
    return juce::File::isAbsolutePath (path) ? juce::File (path) : defaultFolder();
}

void AudioRecorder::setFolder (const juce::File& folder)
{
    if (folder != juce::File())
        recSaveDir.set (folder.getFullPathName());
}

juce::Array<juce::File> AudioRecorder::getLastSavedFiles() const
{
    // The closer's jobs publish from another thread, so the readers copy or move out under the
    // same lock.
    const juce::ScopedLock sl (listLock);
    return lastSavedFiles;
}

AudioRecorder::SaveResult AudioRecorder::getLastResult() const
{
    const juce::ScopedLock sl (listLock);
    return lastResult;
}

bool AudioRecorder::takeNextResult (SaveResult& result)
{
    const juce::ScopedLock sl (listLock);
    return takeOldest (untaken, result);
}

bool AudioRecorder::takeNextWait (CloseWait& wait)
{
    const juce::ScopedLock sl (listLock);
    return takeOldest (untakenWaits, wait);
}

juce::File AudioRecorder::makeTakeFile (const juce::String& baseWord, int stems, int track) const
{
    auto name = baseWord + " " + juce::Time::getCurrentTime().formatted ("%Y-%m-%d %H-%M-%S");
    // Tracks count from 0 but are named from 1: index 2 gives "_T3". A single stem has no suffix,
    // whatever its track.
    if (stems > 1)
        name << "_T" << (track + 1);
    // a name taken already gets "_2", "_3" (after an underscore, as the name ends in a digit)
    return getFolder().getNonexistentChildFile (name, ".wav", false);
}

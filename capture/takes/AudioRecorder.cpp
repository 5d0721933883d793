#include "capture/takes/AudioRecorder.h"
#include "capture/takes/StemFile.h"
#include "capture/takes/StemWriter.h"
#include "engine/support/Log.h"

#include <cmath>
#include <utility>

namespace
{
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

/** Writes a clip's stem into its file and closes it: why it failed, or empty. */
juce::String writeWholeStem (std::unique_ptr<StemFile> stemFile, const float* const* sides, int frames)
{
    if (stemFile == nullptr || ! stemFile->isOpen())
    {
        const auto reason = stemFile != nullptr ? stemFile->close() : juce::String();
        return reason.isNotEmpty() ? reason : "the file could not be made";
    }
    stemFile->write (sides, frames);
    return stemFile->close();
}
} // namespace

AudioRecorder::AudioRecorder (HistoryRing& clipHistory)
    : openStemFile ([] (const juce::File& file, double sampleRate, int bits) { return std::make_unique<StemFile> (file, sampleRate, bits); }),
      clipRing (clipHistory)
{
}

AudioRecorder::~AudioRecorder()
{
    stopTake();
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
    if (! (sampleRate > 0.0))
        return false;

    const auto stems = juce::jlimit (1, maxStems, count);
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
            // the whole take is refused: no stem of it stays behind
            slots = {};
            stemFile.reset();
            for (const auto& made : files)
                made.deleteFile();
            file.deleteFile();
            return false;
        }
        slots[(size_t) i] = std::make_unique<StemWriter> (std::move (stemFile));
        files.add (file);
    }

    for (auto& slot : slots)
        if (slot != nullptr)
            writerThread.addTimeSliceClient (slot.get());
    swapSlots (slots, stems);
    takeFiles = files;
    takeRate = sampleRate;
    takeRunning = true;
    return true;
}

void AudioRecorder::stopTake()
{
    JUCE_ASSERT_MESSAGE_MANAGER_IS_LOCKED
    Slots slots;
    const auto dropped = swapSlots (slots, 0);
    SaveResult result;
    for (auto& slot : slots)
    {
        if (slot == nullptr)
            continue;
        writerThread.removeTimeSliceClient (slot.get());
        // what the stem wrote stays on disk, whole or not
        if (const auto reason = slot->finish(); reason.isNotEmpty())
            noteNotWritten (result, slot->getFile(), reason);
        slot.reset();
    }

    if (takeRunning.exchange (false))
    {
        result.droppedMs = framesToMs (dropped, takeRate);
        if (result.droppedMs > 0)
            logLine ("WAV take: dropped " + juce::String (result.droppedMs) + " ms of audio (the disk was too slow)");
        result.files = takeFiles;
        publish (result);
    }
    takeFiles.clear();
}

juce::int64 AudioRecorder::swapSlots (Slots& slots, int stems)
{
    const juce::SpinLock::ScopedLockType sl (writerLock);
    std::swap (writers, slots);
    activeStems = stems;
    return std::exchange (droppedFrames, 0);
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
    for (int i = 0; i < pairs; ++i)
    {
        if (auto* stem = writers[(size_t) i].get(); stem != nullptr && ! stem->hasRoomFor (numFrames))
        {
            droppedFrames += numFrames;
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
    const auto result = writeClip (seconds, tracks, count);
    publish (result);
    return result.files;
}

AudioRecorder::SaveResult AudioRecorder::writeClip (double seconds, const int* tracks, int count)
{
    SaveResult result;
    result.clip = true;
    const auto rate = clipRing.getSampleRate();
    if (! (rate > 0.0) || ! (seconds > 0.0))
        return result;

    const auto stems = juce::jlimit (1, maxStems, count);
    const auto wanted = (juce::int64) std::llround (juce::jmin ((double) clipRing.getCapacity(), rate * seconds));
    const auto frames = (int) juce::jmin (wanted, clipRing.getTotalWritten());
    if (frames <= 0)
        return result;

    juce::AudioBuffer<float> clip (2 * stems, frames);
    clipRing.readLatest (clip.getArrayOfWritePointers(), 2 * stems, frames);

    for (int i = 0; i < stems; ++i)
    {
        const auto file = makeTakeFile ("Sonolume Clip", stems, tracks != nullptr ? tracks[i] : i);
        const float* sides[] { clip.getReadPointer (2 * i), clip.getReadPointer (2 * i + 1) };
        const auto reason = writeWholeStem (openStemFile (file, rate, recBitDepth), sides, frames);
        if (reason.isEmpty())
        {
            result.files.add (file);
            continue;
        }

        // the history still holds the audio: the stem leaves no file
        file.deleteFile();
        noteNotWritten (result, file, reason);
    }
    return result;
}

void AudioRecorder::publish (const SaveResult& result)
{
    const juce::ScopedLock sl (listLock);
    if (! result.files.isEmpty() || ! result.clip)
        lastSavedFiles = result.files;
    lastResult = result;
}

//==============================================================================
juce::File AudioRecorder::getFolder() const
{
    const auto path = recSaveDir.get();
    return juce::File::isAbsolutePath (path) ? juce::File (path) : defaultFolder();
}

void AudioRecorder::setFolder (const juce::File& folder)
{
    if (folder != juce::File())
        recSaveDir.set (folder.getFullPathName());
}

juce::Array<juce::File> AudioRecorder::getLastSavedFiles() const
{
    const juce::ScopedLock sl (listLock);
    return lastSavedFiles;
}

AudioRecorder::SaveResult AudioRecorder::getLastResult() const
{
    const juce::ScopedLock sl (listLock);
    return lastResult;
}

juce::File AudioRecorder::makeTakeFile (const juce::String& baseWord, int stems, int track) const
{
    auto name = baseWord + " " + juce::Time::getCurrentTime().formatted ("%Y-%m-%d %H-%M-%S");
    if (stems > 1)
        name << "_T" << (track + 1);
    // a name taken already gets "_2", "_3" (after an underscore, as the name ends in a digit)
    return getFolder().getNonexistentChildFile (name, ".wav", false);
}

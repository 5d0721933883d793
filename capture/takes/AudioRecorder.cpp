#include "capture/takes/AudioRecorder.h"
#include "capture/takes/StemWriter.h"

#include <cmath>

namespace
{
/** A writer of the stereo file at the rate and bit depth, in place of a file of that name; none
    when the file cannot be opened or the bit depth is refused. */
std::unique_ptr<juce::AudioFormatWriter> makeWavWriter (const juce::File& file, double sampleRate, int bits)
{
    if (file.getParentDirectory().createDirectory().failed())
        return {};
    file.deleteFile();

    auto stream = std::make_unique<juce::FileOutputStream> (file, 32768);
    if (! stream->openedOk())
        return {};

    // JUCE 7 takes the stream over only when it gives a writer (it refuses 12 bits, say)
    std::unique_ptr<juce::AudioFormatWriter> writer (juce::WavAudioFormat().createWriterFor (stream.get(), sampleRate, 2, bits, {}, 0));
    if (writer != nullptr)
        stream.release();
    return writer;
}
} // namespace

AudioRecorder::AudioRecorder (HistoryRing& clipHistory)
    : clipRing (clipHistory)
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
        auto writer = makeWavWriter (file, sampleRate, recBitDepth);
        if (writer == nullptr)
        {
            // the whole take is refused: no stem of it stays behind
            slots = {};
            for (const auto& made : files)
                made.deleteFile();
            file.deleteFile();
            return false;
        }
        slots[(size_t) i] = std::make_unique<StemWriter> (std::move (writer));
        files.add (file);
    }

    for (auto& slot : slots)
        if (slot != nullptr)
            writerThread.addTimeSliceClient (slot.get());
    swapSlots (slots, stems);
    takeFiles = files;
    takeRunning = true;
    return true;
}

void AudioRecorder::stopTake()
{
    JUCE_ASSERT_MESSAGE_MANAGER_IS_LOCKED
    Slots slots;
    swapSlots (slots, 0);
    for (auto& slot : slots)
    {
        if (slot == nullptr)
            continue;
        writerThread.removeTimeSliceClient (slot.get());
        slot.reset(); // writes what is still queued and closes the file
    }

    if (takeRunning.exchange (false))
    {
        const juce::ScopedLock sl (listLock);
        lastSavedFiles = takeFiles;
    }
    takeFiles.clear();
}

void AudioRecorder::swapSlots (Slots& slots, int stems)
{
    const juce::SpinLock::ScopedLockType sl (writerLock);
    std::swap (writers, slots);
    activeStems = stems;
}

void AudioRecorder::writeBlock (const float* const* channels, int numChannels, int numFrames) noexcept
{
    if (channels == nullptr || numChannels < 2 || numFrames <= 0)
        return;

    const juce::SpinLock::ScopedTryLockType sl (writerLock);
    if (! sl.isLocked())
        return;

    const auto pairs = juce::jmin (numChannels / 2, activeStems);
    for (int i = 0; i < pairs; ++i)
        if (auto* stem = writers[(size_t) i].get())
            stem->push (channels[2 * i], channels[2 * i + 1], numFrames);
}

//==============================================================================
juce::Array<juce::File> AudioRecorder::grabClip (double seconds, const int* tracks, int count)
{
    JUCE_ASSERT_MESSAGE_MANAGER_IS_LOCKED
    const auto rate = clipRing.getSampleRate();
    if (! (rate > 0.0) || ! (seconds > 0.0))
        return {};

    const auto stems = juce::jlimit (1, maxStems, count);
    const auto wanted = (juce::int64) std::llround (juce::jmin ((double) clipRing.getCapacity(), rate * seconds));
    const auto frames = (int) juce::jmin (wanted, clipRing.getTotalWritten());
    if (frames <= 0)
        return {};

    juce::AudioBuffer<float> clip (2 * stems, frames);
    clipRing.readLatest (clip.getArrayOfWritePointers(), 2 * stems, frames);

    juce::Array<juce::File> written;
    for (int i = 0; i < stems; ++i)
    {
        const auto file = makeTakeFile ("Sonolume Clip", stems, tracks != nullptr ? tracks[i] : i);
        auto writer = makeWavWriter (file, rate, recBitDepth);
        const float* sides[] { clip.getReadPointer (2 * i), clip.getReadPointer (2 * i + 1) };
        const auto wrote = writer != nullptr && writer->writeFromFloatArrays (sides, 2, frames);
        writer.reset(); // finishes the file

        if (wrote)
            written.add (file);
        else
            file.deleteFile();
    }

    if (! written.isEmpty())
    {
        const juce::ScopedLock sl (listLock);
        lastSavedFiles = written;
    }
    return written;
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

juce::File AudioRecorder::makeTakeFile (const juce::String& baseWord, int stems, int track) const
{
    auto name = baseWord + " " + juce::Time::getCurrentTime().formatted ("%Y-%m-%d %H-%M-%S");
    if (stems > 1)
        name << "_T" << (track + 1);
    // a name taken already gets "_2", "_3" (after an underscore, as the name ends in a digit)
    return getFolder().getNonexistentChildFile (name, ".wav", false);
}

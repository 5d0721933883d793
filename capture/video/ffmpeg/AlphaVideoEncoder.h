#pragma once
#include "capture/video/ffmpeg/AlphaEncoderConfig.h"
#include "capture/video/ffmpeg/CancelSignal.h"
#include "capture/video/ffmpeg/EncoderLog.h"
#include "capture/video/ffmpeg/EncoderPipe.h"
#include "capture/video/ffmpeg/EncoderProcess.h"
#include "capture/video/ffmpeg/FfmpegProbe.h"
#include "capture/video/ffmpeg/PrivateTempFolder.h"

#include <atomic>
#include <memory>
#include <vector>

// One ffmpeg encode of a video take, alpha (".mov") or MP4: an ffmpeg child fed raw BGRA pictures
// through one FIFO and the audio of each record track through one more, its messages in a log
// file, all in a private temporary folder. The message thread starts it, cancels and hurries it;
// finish runs on the thread that finishes the take, once nothing writes; writeVideo runs on the
// capture and keep-alive threads under the recorder's frame lock, writeAudio and waitPipeOpen on
// the audio writer thread.
class AlphaVideoEncoder
{
public:
    /** How long ffmpeg may take to open a pipe, unscaled; the recorder's picture writer waits as long. */
    static constexpr int pipeOpenWaitMs = 10000;

    /** probe: the ffmpeg to run. waitScale shortens the waits (10 s for a pipe to open or to take
        data, 30 s for ffmpeg to end by itself, 2 s once hurried, 10 s to end its file once asked,
        5 s after killing it) in tests. */
    explicit AlphaVideoEncoder (FfmpegProbe probe = getFfmpegProbe(), double waitScale = 1.0);

    /** Cancels and finishes. */
    ~AlphaVideoEncoder();

    /** Starts ffmpeg; false with the reason in error. */
    bool start (const AlphaEncoderConfig& config, juce::String& error);

    /** Writes one picture of the capture size whose rows are rowPitch bytes apart. After one
        failure every later call fails at once. */
    bool writeVideo (const void* pixels, int rowPitch);

    /** Writes frameCount interleaved frames of the track (0-based) to its pipe. After one failure
        every later call, of any track, fails at once. */
    bool writeAudio (int track, const float* frames, int frameCount);

    /** Whether ffmpeg has opened the pipe (0 video, 1.. the tracks), waiting up to that long for it. */
    bool waitPipeOpen (int pipe, int milliseconds);

    /** Makes every write in progress or to come return false. Any thread. */
    void cancel();

    /** Cancels, and gives a finish in progress or to come 2 s for ffmpeg's own end before it asks
        ffmpeg to end its file early: for a recorder that closes. Any thread. */
    void hurry();

    /** Ends ffmpeg's inputs and gives it the time it needs to encode what it has; one that has not
        ended within 30 s is asked to end its file with what it has encoded, and killed only when
        it does not. Then removes the private folder; true when ffmpeg ended its file and the file
        is not empty. Blocks for as long as that takes. */
    bool finish();

private:
    enum class Ending
    {
        byItself,
        asked,
        killed
    };

    int scaled (int milliseconds) const;
    bool waitForOwnEnd();
    Ending endProcess();
    bool writeToPipe (int pipe, const void* data, size_t bytes);
    void closePipes();
    void removeTakeFiles();
    juce::String prefix() const;

    const FfmpegProbe probe;
    const double waitScale;

    AlphaEncoderConfig config;
    int audioInputs = 0;
    PrivateTempFolder folder;
    EncoderLog log;
    EncoderProcess process;
    std::vector<std::unique_ptr<EncoderPipe>> pipes;
    CancelSignal cancelled;
    std::vector<juce::uint8> repacked;         // pictures whose rows are padded
    std::vector<juce::int16> convertedAudio;   // MP4 takes carry 16-bit audio

    std::atomic<bool> started { false }, videoBroken { false }, audioBroken { false }, hurried { false };

    JUCE_DECLARE_NON_COPYABLE (AlphaVideoEncoder)
};

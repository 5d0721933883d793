#pragma once
#include "capture/takes/AudioRecorder.h"
#include "capture/takes/MidiPerformanceRecorder.h"
#include "capture/video/LiveOutput.h"
#include "capture/video/recorder/VideoRecorder.h"
#include "engine/dsp/Metronome.h"
#include "engine/realtime/HistoryRing.h"
#include "engine/support/ShutdownTimer.h"
#include "processor/AudioRouting.h"
#include "processor/ProcessorSettings.h"

#include <atomic>
#include <memory>
#include <vector>

// Takes of the routed record tracks: WAV takes and clips, MIDI takes at the metronome's tempo,
// video takes of the standalone window (whose recorder's writer thread pulls the audio and whose
// end and errors may arrive on any of its threads) and the window's live output. The message
// thread starts and stops them; the audio thread feeds the running ones.
class Takes
{
public:
    /** Takes record the routing's tracks, which change only between takes; only the standalone
        program records video. */
    Takes (AudioRouting& routing, const Metronome& metronome, const ProcessorSettings& settings, bool standalone);

    //==============================================================================
    // Message thread.

    /** While the audio thread is stopped: ends a video take and sizes its ring for the rate. */
    void prepare (double sampleRate);
    /** The processor is going: the recorders' callbacks do nothing from now on. */
    void shutdown();

    /** False in the plug-in, without a window or when the recorder does not start; true at once
        while a take runs. */
    bool startVideoTake (void* nativeWindow, int topCrop);
    void stopVideoTake();

    /** Before the first preparation there is no sample rate: a WAV take is refused. */
    bool startAudioTake();
    /** Ends the WAV take, then puts a routing change that waited for it into effect. */
    void stopAudioTake();
    juce::Array<juce::File> grabAudioClip();
    /** Starts a MIDI take on a fresh sample clock, saved into the WAV takes' folder. */
    void startMidiTake();
    MidiPerformanceRecorder::SaveResult stopMidiTake();

    bool isAudioOrVideoTakeRunning() const noexcept;
    bool isAnyTakeRunning() const;

    /** Hands out the error of the last video take once. */
    bool takeVideoError (juce::String& message);
    juce::File getLastVideoFile() const;
    /** Whether the last video take stopped at its size budget; asking clears it. */
    bool takeSizeLimitStop() { return videoSizeLimitHit.exchange (false); }

    juce::File getVideoFolder() const;
    /** A new file name in the video folder (created when missing), free at the time of asking. */
    juce::File makeVideoTakeFile() const;
    bool isAlphaVideoActive() const;
    int getAlphaCodec() const;

    bool startLiveOutput (void* nativeWindow, int topCrop, juce::String& error);
    void stopLiveOutput();
    bool isLiveOutputRunning() const;
    void setLiveOutputTopCrop (int pixels);
    /** The output once made, for its state; null before the first start. */
    const LiveOutput* getLiveOutput() const noexcept { return liveOutput.get(); }

    //==============================================================================
    // Audio thread.

    /** Queues the block's events into a running MIDI take, but for those left out. */
    void recordMidiTake (const juce::MidiBuffer& midi, const juce::MidiBuffer* leftOut, int numSamples);
    /** Hands the routed tracks of the block to the running WAV and video takes. */
    void writeTracks (const AudioRouting::RoutedChannels& tracks, int n);

    //==============================================================================
    TimedPtr<AudioRecorder> recorder;
    MidiPerformanceRecorder midiTakeRecorder;
    /** Samples since the MIDI take started: advanced by the audio thread, zeroed by a start. */
    std::atomic<juce::int64> takeSampleClock { 0 };

    // A video take: the audio thread writes the routed tracks into videoRing while it runs.
    HistoryRing videoRing;
    std::atomic<bool> videoRingActive { false };

private:
    VideoTakeSettings makeVideoTakeSettings (int topCrop) const;
    int pullVideoAudio (float* interleaved, int maxFrames);
    void videoTakeFailed (const juce::String& message);
    void videoTakeFinished (const juce::File& file, bool written, bool stoppedAtSizeLimit);

    AudioRouting& routing;
    const Metronome& metronome;
    const ProcessorSettings& settings;
    const bool standalone;
    double sampleRate = 44100.0;
    bool prepared = false;

    // The recorder's writer thread pulls the video ring under videoPullLock, which also keeps the
    // ring from being resized under it.
    juce::CriticalSection videoPullLock;
    juce::int64 videoReadPos = 0;
    int videoPullTracks = 1;
    std::vector<std::vector<float>> videoPullScratch;

    // What the last take left for the editor; the texts under videoTextLock.
    std::atomic<bool> videoErrorPending { false };
    juce::String videoErrorText;
    juce::File lastVideoFile;
    juce::CriticalSection videoTextLock;
    std::atomic<bool> videoSizeLimitHit { false };

    /** The recorders' callbacks capture a copy and do nothing once it is false. */
    std::shared_ptr<std::atomic<bool>> aliveFlag = std::make_shared<std::atomic<bool>> (true);
    std::unique_ptr<VideoRecorder> videoRecorder;
    std::unique_ptr<LiveOutput> liveOutput;

    JUCE_DECLARE_NON_COPYABLE (Takes)
};

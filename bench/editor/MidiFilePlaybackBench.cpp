#include "bench/editor/EditorBench.h"

#include <benchmark/benchmark.h>

#include <ctime>

// The message thread's share of one core while a 30 s MIDI file plays through a full-HD editor in
// focus mode whose canvas holds one keyboard widget: every 16.7 ms the audio thread renders a
// block (not counted), then the heartbeat ticks and the window paints what was repainted, as the
// window's peer would. Busy share = (tick + paint time) / 30 s, in thread CPU time.
namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 800;   // one heartbeat of audio
constexpr double fileSeconds = 30.0;

/** 30 s at 120 bpm: a three-note chord on every beat (held for the beat), a melody in eighths over
    two octaves, a bass note every bar; 480 ticks to the quarter note. */
juce::File writePianoPiece (const juce::File& folder)
{
    juce::MidiMessageSequence track;
    const auto at = [] (double beats) { return beats * 480.0; };
    constexpr int chordRoots[] = { 60, 57, 53, 55 };   // C, Am, F, G
    constexpr int scale[] = { 0, 2, 4, 5, 7, 9, 11, 12, 14, 16, 17, 19, 21, 23 };
    const auto beats = (int) (fileSeconds * 2.0);
    for (int beat = 0; beat < beats; ++beat)
    {
        const auto root = chordRoots[(beat / 4) % 4];
        for (const auto interval : { 0, 4, 7 })
        {
            const auto note = root + interval - ((root == 57) && interval == 4 ? 1 : 0) - 12;
            track.addEvent (juce::MidiMessage::noteOn (1, note, (juce::uint8) 80), at (beat));
            track.addEvent (juce::MidiMessage::noteOff (1, note), at (beat + 0.95));
        }
        if (beat % 4 == 0)
        {
            track.addEvent (juce::MidiMessage::noteOn (1, root - 24, (juce::uint8) 90), at (beat));
            track.addEvent (juce::MidiMessage::noteOff (1, root - 24), at (beat + 3.9));
        }
        for (int half = 0; half < 2; ++half)
        {
            const auto step = (beat * 2 + half) * 5 % (int) std::size (scale);
            const auto note = 72 + scale[step];
            track.addEvent (juce::MidiMessage::noteOn (1, note, (juce::uint8) 100), at (beat + 0.5 * half));
            track.addEvent (juce::MidiMessage::noteOff (1, note), at (beat + 0.5 * half + 0.45));
        }
    }
    track.updateMatchedPairs();

    juce::MidiFile file;
    file.setTicksPerQuarterNote (480);
    file.addTrack (track);
    auto target = folder.getChildFile ("piece.mid");
    target.deleteFile();
    juce::FileOutputStream out (target);
    file.writeTo (out);
    return target;
}

/** Collects what the editor and everything in it repainted, as the window's peer would. */
struct RepaintedArea : public juce::CachedComponentImage
{
    void paint (juce::Graphics&) override {}
    bool invalidateAll() override
    {
        whole = true;
        return true;
    }
    bool invalidate (const juce::Rectangle<int>& area) override
    {
        areas.add (area);
        return true;
    }
    void releaseResources() override {}

    bool whole = false;
    juce::RectangleList<int> areas;
};

double threadSeconds()
{
    timespec now {};
    clock_gettime (CLOCK_THREAD_CPUTIME_ID, &now);
    return (double) now.tv_sec + (double) now.tv_nsec * 1.0e-9;
}

void BM_PlayAMidiFileThroughAFullHdKeyboard (benchmark::State& state)
{
    EditorBench f;
    auto& editor = *f.editor;
    auto& processor = *f.processor;
    editor.setSize (1920, 1080);
    editor.setVisible (true);   // as in its window: repaints reach the top
    editor.window.setFocusMode (true);

    auto& canvas = *editor.getCanvas();
    canvas.clear();
    canvas.addWidget ("keyboard", 0.0f, 0.0f, (float) canvas.getCols(), (float) canvas.getRows(), {});
    canvas.layoutFrames();

    juce::String error = "the piece was not read within a minute";
    processor.prepareToPlay (sampleRate, blockSize);
    processor.filePlayback.loadMidiFile (writePianoPiece (f.home.folder), [&error] (const MidiFileLoadResult& result) { error = result.error; });
    processor.filePlayback.finishLoading (60000);
    if (error.isNotEmpty())
    {
        state.SkipWithError (error.toRawUTF8());
        return;
    }

    auto* repainted = new RepaintedArea();
    editor.setCachedComponentImage (repainted);   // the editor owns it
    juce::Image window (juce::Image::ARGB, 1920, 1080, true, juce::SoftwareImageType());
    juce::AudioBuffer<float> audio (2, blockSize);
    juce::MidiBuffer midi;
    const auto ticks = (int) (fileSeconds * sampleRate / blockSize);

    double tickSeconds = 0.0, paintSeconds = 0.0;
    double paintedPixels = 0.0;
    for (auto _ : state)
    {
        processor.filePlayback.midiFilePlayer.seek (0.0);
        processor.filePlayback.midiFilePlayer.setPlaying (true);
        repainted->whole = true;
        tickSeconds = paintSeconds = paintedPixels = 0.0;

        for (int tick = 0; tick < ticks; ++tick)
        {
            audio.clear();
            midi.clear();
            processor.processBlock (audio, midi);

            const auto start = threadSeconds();
            editor.timerCallback();
            const auto ticked = threadSeconds();

            if (repainted->whole || ! repainted->areas.isEmpty())
            {
                juce::Graphics g (window);
                if (! repainted->whole)
                    g.reduceClipRegion (repainted->areas);
                paintedPixels += repainted->whole ? 1920.0 * 1080.0 : (double) repainted->areas.getBounds().getWidth() * repainted->areas.getBounds().getHeight();
                repainted->whole = false;
                repainted->areas.clear();
                editor.paintEntireComponent (g, true);
            }
            const auto painted = threadSeconds();
            tickSeconds += ticked - start;
            paintSeconds += painted - ticked;
        }
        state.SetIterationTime (tickSeconds + paintSeconds);
    }

    state.counters["busyPercent"] = 100.0 * (tickSeconds + paintSeconds) / fileSeconds;
    state.counters["tickMsPerSecond"] = 1000.0 * tickSeconds / fileSeconds;
    state.counters["paintMsPerSecond"] = 1000.0 * paintSeconds / fileSeconds;
    state.counters["paintedPixelsPerFrame"] = paintedPixels / ticks;
}
} // namespace

BENCHMARK (BM_PlayAMidiFileThroughAFullHdKeyboard)->UseManualTime()->Unit (benchmark::kMillisecond)->Iterations (1);

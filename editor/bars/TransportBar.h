#pragma once
#include "canvas/kit/controls/TabStop.h"

class MidiFilePlayer;

/** Whole minutes, ":", and the seconds in two digits ("1:05"); negative, infinite and NaN
    values read "0:00". */
juce::String formatMinutesSeconds (double seconds);

// The MIDI file player's small transport: play/pause, position and length, and a loop toggle,
// each of the two a stop of Tab that Return or Space presses. Reads and writes the player's flags
// and polls them and the loaded file's length every 33 ms. Message thread only.
class TransportBar : public juce::Component,
                     public juce::Timer
{
public:
    explicit TransportBar (MidiFilePlayer& playerToControl);
    ~TransportBar() override;

    //==============================================================================
    struct Metrics
    {
        int pad = 0, innerHeight = 0;
        float fontSize = 0.0f;
        int loopPad = 0, gap = 0, playSize = 0, timeWidth = 0, loopWidth = 0;
    };

    /** The sizes for a bar of that height, with the fixed text size when one is set. */
    Metrics computeMetrics (int height) const;

    /** The width that shows everything at that height; the status bar sizes the bar with it. */
    int getIdealWidth (int height) const;

    /** Text size in points; 0 derives it from the height. A change relays the bar out. */
    void setFontSize (float newSize);
    float getFontSize() const noexcept { return fontSize; }

    juce::Rectangle<int> getPlayArea() const noexcept { return playArea; }
    juce::Rectangle<int> getTimeArea() const noexcept { return timeArea; }
    juce::Rectangle<int> getLoopArea() const noexcept { return loopArea; }

    /** Called after a click changed play or loop. */
    std::function<void()> onChange;

    //==============================================================================
    void mouseUp (const juce::MouseEvent& event) override;
    void lookAndFeelChanged() override;
    void paint (juce::Graphics& g) override;
    void resized() override;

    /** The 33 ms poll: repaints when a watched value changed. */
    void timerCallback() override;

private:
    /** What a click on play or the loop toggle does, with a file loaded. */
    void togglePlaying();
    void toggleLooping();
    void changed();
    /** The play button's, the time's and the loop toggle's areas for the bar's size. */
    void layOutParts();

    juce::Font timeFont (const Metrics& metrics) const;
    juce::Font loopFont (const Metrics& metrics) const;
    void paintPlayButton (juce::Graphics& g) const;
    void paintTime (juce::Graphics& g, const Metrics& metrics) const;
    void paintLoopToggle (juce::Graphics& g, const Metrics& metrics) const;

    MidiFilePlayer& player;
    float fontSize = 0.0f;
    juce::Rectangle<int> playArea, timeArea, loopArea;
    TabStop playStop { "Play" }, loopStop { "Loop" };

    // What the last repaint showed; the poll repaints only when one of them changes.
    bool lastPlaying = false, lastLooping = false;
    juce::String lastTimeText;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TransportBar)
};

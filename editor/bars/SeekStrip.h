#pragma once
#include <juce_gui_basics/juce_gui_basics.h>

class MidiFilePlayer;

// The MIDI file player's seek strip along the top edge of the status bar: the played part in the
// accent colour, the bars as faint lines (thinned out to at least 5 px apart), the position as a
// white mark. A press on it, or just below it, pauses the player and seeks there; a drag follows.
// The status bar places and paints it. Message thread only.
class SeekStrip
{
public:
    static constexpr int height = 6;

    void setPlayer (MidiFilePlayer* playerToShow) noexcept { player = playerToShow; }
    MidiFilePlayer* getPlayer() const noexcept { return player; }

    /** In the status bar's coordinates; empty while no strip shows. */
    void setArea (juce::Rectangle<int> newArea) noexcept { area = newArea; }
    juce::Rectangle<int> getArea() const noexcept { return area; }

    /** True when the played width changed by a whole pixel since it was last asked. */
    bool progressMoved();
    void paint (juce::Graphics& g) const;

    /** A press at the point: true when it starts a seek, which pauses the player. */
    bool press (juce::Point<int> point);
    /** True while a seek follows the drag. */
    bool drag (int x);
    /** True when the release ends a seek (the player stays paused). */
    bool release();

    /** Moves the player to the time under x (clamped to the file). */
    void seekToX (int x);

private:
    double playedFraction() const;

    MidiFilePlayer* player = nullptr;
    juce::Rectangle<int> area;
    bool seeking = false;
    int lastProgressPixel = -1;
};

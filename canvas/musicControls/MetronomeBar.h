#pragma once
#include "canvas/kit/controls/TabStop.h"
#include "canvas/kit/glow/GlowPainter.h"

#include <array>
#include <juce_gui_basics/juce_gui_basics.h>

class Metronome;

/** The note values the bar offers for the time signature's unit. */
inline constexpr std::array<int, 5> meterUnits { 1, 2, 4, 8, 16 };

/** The index of the entry of meterUnits nearest to v; a tie goes to the smaller entry. */
int nearestUnitIndex (int v);

/** The colour of a lit beat: the accent on the first beat of a bar, else green in every theme.
    The beat bar widget lights its cells the same way. */
juce::Colour beatColour (bool downbeat);

// The compact control of the metronome: Tap, the time signature, the tempo and a play segment
// whose dots alternate with the beat. Numbers change by vertical drags, the wheel or typing. Tab
// stops at each part: Return or Space taps, starts or stops, or opens a number for typing, and
// the up and down keys step a number as the wheel does. Reads and writes the metronome directly
// and polls it every 33 ms. Message thread only.
class MetronomeBar : public juce::Component,
                     public juce::Timer
{
public:
    explicit MetronomeBar (Metronome& metronomeToControl);
    ~MetronomeBar() override;

    //==============================================================================
    struct Metrics
    {
        int pad = 0, innerHeight = 0;
        float bpmSize = 0.0f, labelSize = 0.0f, valueSize = 0.0f;
        int innerPad = 0, gap = 0, tapWidth = 0, meterWidth = 0, bpmWidth = 0, playWidth = 0;
    };

    /** The sizes for a bar of that height, with the fixed text size when one is set. */
    Metrics computeMetrics (int height) const;

    /** The width that shows every segment at that height. */
    int getIdealWidth (int height) const;

    /** One size for every text, 0 = derived from the height. The owner relays the bar out. */
    float fixedFontSize = 0.0f;

    /** The parts that a point hits, in the order they are tested. */
    enum HitArea { noArea = 0, tapArea, beatsArea, unitArea, bpmArea, playArea };

    HitArea hitArea (juce::Point<int> point) const;
    juce::Rectangle<int> getArea (HitArea area) const;

    /** Inline editing of the tempo (1), the beats (2) or the unit (3). Begun from a part's stop,
        the keyboard goes back to that stop as the field closes. */
    void beginEdit (int mode);
    void commitEdit();
    void cancelEdit();
    bool isEditing() const noexcept { return valueEditor.isVisible(); }
    juce::TextEditor& getValueEditor() noexcept { return valueEditor; }

    /** Optional; called after every change made through the bar. */
    std::function<void()> onChange;

    //==============================================================================
    void mouseDown (const juce::MouseEvent& event) override;
    void mouseDrag (const juce::MouseEvent& event) override;
    void mouseUp (const juce::MouseEvent& event) override;
    void mouseDoubleClick (const juce::MouseEvent& event) override;
    void mouseWheelMove (const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel) override;
    void lookAndFeelChanged() override;
    void paint (juce::Graphics& g) override;
    void resized() override;

    /** The 33 ms poll: repaints when a watched value changed. */
    void timerCallback() override;

private:

    juce::Font labelFont() const;
    juce::Font valueFont (float size) const;
    juce::Font valueFont() const { return valueFont (valueSize); }
    juce::Font bpmFont() const { return valueFont (bpmSize); }

    void drawSegment (juce::Graphics& g, juce::Rectangle<int> area, const juce::String& label, bool highlighted) const;
    void paintTempo (juce::Graphics& g);
    void paintMeter (juce::Graphics& g);
    void paintPlay (juce::Graphics& g);
    void dragTo (int dy, bool fine);
    void notifyChange();
    /** Hides the field, giving the keyboard away first where it has it. */
    void closeField();
    /** What a click on Tap or play, or a double click on a number, does. */
    void press (HitArea area);
    /** A step of a number up (1) or down (-1), a tenth of one for a fine step of the tempo. */
    void nudge (HitArea area, int direction, bool fine);
    /** The stop of Tab on a part. */
    TabStop& getStop (HitArea area);

    Metronome& metronome;
    juce::Rectangle<int> tapBounds, meterBounds, beatsBounds, unitBounds, bpmBounds, playBounds;
    float bpmSize = 20.0f, labelSize = 13.0f, valueSize = 16.0f;

    HitArea pressedArea = noArea;
    bool dragged = false;
    int dragStartY = 0;
    double startBpm = 120.0;
    int startBeats = 4, startUnit = 4;

    // In the order of the hit areas; before the field, so that Tab goes on from the field to the next part.
    std::array<TabStop, 5> stops { TabStop { "Tap" }, TabStop { "Beats per bar" }, TabStop { "Beat unit" }, TabStop { "Tempo" },
                                   TabStop { "Metronome" } };
    juce::TextEditor valueEditor;
    int editMode = 0;
    TabStop* keysGoBackTo = nullptr;
    GlowPainter glow;

    // What the last repaint showed; the poll repaints only when one of them changes.
    int lastBeatCounter = 0, lastRoundedTempo = -1, lastBeat = -1, lastBeats = -1, lastUnit = -1;
    bool lastActive = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MetronomeBar)
};

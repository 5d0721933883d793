#pragma once
#include "widgets/keyboard/KeyboardPaintCache.h"
#include "widgets/keyboard/KeyboardSkins.h"

#include <juce_audio_utils/juce_audio_utils.h>

#include <map>
#include <vector>

// The piano keyboard of the keyboard widget: JUCE's MIDI keyboard (clicks and drags play into the
// processor's keyboard state) drawn entirely with a skin, with lit keys in their note colours and
// a glow around them, black-key shadows, optional key edges, keys held only by the pedal washed out,
// octave labels on the Cs and labels on lit keys. It shows the keyboard state's notes, or a list of
// notes its widget gives it while the widget listens to a MIDI device of its own. The piano roll
// reads its key geometry and colours. Message thread only.
class OndelaKeyboardComponent : public juce::MidiKeyboardComponent
{
public:
    /** A key that is down, as the last refresh saw it; ascending by note in a list. */
    using LitKey = KeyboardPaintCache::LitKey;
    using LitKeys = KeyboardPaintCache::LitKeys;

    /** The part above the neighbouring black keys (white keys only) and the body below. */
    struct KeyShape
    {
        juce::Rectangle<float> upper, body;
    };

    //==============================================================================
    explicit OndelaKeyboardComponent (juce::MidiKeyboardState& state);
    ~OndelaKeyboardComponent() override;

    //==============================================================================
    // Settings from the widget; each repaints only when the value changed (setSkin always).

    /** Copies the skin, takes its background and label colours as the base's and drops the glows' kept masks. */
    void setSkin (const KeyboardSkin& newSkin);
    /** -1..7. */
    void setNoteColourMode (int mode);
    void setLabelFont (const juce::String& family);
    /** 0..1 (the widget limits it). */
    void setKeyEdge (float opacity);
    void setShowOctaveLabels (bool show);
    void setSustainFade (bool fade);
    void setNamingScheme (int scheme);
    void setKeyTableIndex (int index);

    /** The keys physically down; refreshes the lit keys on a change while the fade is on. */
    void setHeldKeys (std::vector<int> keys);
    /** From now on these notes are the keys down, in place of the keyboard state's. */
    void setDisplayedNotes (std::vector<int> notes);
    /** Back to the keyboard state's notes. */
    void clearDisplayedNotes();
    /** Texts drawn on the keys, per note. */
    void setKeyLabels (std::map<int, juce::String> labels);
    /** The text whose width sizes the on-key labels; empty takes the longest label. */
    void setLabelSizingText (const juce::String& text);

    const KeyboardSkin& getSkin() const noexcept { return skin; }
    int getNoteColourMode() const noexcept { return noteColourMode; }
    float getKeyEdge() const noexcept { return keyEdge; }
    bool getShowOctaveLabels() const noexcept { return showOctaveLabels; }
    bool getSustainFade() const noexcept { return sustainFade; }
    int getNamingScheme() const noexcept { return namingScheme; }
    int getKeyTableIndex() const noexcept { return keyTableIndex; }
    bool isShowingDisplayedNotes() const noexcept { return showDisplayedNotes; }
    const std::map<int, juce::String>& getKeyLabels() const noexcept { return keyLabels; }
    const juce::String& getLabelSizingText() const noexcept { return labelSizingText; }
    int getHoverNote() const noexcept { return hoverNote; }

    //==============================================================================
    // Keys and their colours.

    /** The displayed notes while they are shown, else the keyboard state on any channel. */
    bool isKeyDown (int note) const;
    /** By the note colour mode; Auto is the rainbow on the neon skin and the accent on the others.
        The rainbow's reference is the key's tonic. */
    juce::Colour noteColour (int note) const;
    /** What a lit key is filled with: the note colour at the accent's translucency, or on the neon
        skin with its saturation scaled. */
    juce::Colour noteFill (int note) const;
    /** The colour washed out for a key that only the pedal holds while the fade is on. */
    juce::Colour litColour (int note, juce::Colour colour) const;
    /** 0 for a lit key while glow is on (it closes the gaps), else the skin's inset. */
    float whiteKeyInset (int note) const;
    /** Black or white, whichever reads better on every lit key of the skin. */
    juce::Colour labelContrastColour() const;

    /** Every key of the range that is down. */
    LitKeys litKeys() const;
    /** Repaints the keys whose light or hover changed since last time, with their glow's reach. */
    void refreshLitKeys();

    /** The key's outline as the neon skin and the glow draw it. */
    KeyShape keyShape (int note, float inset) const;
    /** round(0.045 x key width), 1..3 px. */
    int edgeThickness() const;

    /** Fills the rectangle with square top and rounded bottom corners, with the current fill. */
    static void fillKeyBody (juce::Graphics& g, juce::Rectangle<float> area, float radius);
    /** Adds that outline to the path. */
    static void addKeyOutline (juce::Path& path, juce::Rectangle<float> area, float radius);

    static bool isBlackKey (int note) noexcept;

    //==============================================================================
    void mouseMove (const juce::MouseEvent& event) override;
    void mouseEnter (const juce::MouseEvent& event) override;
    void mouseExit (const juce::MouseEvent& event) override;
    void mouseDown (const juce::MouseEvent& event) override;
    void mouseDrag (const juce::MouseEvent& event) override;
    void mouseUp (const juce::MouseEvent& event) override;
    void paint (juce::Graphics& g) override;
    /** Also after a new key width or range: the black keys' shadows and the glows' masks are made again. */
    void resized() override;

    /** Key starts and ends on whole pixels. */
    juce::Range<float> getKeyPosition (int midiNoteNumber, float keyWidth) const override;
    void drawWhiteNote (int midiNoteNumber, juce::Graphics& g, juce::Rectangle<float> area, bool isDown, bool isOver,
                        juce::Colour lineColour, juce::Colour textColour) override;
    void drawBlackNote (int midiNoteNumber, juce::Graphics& g, juce::Rectangle<float> area, bool isDown, bool isOver,
                        juce::Colour noteFillColour) override;
    /** The Cs' names with their octave, in the naming scheme and key. */
    juce::String getWhiteNoteText (int midiNoteNumber) override;
    /** The base's check of the keyboard state, then refreshLitKeys. */
    void timerCallback() override;

private:
    //==============================================================================
    // The refresh that runs every 16 ms besides the base's 50 ms state check.
    struct Tick : public juce::Timer
    {
        ~Tick() override { stopTimer(); }
        void timerCallback() override
        {
            if (callback)
                callback();
        }
        std::function<void()> callback;
    };

    //==============================================================================
    void collectLitKeys (LitKeys& into) const;
    void updateHoverNote (const juce::MouseEvent& event, bool leaving);
    void paintWithSkin (juce::Graphics& g, const LitKeys& lit);
    void paintNeon (juce::Graphics& g, const LitKeys& lit);
    /** The base's pass, and the black keys' pass above it, with nothing lit or hovered. */
    void paintIdle (juce::Graphics& g, bool withBlackKeyPass);
    /** The base's pass within the area: its background, then the white and the black keys that
        reach into it. */
    void paintKeysIn (juce::Graphics& g, juce::Rectangle<int> area);
    void paintBlackKeyPass (juce::Graphics& g, bool withShadows, bool glowOn);
    void paintBlackKeyBody (juce::Graphics& g, int note, juce::Rectangle<float> area, bool down, bool over);
    /** A lit or hovered key's fill over its body. */
    void paintKeyFill (juce::Graphics& g, juce::Rectangle<float> body, juce::Colour colour, float radius);
    void paintNeonKey (juce::Graphics& g, int note, bool down, bool over);
    void paintGlow (juce::Graphics& g, const LitKeys& lit, bool blackKeys);
    void paintKeyEdges (juce::Graphics& g);
    void paintKeyLabels (juce::Graphics& g);
    void paintOctaveLabel (juce::Graphics& g, int note, juce::Rectangle<float> area, juce::Colour textColour);
    bool isKeyDownForDrawing (int note, bool baseDown) const;
    bool isHoveredForDrawing (int note) const;
    /** The keys a pass draws otherwise than while nothing is lit, with what they may draw beyond
        themselves (a lit black key's missing shadow). */
    juce::RectangleList<int> keysNotIdle (bool blackKeysPass) const;
    /** As far as the glow of the lit white keys reaches. */
    juce::RectangleList<int> whiteKeysGlowReach (const LitKeys& lit) const;
    /** Changes with every setting the idle keys look different for. */
    juce::uint64 idleStamp() const;
    /** The black keys' shadows: blur radius and offset, in px. */
    int shadowRadius() const;
    juce::Point<int> shadowOffset() const;

    //==============================================================================
    KeyboardSkin skin;
    int noteColourMode = -1;
    juce::MidiKeyboardState& keyboardState;
    std::vector<int> displayedNotes;
    bool showDisplayedNotes = false;
    bool showOctaveLabels = true;
    float keyEdge = 0.0f;
    bool sustainFade = false;
    std::vector<int> heldKeys;
    int namingScheme = 0;
    int keyTableIndex = 0;
    std::map<int, juce::String> keyLabels;
    juce::String labelSizingText;
    juce::String labelFontFamily;
    int hoverNote = -1;
    Tick tick;
    KeyboardPaintCache kept;
    static constexpr juce::uint64 whiteBody = 1, blackBody = 2;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OndelaKeyboardComponent)
};

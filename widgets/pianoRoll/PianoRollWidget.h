#pragma once
#include "canvas/VizWidget.h"
#include "canvas/inspector/BackdropFlags.h"
#include "canvas/kit/layers/LookStamp.h"
#include "canvas/kit/layers/ScrollingPicture.h"

#include <vector>

class KeyboardWidget;

// The canvas widget of kind "pianoRoll": the notes of the last few seconds as bars in one lane per
// key, growing from the now-line while held and scrolling away after release. Its lanes are those
// of an imaginary keyboard stretched over its width, or, while it follows a keyboard widget, that
// keyboard's own keys. Message thread only.
class PianoRollWidget : public VizWidget
{
public:
    /** One note that is held or still visible. */
    struct RollNote
    {
        int note;
        double start;   // seconds
        double end;     // equal to start while held
        bool active;
    };

    /** One bar as a paint draws it. */
    struct RollBar
    {
        float x, y, width, height, radius;
        juce::Colour colour;   // the fade applied
        bool active;
        bool blackKey;
        int fadeBucket;        // 0..15
    };

    /** Where the notes lie across the widget for one paint or tick: the keyboard followed, or
        none for the roll's own range. */
    struct Lanes
    {
        /** The lane's left and right edge in the roll's pixels; empty when the note has none. */
        juce::Range<float> of (int note) const;

        const KeyboardWidget* keyboard = nullptr;
        int low = 0, high = 0;
        float scale = 1.0f, offset = 0.0f;   // keyboard to roll, attached
        float width = 0.0f;                  // the roll's width, free
        int whiteKeys = 0;                   // in low..high, free
        float keyUnit = 4.0f;                // a white key's width; corners and glow scale with it
    };

    static constexpr int maxHistory = 512;
    static constexpr float minimumWindow = 0.25f, maximumWindow = 10.0f;

    //==============================================================================
    PianoRollWidget();
    ~PianoRollWidget() override;

    //==============================================================================
    /** low within 0..126, high above low and at most 127; repaints a change. */
    void setRange (int low, int high);
    /** Drops what has scrolled out of the window, then the oldest beyond 512 entries. */
    void prune (double now);
    /** The keyboard followed, when it exists, shares the roll's window and has a width. */
    KeyboardWidget* findAnchorKeyboard() const;
    /** The lanes as they lie now. */
    Lanes currentLanes() const;
    /** The note's lane now; empty when it has none. */
    juce::Range<float> noteLane (int note) const;
    /** The bars a paint at this moment draws, in history order. */
    const std::vector<RollBar>& buildBars (const Lanes& lanes, double now);
    /** A bar's fill: its note colour, darker for a black key when asked. */
    juce::Colour noteColour (int note, const Lanes& lanes) const;
    /** What the lanes of the keyboard followed look like; 0 while free. */
    juce::uint64 geometrySignature (const Lanes& lanes) const;

    /** Seconds on the high-resolution counter; tests put their own clock here. */
    std::function<double()> clock;

    const std::vector<RollNote>& getHistory() const noexcept { return history; }
    const juce::String& getAnchor() const noexcept { return rollAnchor; }
    /** The keyboard widget to follow; empty runs free. */
    void setAnchor (const juce::String& keyboardUid);
    int getLow() const noexcept { return rollLow; }
    int getHigh() const noexcept { return rollHigh; }
    int getDirection() const noexcept { return rollDir; }
    float getWindowSeconds() const noexcept { return rollSpeed; }
    bool getFade() const noexcept { return rollFade; }
    int getColourMode() const noexcept { return rollColor; }
    bool getBlackKeysDarker() const noexcept { return rollBlackDark; }
    bool getBorder() const noexcept { return rollBorder; }
    float getCorner() const noexcept { return rollCorner; }
    const BackdropFlags& getBackdrop() const noexcept { return backdrop; }

    void setDirection (int direction);
    void setWindowSeconds (float seconds);
    void setFade (bool fade);
    void setColourMode (int mode);
    void setBlackKeysDarker (bool darker);
    void setBorder (bool border);
    void setCorner (float corner);

    //==============================================================================
    void onNotes (const NoteSnapshot& snapshot) override;
    void tick() override;
    void saveAttributes (juce::XmlElement& element) const override;
    void loadAttributes (const juce::XmlElement& element) override;
    void removeInstanceAttributes (juce::XmlElement& element) const override;
    juce::String getAnchorUid() const override { return rollAnchor; }
    bool usesMidiDevice() const override { return true; }
    std::unique_ptr<SettingsEditorBase> createSettingsEditor (std::function<void()> onChanged) override;

    void paint (juce::Graphics& g) override;

private:
    //==============================================================================
    /** What the kept picture shows besides the bars: when any of it changes, it is made anew. */
    struct PictureKey
    {
        int width = 0, height = 0;
        float scale = 0.0f;
        int direction = 0, colourMode = 0, keyIndex = 0;
        float window = 0.0f, corner = 0.0f;
        bool blackDark = false, border = false, showBg = false, showGuides = false;
        juce::uint64 lanes = 0;
        bool operator== (const PictureKey&) const = default;
    };

    double windowSeconds() const noexcept;
    /** Everything the roll shows at that moment. */
    void paintAt (juce::Graphics& g, double now);
    /** The kept picture scrolled to the moment, its new strips drawn, then blended over g. */
    void paintFromPicture (juce::Graphics& g, double now, float scale);
    PictureKey pictureKeyFor (const Lanes& lanes, float scale) const;
    void paintGuides (juce::Graphics& g, const Lanes& lanes) const;
    void paintBars (juce::Graphics& g) const;
    void paintGlow (juce::Graphics& g, float keyUnit) const;

    //==============================================================================
    std::vector<RollNote> history;
    juce::String rollAnchor;
    int rollLow = 36;
    int rollHigh = 96;
    int rollDir = 0;          // 0 Down: the now-line at the top; 1 Up
    float rollSpeed = 3.0f;   // seconds the height shows
    bool rollFade = false;
    int rollColor = -1;       // -1 Auto, 0 rainbow, 1 accent, 2..7 colour maps
    bool rollBlackDark = true;
    bool rollBorder = true;
    float rollCorner = 0.35f; // of the key width
    BackdropFlags backdrop;
    juce::uint64 lastSignature = 0;
    std::vector<RollBar> bars;   // reused by every paint
    bool historyCut = false;     // held notes dropped: bars vanished mid-window
    bool notesChanged = false;   // bars began or ended since the last paint

    // The roll's picture as of pictureTime, scrolled on by whole physical rows as time passes.
    ScrollingPicture picture;
    double pictureTime = 0.0;
    PictureKey pictureKey;
    LookStamp pictureLook;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PianoRollWidget)
};

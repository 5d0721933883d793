#pragma once
#include "canvas/SettingsEditorBase.h"
#include "canvas/kit/glow/GlowSetting.h"
#include "engine/devices/midi/WidgetMidiInput.h"
#include "engine/theory/NoteSnapshot.h"

class CanvasHost;

// The base of every widget on the canvas: the settings all kinds share (font, identity, glow,
// naming, key, an own MIDI input) and the operations through which the canvas, the layout code and
// the inspector drive a widget of any kind. Widgets stay non-opaque, so that their frame paints
// first and sets their glow. Message thread only.
class VizWidget : public juce::Component
{
public:
    //==============================================================================
    VizWidget() = default;
    ~VizWidget() override = default;

    //==============================================================================
    // What a kind overrides; the base does nothing or answers neutrally.

    /** A new note snapshot: the editor's, or one from the widget's own input. */
    virtual void onNotes (const NoteSnapshot& snapshot);

    /** Once per frame while the widget shows, after pollMidiInput. A tick repaints only what it
        changed: through repaintWhenChanged, or a repaint of its own. */
    virtual void tick();

    /** The app-wide colour map was set to this id (0 or more). */
    virtual void applyColourMap (int mapId);

    /** A key index of 0 or more pins the program's key; -1 does not. */
    virtual int getKeyOverride() const;

    /** Writes the kind's own settings as attributes of its layout element. */
    virtual void saveAttributes (juce::XmlElement& element) const;

    /** Reads the kind's own settings, each with its current value as the default. */
    virtual void loadAttributes (const juce::XmlElement& element);

    /** Removes what belongs to this one widget before its attributes become the kind's defaults. */
    virtual void removeInstanceAttributes (juce::XmlElement& element) const;

    /** The uid of a widget whose columns this one follows; empty for none. */
    virtual juce::String getAnchorUid() const;

    /** Whether the inspector offers this widget its own MIDI input. */
    virtual bool usesMidiDevice() const;

    /** Whether the inspector offers the glow rows, and the layout's old glow flag counts. */
    virtual bool showsFontAndGlow() const;

    /** Takes notes from that input from now on; an empty identifier follows the editor's notes. */
    virtual void setMidiDevice (const juce::String& identifier, const juce::String& name);

    /** The rows the inspector shows, each calling onChanged after a change; none in the base. */
    virtual std::unique_ptr<SettingsEditorBase> createSettingsEditor (std::function<void()> onChanged);

    /** Whether the inspector offers a naming scheme for this widget. */
    virtual bool hasNoteNameOption() const;

    /** The key or the naming scheme changed: labels must be spelled again. */
    virtual void namingChanged();

    /** The widget's font family changed. */
    virtual void fontChanged();

    //==============================================================================
    // Setters: each clamps, ignores a repeat, and ends a change with a repaint.

    /** A row of the key table; namingChanged on a change. */
    void setKeyIndex (int index);

    /** Empty follows the app's interface font; fontChanged on a change. */
    void setFontFamily (const juce::String& family);

    /** Mode -1 follows the app's glow, 0 off, 1 on; the amount is kept within 0..2. */
    void setGlow (int mode, float amount);

    /** -1 follows the app's naming scheme, else scheme 0..2; namingChanged on a change. */
    void setNoteNames (int scheme);

    /** After the app's key or scheme changed: namingChanged and a repaint. */
    void refreshNaming();

    /** Hands onNotes a snapshot of the widget's own input when its notes changed. */
    void pollMidiInput();

    /** The widget's family at that height and weight, else the app's interface font. */
    juce::Font getFont (float height, int weight) const;

    const juce::String& getFontFamily() const noexcept { return font; }
    int getGlowMode() const noexcept { return glowMode; }
    float getGlowAmount() const noexcept { return glowAmount; }
    int getNoteNames() const noexcept { return noteNames; }
    int getKeyIndex() const noexcept { return keyIndex; }
    const juce::String& getMidiDeviceId() const noexcept { return midiDeviceId; }
    const juce::String& getMidiDeviceName() const noexcept { return midiDeviceName; }
    const WidgetMidiInput& getMidiInput() const noexcept { return midiInput; }

    /** The glow the widget paints with: the app's while it follows it, else its own. */
    GlowSetting getEffectiveGlow() const;

    /** The naming scheme in force: the app's while it follows it, else its own. */
    int getEffectiveNoteNames() const;

    //==============================================================================
    /** Set by the canvas that holds the widget; null outside a canvas. */
    CanvasHost* host = nullptr;

    /** The user changed one of the widget's own settings (called after the change and repaint). */
    std::function<void()> onSettingsChanged;

    /** Stores these attributes as the defaults of the widget's kind. */
    std::function<void (const juce::XmlElement&)> onSaveAsDefault;

    /** The widget picked a key for the program. */
    std::function<void (int)> onKeyChosen;

    /** Identity in a layout; the canvas gives it, the layout reader restores it. */
    juce::String uid;

protected:
    /** For a tick: repaints when the signature of what the widget shows (a hash of it) differs
        from the one given last, so a widget whose picture stands still, such as a silent meter
        whose decay has run out, costs no paint. Other changes repaint as they always do. */
    void repaintWhenChanged (juce::uint64 signature);

    /** The same for a widget that knows where what moves lies (in its own pixels): only where it
        lay at the last change and where it lies now are repainted, and the still rest costs no
        paint either. */
    void repaintWhenChanged (juce::uint64 signature, const juce::RectangleList<int>& movingAreas);

private:
    //==============================================================================
    juce::String font;
    int glowMode = -1;
    float glowAmount = 1.0f;
    int noteNames = -1;
    int keyIndex = 0;
    WidgetMidiInput midiInput;
    juce::String midiDeviceId, midiDeviceName;
    juce::uint32 lastMidiChange = 0;
    juce::uint64 shownSignature = 0;
    bool signatureShown = false;
    juce::RectangleList<int> shownMovingAreas;   // where what moves lay at the last change

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VizWidget)
};

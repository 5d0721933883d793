#pragma once
#include <juce_gui_basics/juce_gui_basics.h>

class AudioPluginAudioProcessor;
class OndelaLookAndFeel;
class StandaloneWindowController;
class TopBar;
class WidgetCanvas;

// The editor's part of every layout, which the canvas writes and reads through its hooks: the
// look (theme, accent, backdrop, colour map, note font, interface size), the canvas gutter, the
// source tab and instrument choice, the aspect ratio and, in the standalone program, an "Audio"
// element with the audio sources and the hosted instrument. Message thread only.
class LayoutSettings
{
public:
    LayoutSettings (AudioPluginAudioProcessor& processor, TopBar& topBar, StandaloneWindowController& window,
                    OndelaLookAndFeel& lookAndFeel);

    /** The keys on the layout's root and, in the standalone program, its "Audio" element (with the
        hosted instrument when includeInstrument is set). */
    void write (juce::XmlElement& root, bool includeInstrument, const WidgetCanvas& canvas) const;
    /** Takes the keys a layout holds (absent ones keep their value), then puts the look into
        effect, process-wide and in the editor's look-and-feel. */
    void apply (const juce::XmlElement& root, WidgetCanvas& canvas);

    /** 0 small, 1 normal, 2 large: the chrome scale. */
    int getUiSize() const noexcept { return uiSize; }
    /** Limited to 0..2; the next layout pass takes the chrome scale from it. */
    void setUiSize (int size) noexcept { uiSize = juce::jlimit (0, 2, size); }
    /** The note and chord family (empty follows the interface font), put into effect at once. */
    const juce::String& getNoteFont() const noexcept { return noteFont; }
    void setNoteFont (const juce::String& family);

private:
    void applyAudioSettings (const juce::XmlElement& audio);

    AudioPluginAudioProcessor& audioProcessor;
    TopBar& topBar;
    StandaloneWindowController& window;
    OndelaLookAndFeel& lookAndFeel;

    juce::String noteFont;      // empty follows the interface font
    int uiSize = 1;

    JUCE_DECLARE_NON_COPYABLE (LayoutSettings)
};

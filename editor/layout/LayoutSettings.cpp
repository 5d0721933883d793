/*
 * Turns the editor's look, source choice, aspect ratio and audio routing into layout attributes
 * and back. write reads the live state from the processor, the top bar, the window, the canvas and
 * its own noteFont and uiSize; apply reads the same attribute names, so a key added to one needs
 * its counterpart in the other. apply stores the values first and then puts theme, fonts and
 * colours into effect from what it stored, not from the XML. Audio values travel in a child
 * element that both directions handle only in the standalone program.
 */
#include "editor/layout/LayoutSettings.h"
#include "canvas/WidgetCanvas.h"
#include "canvas/kit/glow/GlowSetting.h"
#include "canvas/kit/look/Fonts.h"
#include "canvas/kit/look/OndelaLookAndFeel.h"
#include "canvas/kit/look/Theme.h"
#include "canvas/layout/LayoutReading.h"
#include "editor/topbar/TopBar.h"
#include "editor/window/SharedWindowLookAndFeel.h"
#include "editor/window/StandaloneWindowController.h"
#include "engine/settings/XmlReading.h"
#include "engine/theory/NoteNaming.h"
#include "processor/Processor.h"

namespace
{
/** The audio sources a layout stores: bridge slots 0 (the program), 1 (desktop), 2 (input). */
struct LayoutSource
{
    const char* on;
    const char* gain;
    const char* tracks;
};
// The index is the bridge slot, so the rows must keep the order of AudioBridge's slot constants,
// by which applyAudioSettings picks the "on" keys. The strings are attribute names in saved
// layouts: after a rename, a layout saved before would read as if the key were absent.
constexpr LayoutSource layoutSources[] {
    { "appOn", "appGain", "appTracks" },
    { "desktopOn", "desktopGain", "desktopTracks" },
    { "inputOn", "inputGain", "inputTracks" },
};
constexpr int numLayoutSources = (int) std::size (layoutSources);
constexpr double maximumSourceGain = 1.5;   // what the source controls and the state allow

// Decimal text of the unsigned ARGB value. An opaque colour does not fit a signed 32-bit integer,
// for example 0xff000000 becomes 4278190080, so it is stored as text and not as an int attribute.
juce::String colourText (juce::Colour colour)
{
    return juce::String (colour.getARGB());
}
} // namespace

LayoutSettings::LayoutSettings (AudioPluginAudioProcessor& processor, TopBar& bar, StandaloneWindowController& windowController,
                                OndelaLookAndFeel& look)
    : audioProcessor (processor), topBar (bar), window (windowController), lookAndFeel (look)
{
}

//==============================================================================
void LayoutSettings::write (juce::XmlElement& root, bool includeInstrument, const WidgetCanvas& canvas) const
{
    auto& p = audioProcessor;
    if (p.isStandalone())
    {
        auto* audio = root.createNewChildElement ("Audio");
        for (int slot = 0; slot < numLayoutSources; ++slot)
            audio->setAttribute (layoutSources[slot].on, (int) p.routing.audioBridge.isEnabled (slot));
        for (int slot = 0; slot < numLayoutSources; ++slot)
            audio->setAttribute (layoutSources[slot].gain, (double) p.routing.audioBridge.getGain (slot));
        for (int slot = 0; slot < numLayoutSources; ++slot)
            audio->setAttribute (layoutSources[slot].tracks, p.routing.audioBridge.getTrackMask (slot));
        audio->setAttribute ("synthVolume", (double) p.soundSources.synth.gain);
        audio->setAttribute ("inputMono", (int) p.externalSources.isInputMono());
        // release() gives up the pointer because the "Audio" element owns and deletes its children
        // from here on.
        if (includeInstrument)
            audio->addChildElement (p.soundSources.createExternalInstrumentXml().release());
    }

    root.setAttribute ("themeMode", p.settings.themeMode);
    root.setAttribute ("accentColour", colourText (p.settings.accentColour));
    root.setAttribute ("canvasBgColour", colourText (p.settings.canvasBgColour));
    root.setAttribute ("canvasTransparent", (int) p.settings.canvasTransparent);
    root.setAttribute ("canvasBgImage", p.settings.canvasBgImage);
    root.setAttribute ("canvasBgFit", p.settings.canvasBgFit);
    root.setAttribute ("canvasBgDim", (double) p.settings.canvasBgDim);
    root.setAttribute ("vizColorMap", p.settings.vizColorMap);
    root.setAttribute ("noteFont", noteFont);
    root.setAttribute ("uiSize", uiSize);
    root.setAttribute ("canvasGutter", canvas.getGutter());
    // The FILE tab is never stored: the tab before it is.
    root.setAttribute ("sourceMode", topBar.getSavedSourceMode());
    root.setAttribute ("pluginMode", topBar.getPluginMode());
    root.setAttribute ("internalInstrument", p.soundSources.internalInstrument.get());
    root.setAttribute ("aspectRatio", window.getAspectRatio());
}

// A missing canvasGutter or aspectRatio counts as 0 and so replaces the current value; the other
// keys read here fall back to what is in effect now. Ranges are enforced on reading, not on
// writing: a canvasBgDim of 1.0 becomes 0.8 and a uiSize of 5 becomes 2.
void LayoutSettings::apply (const juce::XmlElement& root, WidgetCanvas& canvas)
{
    auto& p = audioProcessor;
    p.settings.themeMode = readLayoutInt (root, "themeMode", p.settings.themeMode);
    p.settings.accentColour = juce::Colour (readLayoutColour (root, "accentColour", p.settings.accentColour.getARGB()));
    p.settings.canvasBgColour = juce::Colour (readLayoutColour (root, "canvasBgColour", p.settings.canvasBgColour.getARGB()));
    p.settings.canvasTransparent = readLayoutFlag (root, "canvasTransparent", p.settings.canvasTransparent);
    p.settings.canvasBgImage = root.getStringAttribute ("canvasBgImage", p.settings.canvasBgImage);
    p.settings.canvasBgFit = juce::jlimit (0, 3, readLayoutInt (root, "canvasBgFit", p.settings.canvasBgFit));
    p.settings.canvasBgDim = (float) juce::jlimit (0.0, 0.8, readLayoutReal (root, "canvasBgDim", p.settings.canvasBgDim));
    p.settings.vizColorMap = readLayoutInt (root, "vizColorMap", p.settings.vizColorMap);
    noteFont = root.getStringAttribute ("noteFont", noteFont);
    uiSize = juce::jlimit (0, 2, readLayoutInt (root, "uiSize", uiSize));

    canvas.setGutter (readLayoutInt (root, "canvasGutter", 0));

    topBar.restoreSourceChoices (juce::jlimit (0, 2, readLayoutInt (root, "sourceMode", topBar.getSavedSourceMode())),
                                 juce::jlimit (0, 1, readLayoutInt (root, "pluginMode", topBar.getPluginMode())));
    window.setAspectLock (readLayoutReal (root, "aspectRatio", 0.0), false);
    p.soundSources.setInternalInstrument (root.getStringAttribute ("internalInstrument", p.soundSources.internalInstrument.get()));

    // The plug-in skips an "Audio" element that the standalone program stored. In the standalone
    // program a layout without the element leaves the sources as they are.
    if (p.isStandalone())
        if (const auto* audio = findChildIgnoringCase (root, "Audio"))
            applyAudioSettings (*audio);

    // A themeMode other than 1 is applied as 0, but the setting keeps the number it was given, so
    // write stores it unchanged.
    applyTheme (p.settings.themeMode == 1 ? 1 : 0, p.settings.accentColour);
    // Glow, interface font and note naming are not layout keys: their values come from the
    // settings and are put into effect again with each layout.
    appGlowSetting() = { p.settings.glowEnabled, p.settings.glowAmount };
    setInterfaceFontFamily (p.settings.globalFont);
    setNoteFontFamily (noteFont);
    setNoteNamingScheme (juce::jlimit (0, 2, p.settings.noteNames));
    // the program's other windows (Options, pop-ups) too: the first layout opens before any change
    // of the look would refresh them
    lookAndFeel.refreshColours();
    sharedWindowLookAndFeel().refreshColours();
    canvas.appColourMap = p.settings.vizColorMap;
}

// Gains, track masks and the mono choice are set before the sources are switched on, so a source
// that starts here already has them. Absent keys mostly mean fixed defaults, not the current
// state: gain 1.0, track mask 1, mono on. Only synthVolume keeps its value.
void LayoutSettings::applyAudioSettings (const juce::XmlElement& audio)
{
    auto& p = audioProcessor;
    // A stored gain of 2.0 comes back as 1.5, a negative one as 0.
    for (int slot = 0; slot < numLayoutSources; ++slot)
        p.routing.audioBridge.setGain (slot, (float) juce::jlimit (0.0, maximumSourceGain, readLayoutReal (audio, layoutSources[slot].gain, 1.0)));
    p.soundSources.synth.gain = (float) juce::jlimit (0.0, 1.0, readLayoutReal (audio, "synthVolume", p.soundSources.synth.gain));
    for (int slot = 0; slot < numLayoutSources; ++slot)
        p.routing.audioBridge.setTrackMask (slot, readLayoutInt (audio, layoutSources[slot].tracks, 1));
    p.applyRecordTracks();

    p.externalSources.setInputMono (readLayoutFlag (audio, "inputMono", true));
    // Without its key the program source is on, while the desktop and input sources below stay
    // off.
    p.routing.audioBridge.setEnabled (AudioBridge::appSlot, readLayoutFlag (audio, layoutSources[AudioBridge::appSlot].on, true));

    if (const auto* instrument = findChildIgnoringCase (audio, "ExternalInstrument"))
        p.soundSources.restoreExternalInstrument (*instrument);

    p.externalSources.setDesktopCaptureEnabled (readLayoutFlag (audio, layoutSources[AudioBridge::desktopSlot].on, false));
    p.externalSources.openInputDevice (readLayoutFlag (audio, layoutSources[AudioBridge::inputSlot].on, false));
}

void LayoutSettings::setNoteFont (const juce::String& family)
{
    noteFont = family;
    setNoteFontFamily (noteFont);
}

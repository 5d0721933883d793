/*
 * Saves and restores the editor's share of a layout through hooks that the canvas calls while it
 * writes or reads one. Writing and reading mirror each other: both use the same attribute names,
 * and reading limits many values before they reach the processor, the theme and the canvas.
 * createCanvas() must run before openStartupLayout(), which loads through the canvas. Until
 * constructed is set, a restored window size is only remembered and a restored look only
 * repainted.
 */
#include "canvas/WidgetCanvas.h"
#include "canvas/layout/LayoutLibrary.h"
#include "canvas/layout/LayoutReading.h"
#include "canvas/kit/look/Fonts.h"
#include "canvas/kit/glow/GlowSetting.h"
#include "canvas/kit/look/Theme.h"
#include "editor/Editor.h"
#include "editor/window/SharedWindowLookAndFeel.h"
#include "processor/Processor.h"
#include "engine/settings/XmlReading.h"
#include "engine/support/Log.h"
#include "engine/theory/NoteNaming.h"
#include "widgets/WidgetFactory.h"

// The canvas the editor owns and the editor's part of every layout: the look, the source choices,
// the window size and, in the standalone program, the audio sources with the hosted instrument.
// Message thread.

namespace
{
// A stored size at or below either of these is taken for the result of clamping, not for the
// user's choice.
constexpr int minimumWidth = 460, minimumHeight = 300;
// Stands in when no display is found, and is also the least that the maximum size can be.
constexpr int fallbackDisplayWidth = 1920, fallbackDisplayHeight = 1080;
constexpr int openingWidth = 1100, openingHeight = 740;
// In pixels: a replacement size must exceed the stored one by more than this in width or height to
// be used.
constexpr int floorTolerance = 8;
constexpr int fileSourceMode = 3;      // never stored: the tab before it is

/** The audio sources a layout stores: bridge slots 0 (the program), 1 (desktop), 2 (input). */
struct LayoutSource
{
    const char* on;
    const char* gain;
    const char* tracks;
};
// A row's index is its bridge slot, so the order must not change. The names are stored in layouts,
// and renaming one would make existing layouts fall back to the default for it.
constexpr LayoutSource layoutSources[] {
    { "appOn", "appGain", "appTracks" },
    { "desktopOn", "desktopGain", "desktopTracks" },
    { "inputOn", "inputGain", "inputTracks" },
};
constexpr int numLayoutSources = (int) std::size (layoutSources);
constexpr int appSource = 0, desktopSource = 1, inputSource = 2;
// Binary 1111, one bit for each of four tracks. A stored 19 (10011) becomes 3, the first two
// tracks.
constexpr int allTracks = 15;
constexpr double maximumSourceGain = 1.5;   // what the source controls and the state allow

juce::String colourText (juce::Colour colour)
{
    // Written as an unsigned decimal number: opaque black, 0xff000000, becomes 4278190080, which
    // would not fit a signed int.
    return juce::String (colour.getARGB());
}

/** Limits a size computed in doubles, the minimum winning over the maximum. */
int limitSize (double value, int minimum, int maximum)
{
    // The maximum is applied while the value is still a double, so a huge one cannot overflow in
    // the conversion to int.
    return juce::jmax (minimum, (int) juce::jmin ((double) maximum, std::round (value)));
}
} // namespace

//==============================================================================
void AudioPluginAudioProcessorEditor::createCanvas()
{
    // The repaint callback checks the pointer because canvas is set only after the constructor has
    // returned, and a widget's services could call it earlier. The services are made once and
    // captured, so that every widget is created with the same ones.
    canvas = std::make_unique<WidgetCanvas> (
        [services = WidgetServices::of (audioProcessor, [this] { if (canvas != nullptr) canvas->repaint(); })]
        (const juce::String& kind) { return createWidget (kind, services); });
    addAndMakeVisible (*canvas);

    canvas->onRestoreWindowSize = [this] (int width, int height) { restoreLayoutWindowSize (width, height); };
    canvas->onWriteLayoutExtras = [this] (juce::XmlElement& root, bool includeInstrument) { writeLayoutSettings (root, includeInstrument); };
    canvas->onApplyLayoutSettings = [this] (const juce::XmlElement& root) { applyLayoutSettings (root); };
    canvas->onKeyChosen = [this] (int key) { setGlobalKey (key); };
}

void AudioPluginAudioProcessorEditor::openStartupLayout()
{
    // Comes first, so that the presets looked up below can include the factory ones.
    seedFactoryPresets();
    // Three sources in order: the working layout, the preset chosen as default, the built-in
    // default.
    if (! canvas->loadWorkingLayout())
    {
        const auto defaultName = readDefaultPresetName();
        // The tests stop at the first that holds, so a preset is loaded only when it has a name
        // and exists. A failed load also ends in the built-in layout.
        if (defaultName.isEmpty() || ! presetExists (defaultName) || ! canvas->loadPreset (defaultName))
            canvas->resetToDefaultLayout();
    }

    // The remembered name is taken only while its preset still exists, so a deleted preset is not
    // shown as active.
    if (const auto active = readActivePresetName(); active.isNotEmpty() && presetExists (active))
        activeLayoutName = active;
}

//==============================================================================
void AudioPluginAudioProcessorEditor::writeLayoutSettings (juce::XmlElement& root, bool includeInstrument)
{
    auto& p = audioProcessor;
    if (p.isStandalone())
    {
        auto* audio = root.createNewChildElement ("Audio");
        for (int slot = 0; slot < numLayoutSources; ++slot)
            audio->setAttribute (layoutSources[slot].on, (int) p.audioBridge.isEnabled (slot));
        for (int slot = 0; slot < numLayoutSources; ++slot)
            audio->setAttribute (layoutSources[slot].gain, (double) p.audioBridge.getGain (slot));
        for (int slot = 0; slot < numLayoutSources; ++slot)
            audio->setAttribute (layoutSources[slot].tracks, p.audioBridge.getTrackMask (slot));
        audio->setAttribute ("synthVolume", (double) p.synth.gain);
        audio->setAttribute ("inputMono", (int) p.inputMono);
        // The new parent element takes ownership of the released pointer. A layout saved without
        // the instrument leaves the current one alone when it is applied, since reading acts only
        // on an element that is there.
        if (includeInstrument)
            audio->addChildElement (p.createExternalInstrumentXml().release());
    }

    root.setAttribute ("themeMode", p.themeMode);
    root.setAttribute ("accentColour", colourText (p.accentColour));
    root.setAttribute ("canvasBgColour", colourText (p.canvasBgColour));
    root.setAttribute ("canvasTransparent", (int) p.canvasTransparent);
    root.setAttribute ("canvasBgImage", p.canvasBgImage);
    root.setAttribute ("canvasBgFit", p.canvasBgFit);
    root.setAttribute ("canvasBgDim", (double) p.canvasBgDim);
    root.setAttribute ("vizColorMap", p.vizColorMap);
    root.setAttribute ("noteFont", noteFont);
    root.setAttribute ("uiSize", uiSize);
    root.setAttribute ("canvasGutter", canvas != nullptr ? canvas->getGutter() : 0);
    // With the file tab showing, the tab before it is stored: mode 3 with a saved mode of 1 writes
    // 1.
    root.setAttribute ("sourceMode", sourceMode == fileSourceMode ? savedSourceMode : sourceMode);
    root.setAttribute ("pluginMode", pluginMode);
    root.setAttribute ("internalInstrument", p.internalInstrument.get());
    root.setAttribute ("aspectRatio", aspectRatio);
}

// A missing attribute keeps the current value, so an older or partial layout changes only what it
// names. The gutter and the aspect ratio are the exceptions: without them the layout gets no
// gutter and no lock.
void AudioPluginAudioProcessorEditor::applyLayoutSettings (const juce::XmlElement& root)
{
    auto& p = audioProcessor;
    p.themeMode = readLayoutInt (root, "themeMode", p.themeMode);
    p.accentColour = juce::Colour (readLayoutColour (root, "accentColour", p.accentColour.getARGB()));
    p.canvasBgColour = juce::Colour (readLayoutColour (root, "canvasBgColour", p.canvasBgColour.getARGB()));
    p.canvasTransparent = readLayoutFlag (root, "canvasTransparent", p.canvasTransparent);
    p.canvasBgImage = root.getStringAttribute ("canvasBgImage", p.canvasBgImage);
    p.canvasBgFit = juce::jlimit (0, 3, readLayoutInt (root, "canvasBgFit", p.canvasBgFit));
    // A stored 1.0 becomes 0.8, so dimming stops short of its full strength.
    p.canvasBgDim = (float) juce::jlimit (0.0, 0.8, readLayoutReal (root, "canvasBgDim", p.canvasBgDim));
    p.vizColorMap = readLayoutInt (root, "vizColorMap", p.vizColorMap);
    noteFont = root.getStringAttribute ("noteFont", noteFont);
    uiSize = juce::jlimit (0, 2, readLayoutInt (root, "uiSize", uiSize));

    if (canvas != nullptr)
        canvas->setGutter (readLayoutInt (root, "canvasGutter", 0));

    // Falls back to the saved mode rather than the current one, which may be the file tab. With
    // mode 3 showing and 1 saved, a layout without this attribute sets both to 1.
    sourceMode = savedSourceMode = juce::jlimit (0, 2, readLayoutInt (root, "sourceMode", savedSourceMode));
    pluginMode = juce::jlimit (0, 1, readLayoutInt (root, "pluginMode", pluginMode));
    // Only sets the ratio; the window's size comes separately, through restoreLayoutWindowSize().
    setAspectLock (readLayoutReal (root, "aspectRatio", 0.0), false);
    p.setInternalInstrument (root.getStringAttribute ("internalInstrument", p.internalInstrument.get()));

    // A layout without this element, such as one saved in the plug-in, leaves the audio sources as
    // they are.
    if (p.isStandalone())
        if (const auto* audio = findChildIgnoringCase (root, "Audio"))
            applyAudioSettings (*audio);

    // Any mode other than 1 is applied as 0, while the stored setting keeps the value that was
    // read.
    applyTheme (p.themeMode == 1 ? 1 : 0, p.accentColour);
    // The glow, the interface font and the note naming come from the program's settings, not from
    // the layout, and are applied again along with the theme.
    appGlowSetting() = { p.glowEnabled, p.glowAmount };
    setInterfaceFontFamily (p.globalFont);
    setNoteFontFamily (noteFont);
    setNoteNamingScheme (juce::jlimit (0, 2, p.noteNames));
    // Must follow applyTheme(), whose palette it reads.
    lookAndFeel.refreshColours();
    if (canvas != nullptr)
        canvas->appColourMap = p.vizColorMap;

    if (constructed)
    {
        refreshLook();
        refreshSourceControls();
    }
    else
    {
        repaint();
    }
}

// Here missing attributes mostly take fixed defaults instead of the current values: gain 1, track
// mask 1, mono input, the program's sound on, desktop and input off. Only the synth volume keeps
// its current value.
void AudioPluginAudioProcessorEditor::applyAudioSettings (const juce::XmlElement& audio)
{
    auto& p = audioProcessor;
    for (int slot = 0; slot < numLayoutSources; ++slot)
        p.audioBridge.setGain (slot, (float) juce::jlimit (0.0, maximumSourceGain, readLayoutReal (audio, layoutSources[slot].gain, 1.0)));
    p.synth.gain = (float) juce::jlimit (0.0, 1.0, readLayoutReal (audio, "synthVolume", p.synth.gain));
    for (int slot = 0; slot < numLayoutSources; ++slot)
        p.audioBridge.setTrackMask (slot, readLayoutInt (audio, layoutSources[slot].tracks, 1) & allTracks);
    // Runs once, after every slot has its new track mask.
    p.applyRecordTracks();

    p.inputMono = readLayoutFlag (audio, "inputMono", true);
    // The meter keeps its own copy of the flag, so both must be set together.
    p.inputMeterTap->mono = p.inputMono;
    p.audioBridge.setEnabled (appSource, readLayoutFlag (audio, layoutSources[appSource].on, true));

    if (const auto* instrument = findChildIgnoringCase (audio, "ExternalInstrument"))
        p.restoreExternalInstrument (*instrument);

    // The captures are switched last, when their gains, tracks and the mono choice are already in
    // place.
    p.setDesktopCaptureEnabled (readLayoutFlag (audio, layoutSources[desktopSource].on, false));
    p.openInputDevice (readLayoutFlag (audio, layoutSources[inputSource].on, false));
}

void AudioPluginAudioProcessorEditor::restoreLayoutWindowSize (int width, int height)
{
    auto size = juce::Point<int> (width, height);
    // One side on the floor is enough to doubt the size. A size that is not positive skips this
    // and is kept as it came.
    if (width > 0 && height > 0 && (width <= minimumWidth || height <= minimumHeight))
    {
        const auto limits = getSizeLimits();
        const auto ratio = aspectRatio;
        int w = 0, h = 0;
        if (ratio > 0.0)
        {
            // With a ratio the height leads: 740 at 16:9 gives a width of 1316. The width has no
            // minimum here, so that the next test can see when it is too small.
            h = limitSize (openingHeight, limits.minHeight, limits.maxHeight);
            w = limitSize (h * ratio, 0, limits.maxWidth);
            if (w < limits.minWidth)
            {
                // A narrow ratio starts from the width instead: at 0.5 the height of 740 would
                // give 370, so the width becomes 460 and the height 920.
                w = limits.minWidth;
                h = limitSize (w / ratio, limits.minHeight, limits.maxHeight);
            }
            w = juce::jmin (w, limits.maxWidth);
        }
        else
        {
            // Without a ratio only the side on the floor is replaced: 460x900 opens at 1100x900.
            w = limitSize (width <= minimumWidth ? openingWidth : width, limits.minWidth, limits.maxWidth);
            h = limitSize (height <= minimumHeight ? openingHeight : height, limits.minHeight, limits.maxHeight);
        }

        // A size may rightly lie on the floor: at a ratio of 0.5, 460x920 yields itself again and
        // is kept.
        if (w > width + floorTolerance || h > height + floorTolerance)
        {
            logLine ("Layout resolution " + juce::String (width) + "x" + juce::String (height)
                     + " is on the minimum-size floor (ratio " + juce::String (ratio, 4)
                     + ") -- that is a clamp, not a saved choice. Opening at " + juce::String (w) + "x"
                     + juce::String (h) + " and rewriting the working layout.");
            // Stores the new size, so that the next start does not find the floor size again.
            scheduleLayoutSave();
            size = { w, h };
        }
    }

    // Remembered in any case; the window itself is resized only once set-up is over.
    wantedContentSize = size;
    if (constructed)
        setContentSize (size.x, size.y, false);
}

//==============================================================================
void AudioPluginAudioProcessorEditor::refreshLook()
{
    lookAndFeel.refreshColours();
    sharedWindowLookAndFeel().refreshColours();
    // Sent after both look-and-feels have the new colours, since components may read them while
    // they handle the change.
    sendLookAndFeelChange();
    if (auto* window = getTopLevelComponent(); window != nullptr && window != this)
        window->sendLookAndFeelChange();
    resized();
    repaint();
    if (canvas != nullptr)
        canvas->repaint();
}

void AudioPluginAudioProcessorEditor::setGlobalKey (int keyIndex)
{
    JUCE_ASSERT_MESSAGE_MANAGER_IS_LOCKED
    audioProcessor.globalKeyIndex = keyIndex;
    statusBar.setKeyIndex (keyIndex);
    // Before the canvas exists the key reaches only the setting and the status bar.
    if (canvas != nullptr)
        canvas->setKeyIndex (keyIndex);
}

//==============================================================================
AudioPluginAudioProcessorEditor::SizeLimits AudioPluginAudioProcessorEditor::getSizeLimits() const
{
    const auto& displays = juce::Desktop::getInstance().getDisplays();
    // An editor that is not on screen has no meaningful screen position, so the primary display is
    // used for it, as it is when no display matches.
    const auto* display = isShowing() ? displays.getDisplayForRect (getScreenBounds()) : nullptr;
    if (display == nullptr)
        display = displays.getPrimaryDisplay();

    const auto area = display != nullptr ? display->userArea : juce::Rectangle<int> (fallbackDisplayWidth, fallbackDisplayHeight);
    // The maximum is never below the fallback size, even on a smaller display: a user area of
    // 1366x728 gives 1920x1080, one of 2560x1400 gives 2560x1400. So the maximum also stays above
    // the minimum.
    return { minimumWidth, minimumHeight, juce::jmax (area.getWidth(), fallbackDisplayWidth),
             juce::jmax (area.getHeight(), fallbackDisplayHeight) };
}

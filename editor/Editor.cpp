#include "editor/Editor.h"
#include "canvas/kit/look/Fonts.h"
#include "canvas/kit/glow/GlowSetting.h"
#include "canvas/kit/look/Theme.h"
#include "editor/window/SharedWindowLookAndFeel.h"
#include "engine/theory/NoteNaming.h"
#include "processor/Processor.h"

namespace
{
constexpr int heartbeatMs = 16;
constexpr juce::uint32 layoutSaveDelayMs = 500;
constexpr int minimumWidth = 460, minimumHeight = 300, maximumSize = 100000;
} // namespace

AudioPluginAudioProcessorEditor::AudioPluginAudioProcessorEditor (AudioPluginAudioProcessor& p)
    : AudioProcessorEditor (applyLookSettings (p)), audioProcessor (p)
{
    // JUCE finds fonts by name through the default look-and-feel, which knows the embedded faces.
    juce::LookAndFeel::setDefaultLookAndFeel (&sharedWindowLookAndFeel());
    setLookAndFeel (&lookAndFeel);
    setOpaque (true);
    setWantsKeyboardFocus (true);     // for the shortcuts
    initialiseSourceControls();
    setUpStatusBar();
    setUpOverlays();

    // The layout hooks exist before the first layout opens; opening it marks nothing as modified.
    createCanvas();
    openStartupLayout();
    canvas->appColourMap = audioProcessor.vizColorMap;
    setUpEditing();
    setUpLayoutCommands();
    setUpWindowButtons();
    setUpMenuButtons();
    setUpSoundSourceControls();
    setUpMidiFileControls();
    setGlobalKey (audioProcessor.globalKeyIndex >= 0 ? audioProcessor.globalKeyIndex
                                                     : juce::jmax (canvas->findKeyOverride(), 0));
    refreshSourceControls();
    startFirstScan();

    // The host may resize the view; the window has no corner resizer.
    setResizable (true, false);
    setSize (wantedContentSize.x, wantedContentSize.y);
    setResizeLimits (minimumWidth, minimumHeight, maximumSize, maximumSize);

    // The standalone window settles only once it has been configured.
    windowSettled = ! audioProcessor.isStandalone();
    constructed = true;
    setUpUpdateChecks();
    startTimer (heartbeatMs);
}

AudioPluginAudioProcessor& AudioPluginAudioProcessorEditor::applyLookSettings (AudioPluginAudioProcessor& processor)
{
    applyTheme (processor.themeMode, processor.accentColour);
    appGlowSetting() = { processor.glowEnabled, processor.glowAmount };
    if (processor.globalFont.isNotEmpty())
        setInterfaceFontFamily (processor.globalFont);
    setNoteNamingScheme (juce::jlimit (0, 2, processor.noteNames));
    return processor;
}

void AudioPluginAudioProcessorEditor::scheduleLayoutSave()
{
    autosaveDeadline = clock.millisecondCounter() + layoutSaveDelayMs;
}

void AudioPluginAudioProcessorEditor::markLayoutModified()
{
    scheduleLayoutSave();
    setLayoutModified (true);
}

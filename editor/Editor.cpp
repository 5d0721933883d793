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

void AudioPluginAudioProcessorEditor::timerCallback()
{
    JUCE_ASSERT_MESSAGE_THREAD
    const auto standalone = audioProcessor.isStandalone();

    checkForStall();
    configureWindowWhenDue();
    followTransparencySetting();
    colourCanvasBackdrop();
    updateChromeVisibility();
    if (standalone)
    {
        checkOutputDevice();
        watchAudioCallback();
    }
    saveLayoutWhenDue();
    canvas->tickWidgets();
    followRecordingState();
    updateStatusBar();
    followMetronomeTempo();
    followLoadedMidiFile();
    if (standalone)
    {
        hideWrapperOptionsButton();
        reconcileMidiInputsWhenDue();
    }
    takeFocusForShortcuts();
    logBridgeStatistics();
    showPendingPermissionNotice();
    publishGlobalNotes();
}

AudioPluginAudioProcessorEditor::~AudioPluginAudioProcessorEditor()
{
    logLine ("shutdown: editor teardown begin");

    // Covers the window while the editor and then the processor go, which may take a while.
    if (audioProcessor.isStandalone())
        if (auto* window = findParentComponentOfClass<juce::DocumentWindow>())
            showShutdownPanel (window->getScreenBounds());

    stopTimer();
    // A change made in the last half second is not lost with the editor.
    if (isLayoutSavePending())
        saveWorkingLayoutNow();
    disconnectUpdateCallbacks();
    disconnectInstrumentCallbacks();
    // a size field that loses the focus as the editor goes would resize the window
    editBar.onSizeChanged = nullptr;
    floatingControls.reset();
    pluginWindow.reset();

    // The window outlives the editor, and with it the editor's constrainer.
    if (auto* window = findParentComponentOfClass<juce::DocumentWindow>(); window != nullptr && constrainerInstalled)
        window->setConstrainer (previousConstrainer);
    setLookAndFeel (nullptr);

    logLine ("shutdown: editor teardown done");
}

void AudioPluginAudioProcessorEditor::resized()
{
    uiScale = chromeScales[juce::jlimit (0, 2, uiSize)];
    aspectConstrainer.titleBarHeight = getTitleBarHeight();
    aspectConstrainer.sideBorder = getSideBorder();
    if (chromeHidden)
    {
        layOutFocusMode();
        return;
    }

    if (floatingControls != nullptr)
        floatingControls->hide();
    topBarArea = getLocalBounds().withHeight (juce::jmin (getHeight(), TopBarMetrics::height));
    layoutSourceControls (layOutLayoutButtons (layOutEditButton (layOutWindowButtons (layOutMoreButton()))));
    auto belowTopBar = getLocalBounds().withTrimmedTop (topBarArea.getHeight());
    layOutEditBar (belowTopBar);
    layOutStatusBar (belowTopBar);
    placeCanvas (belowTopBar);
    layOutEditingPanels (belowTopBar);
    layOutOverlays (belowTopBar);
    persistResize();
}

void AudioPluginAudioProcessorEditor::paint (juce::Graphics& g)
{
    // A see-through window shows the desktop, or the canvas backdrop, outside edit mode.
    if (! transparencyApplied || (canvas != nullptr && canvas->isInEditMode()))
        paintBackground (g);
    if (topBarArea.isEmpty())
        return;

    paintTopBar (g);
    if (getWidth() >= narrowWidth)
        paintWordmark (g);
    for (const auto* control : std::initializer_list<const juce::Component*> { &sourceModeSelector, &focusButton })
        if (control->isVisible())
            paintSeparator (g, control->getX() - 7, topBarArea);
}

void AudioPluginAudioProcessorEditor::repaintAllWidgets()
{
    if (canvas != nullptr)
        canvas->repaintWidgets();
}

void AudioPluginAudioProcessorEditor::paintBackground (juce::Graphics& g)
{
    if (canvas == nullptr)
    {
        g.fillAll (theme().appBackground);
        return;
    }

    // Each pixel is filled once: around the canvas the window colour, under it the backdrop.
    const auto canvasArea = canvas->getBounds();
    juce::RectangleList<int> around (getLocalBounds());
    around.subtract (canvasArea);
    g.setColour (theme().appBackground);
    g.fillRectList (around);
    g.setColour (backdropColour());
    g.fillRect (canvasArea);
    backdropPicture.draw (g, canvasArea, audioProcessor.canvasBgImage, audioProcessor.canvasBgFit, audioProcessor.canvasBgDim);
}

void AudioPluginAudioProcessorEditor::refreshLook()
{
    lookAndFeel.refreshColours();
    sharedWindowLookAndFeel().refreshColours();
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
    if (canvas != nullptr)
        canvas->setKeyIndex (keyIndex);
}

// The canvas takes the whole editor; the one control left leaves focus mode.
void AudioPluginAudioProcessorEditor::layOutFocusMode()
{
    topBarArea = {};
    statusBar.setVisible (false);
    placeCanvas (getLocalBounds());

    auto& exitControl = fullScreenButton.isVisible() ? fullScreenButton : focusButton;
    if (floatingControls != nullptr)
    {
        exitControl.setVisible (false);
        floatingControls->showFor (this, getLocalBounds());
    }
    else
    {
        exitControl.setBounds (getWidth() - exitControlInset, exitControlTop, controlHeight, controlHeight);
        exitControl.toFront (false);
    }
    layOutOverlays (getLocalBounds(), focusModeOverlayTopInset);
}

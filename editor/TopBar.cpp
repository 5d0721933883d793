#include "canvas/kit/look/Fonts.h"
#include "canvas/kit/look/Theme.h"
#include "editor/Editor.h"
#include "editor/TopBarMetrics.h"
#include "engine/support/Log.h"

// Where the editor's children go when it is resized (the top bar's controls, the bars, the canvas,
// the editing panels and the overlays), whether a resize marks the layout changed, and the
// painting of the top bar and its wordmark. Message thread.

namespace
{
using TopBarMetrics::controlHeight;
using TopBarMetrics::narrowWidth;
using TopBarMetrics::compactWidth;
constexpr float chromeScales[] = { 0.9f, 1.0f, 1.1f };
constexpr int buttonGap = 6;
constexpr int frameIcon = 14, downloadIcon = 18;
constexpr int sourceTabsRoom = 97, narrowSourceTabsRoom = 253;    // what the layout button leaves them

juce::Font wordmarkFont()
{
    return getNoteFont (13.0f, 600);
}

/** A short vertical bar that sets a group of top-bar controls apart. */
void paintSeparator (juce::Graphics& g, int x, juce::Rectangle<int> topBar)
{
    g.setColour (theme().divider);
    g.fillRect (x, topBar.getY() + topBar.getHeight() / 2 - 9, 1, 18);
}
} // namespace

// Right-aligned at the edge, Save (while there are changes to save) and then the layout button,
// which gets what the wordmark and the source tabs leave, but at least 40 px. Returns the edge
// left of them.
int AudioPluginAudioProcessorEditor::layOutLayoutButtons (int rightEdge)
{
    const auto narrow = getWidth() < narrowWidth, compact = getWidth() < compactWidth;
    const auto y = (topBarArea.getHeight() - controlHeight) / 2;
    auto edge = rightEdge;
    const auto place = [&] (IconTextButton& button, int width)
    {
        button.setBounds (edge - width, y, width, controlHeight);
        edge -= width + buttonGap;
    };

    saveButton.setVisible (layoutModified);
    saveButton.setIconOnly (narrow);
    saveButton.setIcon (narrow ? downloadIcon : 0);
    if (saveButton.isVisible())
        place (saveButton, juce::jmax (saveButton.getIdealWidth(), narrow ? 30 : 52));

    layoutButton.setIconOnly (compact);
    layoutButton.setIcon (compact ? frameIcon : 0);
    const auto wanted = juce::jmax (layoutButton.getIdealWidth(), compact ? 40 : 110);
    const auto available = juce::jmax (40, edge - 12 - wordmarkWidth() - (narrow ? narrowSourceTabsRoom : sourceTabsRoom));
    place (layoutButton, juce::jmin (wanted, available));
    return edge;
}

int AudioPluginAudioProcessorEditor::wordmarkWidth() const
{
    return getWidth() < narrowWidth ? 8 : juce::roundToInt (wordmarkFont().getStringWidthFloat ("SONOLUME")) + 15;
}

void AudioPluginAudioProcessorEditor::paintTopBar (juce::Graphics& g)
{
    g.setColour (theme().barBackground);
    g.fillRect (topBarArea);

    g.setColour (theme().separator);
    g.fillRect (topBarArea.withTop (topBarArea.getBottom() - 1));

    g.setColour (theme().accent);
    g.fillRoundedRectangle (12.0f, (float) (topBarArea.getY() + topBarArea.getHeight() / 2 - 4), 8.0f, 8.0f, 2.0f);
}

void AudioPluginAudioProcessorEditor::paintWordmark (juce::Graphics& g)
{
    g.setColour (theme().textPrimary);
    g.setFont (wordmarkFont().withExtraKerningFactor (0.02f));
    g.drawText ("SONOLUME", juce::Rectangle<int> (27, topBarArea.getY(), juce::jmax (getWidth() - 39, 0), topBarArea.getHeight()),
                juce::Justification::centredLeft, false);
}

void AudioPluginAudioProcessorEditor::setUpMenuButtons()
{
    moreButton.setStyle (fieldStyle);
    moreButton.setIcon (moreIcon);
    moreButton.setTooltip ("More");
    moreButton.onClick = [this] { showMainMenu(); };
    addChildComponent (moreButton);

    // Placed by the layout of the FILE tab.
    midiFileButton.setStyle (fieldStyle);
    midiFileButton.setNoteFontLabel();
    midiFileButton.setDropDownArrow();
    midiFileButton.onClick = [this] { showMidiPlayerMenu(); };
    addChildComponent (midiFileButton);

    pluginButton.onClick = [this] { showPluginMenu(); };
}

int AudioPluginAudioProcessorEditor::layOutMoreButton()
{
    const auto narrow = getWidth() < TopBarMetrics::narrowWidth;
    moreButton.setVisible (narrow);
    if (! narrow)
        return getWidth() - TopBarMetrics::rightMargin;

    moreButton.setBounds (getWidth() - moreButtonInset, (topBarArea.getHeight() - controlHeight) / 2, controlHeight, controlHeight);
    return getWidth() - edgeLeftOfMoreButton;
}

void AudioPluginAudioProcessorEditor::showMainMenu()
{
    const auto inputs = MidiDevices::get().getInputs();
    createMainMenu (inputs).showMenuAsync (juce::PopupMenu::Options().withTargetComponent (&moreButton),
                                           mainMenuCallback (inputs));
}

// "Settings..." (2) joins the menu with the options window.
juce::PopupMenu AudioPluginAudioProcessorEditor::createMainMenu (const juce::Array<juce::MidiDeviceInfo>& inputs)
{
    juce::PopupMenu menu;
    if (audioProcessor.isStandalone())
        menu.addItem (MainMenuIds::fullScreen, isFullScreen() ? "Exit full screen" : "Full screen");
    menu.addItem (MainMenuIds::resetStuckNotes, "Reset stuck notes");
    if (! sourceControlsCollapsed)
        return menu;

    menu.addSeparator();
    auto* manager = findStandaloneDeviceManager();
    switch (sourceMode)
    {
        case pluginTab:
            addPluginItems (menu, mainMenuPluginIds);
            break;
        case midiTab:
            DeviceMenuItems::addMidiInputs (menu, inputs, manager, MainMenuIds::firstMidiInput, MainMenuIds::maxDevices);
            break;
        case fileTab:
            addMidiFileItems (menu, false);
            break;
        case audioTab:
            if (auto* type = manager != nullptr ? manager->getCurrentDeviceTypeObject() : nullptr)
                DeviceMenuItems::addOutputs (menu, *type, audioProcessor.audioOutputDevicePin, MainMenuIds::systemDefaultOutput,
                                             MainMenuIds::firstOutput, MainMenuIds::maxDevices);
            break;
        default:
            break;
    }
    return menu;
}

std::function<void (int)> AudioPluginAudioProcessorEditor::mainMenuCallback (juce::Array<juce::MidiDeviceInfo> listed)
{
    return weakMenuCallback (*this, [listed] (auto& editor, int result) { editor.handleMainMenuResult (result, listed); });
}

void AudioPluginAudioProcessorEditor::handleMainMenuResult (int result, const juce::Array<juce::MidiDeviceInfo>& listed)
{
    const MainMenuContext context { findStandaloneDeviceManager() != nullptr, listed.size(), pluginList.size() };
    runMenuCommand (decodeMainMenuResult (result, context), listed);
}

void AudioPluginAudioProcessorEditor::runMenuCommand (const MenuCommand& command, const juce::Array<juce::MidiDeviceInfo>& listedInputs)
{
    JUCE_ASSERT_MESSAGE_THREAD
    using Action = MenuCommand::Action;
    auto& player = audioProcessor.midiFilePlayer;
    switch (command.action)
    {
        case Action::toggleFullScreen:    toggleFullScreen(); break;
        case Action::resetStuckNotes:     resetStuckNotes(); break;
        case Action::choosePluginMode:    setPluginMode (command.index); break;
        case Action::openPluginEditor:    openPluginEditor(); break;
        case Action::toggleMidiInput:     toggleListedMidiInput (listedInputs, command.index); break;
        case Action::followDefaultOutput: setPinnedOutputDevice ({}); break;
        case Action::pinOutput:           pinListedOutput (command.index); break;
        case Action::togglePlaying:       player.togglePlaying(); break;
        case Action::stopPlaying:         player.stop(); break;
        case Action::toggleLoop:          player.looping = ! player.looping; break;
        case Action::toggleDrumMute:      player.muteChannel10 = ! player.muteChannel10; break;
        case Action::importMidiFile:      showImportMidiFileDialog(); break;
        case Action::ejectMidiFile:       ejectMidiFile(); break;

        case Action::startFastScan:       audioProcessor.externalInstrument->startScan (ScanMode::fast); break;
        case Action::startThoroughScan:   audioProcessor.externalInstrument->startScan (ScanMode::thorough); break;

        case Action::loadPlugin:
            audioProcessor.externalInstrument->loadPlugin (pluginList.getReference (command.index));
            break;

        case Action::revealMidiFile:
            if (audioProcessor.playerFile.isNotEmpty() && revealInFileBrowser)
                revealInFileBrowser (juce::File (audioProcessor.playerFile));
            break;

        // The options window brings this.
        case Action::showSettings:
        case Action::none:
            break;
    }
}

int AudioPluginAudioProcessorEditor::layOutEditButton (int rightEdge)
{
    if (! editButton.isVisible())
        return rightEdge;

    const auto width = juce::jmax (editButton.getIdealWidth(), editButtonMinimumWidth);
    editButton.setBounds (rightEdge - width, (topBarArea.getHeight() - controlHeight) / 2, width, controlHeight);
    return rightEdge - width - buttonGap;
}

void AudioPluginAudioProcessorEditor::setUpWindowButtons()
{
    focusButton.setStyle (fieldStyle);
    focusButton.setIcon (focusIcon);
    focusButton.onClick = [this] { setFocusMode (! focusMode); };
    addAndMakeVisible (focusButton);

    // The host owns the plug-in's window: no full screen there.
    fullScreenButton.setStyle (fieldStyle);
    fullScreenButton.setIcon (fullScreenIcon);
    if (audioProcessor.isStandalone())
    {
        fullScreenButton.onClick = [this] { toggleFullScreen(); };
        addAndMakeVisible (fullScreenButton);
    }
}

int AudioPluginAudioProcessorEditor::layOutWindowButtons (int rightEdge)
{
    fullScreenButton.setVisible (audioProcessor.isStandalone() && getWidth() >= TopBarMetrics::narrowWidth);
    focusButton.setVisible (true);

    const auto y = (topBarArea.getHeight() - controlHeight) / 2;
    auto edge = rightEdge;
    for (auto* button : { &fullScreenButton, &focusButton })
    {
        if (! button->isVisible())
            continue;
        button->setBounds (edge - controlHeight, y, controlHeight, controlHeight);
        edge -= windowButtonStep;
    }
    return edge - groupGap;
}

void AudioPluginAudioProcessorEditor::setChromeVisible (bool visible)
{
    sourceModeSelector.setVisible (visible);
    layoutButton.setVisible (visible);
    editButton.setVisible (visible);
    saveButton.setVisible (visible && layoutModified);
    editBar.setVisible (visible && canvas != nullptr && canvas->isInEditMode());
    if (visible)
    {
        resized();
        return;
    }

    inspector.setVisible (false);
    showPalette (false);

    for (auto* control : std::initializer_list<juce::Component*> { &pluginModeSelector, &pluginButton, &instrumentButton, &synthVolumeSlider,
                                                                   &openPluginButton, &scanButton, &midiInButton, &audioButton,
                                                                   &midiFileButton, &ejectButton, &moreButton })
        control->setVisible (false);
}

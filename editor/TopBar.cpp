/*
 * Lays out and paints the bar, and turns its clicks and menu choices into actions. Layout runs
 * from right to left: each step takes the right edge left to it, places its controls and returns
 * the next edge, and the source controls get what remains. Menu results become a MenuCommand and
 * meet in runMenuCommand, whichever group they come from; what the bar cannot do itself goes out
 * through callbacks. While chromeHidden is set, the bar is not painted and one control at most is
 * laid out.
 */
#include "editor/TopBar.h"
#include "canvas/kit/look/Fonts.h"
#include "canvas/kit/look/Theme.h"
#include "editor/menus/DeviceMenuItems.h"
#include "editor/menus/WeakMenuCallback.h"
#include "editor/topbar/TopBarMetrics.h"
#include "engine/devices/MidiDevices.h"
#include "processor/Processor.h"
#include "processor/StandaloneDeviceManagerHook.h"

namespace
{
using TopBarMetrics::controlHeight;
using TopBarMetrics::narrowWidth;
using TopBarMetrics::compactWidth;
using TopBarMetrics::rightMargin;
constexpr int fieldStyle = 3, activeStyle = 0;
constexpr int moreIcon = 16, fullScreenIcon = 10, focusIcon = 11, frameIcon = 14, downloadIcon = 18;
constexpr int buttonGap = 6, editButtonMinimumWidth = 56;
constexpr int moreButtonInset = 40, edgeLeftOfMoreButton = 46;
constexpr int windowButtonStep = 34, groupGap = 7;
constexpr int sourceTabsRoom = 97, narrowSourceTabsRoom = 253;    // what the layout button leaves them
constexpr int sourceGroupRoom = 181, leastSourceGroupRoom = 34;
constexpr int exitControlInset = 40, exitControlTop = 8;

juce::Font wordmarkFont()
{
    // Shared by paint and wordmarkWidth, so that the room kept for the wordmark follows the font
    // it is drawn in.
    return getNoteFont (13.0f, 600);
}

/** A short vertical bar that sets a group of the bar's controls apart. */
void paintSeparator (juce::Graphics& g, int x, juce::Rectangle<int> bar)
{
    g.setColour (theme().divider);
    // 18 px high and centred: in a bar 44 px high it runs from 13 to 31.
    g.fillRect (x, bar.getY() + bar.getHeight() / 2 - 9, 1, 18);
}

// The bar's callbacks are optional; calling an empty std::function would throw.
void call (const std::function<void()>& callback)
{
    if (callback)
        callback();
}
} // namespace

TopBar::TopBar (AudioPluginAudioProcessor& processor)
    : sources (processor, *this), soundSource (processor, *this), midiFile (processor, *this), audioProcessor (processor)
{
    connectGroups();

    moreButton.setStyle (fieldStyle);
    moreButton.setIcon (moreIcon);
    moreButton.setTooltip ("More");
    moreButton.onClick = [this] { showMainMenu(); };
    // Starts hidden; layOutMoreButton shows it on a narrow bar.
    addChildComponent (moreButton);

    layoutButton.setStyle (fieldStyle);
    layoutButton.setNoteFontLabel();
    layoutButton.setDropDownArrow();
    addAndMakeVisible (layoutButton);

    saveButton.setStyle (activeStyle);
    saveButton.setTooltip ("Save layout  (Ctrl-S)");
    addChildComponent (saveButton);

    editButton.setStyle (fieldStyle);
    editButton.setNoteFontLabel();
    addAndMakeVisible (editButton);

    focusButton.setStyle (fieldStyle);
    focusButton.setIcon (focusIcon);
    addAndMakeVisible (focusButton);

    // The host owns the plug-in's window: no full screen there.
    fullScreenButton.setStyle (fieldStyle);
    fullScreenButton.setIcon (fullScreenIcon);
    if (audioProcessor.isStandalone())
        addAndMakeVisible (fullScreenButton);

    // Comes last because it ends in resized(), which measures the buttons with the styles and
    // icons set above.
    refreshSourceControls();
}

void TopBar::connectGroups()
{
    sources.onTabChosen = [this] (int index) { setSourceMode (index); };
    soundSource.onPluginModeChosen = [this]
    {
        // The mode can change which controls the group shows, so the bar is laid out again before
        // the change is reported.
        refreshSourceControls();
        call (onLayoutChoiceChanged);
    };
    soundSource.onLayoutChoiceChanged = [this] { call (onLayoutChoiceChanged); };
    soundSource.onMenuCommand = [this] (const MenuCommand& command) { runMenuCommand (command); };
    midiFile.onMenuCommand = [this] (const MenuCommand& command) { runMenuCommand (command); };
}

//==============================================================================
// Showing a file is no change of the layout: only a choice between the other tabs marks it.
void TopBar::setSourceMode (int index)
{
    // Read before the new tab replaces it. Going from MIDI to audio reports a change; going from
    // MIDI to file, or from file to audio, does not.
    const auto old = sources.getSourceMode();
    sources.setSourceMode (index);
    refreshSourceControls();
    if (old != SourceTabs::fileTab && index != SourceTabs::fileTab)
        call (onLayoutChoiceChanged);
}

void TopBar::refreshSourceControls()
{
    JUCE_ASSERT_MESSAGE_MANAGER_IS_LOCKED
    sources.refresh();
    soundSource.refresh();
    resized();
}

void TopBar::showLayoutState (const juce::String& activeLayoutName, bool modified)
{
    // Only recorded here: the Save button follows at the next resized() or setChromeHidden().
    layoutModified = modified;
    const auto text = (activeLayoutName.isEmpty() ? juce::String ("Layout") : activeLayoutName).toUpperCase();
    if (layoutButton.getButtonText() != text)
        layoutButton.setButtonText (text);
}

void TopBar::setChromeHidden (bool hidden, bool exitControlFloatsInAWindow)
{
    chromeHidden = hidden;
    exitControlFloats = exitControlFloatsInAWindow;
    fullScreenButton.setVisible (audioProcessor.isStandalone() && ! hidden);
    // Stays visible in both states, because it is the way out of focus mode.
    focusButton.setVisible (true);
    sources.sourceModeSelector.setVisible (! hidden);
    layoutButton.setVisible (! hidden);
    editButton.setVisible (! hidden);
    saveButton.setVisible (! hidden && layoutModified);
    if (hidden)
    {
        // Nothing here shows these again: after focus mode, the next resized() brings back those
        // that fit the current tab and width.
        sources.hideButtons();
        soundSource.hide();
        for (auto* control : { &midiFile.midiFileButton, &midiFile.ejectButton, &moreButton })
            control->setVisible (false);
    }

    // Clicks beside the way out reach the canvas beneath.
    setInterceptsMouseClicks (! hidden, true);
    repaint();
}

//==============================================================================
void TopBar::resized()
{
    if (chromeHidden)
    {
        layOutFocusMode();
        return;
    }

    // Read from the inside out: More, the window buttons, Edit, Save with the layout button, then
    // the source controls. The order matters, as each call starts from the edge the one before
    // returned.
    layOutSourceControls (layOutLayoutButtons (layOutEditButton (layOutWindowButtons (layOutMoreButton()))));
}

// The one control left leaves focus mode: over the canvas, at the top right, unless a window of
// its own floats there.
void TopBar::layOutFocusMode()
{
    // setChromeHidden hides the full-screen button, so this is the focus button unless the
    // full-screen button has been shown again since.
    auto& exitControl = fullScreenButton.isVisible() ? fullScreenButton : focusButton;
    if (exitControlFloats)
    {
        exitControl.setVisible (false);
        return;
    }

    exitControl.setBounds (getWidth() - exitControlInset, exitControlTop, controlHeight, controlHeight);
    // The control comes to the front within the bar, then the bar among its siblings; neither
    // takes the keyboard focus.
    exitControl.toFront (false);
    toFront (false);
}

int TopBar::layOutMoreButton()
{
    const auto narrow = getWidth() < narrowWidth;
    moreButton.setVisible (narrow);
    if (! narrow)
        return getWidth() - rightMargin;

    moreButton.setBounds (getWidth() - moreButtonInset, (getHeight() - controlHeight) / 2, controlHeight, controlHeight);
    // If 400 px counts as narrow, the button sits at x = 360 and the next control ends at 354 or
    // further left.
    return getWidth() - edgeLeftOfMoreButton;
}

int TopBar::layOutWindowButtons (int rightEdge)
{
    // On a narrow bar the button gives way to the main menu, which has a full-screen item of its
    // own.
    fullScreenButton.setVisible (audioProcessor.isStandalone() && getWidth() >= narrowWidth);
    focusButton.setVisible (true);

    const auto y = (getHeight() - controlHeight) / 2;
    auto edge = rightEdge;
    // Listed from the right, so full screen is outermost. From an edge of 500, two visible buttons
    // leave 432 and the function returns 425; with the focus button alone it returns 459.
    for (auto* button : { &fullScreenButton, &focusButton })
    {
        if (! button->isVisible())
            continue;
        button->setBounds (edge - controlHeight, y, controlHeight, controlHeight);
        edge -= windowButtonStep;
    }
    return edge - groupGap;
}

int TopBar::layOutEditButton (int rightEdge)
{
    // The edge goes back unchanged, so a hidden button leaves no gap.
    if (! editButton.isVisible())
        return rightEdge;

    // An ideal width of 40 becomes 56; from an edge of 425 the button starts at 369 and the
    // function returns 363.
    const auto width = juce::jmax (editButton.getIdealWidth(), editButtonMinimumWidth);
    editButton.setBounds (rightEdge - width, (getHeight() - controlHeight) / 2, width, controlHeight);
    return rightEdge - width - buttonGap;
}

// Right-aligned at the edge, Save (while there are changes to save) and then the layout button,
// which gets what the wordmark and the source tabs leave, but at least 40 px. Returns the edge
// left of them.
int TopBar::layOutLayoutButtons (int rightEdge)
{
    const auto narrow = getWidth() < narrowWidth, compact = getWidth() < compactWidth;
    const auto y = (getHeight() - controlHeight) / 2;
    auto edge = rightEdge;
    // Moves edge along with each call, so the order of the calls is the order from the right.
    const auto place = [&] (IconTextButton& button, int width)
    {
        button.setBounds (edge - width, y, width, controlHeight);
        edge -= width + buttonGap;
    };

    saveButton.setVisible (layoutModified);
    // The form is set before the width is asked for, so that the button measures what it will
    // show.
    saveButton.setIconOnly (narrow);
    saveButton.setIcon (narrow ? downloadIcon : 0);
    if (saveButton.isVisible())
        place (saveButton, juce::jmax (saveButton.getIdealWidth(), narrow ? 30 : 52));

    layoutButton.setIconOnly (compact);
    layoutButton.setIcon (compact ? frameIcon : 0);
    const auto wanted = juce::jmax (layoutButton.getIdealWidth(), compact ? 40 : 110);
    // With an 90 px wordmark on a bar that is not narrow, an edge of 300 leaves 300 - 12 - 90 - 97
    // = 101, so a button that wants 110 gets 101. An edge of 700 leaves 501, and it gets all it
    // wants.
    const auto available = juce::jmax (40, edge - 12 - wordmarkWidth() - (narrow ? narrowSourceTabsRoom : sourceTabsRoom));
    place (layoutButton, juce::jmin (wanted, available));
    return edge;
}

// The selector and the current tab's group; the group keeps to the left of rightEdge and is left
// out where it does not fit, and the main menu then offers what it holds.
void TopBar::layOutSourceControls (int rightEdge)
{
    const auto mark = wordmarkWidth();
    // The last value is the room for the tab's group: with a mark of 90, an edge of 500 leaves
    // 229, while an edge of 300 leaves 29, which is below the least of 34 and collapses the group.
    const TopBarRow row { mark, (getHeight() - controlHeight) / 2, getWidth() < compactWidth, rightEdge, rightEdge - mark - sourceGroupRoom };
    // Hidden first, so that the controls of the tab shown before do not stay; the layOut calls
    // below show what belongs to the current one.
    sources.hideButtons();
    soundSource.hide();
    sourceControlsCollapsed = row.available < leastSourceGroupRoom;

    const auto tab = getSourceMode();
    sources.layOut (row, sourceControlsCollapsed);
    midiFile.layOut (row, tab == SourceTabs::fileTab && ! sourceControlsCollapsed);
    if (tab == SourceTabs::pluginTab && ! sourceControlsCollapsed)
        soundSource.layOut (row);
}

int TopBar::wordmarkWidth() const
{
    // A narrow bar draws no wordmark and keeps just 8 px.
    return getWidth() < narrowWidth ? 8 : juce::roundToInt (wordmarkFont().getStringWidthFloat ("SONOLUME")) + 15;
}

//==============================================================================
void TopBar::paint (juce::Graphics& g)
{
    if (chromeHidden)
        return;

    const auto bar = getLocalBounds();
    g.setColour (theme().barBackground);
    g.fillRect (bar);

    g.setColour (theme().separator);
    g.fillRect (bar.withTop (bar.getBottom() - 1));

    g.setColour (theme().accent);
    g.fillRoundedRectangle (12.0f, (float) (bar.getHeight() / 2 - 4), 8.0f, 8.0f, 2.0f);

    if (getWidth() >= narrowWidth)
    {
        g.setColour (theme().textPrimary);
        g.setFont (wordmarkFont().withExtraKerningFactor (0.02f));
        g.drawText ("SONOLUME", juce::Rectangle<int> (27, 0, juce::jmax (getWidth() - 39, 0), bar.getHeight()),
                    juce::Justification::centredLeft, false);
    }

    // The focus button is the leftmost of the window buttons, so the bar before it sets off the
    // whole group.
    for (const auto* control : std::initializer_list<const juce::Component*> { &sources.sourceModeSelector, &focusButton })
        if (control->isVisible())
            paintSeparator (g, control->getX() - 7, bar);
}

//==============================================================================
void TopBar::showMainMenu()
{
    // Read once for both the menu and its callback, so that an item's index still means the same
    // device if one is plugged in meanwhile.
    const auto inputs = MidiDevices::get().getInputs();
    createMainMenu (inputs).showMenuAsync (juce::PopupMenu::Options().withTargetComponent (&moreButton),
                                           mainMenuCallback (inputs));
}

// "Settings..." (2) joins the menu with the options window.
juce::PopupMenu TopBar::createMainMenu (const juce::Array<juce::MidiDeviceInfo>& inputs)
{
    juce::PopupMenu menu;
    if (audioProcessor.isStandalone())
        menu.addItem (MainMenuIds::fullScreen, isFullScreen() ? "Exit full screen" : "Full screen");
    menu.addItem (MainMenuIds::resetStuckNotes, "Reset stuck notes");
    // While the source controls fit on the bar, the menu does not repeat them.
    if (! sourceControlsCollapsed)
        return menu;

    menu.addSeparator();
    auto* manager = findStandaloneDeviceManager();
    switch (getSourceMode())
    {
        case SourceTabs::pluginTab:
            soundSource.addPluginItems (menu, mainMenuPluginIds);
            break;
        case SourceTabs::midiTab:
            DeviceMenuItems::addMidiInputs (menu, inputs, manager, MainMenuIds::firstMidiInput, MainMenuIds::maxDevices);
            break;
        case SourceTabs::fileTab:
            midiFile.addMidiFileItems (menu, false);
            break;
        case SourceTabs::audioTab:
            // Outputs are listed only when there is a device manager with a current device type;
            // otherwise this tab adds nothing.
            if (auto* type = manager != nullptr ? manager->getCurrentDeviceTypeObject() : nullptr)
                DeviceMenuItems::addOutputs (menu, *type, audioProcessor.settings.audioOutputDevicePin, MainMenuIds::systemDefaultOutput,
                                             MainMenuIds::firstOutput, MainMenuIds::maxDevices);
            break;
        default:
            break;
    }
    return menu;
}

std::function<void (int)> TopBar::mainMenuCallback (juce::Array<juce::MidiDeviceInfo> listed)
{
    // The list is copied into the callback, since the menu answers after showMainMenu has
    // returned.
    return weakMenuCallback (*this, [listed] (auto& bar, int result) { bar.handleMainMenuResult (result, listed); });
}

void TopBar::handleMainMenuResult (int result, const juce::Array<juce::MidiDeviceInfo>& listed)
{
    // The decoder gets the list sizes along with the result, so an item can be judged against what
    // was listed. The plug-in count is the current one, not the one from when the menu opened.
    const MainMenuContext context { findStandaloneDeviceManager() != nullptr, listed.size(), soundSource.pluginList.size() };
    runMenuCommand (decodeMainMenuResult (result, context), listed);
}

bool TopBar::isFullScreen() const
{
    // Another window in full screen does not count. A component's top-level component is never
    // null, so having no full-screen window gives false.
    return juce::Desktop::getInstance().getKioskModeComponent() == getTopLevelComponent();
}

// Only toggleMidiInput uses listedInputs; the groups' own menus send their commands without a
// list.
void TopBar::runMenuCommand (const MenuCommand& command, const juce::Array<juce::MidiDeviceInfo>& listedInputs)
{
    JUCE_ASSERT_MESSAGE_THREAD
    using Action = MenuCommand::Action;
    auto& player = audioProcessor.filePlayback.midiFilePlayer;
    switch (command.action)
    {
        case Action::toggleFullScreen:    call (onToggleFullScreen); break;
        case Action::resetStuckNotes:     call (onResetStuckNotes); break;
        case Action::choosePluginMode:    setPluginMode (command.index); break;
        case Action::openPluginEditor:    soundSource.openPluginEditor(); break;
        case Action::toggleMidiInput:     sources.toggleListedMidiInput (listedInputs, command.index); break;
        case Action::followDefaultOutput: sources.followDefaultOutput(); break;
        case Action::pinOutput:           sources.pinListedOutput (command.index); break;
        case Action::togglePlaying:       player.togglePlaying(); break;
        case Action::stopPlaying:         player.stop(); break;
        case Action::toggleLoop:          player.looping = ! player.looping; break;
        case Action::toggleDrumMute:      player.muteChannel10 = ! player.muteChannel10; break;
        case Action::importMidiFile:      call (onImportMidiFile); break;
        case Action::ejectMidiFile:       call (onEjectMidiFile); break;

        case Action::startFastScan:       audioProcessor.soundSources.externalInstrument->startScan (ScanMode::fast); break;
        case Action::startThoroughScan:   audioProcessor.soundSources.externalInstrument->startScan (ScanMode::thorough); break;

        case Action::loadPlugin:
            // getReference needs an index within the list as it is now, so the command has to be
            // decoded against that same list.
            audioProcessor.soundSources.externalInstrument->loadPlugin (soundSource.pluginList.getReference (command.index));
            break;

        case Action::revealMidiFile:      midiFile.revealMidiFile(); break;

        // The options window brings this.
        case Action::showSettings:
        case Action::none:
            break;
    }
}

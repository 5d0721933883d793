/*
 * Lets the user choose between the internal instrument and a hosted plug-in, and shows the
 * controls of the chosen one. pluginMode is the shared state: it selects the button in layOut and
 * the items in the menus. Choosing a mode only stores and announces it; the processor is told in
 * refresh, which therefore has to follow. Reports from the hosted instrument update the scan
 * counters, the plug-in list and the button texts, from which later menus and layouts are built.
 */
#include "editor/topbar/SoundSourceGroup.h"
#include "editor/menus/WeakMenuCallback.h"
#include "editor/topbar/TopBarMetrics.h"
#include "engine/support/Log.h"
#include "processor/Processor.h"

namespace
{
using TopBarMetrics::controlHeight;
constexpr const char* pluginModes[] = { "INT", "EXT" };
using TopBarMetrics::fieldStyle;
using TopBarMetrics::sourceDotColour;
constexpr int scanIcon = 12;
constexpr auto idleScanTooltip = "Rescan plugin folders";

namespace InstrumentMenuIds
{
// The first two ids are adjacent so that subtracting internalSynth gives the mode. Instruments
// count up from 100, clear of both and of the 0 a dismissed menu returns.
constexpr int internalSynth = 10, externalPlugin = 11, firstInstrument = 100;
} // namespace InstrumentMenuIds

// Where the PLUG group goes, from the wordmark's right edge and the top bar's right edge.
using TopBarMetrics::sourceGroupStart;
// afterSelector is the button's left edge, measured from the wordmark. afterSelectorRoom is 8
// more, which leaves that margin at the bar's right edge.
constexpr int selectorWidth = 72, afterSelector = 253, afterSelectorRoom = 261;
constexpr int selectorRoom = 80, sliderGap = 8;
// Both are added to an x that leaves out afterSelector, so they contain it: 253 + 8 for one gap
// before Open, 253 + 16 for a second gap before Scan.
constexpr int openOffset = 261, scanOffset = 269;

constexpr auto waitingSuffix = " (waiting for its files)";

juce::String loadingSuffix()
{
    return " " + juce::String::fromUTF8 ("\xe2\x80\xa6");
}
} // namespace

SoundSourceGroup::SoundSourceGroup (AudioPluginAudioProcessor& processor, juce::Component& barToJoin)
    : audioProcessor (processor), bar (barToJoin)
{
    // Starts from the source the processor already uses, so a reopened editor shows the current
    // choice and not the member's default.
    pluginMode = audioProcessor.soundSources.soundSource.load() == SoundSources::hostedPluginSource ? 1 : 0;
    TopBarControls::setUpSelector (pluginModeSelector, pluginModes, pluginMode);
    pluginModeSelector.onChange = [this] (int index) { choosePluginMode (index); };
    bar.addAndMakeVisible (pluginModeSelector);

    pluginButton.setStyle (fieldStyle);
    pluginButton.setNoteFontLabel();
    pluginButton.setDropDownArrow();
    pluginButton.onClick = [this] { showPluginMenu(); };
    bar.addChildComponent (pluginButton);

    openPluginButton.setStyle (fieldStyle);
    openPluginButton.setNoteFontLabel();
    openPluginButton.onClick = [this] { openPluginEditor(); };
    bar.addChildComponent (openPluginButton);

    scanButton.setStyle (fieldStyle);
    scanButton.setNoteFontLabel();
    scanButton.setIcon (scanIcon);
    scanButton.setTooltip (idleScanTooltip);
    scanButton.onClick = [this] { audioProcessor.soundSources.externalInstrument->startScan (ScanMode::fast); };
    bar.addChildComponent (scanButton);

    synthVolumeSlider.setSliderStyle (juce::Slider::LinearHorizontal);
    synthVolumeSlider.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
    synthVolumeSlider.setName ("Volume");
    // Reached by Tab, it moves with the arrow keys.
    synthVolumeSlider.setWantsKeyboardFocus (true);
    synthVolumeSlider.setRange (0.0, 1.0, 0.01);
    synthVolumeSlider.setValue (audioProcessor.soundSources.synth.gain.load(), juce::dontSendNotification);
    synthVolumeSlider.onValueChange = [this]
    {
        audioProcessor.soundSources.synth.gain = (float) synthVolumeSlider.getValue();
        if (onSynthVolumeChanged)
            onSynthVolumeChanged();
    };
    bar.addChildComponent (synthVolumeSlider);

    instrumentButton.setStyle (fieldStyle);
    instrumentButton.setNoteFontLabel();
    instrumentButton.setDropDownArrow();
    instrumentButton.onClick = [this] { showInstrumentMenu(); };
    bar.addChildComponent (instrumentButton);
    updateInstrumentButton();
}

void SoundSourceGroup::choosePluginMode (int index)
{
    // Does not touch the processor or the selector; both are brought up to date by refresh.
    pluginMode = index;
    if (onPluginModeChosen)
        onPluginModeChosen();
}

// Also applies a mode set by restorePluginMode, which only stores it. The volume is set without
// notification, so a restored value does not write the gain back or call onSynthVolumeChanged as a
// user's move would.
void SoundSourceGroup::refresh()
{
    TopBarControls::showSelected (pluginModeSelector, pluginMode);
    audioProcessor.soundSources.applyPluginMode (pluginMode);
    refreshPluginList();
    // A layout may have brought its own synth volume.
    synthVolumeSlider.setValue (audioProcessor.soundSources.synth.gain.load(), juce::dontSendNotification);
    updateInstrumentButton();
}

//==============================================================================
void SoundSourceGroup::connectInstrumentCallbacks()
{
    audioProcessor.soundSources.sampledInstrument->onLoadFinished = [this] (const juce::String&, bool) { updateInstrumentButton(); };

    auto& hosted = *audioProcessor.soundSources.externalInstrument;
    hosted.onScanProgress = [this] (int done, int total, const juce::String& current) { showScanProgress (done, total, current); };
    hosted.onScanFinished = [this] { refreshPluginList(); };
    // The relayout is needed because the button's width follows the plug-in's name and Open is
    // enabled only in layOut.
    hosted.onPluginLoaded = [this]
    {
        refreshPluginList();
        updateInstrumentButton();
        bar.resized();
        if (onLayoutChoiceChanged)
            onLayoutChoiceChanged();
    };
    hosted.onLoadFailed = [this] (const juce::String& message)
    {
        logLine ("External instrument: " + message);
        if (onLoadFailed)
            onLoadFailed (message);
        updateInstrumentButton();
        bar.resized();
    };
    // The window holds the instance's editor, which must go first.
    hosted.onBeforeUnload = [this] { pluginWindow.reset(); };
}

// Has to run before the group is destroyed: these callbacks capture a plain this, unlike the menu
// callbacks, and the instruments belong to the processor.
void SoundSourceGroup::disconnectInstrumentCallbacks()
{
    audioProcessor.soundSources.sampledInstrument->onLoadFinished = nullptr;
    auto& hosted = *audioProcessor.soundSources.externalInstrument;
    hosted.onScanProgress = nullptr;
    hosted.onScanFinished = nullptr;
    hosted.onPluginLoaded = nullptr;
    hosted.onLoadFailed = nullptr;
    hosted.onBeforeUnload = nullptr;
}

// Without the helper a scan would load every plug-in inside this process: the user starts it.
void SoundSourceGroup::startFirstScan()
{
    auto& hosted = *audioProcessor.soundSources.externalInstrument;
    // A completed scan is not repeated here; after that only the Scan button or a menu starts one.
    if (hosted.helperAvailable && ! hosted.scanCompleted)
        hosted.startScan (ScanMode::fast);
}

//==============================================================================
void SoundSourceGroup::showInstrumentMenu()
{
    // One listing serves both the menu and its callback, since a result is only an index into it.
    const auto catalogue = listInternalInstruments (internalInstrumentRoots());
    createInstrumentMenu (catalogue).showMenuAsync (juce::PopupMenu::Options().withTargetComponent (&instrumentButton),
                                                    instrumentMenuCallback (catalogue));
}

juce::PopupMenu SoundSourceGroup::createInstrumentMenu (const juce::Array<InternalInstrumentEntry>& catalogue)
{
    juce::PopupMenu menu;
    if (! pluginModeSelector.isVisible())
    {
        menu.addItem (InstrumentMenuIds::internalSynth, "Internal synth", true, pluginMode == 0);
        menu.addItem (InstrumentMenuIds::externalPlugin, "External plugin", true, pluginMode == 1);
        menu.addSeparator();
    }

    const auto chosen = audioProcessor.soundSources.internalInstrument.get();
    for (int i = 0; i < catalogue.size(); ++i)
        menu.addItem (InstrumentMenuIds::firstInstrument + i, catalogue.getReference (i).displayName, true,
                      catalogue.getReference (i).id == chosen);
    return menu;
}

std::function<void (int)> SoundSourceGroup::instrumentMenuCallback (juce::Array<InternalInstrumentEntry> catalogue)
{
    // The catalogue is captured by value because the menu is asynchronous and the caller's local
    // is gone before the user picks.
    return weakMenuCallback (*this, [catalogue] (auto& group, int result) { group.handleInstrumentMenuResult (result, catalogue); });
}

// The index is the one the menu showed, in the catalogue it showed, even when files came or went.
void SoundSourceGroup::handleInstrumentMenuResult (int result, const juce::Array<InternalInstrumentEntry>& catalogue)
{
    if (result == InstrumentMenuIds::internalSynth || result == InstrumentMenuIds::externalPlugin)
    {
        // 10 becomes mode 0 and 11 becomes mode 1.
        choosePluginMode (result - InstrumentMenuIds::internalSynth);
        return;
    }

    const auto index = result - InstrumentMenuIds::firstInstrument;
    // Rejects a dismissed menu (0) and an index past the end: with three instruments, 102 is the
    // last valid result and 103 gives index 3, which is refused.
    if (result < InstrumentMenuIds::firstInstrument || index >= catalogue.size())
        return;

    audioProcessor.soundSources.setInternalInstrument (catalogue.getReference (index).id);
    updateInstrumentButton();
    if (onLayoutChoiceChanged)
        onLayoutChoiceChanged();
}

void SoundSourceGroup::addScanMenuItems (juce::PopupMenu& menu, int firstId, int secondId)
{
    menu.addSeparator();
    // Reads the counters that showScanProgress stored, so an open menu keeps the figures it was
    // built with.
    if (! isPluginScanRunning())
    {
        menu.addItem (firstId, "Rescan plugins...");
        menu.addItem (secondId, "Scan all plugins (thorough)...");
        return;
    }

    // Both progress lines can share one id because disabled items cannot be chosen.
    menu.addItem (firstId, "Scanning " + juce::String (scanProgressDone) + "/" + juce::String (scanProgressTotal) + "...", false);
    if (scanCurrentFile.isNotEmpty())
        menu.addItem (firstId, "Now: " + scanCurrentFile, false);
}

//==============================================================================
void SoundSourceGroup::updateInstrumentButton()
{
    // This text stays when no entry of the fresh listing has the chosen id.
    juce::String text ("Synth");
    const auto chosen = audioProcessor.soundSources.internalInstrument.get();
    for (const auto& entry : listInternalInstruments (internalInstrumentRoots()))
        if (entry.id == chosen)
            text = entry.displayName;

    const auto& sampled = *audioProcessor.soundSources.sampledInstrument;
    // Remembers the state now on the button, for followInstrumentLoad to compare against. Waiting
    // is tested before loading, so it wins when both hold.
    shownWaitingOnFiles = sampled.isWaitingOnFiles();
    if (shownWaitingOnFiles)
        text += waitingSuffix;
    else if (sampled.isLoading())
        text += loadingSuffix();
    if (instrumentButton.getButtonText() != text)
        instrumentButton.setButtonText (text);
}

void SoundSourceGroup::followInstrumentLoad()
{
    // Updating the button lists the instruments again, so the heartbeat does it only when the
    // waiting state differs from the one shown.
    if (audioProcessor.soundSources.sampledInstrument->isWaitingOnFiles() == shownWaitingOnFiles)
        return;
    updateInstrumentButton();
    bar.resized();
}

// Drives the button, the tooltip and the menu's counters from one report. With 3 of 10 the button
// reads "3/10" and is disabled; with 10 of 10 the scan counts as over, the counters return to 0
// and the button reads "Scan" and can be clicked again.
void SoundSourceGroup::showScanProgress (int done, int total, const juce::String& current)
{
    scanProgressDone = done;
    scanProgressTotal = total;
    scanCurrentFile = current;

    const auto running = isPluginScanRunning();
    if (! running)
        scanProgressDone = scanProgressTotal = 0;
    scanButton.setButtonText (running ? juce::String (done) + "/" + juce::String (total) : juce::String ("Scan"));
    scanButton.setEnabled (! running);
    scanButton.setTooltip (running && current.isNotEmpty() ? "Scanning: " + current : juce::String (idleScanTooltip));

    // The list changes only as the scan finds plug-ins: it is read again then, and at the end.
    const auto count = audioProcessor.soundSources.externalInstrument->knownPlugins.getNumTypes();
    // lastPluginCount starts at -1, which no real count equals, so the first report reads the list
    // as well.
    if (count != lastPluginCount || ! running)
    {
        lastPluginCount = count;
        refreshPluginList();
    }
    updateInstrumentButton();
    bar.resized();
}

//==============================================================================
void SoundSourceGroup::hide()
{
    // Must run before each layOut, which only ever shows controls; without it, those of a wider
    // layout or of the other mode would stay visible.
    for (auto* control : std::initializer_list<juce::Component*> { &pluginModeSelector, &pluginButton, &instrumentButton,
                                                                    &synthVolumeSlider, &openPluginButton, &scanButton })
        control->setVisible (false);
}

// Works from the narrowest case up: the button alone, then the selector and button, then the
// volume slider or the Open and Scan buttons. Each early return leaves the remaining controls as
// hide left them.
void SoundSourceGroup::layOut (const TopBarRow& row)
{
    const auto compact = row.compact;
    const auto y = row.y, mark = row.mark, available = row.available, rightEdge = row.rightEdge;

    pluginButton.setIconOnly (compact);
    pluginButton.setColourDot (compact ? sourceDotColour : 0);

    const auto external = pluginMode == 1;
    const auto pluginWidth = juce::jmax (pluginButton.getIdealWidth(), compact ? 34 : 120);
    const auto instrumentWidth = juce::jmax (instrumentButton.getIdealWidth(), compact ? 34 : 120);
    const auto sliderMaximum = compact ? 64 : 160;
    // The internal instrument also needs its slider at full width plus the gap: 64 + 8 when
    // compact, otherwise 160 + 8.
    const auto needed = external ? pluginWidth : instrumentWidth + (compact ? 72 : 168);

    auto& button = external ? pluginButton : instrumentButton;
    const auto buttonWidth = external ? pluginWidth : instrumentWidth;
    // The selector takes 72 and a gap of 8. A plug-in button of 120 therefore needs 200; with 190
    // available the selector is left out and the button still gets its 120. The menus then offer
    // the mode choice.
    if (available < needed + selectorRoom)
    {
        button.setBounds (mark + sourceGroupStart, y, juce::jmin (available, buttonWidth), controlHeight);
        button.setVisible (true);
        return;
    }

    pluginModeSelector.setBounds (mark + sourceGroupStart, y, selectorWidth, controlHeight);
    pluginModeSelector.setVisible (true);
    // With the wordmark ending at 120 and a right edge of 700, room is 319: the button starts at
    // 373 and ends at 692 at most. The floor of 24 keeps the width positive in a very narrow bar.
    const auto room = juce::jmax (rightEdge - mark - afterSelectorRoom, 24);
    button.setBounds (mark + afterSelector, y, juce::jmin (room, buttonWidth), controlHeight);
    button.setVisible (true);

    if (! external)
    {
        // Placed from the button's actual right edge, so its bounds must be set first. The slider
        // takes what is left, at least 24 and at most sliderMaximum.
        const auto sliderX = instrumentButton.getRight() + sliderGap;
        synthVolumeSlider.setBounds (sliderX, y, juce::jmin (juce::jmax (rightEdge - sliderX - sliderGap, 24), sliderMaximum), controlHeight);
        synthVolumeSlider.setVisible (true);
        return;
    }

    // Open and Scan have no compact form; the plug-in menu offers the same commands.
    if (compact)
        return;
    // This is the button's right edge less afterSelector, which openOffset and scanOffset add
    // back. With mark 100 and a button of 120, x1 is 220 while the button ends at 473; Open then
    // starts at 481.
    const auto x1 = mark + juce::jmin (room, pluginWidth);
    const auto openWidth = juce::jmax (openPluginButton.getIdealWidth(), 46);
    const auto scanWidth = juce::jmax (scanButton.getIdealWidth(), 40);
    // Both buttons fit whole or neither is shown. With x1 = 220 and widths of 46 and 40, Scan ends
    // at 575, which is the smallest right edge accepted.
    if (rightEdge < x1 + openWidth + scanWidth + scanOffset)
        return;

    openPluginButton.setEnabled (audioProcessor.soundSources.externalInstrument->hasPlugin());
    openPluginButton.setBounds (x1 + openOffset, y, openWidth, controlHeight);
    scanButton.setBounds (x1 + openWidth + scanOffset, y, scanWidth, controlHeight);
    openPluginButton.setVisible (true);
    scanButton.setVisible (true);
}

void SoundSourceGroup::openPluginEditor()
{
    auto& hosted = *audioProcessor.soundSources.externalInstrument;
    juce::AudioPluginInstance* instance = nullptr;
    {
        // The lock covers only the reading of the pointer, so it is not held while the plug-in
        // builds its editor, which can take long.
        const juce::ScopedLock sl (hosted.instanceLock);
        instance = hosted.instance.get();
    }

    // Only the message thread replaces the instance, so it stays valid while this runs.
    if (instance == nullptr || ! instance->hasEditor())
        return;

    // Checked before asking for an editor, as an open window already owns the instance's current
    // one.
    if (pluginWindow != nullptr)
    {
        pluginWindow->toFront (true);
        return;
    }

    auto* view = instance->createEditorIfNeeded();
    if (view == nullptr)
        return;

    auto window = std::make_unique<HostedPluginWindow> (instance->getName());
    // The window takes ownership of the editor and sizes itself to it, so resetting pluginWindow
    // deletes the editor too. The centring below relies on that size.
    window->setContentOwned (view, true);
    window->setResizable (true, false);
    window->centreWithSize (window->getWidth(), window->getHeight());
    window->setVisible (true);
    window->onClose = [this] { pluginWindow.reset(); };
    pluginWindow = std::move (window);
    if (onLayoutChoiceChanged)
        onLayoutChoiceChanged();
}

void SoundSourceGroup::refreshPluginList()
{
    auto& hosted = *audioProcessor.soundSources.externalInstrument;
    // The plug-in menu's items are indexes into this list, and its size is passed along when a
    // result is decoded.
    pluginList = hosted.listInstruments();
    pluginButton.setButtonText (hosted.hasPlugin() ? hosted.getPluginName() : juce::String ("Select plugin"));
}

void SoundSourceGroup::showPluginMenu()
{
    createPluginMenu().showMenuAsync (juce::PopupMenu::Options().withTargetComponent (&pluginButton), pluginMenuCallback());
}

juce::PopupMenu SoundSourceGroup::createPluginMenu()
{
    juce::PopupMenu menu;
    addPluginItems (menu, sourceMenuPluginIds);
    return menu;
}

std::function<void (int)> SoundSourceGroup::pluginMenuCallback()
{
    return weakMenuCallback (*this, [] (auto& group, int result) { group.handlePluginMenuResult (result); });
}

void SoundSourceGroup::handlePluginMenuResult (int result)
{
    if (onMenuCommand)
        onMenuCommand (decodeSourceMenuResult (result, pluginList.size()));
}

// Adds the same items to different menus, each with its own ids so that results do not clash. The
// plug-in part is left out in internal mode, where the list and scan commands do not apply.
void SoundSourceGroup::addPluginItems (juce::PopupMenu& menu, const PluginMenuIds& ids)
{
    menu.addItem (ids.internalSynth, "Internal synth", true, pluginMode == 0);
    menu.addItem (ids.externalPlugin, "External plugin", true, pluginMode == 1);
    if (pluginMode != 1)
        return;

    menu.addSeparator();
    const auto& hosted = *audioProcessor.soundSources.externalInstrument;
    const auto loaded = hosted.hasPlugin();
    const auto loadedName = hosted.getPluginName();
    for (int i = 0; i < pluginList.size(); ++i)
        menu.addItem (ids.firstPlugin + i, pluginList.getReference (i).name, true, loaded && pluginList.getReference (i).name == loadedName);

    // An id of 0 means the menu does not want this line, as 0 is not a usable item id. While a
    // scan runs, an empty list is not yet a result, so the line waits.
    if (ids.noPlugins != 0 && pluginList.isEmpty() && ! isPluginScanRunning())
        menu.addItem (ids.noPlugins, "No plugins found", false);

    menu.addSeparator();
    menu.addItem (ids.openPluginEditor, "Open plugin editor", loaded);
    addScanMenuItems (menu, ids.fastScan, ids.thoroughScan);
}

bool SoundSourceGroup::isPluginScanRunning() const noexcept
{
    // The first test covers the idle state of 0 of 0; a scan at 0 of 12 is running and one at 12
    // of 12 is not.
    return scanProgressTotal > 0 && scanProgressDone < scanProgressTotal;
}

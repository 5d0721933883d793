/*
 * Builds the instrument controls hidden, then lets layout passes and instrument events drive them.
 * The processor's two instruments hold callbacks that capture the editor, so
 * disconnectInstrumentCallbacks has to run before the editor goes. A hosted plug-in's load or a
 * scan step rewrites button texts and calls resized(), which leads through layoutSourceControls to
 * layOutPluginControls, where the new texts decide widths and what fits. Menu choices travel the
 * other way, into the processor, and mark the layout modified. Scan progress stays in editor
 * fields, so that a menu opened during a scan can show it.
 */
#include "editor/Editor.h"
#include "editor/TopBarMetrics.h"
#include "editor/menus/WeakMenuCallback.h"
#include "processor/Processor.h"
#include "engine/support/Log.h"

// The sound source of the PLUG tab: the internal instrument with its menu and the synth volume,
// the hosted plug-in's Open and Scan buttons, the scan items that the sound-source and main
// menus share, and the editor's answers to what the two instruments report.

namespace
{
using TopBarMetrics::controlHeight;
using TopBarMetrics::compactWidth;
constexpr int fieldStyle = 3, scanIcon = 12;
constexpr juce::uint32 sourceDotColour = 0xFF3DDC8A;
constexpr auto idleScanTooltip = "Rescan plugin folders";

namespace InstrumentMenuIds
{
// The first two ids must stay consecutive, since subtracting internalSynth gives the plug-in mode:
// 10 becomes 0 and 11 becomes 1. Catalogue entries count up from 100 without a limit, so any
// further fixed id belongs below that.
constexpr int internalSynth = 10, externalPlugin = 11, firstInstrument = 100;
} // namespace InstrumentMenuIds

// Where the PLUG group goes, from the wordmark's right edge and the top bar's right edge.
constexpr int groupStart = 173, groupRoomBeyondMark = 181;
// These offsets hang together through 8 px gaps: 173 + 72 + 8 = 253 is where the button after the
// selector starts, and 261 leaves another 8 px before the right edge. A new selector width changes
// selectorRoom, openOffset and scanOffset too.
constexpr int selectorWidth = 72, afterSelector = 253, afterSelectorRoom = 261;
constexpr int selectorRoom = 80, leastRoom = 34, sliderGap = 8;
constexpr int openOffset = 261, scanOffset = 269;

juce::String loadingSuffix()
{
    return " " + juce::String::fromUTF8 ("\xe2\x80\xa6");
}
} // namespace

// All controls join as hidden children, because layoutSourceControls hides the whole group on each
// pass and layOutPluginControls shows only what fits. The callbacks are connected once the
// controls are configured.
void AudioPluginAudioProcessorEditor::setUpSoundSourceControls()
{
    pluginButton.setStyle (fieldStyle);
    pluginButton.setNoteFontLabel();
    pluginButton.setDropDownArrow();
    addChildComponent (pluginButton);

    openPluginButton.setStyle (fieldStyle);
    openPluginButton.setNoteFontLabel();
    openPluginButton.onClick = [this] { openPluginEditor(); };
    addChildComponent (openPluginButton);

    scanButton.setStyle (fieldStyle);
    scanButton.setNoteFontLabel();
    scanButton.setIcon (scanIcon);
    scanButton.setTooltip (idleScanTooltip);
    scanButton.onClick = [this] { audioProcessor.externalInstrument->startScan (ScanMode::fast); };
    addChildComponent (scanButton);

    synthVolumeSlider.setSliderStyle (juce::Slider::LinearHorizontal);
    synthVolumeSlider.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
    synthVolumeSlider.setRange (0.0, 1.0, 0.01);
    synthVolumeSlider.setValue (audioProcessor.synth.gain.load(), juce::dontSendNotification);
    // The gain takes effect at once. Code that sets the slider from the gain passes
    // dontSendNotification, so that showing a stored volume doesn't schedule a save.
    synthVolumeSlider.onValueChange = [this]
    {
        audioProcessor.synth.gain = (float) synthVolumeSlider.getValue();
        scheduleLayoutSave();
    };
    addChildComponent (synthVolumeSlider);

    instrumentButton.setStyle (fieldStyle);
    instrumentButton.setNoteFontLabel();
    instrumentButton.setDropDownArrow();
    instrumentButton.onClick = [this] { showInstrumentMenu(); };
    addChildComponent (instrumentButton);
    updateInstrumentButton();

    connectInstrumentCallbacks();
    refreshPluginList();
}

void AudioPluginAudioProcessorEditor::connectInstrumentCallbacks()
{
    // The arguments are ignored: success or failure, the button's text is worked out again from
    // the processor's state, which also drops the loading suffix.
    audioProcessor.sampledInstrument->onLoadFinished = [this] (const juce::String&, bool) { updateInstrumentButton(); };

    auto& hosted = *audioProcessor.externalInstrument;
    hosted.onScanProgress = [this] (int done, int total, const juce::String& current) { showScanProgress (done, total, current); };
    hosted.onScanFinished = [this] { refreshPluginList(); };
    // The new name can change the plug-in button's ideal width, and the Open button is enabled
    // during layout, so resized() has to follow refreshPluginList().
    hosted.onPluginLoaded = [this]
    {
        refreshPluginList();
        updateInstrumentButton();
        resized();
        markLayoutModified();
    };
    // A failed load is reported and laid out again, but unlike a successful one it doesn't mark
    // the layout modified.
    hosted.onLoadFailed = [this] (const juce::String& message)
    {
        logLine ("External instrument: " + message);
        recordOverlay.showToast (message, RecordOverlay::noticeMs);
        updateInstrumentButton();
        resized();
    };
    // The window holds the instance's editor, which must go first.
    hosted.onBeforeUnload = [this] { pluginWindow.reset(); };
}

// Mirrors connectInstrumentCallbacks: a callback added there must be cleared here as well, or it
// would keep a dangling pointer to the editor.
void AudioPluginAudioProcessorEditor::disconnectInstrumentCallbacks()
{
    audioProcessor.sampledInstrument->onLoadFinished = nullptr;
    auto& hosted = *audioProcessor.externalInstrument;
    hosted.onScanProgress = nullptr;
    hosted.onScanFinished = nullptr;
    hosted.onPluginLoaded = nullptr;
    hosted.onLoadFailed = nullptr;
    hosted.onBeforeUnload = nullptr;
}

// Without the helper a scan would load every plug-in inside this process: the user starts it.
void AudioPluginAudioProcessorEditor::startFirstScan()
{
    auto& hosted = *audioProcessor.externalInstrument;
    if (hosted.helperAvailable && ! hosted.scanCompleted)
        hosted.startScan (ScanMode::fast);
}

//==============================================================================
void AudioPluginAudioProcessorEditor::showInstrumentMenu()
{
    const auto catalogue = listInternalInstruments (internalInstrumentRoots());
    createInstrumentMenu (catalogue).showMenuAsync (juce::PopupMenu::Options().withTargetComponent (&instrumentButton),
                                                    instrumentMenuCallback (catalogue));
}

juce::PopupMenu AudioPluginAudioProcessorEditor::createInstrumentMenu (const juce::Array<InternalInstrumentEntry>& catalogue)
{
    juce::PopupMenu menu;
    // With the INT / EXT selector hidden for lack of room, this menu is where the mode can still
    // be switched; with it showing, the two items would only duplicate it.
    if (! pluginModeSelector.isVisible())
    {
        menu.addItem (InstrumentMenuIds::internalSynth, "Internal synth", true, pluginMode == 0);
        menu.addItem (InstrumentMenuIds::externalPlugin, "External plugin", true, pluginMode == 1);
        menu.addSeparator();
    }

    const auto chosen = audioProcessor.internalInstrument.get();
    for (int i = 0; i < catalogue.size(); ++i)
        menu.addItem (InstrumentMenuIds::firstInstrument + i, catalogue.getReference (i).displayName, true,
                      catalogue.getReference (i).id == chosen);
    return menu;
}

// The menu is asynchronous and showInstrumentMenu returns before a choice is made, so the callback
// holds its own copy of the catalogue.
std::function<void (int)> AudioPluginAudioProcessorEditor::instrumentMenuCallback (juce::Array<InternalInstrumentEntry> catalogue)
{
    return weakMenuCallback (*this, [catalogue] (auto& editor, int result) { editor.handleInstrumentMenuResult (result, catalogue); });
}

// The index is the one the menu showed, in the catalogue it showed, even when files came or went.
void AudioPluginAudioProcessorEditor::handleInstrumentMenuResult (int result, const juce::Array<InternalInstrumentEntry>& catalogue)
{
    if (result == InstrumentMenuIds::internalSynth || result == InstrumentMenuIds::externalPlugin)
    {
        // setPluginMode refreshes the controls and marks the layout modified itself, so nothing is
        // left to do here.
        setPluginMode (result - InstrumentMenuIds::internalSynth);
        return;
    }

    // A dismissed menu gives 0, which the lower bound rejects before the negative index could be
    // used. With three entries, results 100 to 102 pass and 103 is out of range.
    const auto index = result - InstrumentMenuIds::firstInstrument;
    if (result < InstrumentMenuIds::firstInstrument || index >= catalogue.size())
        return;

    audioProcessor.setInternalInstrument (catalogue.getReference (index).id);
    updateInstrumentButton();
    markLayoutModified();
}

void AudioPluginAudioProcessorEditor::addScanMenuItems (juce::PopupMenu& menu, int firstId, int secondId)
{
    menu.addSeparator();
    if (! isPluginScanRunning())
    {
        menu.addItem (firstId, "Rescan plugins...");
        menu.addItem (secondId, "Scan all plugins (thorough)...");
        return;
    }

    // Both progress rows are disabled and can't be chosen, so they can share firstId without
    // starting a scan.
    menu.addItem (firstId, "Scanning " + juce::String (scanProgressDone) + "/" + juce::String (scanProgressTotal) + "...", false);
    if (scanCurrentFile.isNotEmpty())
        menu.addItem (firstId, "Now: " + scanCurrentFile, false);
}

//==============================================================================
void AudioPluginAudioProcessorEditor::updateInstrumentButton()
{
    // "Synth" stays when the chosen id matches no entry in the catalogue, which is listed afresh
    // on each call.
    juce::String text ("Synth");
    const auto chosen = audioProcessor.internalInstrument.get();
    for (const auto& entry : listInternalInstruments (internalInstrumentRoots()))
        if (entry.id == chosen)
            text = entry.displayName;

    if (audioProcessor.sampledInstrument->isLoading())
        text += loadingSuffix();
    if (instrumentButton.getButtonText() != text)
        instrumentButton.setButtonText (text);
}

void AudioPluginAudioProcessorEditor::showScanProgress (int done, int total, const juce::String& current)
{
    scanProgressDone = done;
    scanProgressTotal = total;
    scanCurrentFile = current;

    const auto running = isPluginScanRunning();
    // Resetting the counts keeps the last scan's numbers from lingering in the fields that
    // addScanMenuItems reads.
    if (! running)
        scanProgressDone = scanProgressTotal = 0;
    scanButton.setButtonText (running ? juce::String (done) + "/" + juce::String (total) : juce::String ("Scan"));
    scanButton.setEnabled (! running);
    scanButton.setTooltip (running && current.isNotEmpty() ? "Scanning: " + current : juce::String (idleScanTooltip));

    // The list changes only as the scan finds plug-ins: it is read again then, and at the end.
    const auto count = audioProcessor.externalInstrument->knownPlugins.getNumTypes();
    if (count != lastPluginCount || ! running)
    {
        lastPluginCount = count;
        refreshPluginList();
    }
    updateInstrumentButton();
    // The scan button's text changes length, for example from "9/80" to "10/80", so the group is
    // measured again.
    resized();
}

//==============================================================================
// The INT / EXT selector gives way first; then only the button of the current choice stays.
void AudioPluginAudioProcessorEditor::layOutPluginControls (int available, int rightEdge)
{
    // Expects the group's controls to be hidden already: the code below only ever shows them, and
    // an early return leaves the rest hidden. The caller passes available as rightEdge - mark -
    // 181 and doesn't call with less than 34.
    const auto compact = getWidth() < compactWidth;
    const auto y = (topBarArea.getHeight() - controlHeight) / 2;
    const auto mark = wordmarkWidth();

    pluginButton.setIconOnly (compact);
    pluginButton.setColourDot (compact ? sourceDotColour : 0);

    const auto external = pluginMode == 1;
    const auto pluginWidth = juce::jmax (pluginButton.getIdealWidth(), compact ? 34 : 120);
    const auto instrumentWidth = juce::jmax (instrumentButton.getIdealWidth(), compact ? 34 : 120);
    const auto sliderMaximum = compact ? 64 : 160;
    // For the internal instrument this counts the slider at its maximum plus its gap: 8 + 64 = 72
    // when compact, otherwise 8 + 160 = 168. Open and Scan aren't counted, so they never push the
    // selector out.
    const auto needed = external ? pluginWidth : instrumentWidth + (compact ? 72 : 168);

    auto& button = external ? pluginButton : instrumentButton;
    const auto buttonWidth = external ? pluginWidth : instrumentWidth;
    // A 120 px instrument button in a wide window needs 120 + 168 + 80 = 368 px to keep the
    // selector. Below that the button stands alone at the group's start, cut to the available
    // width.
    if (available < needed + selectorRoom)
    {
        button.setBounds (mark + groupStart, y, juce::jmin (available, buttonWidth), controlHeight);
        button.setVisible (true);
        return;
    }

    pluginModeSelector.setBounds (mark + groupStart, y, selectorWidth, controlHeight);
    pluginModeSelector.setVisible (true);
    // Equals available - 80 with the caller's figures, so past the check above the button gets its
    // full width and the slider its maximum; the 24 px minimums only guard against other figures.
    const auto room = juce::jmax (rightEdge - mark - afterSelectorRoom, 24);
    button.setBounds (mark + afterSelector, y, juce::jmin (room, buttonWidth), controlHeight);
    button.setVisible (true);

    if (! external)
    {
        const auto sliderX = instrumentButton.getRight() + sliderGap;
        synthVolumeSlider.setBounds (sliderX, y, juce::jmin (juce::jmax (rightEdge - sliderX - sliderGap, 24), sliderMaximum), controlHeight);
        synthVolumeSlider.setVisible (true);
        return;
    }

    if (compact)
        return;
    // Not the button's right edge: x1 leaves out the 253 px offset, which openOffset and
    // scanOffset include along with the gaps. With mark 100 and a 120 px button, x1 is 220; the
    // button ends at 473, Open starts at 481 and, if 46 px wide, Scan starts at 535.
    const auto x1 = mark + juce::jmin (room, pluginWidth);
    const auto openWidth = juce::jmax (openPluginButton.getIdealWidth(), 46);
    const auto scanWidth = juce::jmax (scanButton.getIdealWidth(), 40);
    // Open and Scan appear together or not at all. In the example above, a 40 px Scan button ends
    // at 575, so a smaller rightEdge hides both.
    if (rightEdge < x1 + openWidth + scanWidth + scanOffset)
        return;

    openPluginButton.setEnabled (audioProcessor.externalInstrument->hasPlugin());
    openPluginButton.setBounds (x1 + openOffset, y, openWidth, controlHeight);
    scanButton.setBounds (x1 + openWidth + scanOffset, y, scanWidth, controlHeight);
    openPluginButton.setVisible (true);
    scanButton.setVisible (true);
}

#include "editor/Editor.h"
#include "editor/TopBarMetrics.h"
#include "engine/devices/MidiDevices.h"
#include "processor/Processor.h"
#include "processor/StandaloneDeviceManagerHook.h"
#include "engine/support/Log.h"

// The source controls at the left of the top bar: the source tabs, the instrument choice and the
// buttons of the MIDI and AUD tabs with their device labels, and the stuck-note reset.

namespace
{
constexpr const char* sourceTabs[] = { "MIDI", "AUD", "PLUG", "FILE" };
constexpr const char* pluginModes[] = { "INT", "EXT" };
constexpr juce::uint32 sourceDotColour = 0xFF3DDC8A;

using TopBarMetrics::controlHeight;
using TopBarMetrics::compactWidth;
constexpr int stuckNoteReportDelayMs = 150;

/** Shows the mode, kept within the segments, without calling onChange. */
void showSelected (SegmentedControl& selector, int mode)
{
    const auto index = selector.getNumSegments() < 2 ? 0 : juce::jlimit (0, selector.getNumSegments() - 1, mode);
    if (index != selector.getSelectedIndex())
        selector.setSelectedIndex (index, false);
}

void showText (IconTextButton& button, const juce::String& text)
{
    if (button.getButtonText() != text)
        button.setButtonText (text);
}

/** The enabled input's name, the number of enabled inputs, or the plain label. */
juce::String midiInLabel()
{
    auto* manager = findStandaloneDeviceManager();
    if (manager == nullptr)
        return "MIDI in";

    auto& devices = MidiDevices::get();
    juce::StringArray enabled;
    for (const auto& input : devices.getInputs())
        if (devices.isInputEnabled (*manager, input.identifier))
            enabled.add (input.name);

    if (enabled.size() == 1)
        return enabled[0];
    return enabled.size() > 1 ? juce::String (enabled.size()) + " MIDI in" : juce::String ("MIDI in");
}

juce::String audioLabel()
{
    auto* manager = findStandaloneDeviceManager();
    const auto output = manager != nullptr ? manager->getAudioDeviceSetup().outputDeviceName : juce::String();
    return output.isNotEmpty() ? output : juce::String ("Audio");
}

juce::String stuckNotesReport (int released)
{
    if (released <= 0)
        return "No stuck notes";
    return "Released " + juce::String (released) + (released == 1 ? " stuck note" : " stuck notes");
}
} // namespace

void AudioPluginAudioProcessorEditor::initialiseSourceControls()
{
    pluginMode = audioProcessor.soundSource.load() == AudioPluginAudioProcessor::hostedPluginSource ? 1 : 0;
    sourceMode = pluginTab;

    const auto setUpSelector = [this] (SegmentedControl& selector, auto& labels, int selected)
    {
        selector.setMonoStyle (true);
        for (const auto* label : labels)
            selector.addSegment (label);
        selector.setSelectedIndex (selected, false);
        addAndMakeVisible (selector);
    };
    setUpSelector (sourceModeSelector, sourceTabs, sourceMode);
    sourceModeSelector.onChange = [this] (int index) { setSourceMode (index); };
    setUpSelector (pluginModeSelector, pluginModes, pluginMode);
    pluginModeSelector.onChange = [this] (int index) { setPluginMode (index); };

    for (auto* button : { &midiInButton, &audioButton })
    {
        button->setStyle (3);
        button->setNoteFontLabel();
        button->setDropDownArrow();
        button->setColourDot (sourceDotColour);
        addAndMakeVisible (*button);
    }
    midiInButton.onClick = [this] { showMidiInputsMenu(); };
    audioButton.onClick = [this] { showAudioDeviceMenu(); };

    refreshSourceControls();
}

// Showing a file is no change of the layout: only a choice between the other tabs marks it.
void AudioPluginAudioProcessorEditor::setSourceMode (int index)
{
    const auto old = sourceMode;
    sourceMode = index;
    if (index != fileTab)
        savedSourceMode = index;

    refreshSourceControls();
    if (old != fileTab && index != fileTab)
        markLayoutModified();
}

void AudioPluginAudioProcessorEditor::setPluginMode (int index)
{
    pluginMode = index;
    refreshSourceControls();
    markLayoutModified();
}

void AudioPluginAudioProcessorEditor::refreshSourceControls()
{
    JUCE_ASSERT_MESSAGE_MANAGER_IS_LOCKED
    showSelected (sourceModeSelector, sourceMode);
    showSelected (pluginModeSelector, pluginMode);
    audioProcessor.applyPluginMode (pluginMode);
    refreshPluginList();
    showText (midiInButton, midiInLabel());
    showText (audioButton, audioLabel());
    // A layout may have brought its own synth volume.
    synthVolumeSlider.setValue (audioProcessor.synth.gain.load(), juce::dontSendNotification);
    updateInstrumentButton();
    resized();
}

//==============================================================================
// The selector and the buttons of the MIDI and AUD tabs are placed here, the PLUG group by
// layOutPluginControls; the group keeps to the left of rightEdge and is left out where it does
// not fit, and the main menu then offers what it holds.
void AudioPluginAudioProcessorEditor::layoutSourceControls (int rightEdge)
{
    const auto compact = getWidth() < compactWidth;
    const auto y = (topBarArea.getHeight() - controlHeight) / 2;
    const auto mark = wordmarkWidth();

    for (auto* control : std::initializer_list<juce::Component*> { &pluginModeSelector, &midiInButton, &audioButton, &pluginButton,
                                                                    &instrumentButton, &synthVolumeSlider, &openPluginButton, &scanButton })
        control->setVisible (false);
    sourceModeSelector.setBounds (mark + 25, y, 140, controlHeight);
    sourceModeSelector.setVisible (true);

    for (auto* button : { &midiInButton, &audioButton })
        button->setIconOnly (compact);

    auto* button = sourceMode == midiTab ? &midiInButton : sourceMode == audioTab ? &audioButton : nullptr;
    const auto available = rightEdge - mark - 181;
    sourceControlsCollapsed = available < 34;
    layOutMidiFileGroup (mark + 173, available, rightEdge);
    if (sourceControlsCollapsed)
        return;
    if (sourceMode == pluginTab)
        layOutPluginControls (available, rightEdge);
    if (button == nullptr)
        return;

    const auto minimumWidth = compact ? 44 : (button == &midiInButton ? 150 : 160);
    button->setBounds (mark + 173, y, juce::jmin (available, juce::jmax (button->getIdealWidth(), minimumWidth)), controlHeight);
    button->setVisible (true);
}

//==============================================================================
// Overlapping resets each count what was released between their own start and report.
void AudioPluginAudioProcessorEditor::resetStuckNotes()
{
    JUCE_ASSERT_MESSAGE_THREAD
    const auto before = audioProcessor.panicReleasedCount.load();
    audioProcessor.panicRequested = true;
    juce::Timer::callAfterDelay (stuckNoteReportDelayMs, [editor = SafePointer (this), before]
    {
        if (editor != nullptr)
            editor->reportReleasedNotes (before);
    });
}

void AudioPluginAudioProcessorEditor::reportReleasedNotes (juce::uint32 countBefore)
{
    const auto released = (int) (audioProcessor.panicReleasedCount.load() - countBefore);
    logLine ("Panic: released " + juce::String (released) + " note(s)");
    if (onStuckNotesReport)
        onStuckNotesReport (stuckNotesReport (released));
}

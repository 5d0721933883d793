/*
 * Keeps the file button, eject button, window title and status bar in step with the processor's
 * MIDI file. The import chooser and the file drop both end in loadMidiFile, which touches the
 * controls only after the processor has accepted the file. A change of file made elsewhere is
 * noticed by followLoadedMidiFile, which compares the processor's path with shownMidiFile, the
 * path the button last showed. updateMidiFileButton ends in resized(), so the buttons are also
 * placed again.
 */
#include "canvas/kit/look/Fonts.h"
#include "canvas/kit/look/Theme.h"
#include "editor/Editor.h"
#include "editor/MidiFilePath.h"
#include "editor/TopBarMetrics.h"
#include "processor/Processor.h"

// The MIDI file commands of the editor: the FILE tab's file and eject buttons, the file drop and
// its hint, the import chooser, loading and ejecting, and the standalone window's title. The
// player itself is reached only through the processor's load and unload.

namespace
{
using TopBarMetrics::controlHeight;
using TopBarMetrics::compactWidth;
constexpr juce::uint32 loadedDotColour = 0xFF5FD0BD;
constexpr int fieldStyle = 3;
constexpr int fileButtonWidth = 160, compactFileButtonWidth = 44;
// ejectRoom is ejectGap plus ejectWidth, 4 + 26, and has to change with them.
constexpr int ejectWidth = 26, ejectGap = 4, ejectRoom = 30;
// Out of 255, so about a tenth: the controls stay readable under the hint.
constexpr juce::uint8 dropHintFillAlpha = 26;

const char* const programName = "Sonolume";

juce::String windowTitle (const juce::String& fileName)
{
    // fromUTF8 is needed because juce::String reads a plain char pointer as ASCII.
    return fileName.isEmpty() ? juce::String (programName)
                              : programName + juce::String::fromUTF8 (" \xe2\x80\x94 ") + fileName;
}
} // namespace

void AudioPluginAudioProcessorEditor::setUpMidiFileControls()
{
    ejectButton.setStyle (fieldStyle);
    ejectButton.setButtonText (juce::String::fromUTF8 ("\xc3\x97"));
    ejectButton.setTooltip ("Remove the loaded MIDI file");
    ejectButton.onClick = [this] { ejectMidiFile(); };
    // Starts hidden; layOutMidiFileGroup shows it once a file is loaded and there is room.
    addChildComponent (ejectButton);
    updateMidiFileButton();
}

juce::String AudioPluginAudioProcessorEditor::loadedMidiFileName() const
{
    const auto& path = audioProcessor.playerFile;
    return path.isEmpty() ? juce::String() : juce::File (path).getFileName();
}

//==============================================================================
void AudioPluginAudioProcessorEditor::loadMidiFile (const juce::File& file)
{
    JUCE_ASSERT_MESSAGE_THREAD
    juce::String error;
    // A refused file leaves the tab, button and title as they were. The toast shows the
    // processor's message, or a general one when that is empty.
    if (! audioProcessor.loadMidiFile (file, error))
    {
        recordOverlay.showToast (error.isNotEmpty() ? error : juce::String ("Could not load that MIDI file"), RecordOverlay::noticeMs);
        return;
    }

    setSourceMode (fileTab);
    updateMidiFileButton();
    updateWindowTitle();
    statusBar.setPlayerLoaded (true);
    recordOverlay.showToast ("Loaded " + file.getFileName(), RecordOverlay::noticeMs);
}

void AudioPluginAudioProcessorEditor::ejectMidiFile()
{
    JUCE_ASSERT_MESSAGE_THREAD
    audioProcessor.unloadMidiFile();
    updateMidiFileButton();
    updateWindowTitle();
    statusBar.setPlayerLoaded (false);
}

void AudioPluginAudioProcessorEditor::showImportMidiFileDialog()
{
    JUCE_ASSERT_MESSAGE_THREAD
    const auto music = juce::File::getSpecialLocation (juce::File::userMusicDirectory);
    // Kept in a member because launchAsync returns at once and the chooser has to live until the
    // dialog ends.
    midiFileChooser = std::make_unique<juce::FileChooser> ("Import a MIDI file", music.isDirectory() ? music : juce::File(),
                                                           "*.mid;*.midi");
    midiFileChooser->launchAsync (juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles,
                                  [editor = SafePointer (this)] (const juce::FileChooser& chooser)
                                  {
                                      // The SafePointer turns null if the editor is deleted before
                                      // the result arrives, and the result is then dropped.
                                      if (editor != nullptr)
                                          editor->handleImportMidiFileResult (chooser.getResult());
                                  });
}

void AudioPluginAudioProcessorEditor::handleImportMidiFileResult (const juce::File& chosen)
{
    // A cancelled dialog gives an empty File, which stops here.
    if (chosen.getFullPathName().isNotEmpty() && chosen.existsAsFile())
        loadMidiFile (chosen);
}

//==============================================================================
void AudioPluginAudioProcessorEditor::updateMidiFileButton()
{
    // Remembered so that followLoadedMidiFile does not take the same file for a new change.
    shownMidiFile = audioProcessor.playerFile;
    const auto name = loadedMidiFileName();
    const auto text = name.isEmpty() ? juce::String ("No file") : name;
    if (midiFileButton.getButtonText() != text)
        midiFileButton.setButtonText (text);
    // The name can change the button's ideal width, so the top bar is laid out again.
    resized();
}

void AudioPluginAudioProcessorEditor::updateWindowTitle()
{
    if (auto* window = findStandaloneWindow())
        window->setName (windowTitle (loadedMidiFileName()));
}

void AudioPluginAudioProcessorEditor::followLoadedMidiFile()
{
    if (audioProcessor.playerFile != shownMidiFile)
    {
        updateMidiFileButton();
        updateWindowTitle();
    }
}

// The file button takes what the tab leaves it, up to its wanted width; the eject button follows
// only while a file is loaded and only where it fits whole. The dot is teal with a file.
void AudioPluginAudioProcessorEditor::layOutMidiFileGroup (int x, int available, int rightEdge)
{
    const auto compact = getWidth() < compactWidth;
    const auto loaded = audioProcessor.midiFilePlayer.fileLoaded;
    midiFileButton.setIconOnly (compact);
    midiFileButton.setColourDot (loaded ? loadedDotColour : theme().textMuted.getARGB());
    // Both buttons are hidden first, so the early return and a lack of room leave nothing from the
    // previous layout on show.
    midiFileButton.setVisible (false);
    ejectButton.setVisible (false);
    if (sourceMode != fileTab || sourceControlsCollapsed)
        return;

    const auto y = (topBarArea.getHeight() - controlHeight) / 2;
    // The available room wins over the wanted width: 120 available gives 120, although the full
    // button asks for at least 160.
    const auto width = juce::jmin (available, juce::jmax (midiFileButton.getIdealWidth(), compact ? compactFileButtonWidth : fileButtonWidth));
    midiFileButton.setBounds (x, y, width, controlHeight);
    midiFileButton.setVisible (true);
    // With x = 200 and a width of 160 the right edge must be at least 398; the eject button then
    // spans 364 to 390 and leaves 8 pixels free.
    if (loaded && rightEdge - 8 >= x + width + ejectRoom)
    {
        ejectButton.setBounds (x + width + ejectGap, y, ejectWidth, controlHeight);
        ejectButton.setVisible (true);
    }
}

//==============================================================================
bool AudioPluginAudioProcessorEditor::isInterestedInFileDrag (const juce::StringArray& files)
{
    // One MIDI file among the paths is enough; filesDropped loads the first one and ignores the
    // rest.
    for (const auto& path : files)
        if (isMidiFilePath (path))
            return true;
    return false;
}

void AudioPluginAudioProcessorEditor::fileDragEnter (const juce::StringArray& files, int, int)
{
    if (isInterestedInFileDrag (files) && ! dropHighlight)
    {
        dropHighlight = true;
        repaint();
    }
}

void AudioPluginAudioProcessorEditor::fileDragExit (const juce::StringArray&)
{
    if (dropHighlight)
    {
        dropHighlight = false;
        repaint();
    }
}

void AudioPluginAudioProcessorEditor::filesDropped (const juce::StringArray& files, int, int)
{
    // Cleared before loading, so the hint goes away even when the file is refused or none fits.
    dropHighlight = false;
    repaint();
    for (const auto& path : files)
        if (isMidiFilePath (path))
        {
            loadMidiFile (juce::File (path));
            return;
        }
}

void AudioPluginAudioProcessorEditor::paintOverChildren (juce::Graphics& g)
{
    if (! dropHighlight)
        return;

    const auto accent = theme().accent;
    // The 12 is the 6 pixel inset on both sides; jmax keeps the frame from getting a negative size
    // in a tiny window.
    const juce::Rectangle<float> frame (6.0f, 6.0f, (float) juce::jmax (getWidth() - 12, 0), (float) juce::jmax (getHeight() - 12, 0));
    g.setColour (accent.withAlpha (dropHintFillAlpha));
    g.fillRoundedRectangle (frame, 6.0f);
    g.setColour (accent);
    g.drawRoundedRectangle (frame, 6.0f, 2.0f);
    g.setFont (getInterfaceFont (15.0f, 600));
    g.drawText ("Drop a MIDI file to load it", getLocalBounds(), juce::Justification::centred, true);
}

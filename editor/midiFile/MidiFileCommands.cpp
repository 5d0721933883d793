/*
 * Loads and ejects the player's MIDI file and keeps the editor's display in step with it. The
 * import chooser and a drop both end in loadMidiFile, which hands the file to the processor; the
 * result comes back through a callback to showLoad. followLoadedMidiFile catches up with a file
 * that changed without these commands. Both paths report repairs through announceRepairs, which
 * empties the processor's pending record so that one read is reported once. The drag callbacks
 * share only dropHighlight with the painting of the hint.
 */
#include "editor/midiFile/MidiFileCommands.h"
#include "canvas/kit/look/Fonts.h"
#include "canvas/kit/look/Theme.h"
#include "editor/bars/RecordOverlay.h"
#include "editor/bars/StatusBar.h"
#include "editor/midiFile/MidiFilePath.h"
#include "editor/topbar/TopBar.h"
#include "editor/window/StandaloneWindowController.h"
#include "processor/Processor.h"

namespace
{
// Out of 255, so about a tenth: the editor stays visible through the fill.
constexpr juce::uint8 dropHintFillAlpha = 26;

const char* const programName = "Sonolume";

juce::String windowTitle (const juce::String& fileName)
{
    // The escaped bytes are an em dash in UTF-8, hence fromUTF8: a plain juce::String made from a
    // char pointer expects ASCII. Without a file the title is the program's name alone.
    return fileName.isEmpty() ? juce::String (programName)
                              : programName + juce::String::fromUTF8 (" \xe2\x80\x94 ") + fileName;
}
} // namespace

// Only references are kept, so the processor and the editor's parts must outlive this object.
MidiFileCommands::MidiFileCommands (AudioPluginAudioProcessor& processor, juce::Component& editorToDropOn, TopBar& bar,
                                    StandaloneWindowController& windowController, StatusBar& bottomBar, RecordOverlay& overlay)
    : audioProcessor (processor), editor (editorToDropOn), topBar (bar), window (windowController), statusBar (bottomBar),
      recordOverlay (overlay)
{
}

//==============================================================================
void MidiFileCommands::loadMidiFile (const juce::File& file)
{
    JUCE_ASSERT_MESSAGE_THREAD
    audioProcessor.filePlayback.loadMidiFile (file, [weak = juce::WeakReference<MidiFileCommands> (this), file] (const MidiFileLoadResult& result)
                                              {
                                                  // If this object has gone by the time the result
                                                  // arrives, the weak reference is null and the result
                                                  // is dropped.
                                                  if (auto* alive = weak.get())
                                                      alive->showLoad (file, result);
                                              });
}

void MidiFileCommands::showLoad (const juce::File& file, const MidiFileLoadResult& result)
{
    // A failed load returns before the tab, the title or the status bar is touched, so they go on
    // showing what they showed before.
    if (result.error.isNotEmpty())
    {
        recordOverlay.showToast (result.error, RecordOverlay::noticeMs);
        return;
    }

    topBar.setSourceMode (SourceTabs::fileTab);
    topBar.midiFile.updateMidiFileButton();
    updateWindowTitle();
    statusBar.setPlayerLoaded (true);
    const auto& repairs = result.repairs;
    // An empty description means nothing was repaired and adds no remark, whatever eventsLost
    // says. Otherwise eventsLost chooses between a partial read and a full one that needed repair.
    const auto remark = repairs.description.isEmpty() ? juce::String() : repairs.eventsLost ? " in part: some of it could not be read" : ", repaired";
    recordOverlay.showToast ("Loaded " + file.getFileName() + remark, RecordOverlay::noticeMs);
    announceRepairs();
}

void MidiFileCommands::announceRepairs()
{
    auto& playback = audioProcessor.filePlayback;
    // Until the player has its file the repairs stay pending, and a later heartbeat tries again.
    if (playback.unannouncedRepairs.description.isEmpty() || ! playback.midiFilePlayer.fileLoaded)
        return;

    // Taking the repairs also clears them, so the next heartbeat finds an empty description and
    // does not show the notice again.
    const auto repairs = std::exchange (playback.unannouncedRepairs, {});
    const juce::File file (audioProcessor.settings.playerFile);
    statusBar.showNotice (file.getFileName() + (repairs.eventsLost ? " read in part: " : " repaired as it loaded: ") + repairs.description, file);
}

void MidiFileCommands::ejectMidiFile()
{
    JUCE_ASSERT_MESSAGE_THREAD
    audioProcessor.filePlayback.unloadMidiFile();
    // The display is refreshed after the unload, so that it shows the player without its file.
    topBar.midiFile.updateMidiFileButton();
    updateWindowTitle();
    statusBar.setPlayerLoaded (false);
}

void MidiFileCommands::showImportMidiFileDialog()
{
    JUCE_ASSERT_MESSAGE_THREAD
    const auto music = juce::File::getSpecialLocation (juce::File::userMusicDirectory);
    // With no Music folder the empty File leaves the starting place to JUCE.
    midiFileChooser = std::make_unique<juce::FileChooser> ("Import a MIDI file", music.isDirectory() ? music : juce::File(),
                                                           "*.mid;*.midi");
    midiFileChooser->launchAsync (juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles,
                                  [weak = juce::WeakReference<MidiFileCommands> (this)] (const juce::FileChooser& chooser)
                                  {
                                      if (auto* alive = weak.get())
                                          alive->handleImportMidiFileResult (chooser.getResult());
                                  });
}

void MidiFileCommands::handleImportMidiFileResult (const juce::File& chosen)
{
    // What the chosen path is, and whether its mount answers at all, is for the read to find out.
    if (chosen.getFullPathName().isNotEmpty())
        loadMidiFile (chosen);
}

void MidiFileCommands::updateWindowTitle()
{
    // Without a standalone window, as in a host, there is no title to set.
    if (auto* standaloneWindow = window.sizing.findStandaloneWindow())
        standaloneWindow->setName (windowTitle (topBar.midiFile.loadedMidiFileName()));
}

void MidiFileCommands::followLoadedMidiFile()
{
    // Runs on each heartbeat, so the button and the title are redone only when the player's path
    // differs from the one shown.
    if (audioProcessor.settings.playerFile != topBar.midiFile.getShownFile())
    {
        topBar.midiFile.updateMidiFileButton();
        updateWindowTitle();
    }
    // Outside the test above, because repairs can be pending even when the button already shows
    // the right file.
    announceRepairs();
}

//==============================================================================
bool MidiFileCommands::isInterestedInFileDrag (const juce::StringArray& files) const
{
    // One MIDI file among the dragged ones is enough: "a.txt" with "b.MID" is accepted.
    for (const auto& path : files)
        if (isMidiFilePath (path))
            return true;
    return false;
}

void MidiFileCommands::fileDragEnter (const juce::StringArray& files)
{
    // Testing the flag as well keeps repeated enter calls from repainting the editor again.
    if (isInterestedInFileDrag (files) && ! dropHighlight)
    {
        dropHighlight = true;
        editor.repaint();
    }
}

void MidiFileCommands::fileDragExit()
{
    if (dropHighlight)
    {
        dropHighlight = false;
        editor.repaint();
    }
}

void MidiFileCommands::filesDropped (const juce::StringArray& files)
{
    // The drop ends the drag, so the hint is cleared here without waiting for fileDragExit.
    dropHighlight = false;
    editor.repaint();
    for (const auto& path : files)
        if (isMidiFilePath (path))
        {
            // Returns after the first match, so the other dropped files are ignored.
            loadMidiFile (juce::File (path));
            return;
        }
}

void MidiFileCommands::paintDropHint (juce::Graphics& g) const
{
    if (! dropHighlight)
        return;

    const auto accent = theme().accent;
    const auto width = editor.getWidth(), height = editor.getHeight();
    // Inset by 6 on each side, which takes 12 off both lengths: an 800 by 600 editor gets a frame
    // of 788 by 588. Below 12 the length stops at 0 instead of turning negative.
    const juce::Rectangle<float> frame (6.0f, 6.0f, (float) juce::jmax (width - 12, 0), (float) juce::jmax (height - 12, 0));
    g.setColour (accent.withAlpha (dropHintFillAlpha));
    g.fillRoundedRectangle (frame, 6.0f);
    g.setColour (accent);
    g.drawRoundedRectangle (frame, 6.0f, 2.0f);
    g.setFont (getInterfaceFont (15.0f, 600));
    g.drawText ("Drop a MIDI file to load it", editor.getLocalBounds(), juce::Justification::centred, true);
}

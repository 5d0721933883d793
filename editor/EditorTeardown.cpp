#include "editor/Editor.h"
#include "editor/window/ShutdownScreen.h"
#include "engine/support/Log.h"
#include "processor/Processor.h"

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

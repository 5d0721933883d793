#include "editor/Editor.h"
#include "processor/Processor.h"

// The editor's side of the hosted plug-in: the window of its own editor and the button that
// names it.

void AudioPluginAudioProcessorEditor::openPluginEditor()
{
    auto& hosted = *audioProcessor.externalInstrument;
    juce::AudioPluginInstance* instance = nullptr;
    {
        const juce::ScopedLock sl (hosted.instanceLock);
        instance = hosted.instance.get();
    }

    // Only the message thread replaces the instance, so it stays valid while this runs.
    if (instance == nullptr || ! instance->hasEditor())
        return;

    if (pluginWindow != nullptr)
    {
        pluginWindow->toFront (true);
        return;
    }

    auto* view = instance->createEditorIfNeeded();
    if (view == nullptr)
        return;

    auto window = std::make_unique<HostedPluginWindow> (instance->getName());
    window->setContentOwned (view, true);
    window->setResizable (true, false);
    window->centreWithSize (window->getWidth(), window->getHeight());
    window->setVisible (true);
    window->onClose = [this] { pluginWindow.reset(); };
    pluginWindow = std::move (window);
    markLayoutModified();
}

void AudioPluginAudioProcessorEditor::refreshPluginList()
{
    auto& hosted = *audioProcessor.externalInstrument;
    pluginList = hosted.listInstruments();
    pluginButton.setButtonText (hosted.hasPlugin() ? hosted.getPluginName() : juce::String ("Select plugin"));
}

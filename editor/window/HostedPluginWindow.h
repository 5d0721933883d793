#pragma once
#include <juce_gui_basics/juce_gui_basics.h>

// The desktop window that shows the hosted plug-in's own editor, kept on top of the program. It
// owns the editor as its content; its close button only asks its owner to delete it. Message
// thread only.
class HostedPluginWindow : public juce::DocumentWindow
{
public:
    /** Titled with the plug-in's name, a close button only, always on top, on the desktop. */
    explicit HostedPluginWindow (const juce::String& pluginName);

    /** Called by the close button; the owner deletes the window. */
    std::function<void()> onClose;

    void closeButtonPressed() override;
    void paint (juce::Graphics& g) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HostedPluginWindow)
};

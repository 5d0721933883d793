#pragma once
#include "tests/editor/EditorHarness.h"

// An editor inside a window, as JUCE's standalone wrapper shows it (a window already on the desktop,
// at its smallest size of 128 x 128, with JUCE's own 30 px title bar) or as a host shows a plug-in.
// The editor opens the built-in layout at 1100 x 740. The heartbeat is the test's, through the
// harness; the message loop runs only when the test runs it.
struct DisplayWithoutLayouts
{
    DisplayWithoutLayouts()
    {
        testsupport::prepareDisplayForWindows();
        useNoLayouts();
    }
};

struct WindowedEditor : DisplayWithoutLayouts
{
    /** A window off the desktop can have no size at all, as one on the desktop cannot. */
    explicit WindowedEditor (juce::AudioProcessor::WrapperType wrapper = juce::AudioProcessor::wrapperType_Standalone,
                             bool onDesktop = true)
        : harness (wrapper),
          window ("Sonolume", juce::Colours::black, juce::DocumentWindow::minimiseButton | juce::DocumentWindow::closeButton, onDesktop)
    {
        window.setUsingNativeTitleBar (false);
        window.setTitleBarHeight (30);
        window.setTopLeftPosition (100, 80);
    }

    ~WindowedEditor() { closeEditor(); }

    /** Puts the editor into the window; a standalone editor configures the window now. */
    WindowedEditor& attach()
    {
        window.setContentNonOwned (harness.editor.get(), true);
        window.setVisible (true);
        return *this;
    }

    /** Attaches the editor and lets the messages it posted arrive, which settles the window. */
    WindowedEditor& attachAndSettle()
    {
        attach();
        testsupport::runMessageLoop (100);
        return *this;
    }

    // The wrapper deletes the editor while it is still inside the window.
    void closeEditor()
    {
        harness.editor.reset();
        window.clearContentComponent();
    }

    AudioPluginAudioProcessorEditor& editor() { return *harness.editor; }
    AudioPluginAudioProcessor& processor() { return *harness.processor; }

    EditorHarness harness;
    juce::DocumentWindow window;
};

/** The program's desktop windows of a kind (floating controls, canvas backdrops). */
template <typename Kind>
std::vector<Kind*> desktopWindowsOf()
{
    std::vector<Kind*> found;
    auto& desktop = juce::Desktop::getInstance();
    for (int i = 0; i < desktop.getNumComponents(); ++i)
        if (auto* window = dynamic_cast<Kind*> (desktop.getComponent (i)))
            found.push_back (window);
    return found;
}

#pragma once
#include "canvas/kit/look/OndelaLookAndFeel.h"
#include "capture/video/ffmpeg/AlphaCodecs.h"
#include "engine/dsp/Metronome.h"
#include "options/OptionsWindow.h"
#include "options/pages/audioRecording/ClipDragButton.h"
#include "tests/canvas/kit/DesktopHost.h"
#include "tests/engine/devices/FakeAudioDevices.h"
#include "tests/engine/devices/midi/FakeMidiDevices.h"
#include "tests/options/OptionsTestSupport.h"

#include <typeinfo>

// The Options window on the screen, with the keyboard, for the tests of its stops of Tab and their
// rings; and what a stop is called.
namespace optionstest
{
/** The Options window on the desktop in front, holding the keyboard, over a panel with the
    standalone program's devices (two drivers, two MIDI keyboards), a metronome and a backdrop
    picture, in that theme; the panel with an accent of its own, apart from the theme's. */
struct OptionsInAWindow
{
    explicit OptionsInAWindow (int mode)
    {
        testsupport::prepareDisplayForWindows();
        resetLook (mode);
        lookAndFeel.refreshColours();
        panel.sendLookAndFeelChange();

        midi.install();
        midi.addInput ("Stage Keys", "keys-1");
        midi.addInput ("Pad Controller", "pads-1");
        audio.manager.addAudioDeviceType (std::make_unique<FakeAudioDeviceType> ("JACK"));
        EXPECT_EQ (audio.open ("Speakers"), "");
        panel.setTheme (mode, 0xFF5B8CFF);
        panel.setMidiOutputs ({ "Synth Out" }, { "synth-1" }, "synth-1");
        panel.setDeviceManager (&audio.manager);
        panel.setInputDevices ({ "system" }, "system");
        panel.setAudioSources (threeSources);
        panel.setMetronome (&metronome, false);
        panel.setBackdropImage ("/home/me/Pictures/stage.png", 0, 0.3f);
        panel.setGlow (true, 0.5f);
        panel.setTransparencyState (false, true);
        panel.setColourMap (1);
        panel.setVideoStandalone (true);
        panel.setAlphaCodecs (false, 2, { alphaCodecTable.begin(), alphaCodecTable.end() });
        panel.setVideoSettings (1, 60, 1, "/home/me/Videos/Sonolume");
        panel.setVideoLimits (500, 60);
        panel.setLiveOutputState (false, true, 0, {});
        panel.setStatusBarState (true, { true, true, true, true, true, true, true });
        panel.setUpdateState (true, false);

        window = std::make_unique<OptionsWindow> (panel, lookAndFeel);
        window->onClose = [this] { ++closes; };
        focused = canvastest::bringToFront (*window);
        flushMessages();
    }

    ~OptionsInAWindow()
    {
        window.reset();
        panel.setDeviceManager (nullptr);
        panel.setMetronome (nullptr, false);
    }

    /** A key as the window hands it on, and what it posts. */
    void press (const juce::KeyPress& key)
    {
        window->getPeer()->handleKeyPress (key);
        flushMessages();
    }

    /** Shows the page with the keyboard on the search box, the window's first stop. */
    void showPage (int page)
    {
        panel.selectPage (page);
        panel.getSearch().getBox().grabKeyboardFocus();
        flushMessages();
    }

    FakeMidiDevices midi;
    FakeAudioDevices audio { { "Speakers", "Headphones" }, "ALSA" };
    Metronome metronome;
    OndelaLookAndFeel lookAndFeel;
    OptionsPanel panel;
    std::unique_ptr<OptionsWindow> window;
    int closes = 0;
    bool focused = false;
};

inline juce::Component* focusedComponent()
{
    return juce::Component::getCurrentlyFocusedComponent();
}

/** What a stop is called: its name, its text, its toggle row's title, the label beside it. */
inline juce::String describe (OptionsPanel& panel, juce::Component* stop)
{
    if (stop == nullptr)
        return "nothing";
    if (stop == &panel.getSearch().getBox())
        return "Search";
    if (stop->getName().isNotEmpty())
        return stop->getName();
    if (auto* button = dynamic_cast<juce::Button*> (stop))
        return button->getButtonText();
    if (auto* clip = dynamic_cast<ClipDragButton*> (stop))
        return clip->getText();
    if (auto* toggle = dynamic_cast<ToggleSwitch*> (stop))
    {
        const auto& layout = panel.getPageLayout();
        for (const auto& area : layout.getToggleAreas())
            if (area.toggle == toggle)
                for (const auto& item : layout.getItems())
                    if (item.kind == OptionsRowItem::toggleRow && item.bounds == area.bounds)
                        return item.title;
    }
    // The label on its row, nearest to its left.
    const juce::Label* beside = nullptr;
    if (auto* parent = stop->getParentComponent())
        for (auto* child : parent->getChildren())
            if (auto* label = dynamic_cast<const juce::Label*> (child); label != nullptr && label->isVisible()
                && label->getRight() <= stop->getX() && label->getBounds().getVerticalRange().contains (stop->getBounds().getCentreY())
                && (beside == nullptr || label->getX() > beside->getX()))
                beside = label;
    if (beside != nullptr)
        return beside->getText();
    if (dynamic_cast<juce::ListBox*> (stop) != nullptr)
        return "list";
    if (dynamic_cast<juce::Slider*> (stop) != nullptr)
        return "slider";
    return typeid (*stop).name();
}
} // namespace optionstest

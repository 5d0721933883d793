#pragma once
#include "canvas/kit/look/EmbeddedFonts.h"
#include "canvas/layout/LayoutLibrary.h"
#include "canvas/layout/LayoutText.h"
#include "editor/Editor.h"
#include "processor/Processor.h"
#include "tests/processor/MakeProcessor.h"
#include "tests/TestSupport.h"
#include "tests/Xmllint.h"
#include "tests/canvas/kit/CanvasTestSupport.h"

/** Leaves the data folder with nothing for a new editor to open (no working layout, an empty
    library that is not seeded again), so that it opens the built-in arrangement at 1100 x 740
    and keeps the processor's look. */
inline void useNoLayouts()
{
    widgetLayoutPath().deleteFile();
    presetsFolder().deleteRecursively();
    defaultPresetPath().deleteFile();
    writeTextFile (factorySeedMarkerPath(), "1");
}

/** Leaves the data folder as a first start finds it (no working layout, no library, nothing
    seeded), so that a new editor seeds the factory layouts and opens the default one, whatever an
    earlier test of the same process left. */
inline void useFirstStartLayouts()
{
    widgetLayoutPath().deleteFile();
    presetsFolder().deleteRecursively();
    defaultPresetPath().deleteFile();
    activePresetPath().deleteFile();
    factorySeedMarkerPath().deleteFile();
}

/** Leaves no prefs.xml, so that a new processor starts from the default settings whatever an
    earlier test of the same process saved. */
inline void useDefaultPrefs()
{
    AudioPluginAudioProcessor::getGlobalPrefsFile().deleteFile();
}

/** What a new editor of a test finds whatever an earlier test of the same process left: a display
    for windows, the default look, no layouts and no prefs.xml. */
inline void startFromScratch()
{
    testsupport::prepareDisplayForWindows();
    canvastest::resetLook();
    useNoLayouts();
    useDefaultPrefs();
}

/** The attribute of the saved prefs.xml, as xmllint reads it; empty when it has none. */
inline juce::String savedPrefsAttribute (const juce::String& name)
{
    return testsupport::runXmllint ({ "--xpath", "string(/SonolumePrefs/@" + name + ")",
                                      AudioPluginAudioProcessor::getGlobalPrefsFile().getFullPathName() }).trim();
}

// An editor whose heartbeat the test drives, tick by tick, on clocks that the test sets.
struct EditorHarness
{
    explicit EditorHarness (juce::AudioProcessor::WrapperType wrapper)
        : processor (testsupport::makeProcessor (wrapper)),
          editor (std::make_unique<AudioPluginAudioProcessorEditor> (*processor))
    {
        editor->stopTimer();
        editor->clock.wallClockMs = [this] { return wallClockMs; };
        editor->clock.millisecondCounter = [this] { return counterMs; };
    }

    /** Ticks with both clocks moving 16 ms before each tick. */
    void tick (int count = 1)
    {
        for (int i = 0; i < count; ++i)
        {
            wallClockMs += 16;
            counterMs += 16;
            editor->timerCallback();
        }
    }

    /** Waits until the recorder has closed every take and clip asked for, with room for a slow
        disk, then ticks once, which announces them; false when it has not by then. */
    bool tickOnceClosed()
    {
        if (! processor->takes.recorder->waitUntilClosed (60000))
            return false;
        tick();
        return true;
    }

    juce::int64 wallClockMs = 1700000000000;
    juce::uint32 counterMs = 5000;
    std::unique_ptr<AudioPluginAudioProcessor> processor;
    std::unique_ptr<AudioPluginAudioProcessorEditor> editor;
};

// What the log gained since the watcher was made.
class LogWatcher
{
public:
    LogWatcher() : start (testsupport::readLog().length()) {}

    juce::String newText() const { return testsupport::readLog().substring (start); }

    int count (const juce::String& text) const
    {
        const auto log = newText();
        int found = 0;
        for (int i = log.indexOf (text); i >= 0; i = log.indexOf (i + 1, text))
            ++found;
        return found;
    }

private:
    int start;
};

/** The top bar's source tabs, left to right. */
constexpr int midiTab = 0, audioTab = 1, pluginTab = 2, fileTab = 3;

/** One block of 512 frames through the processor, with that many notes held from middle C up in
    major thirds. */
inline void runBlock (AudioPluginAudioProcessor& processor, int heldNotes = 0)
{
    juce::AudioBuffer<float> buffer (2, 512);
    juce::MidiBuffer midi;
    for (int i = 0; i < heldNotes; ++i)
        midi.addEvent (juce::MidiMessage::noteOn (1, 60 + i * 4, 0.8f), 0);
    processor.processBlock (buffer, midi);
}

inline juce::String themeName (int mode)
{
    return mode == 0 ? "dark" : "light";
}

/** A standalone editor in the dark (0) or light (1) theme, which it takes from its processor,
    at the built-in 1100 x 740. */
struct ThemedEditor
{
    explicit ThemedEditor (int mode) : processor (makeProcessor (mode)), editor (*processor) {}

    static std::unique_ptr<AudioPluginAudioProcessor> makeProcessor (int mode)
    {
        canvastest::resetLook();
        ensureEmbeddedFontsLoaded();
        useNoLayouts(); // the editor keeps the processor's theme and size
        auto made = testsupport::makeProcessor (juce::AudioProcessor::wrapperType_Standalone);
        made->settings.themeMode = mode;
        return made;
    }

    std::unique_ptr<AudioPluginAudioProcessor> processor;
    AudioPluginAudioProcessorEditor editor;
};

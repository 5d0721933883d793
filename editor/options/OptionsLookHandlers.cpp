// The options panel's look, text, layout, status bar and device handlers.
#include "canvas/WidgetCanvas.h"
#include "canvas/kit/glow/GlowSetting.h"
#include "canvas/kit/look/Fonts.h"
#include "canvas/kit/look/Theme.h"
#include "editor/DeviceHousekeeping.h"
#include "editor/UpdateChecks.h"
#include "editor/bars/StatusBarBinding.h"
#include "editor/layout/LayoutSession.h"
#include "editor/layout/LayoutSettings.h"
#include "editor/options/OptionsBinding.h"
#include "editor/window/StandaloneWindowController.h"
#include "engine/theory/NoteNaming.h"
#include "processor/Processor.h"

namespace
{
constexpr int statusBarItemCount = 7, maximumGutter = 24;
} // namespace

// The handlers stay in the panel after this function has returned. They refer to this binding and
// to the processor's settings, so both must outlive the panel's calls; the local helpers
// applyLook, backdropChanged and glowChanged are captured as copies, since the locals are gone by
// then.
void OptionsBinding::connectLookHandlers()
{
    auto& s = audioProcessor.settings;
    // Mode and accent are both read from the settings, so a handler must store its new value
    // before it calls this.
    const auto applyLook = [this, &s]
    {
        applyTheme (s.themeMode, s.accentColour);
        lookChanged();
        layouts.commitLayoutChange();
    };
    panel.onThemeModeChange = [&s, applyLook] (int mode)
    {
        // Only modes 0 and 1 are stored: 5 becomes 1 and -1 becomes 0.
        s.themeMode = juce::jlimit (0, 1, mode);
        applyLook();
    };
    panel.onAccentColourChange = [&s, applyLook] (juce::uint32 argb)
    {
        s.accentColour = juce::Colour (argb);
        applyLook();
    };
    panel.onBackdropColourChange = [this, &s] (juce::uint32 argb)
    {
        s.canvasBgColour = juce::Colour (argb);
        editor.repaint();
        layouts.commitLayoutChange();
    };
    panel.onTransparentBackgroundChange = [this] (bool on)
    {
        // Asking for transparency is not enough: the setting is on only when the window also
        // reports success. With on true and done false it is stored as false, and the panel is
        // given that stored value, not the one it asked for.
        const auto done = window.setTransparentBackground (on);
        audioProcessor.settings.canvasTransparent = on && done;
        panel.setTransparencyState (audioProcessor.settings.canvasTransparent, audioProcessor.isStandalone());
        layouts.commitLayoutChange();
        layouts.markLayoutModified();
    };
    panel.onFocusMode = [this]
    {
        closeOptions();
        window.setFocusMode (true);
    };

    const auto backdropChanged = [this]
    {
        editor.repaint();
        layouts.commitLayoutChange();
        layouts.markLayoutModified();
    };
    panel.onBackdropImageChange = [&s, backdropChanged] (const juce::String& path) { s.canvasBgImage = path; backdropChanged(); };
    panel.onBackdropFitChange = [&s, backdropChanged] (int fit) { s.canvasBgFit = juce::jlimit (0, 3, fit); backdropChanged(); };
    panel.onBackdropDimChange = [&s, backdropChanged] (float dim) { s.canvasBgDim = juce::jlimit (0.0f, 0.8f, dim); backdropChanged(); };

    panel.onSavedAccentsChange = [this] (const std::vector<juce::uint32>& saved)
    {
        // The panel's list replaces the stored one whole, so an empty list leaves no saved
        // accents. clearQuick keeps the array's storage for the colours added next.
        audioProcessor.settings.savedAccents.clearQuick();
        for (auto argb : saved)
            audioProcessor.settings.savedAccents.add (juce::Colour (argb));
        audioProcessor.saveGlobalPrefs();
    };

    const auto glowChanged = [this]
    {
        // The application-wide glow is updated before any repaint is requested. Without a canvas
        // only the editor repaints, and the preferences are saved all the same.
        appGlowSetting() = { audioProcessor.settings.glowEnabled, audioProcessor.settings.glowAmount };
        if (auto* canvas = layouts.getCanvas())
            canvas->repaintWidgets();
        editor.repaint();
        audioProcessor.saveGlobalPrefs();
    };
    panel.onGlowToggle = [&s, glowChanged] (bool on) { s.glowEnabled = on; glowChanged(); };
    // 0.0 is raised to 0.2, so the amount alone cannot turn the glow off; that is left to
    // glowEnabled.
    panel.onGlowAmountChange = [&s, glowChanged] (float amount) { s.glowAmount = juce::jlimit (0.2f, 1.0f, amount); glowChanged(); };

    panel.onColourMapChange = [this] (int mapId)
    {
        audioProcessor.settings.vizColorMap = mapId;
        auto* canvas = layouts.getCanvas();
        if (canvas == nullptr)
            return;
        canvas->appColourMap = mapId;
        // A negative id is stored and saved but not applied, which leaves the widgets with the
        // maps they have. A frame may also hold no widget.
        if (mapId >= 0)
            for (auto* frame : canvas->getFrames())
                if (auto* widget = frame->getWidget())
                    widget->applyColourMap (mapId);
        canvas->saveWorkingLayout();
    };
    panel.onInterfaceFontChange = [this] (const juce::String& family)
    {
        audioProcessor.settings.globalFont = family;
        // The new family is set before lookChanged runs. It is saved with the global preferences,
        // whereas the note font below goes through the layout settings and is committed with the
        // layout.
        setInterfaceFontFamily (family);
        lookChanged();
        audioProcessor.saveGlobalPrefs();
    };
    panel.onNoteFontChange = [this] (const juce::String& family)
    {
        layoutSettings.setNoteFont (family);
        lookChanged();
        layouts.commitLayoutChange();
    };
    // The setting keeps the scheme as received; what is in force is limited.
    panel.onNoteNamesChange = [this] (int scheme)
    {
        audioProcessor.settings.noteNames = scheme;
        // Put in force before the canvas refreshes its naming: a scheme of 5 is stored as 5 but
        // applied as 2.
        setNoteNamingScheme (juce::jlimit (0, 2, scheme));
        if (auto* canvas = layouts.getCanvas())
        {
            canvas->refreshNaming();
            canvas->repaint();
        }
        status.statusBar.setNoteNaming (scheme);
        audioProcessor.saveGlobalPrefs();
    };
    panel.onUiSizeChange = [this] (int size)
    {
        layoutSettings.setUiSize (size);
        lookChanged();
        layouts.commitLayoutChange();
    };
    // The canvas saves the layout itself: modified, but no autosave deadline.
    panel.onGutterChange = [this] (int px)
    {
        auto* canvas = layouts.getCanvas();
        if (canvas == nullptr)
            return;
        canvas->setGutter (juce::jlimit (0, maximumGutter, px));
        canvas->saveWorkingLayout();
        layouts.setLayoutModified (true);
    };
    panel.onCheckForUpdates = [this] { updates.checkForUpdates(); };
}

void OptionsBinding::connectDeviceHandlers()
{
    panel.onResetStuckNotes = [this] { devices.resetStuckNotes(); };
    panel.onMidiInputToggle = [this] (const juce::String& identifier, bool enabled)
    {
        devices.setMidiInputEnabled (identifier, enabled);
    };
    panel.onLiveOutputToggle = [this] (bool on)
    {
        // Only the setting changes here. LiveOutputWatch starts or stops the output on its next
        // heartbeat, so the status refreshed now can still describe the output as it was.
        audioProcessor.settings.syphonEnabled = on;
        refreshLiveOutputStatus (panel);
    };
    panel.onLiveOutputAlphaModeChange = [this] (int mode)
    {
        // A running output takes on a new mode over two heartbeats: stopped on one, started again
        // on the next.
        audioProcessor.settings.syphonAlphaMode = juce::jlimit (0, 2, mode);
        refreshLiveOutputStatus (panel);
    };
    // A port that does not open now stays chosen: the output's poll opens it once it is listed.
    panel.onMidiOutputChange = [this] (const juce::String& identifier)
    {
        audioProcessor.soundSources.hardwareMidiOut.openDevice (identifier);
        audioProcessor.soundSources.hardwareMidiOutId = identifier;
    };
    panel.onSustainPedalToggle = [this] (bool on)
    {
        status.setSustainEnabled (on);
        if (auto* canvas = layouts.getCanvas())
            canvas->repaint();
    };
    status.onSustainToggled = [this] (bool on)
    {
        if (panel.getMirrors().sustainPedal != on)
            panel.setSustainPedal (on);
        if (auto* canvas = layouts.getCanvas())
            canvas->repaint();
    };
    panel.onStatusBarToggle = [this] (bool shown)
    {
        audioProcessor.settings.statusBarVisible = shown;
        // JUCE calls resized by itself only when the size changes; the bar changes just the space
        // inside, so the layout is run by hand.
        editor.resized();
    };
    panel.onStatusBarItemToggle = [this] (int item, bool shown)
    {
        // Checked before the cast: -1 as size_t would be a huge index past the end of the array.
        if (item < 0 || item >= statusBarItemCount)
            return;
        audioProcessor.settings.statusBarItems[(size_t) item] = shown;
        status.statusBar.setItemVisible (item, shown);
    };
}

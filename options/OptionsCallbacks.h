/*
 * Carries user actions from the options controls to whoever fills in the functions. A control such
 * as a footer button keeps a reference to the struct and looks the function up through callIfSet
 * at the moment of the click, so one assigned after the control was built is still found. The call
 * is synchronous: the receiver runs inside the control's own click handler and may call back into
 * the panel before that handler returns.
 */
#pragma once
#include <juce_core/juce_core.h>

#include <functional>
#include <vector>

// What the options panel reports: one function per user change, assigned once by the editor and
// called on the message thread. The panel keeps no settings; the editor writes them and answers
// through the panel's setters. Any of them may be left empty.
struct OptionsCallbacks
{
    std::function<void (int mode)> onThemeModeChange;
    std::function<void (juce::uint32 argb)> onAccentColourChange;
    std::function<void (juce::uint32 argb)> onBackdropColourChange;
    std::function<void (bool on)> onTransparentBackgroundChange;
    std::function<void()> onFocusMode;
    std::function<void()> onResetStuckNotes;
    std::function<void (const juce::String& identifier, bool enabled)> onMidiInputToggle;
    std::function<void (bool on)> onLiveOutputToggle;
    std::function<void (int mode)> onLiveOutputAlphaModeChange;
    std::function<void (const juce::String& path)> onBackdropImageChange;
    std::function<void (int fit)> onBackdropFitChange;
    std::function<void (float dim)> onBackdropDimChange;
    std::function<void (const std::vector<juce::uint32>& saved)> onSavedAccentsChange;
    std::function<void (bool on)> onGlowToggle;
    std::function<void (float amount)> onGlowAmountChange;
    std::function<void (int mapId)> onColourMapChange;
    std::function<void (const juce::String& family)> onInterfaceFontChange;
    std::function<void (const juce::String& identifier)> onMidiOutputChange;
    std::function<void (int source, bool on)> onSourceToggle;
    std::function<void (int source, float gain)> onSourceGainChange;
    // In AudioSourceRow's mask bit i stands for record track i + 1, so a mask of 5 (bits 0 and 2)
    // means tracks 1 and 3.
    std::function<void (int source, juce::uint32 trackMask)> onSourceTracksChange;
    std::function<void (int source, bool mono)> onSourceMonoChange;
    std::function<void (const juce::String& deviceName)> onInputDeviceChange;
    std::function<void (const juce::String& deviceName)> onOutputDeviceChange;
    std::function<void (bool on)> onSustainPedalToggle;
    std::function<void (bool shown)> onStatusBarToggle;
    std::function<void (int item, bool shown)> onStatusBarItemToggle;
    std::function<void (const juce::String& family)> onNoteFontChange;
    std::function<void (int scheme)> onNoteNamesChange;
    std::function<void (int size)> onUiSizeChange;
    std::function<void (int px)> onGutterChange;
    std::function<void()> onToggleAudioRecording;
    // The one function here that returns a value; when it is empty, callIfSet gives an empty
    // array, the same as a grab that yields no files.
    std::function<juce::Array<juce::File>()> onGrabClip;
    std::function<void (const juce::Array<juce::File>& files)> onClipSaved;
    std::function<void (int seconds)> onClipLengthChange;
    std::function<void (int bits)> onBitDepthChange;
    std::function<void (bool on)> onCopyToClipboardToggle;
    std::function<void()> onChooseAudioFolder;
    std::function<void()> onRevealAudioFolder;
    std::function<void()> onToggleVideoRecording;
    std::function<void (int resolution)> onVideoResolutionChange;
    std::function<void (int fps)> onVideoFrameRateChange;
    std::function<void (int format)> onVideoFormatChange;
    std::function<void (bool on)> onVideoAlphaToggle;
    std::function<void (int codecId)> onAlphaCodecChange;
    std::function<void (int megabytes)> onVideoMaxSizeChange;
    std::function<void (int seconds)> onVideoTargetLengthChange;
    std::function<void()> onChooseVideoFolder;
    std::function<void()> onRevealVideoFolder;
    std::function<void (int ms)> onCaptureSyncChange;
    // The footer disables its button before this runs, so setUpdateState or resetUpdateButton has
    // to follow whatever the outcome, or the button keeps reading "Checking...".
    std::function<void()> onCheckForUpdates;
    // Cancel and Done both end here, so the receiver cannot tell which one was clicked.
    std::function<void()> onClose;
};

/** Calls the callback when it is set; an empty one is skipped and gives a default result. */
template <typename Result, typename... Parameters, typename... Arguments>
Result callIfSet (const std::function<Result (Parameters...)>& callback, Arguments&&... arguments)
{
    // Result and Parameters are deduced from the callback, which must therefore be a std::function
    // and not a bare lambda; the arguments have a pack of their own, so they may convert, as an
    // int to a float parameter.
    if (callback)
        return callback (std::forward<Arguments> (arguments)...);
    // A void callback has nothing to return, so this is compiled out for it; any other Result must
    // be default-constructible.
    if constexpr (! std::is_void_v<Result>)
        return Result {};
}

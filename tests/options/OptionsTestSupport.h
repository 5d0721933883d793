/*
 * Gives the options panel's tests a known look, simulated input, a recorder for the panel's
 * callbacks and a sample page. Text and keys go straight to the search box and the message queue
 * is then run, because the panel hears of them through posted messages. The mouse helpers either
 * call the component directly or only build an event for the test to pass on, so no real pointer
 * or hit test is involved. Everything defined here is inline or inside a class, which lets several
 * test files include the header.
 */
#pragma once
#include "canvas/kit/controls/IconTextButton.h"
#include "canvas/kit/controls/ToggleSwitch.h"
#include "canvas/kit/look/EmbeddedFonts.h"
#include "options/OptionsPainting.h"
#include "options/OptionsPanel.h"
#include "tests/canvas/kit/CanvasTestSupport.h"

#include <gtest/gtest.h>
#include <map>

// Helpers shared by the options panel's tests.
namespace optionstest
{
/** The dark theme with the default accent, the embedded fonts, no chosen families. */
inline void resetLook (int mode = 0)
{
    // The namespace has to be written out: an unqualified resetLook would find this function and
    // call itself without end.
    canvastest::resetLook();
    applyTheme (mode, juce::Colour (0xFFFF5B5B));
    ensureEmbeddedFontsLoaded();
}

/** The three sources as the editor lists them, the input folded to mono and feeding two tracks. */
inline const std::vector<AudioSourceRow> threeSources {
    { "App audio (synth)", 0, true, true, 1.0f, 1, false, false, false },
    { "Desktop audio", 1, false, true, 0.8f, 2, false, false, false },
    { "Microphone / audio input", 2, true, true, 1.2f, 3, false, true, true },
};

/** Lets what waits on the message queue arrive (the search box and the buttons post theirs). */
inline void flushMessages()
{
    testsupport::runMessageLoop (10);
}

/** Types the text into the search box as a user's edit would, and lets the change arrive. */
inline void typeQuery (OptionsPanel& panel, const juce::String& text)
{
    // The notification is what makes the new text count as an edit; set silently, it would change
    // the box and leave the search as it was.
    panel.getSearch().getBox().setText (text, juce::sendNotification);
    flushMessages();
}

// Hands the key to the search box itself, so the box needs no keyboard focus. The KeyPress has a
// key code but no modifiers and no character, which suits keys such as the arrows or return;
// typeQuery is the one for text.
inline void pressKey (OptionsPanel& panel, int keyCode)
{
    panel.getSearch().getBox().keyPressed (juce::KeyPress (keyCode));
    flushMessages();
}

/** The titles of the page rows, in order. */
inline juce::StringArray pageTitles (const std::vector<SidebarRow>& rows)
{
    juce::StringArray titles;
    // Rows of other kinds are skipped, so an index into the result is not an index into the
    // sidebar's rows.
    for (const auto& row : rows)
        if (row.kind == SidebarRow::pageRow)
            titles.add (row.text);
    return titles;
}

/** A wheel turn of deltaY over the point. */
inline void wheelAt (juce::Component& component, juce::Point<float> point, float deltaY)
{
    const auto now = juce::Time::getCurrentTime();
    // The point is in the component's own coordinates and serves as both the current and the
    // pressed position, with no clicks and no drag.
    const juce::MouseEvent event (juce::Desktop::getInstance().getMainMouseSource(), point, {}, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                                  &component, &component, now, point, now, 0, false);
    juce::MouseWheelDetails wheel { 0.0f, deltaY, false, false, false };
    component.mouseWheelMove (event, wheel);
}

/** A left press at the point. */
inline juce::MouseEvent pressAt (juce::Component& component, juce::Point<float> point)
{
    const auto now = juce::Time::getCurrentTime();
    // Only builds the event; the test passes it to the method it wants to try. One click and no
    // movement make it a plain press.
    return { juce::Desktop::getInstance().getMainMouseSource(), point, juce::ModifierKeys::leftButtonModifier, 0.0f, 0.0f,
             0.0f, 0.0f, 0.0f, &component, &component, now, point, now, 1, false };
}

/** A left release at the point, after a press there or, when dragged, after a drag from elsewhere. */
inline juce::MouseEvent releaseAt (juce::Component& component, juce::Point<float> point, bool dragged = false)
{
    const auto now = juce::Time::getCurrentTime();
    // A dragged release starts 30 px to the left: released at (100, 20), it was pressed at (70,
    // 20). Press and release carry the same time, so the press has no length.
    const auto pressedAt = dragged ? point - juce::Point<float> (30.0f, 0.0f) : point;
    return { juce::Desktop::getInstance().getMainMouseSource(), point, {}, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f,
             &component, &component, now, pressedAt, now, 1, dragged };
}

/** Assigns every callback of the panel; each call is counted under its name. */
struct RecordingCallbacks
{
    // Replaces whatever callbacks were set before. The lambdas keep a pointer to this recorder, so
    // it must stay where it was built and outlive any call the panel makes to them.
    explicit RecordingCallbacks (OptionsCallbacks& callbacks);

    int total() const
    {
        int sum = 0;
        for (const auto& [name, count] : calls)
            sum += count;
        return sum;
    }

    // Holds a name only once it was called or looked up. Looking up a missing one with [] adds a
    // zero, which leaves total() unchanged.
    std::map<juce::String, int> calls;
    std::vector<std::vector<juce::uint32>> savedAccentReports;
    // Counts callbacks hooked up, not calls made; the setters' test compares it with a fixed
    // number.
    int assigned = 0;
};

inline RecordingCallbacks::RecordingCallbacks (OptionsCallbacks& c)
{
    // Works in two steps: the outer lambda runs once at the assignment and raises assigned, the
    // inner one runs at each call and raises that name's count. The inner one takes any arguments
    // but returns nothing, and it keeps only the pointer to the name, so names must be string
    // literals.
    const auto count = [this] (const char* name)
    {
        ++assigned;
        return [this, name] (auto&&...) { ++calls[name]; };
    };

    c.onThemeModeChange = count ("onThemeModeChange");
    c.onAccentColourChange = count ("onAccentColourChange");
    c.onBackdropColourChange = count ("onBackdropColourChange");
    c.onTransparentBackgroundChange = count ("onTransparentBackgroundChange");
    c.onFocusMode = count ("onFocusMode");
    c.onResetStuckNotes = count ("onResetStuckNotes");
    c.onMidiInputToggle = count ("onMidiInputToggle");
    c.onLiveOutputToggle = count ("onLiveOutputToggle");
    c.onLiveOutputAlphaModeChange = count ("onLiveOutputAlphaModeChange");
    c.onBackdropImageChange = count ("onBackdropImageChange");
    c.onBackdropFitChange = count ("onBackdropFitChange");
    c.onBackdropDimChange = count ("onBackdropDimChange");
    // Written out because this callback also keeps the list it is given, so it has to raise
    // assigned itself.
    ++assigned;
    c.onSavedAccentsChange = [this] (const std::vector<juce::uint32>& saved)
    {
        ++calls["onSavedAccentsChange"];
        savedAccentReports.push_back (saved);
    };
    c.onGlowToggle = count ("onGlowToggle");
    c.onGlowAmountChange = count ("onGlowAmountChange");
    c.onColourMapChange = count ("onColourMapChange");
    c.onInterfaceFontChange = count ("onInterfaceFontChange");
    c.onMidiOutputChange = count ("onMidiOutputChange");
    c.onSourceToggle = count ("onSourceToggle");
    c.onSourceGainChange = count ("onSourceGainChange");
    c.onSourceTracksChange = count ("onSourceTracksChange");
    c.onSourceMonoChange = count ("onSourceMonoChange");
    c.onInputDeviceChange = count ("onInputDeviceChange");
    c.onOutputDeviceChange = count ("onOutputDeviceChange");
    c.onSustainPedalToggle = count ("onSustainPedalToggle");
    c.onStatusBarToggle = count ("onStatusBarToggle");
    c.onStatusBarItemToggle = count ("onStatusBarItemToggle");
    c.onNoteFontChange = count ("onNoteFontChange");
    c.onNoteNamesChange = count ("onNoteNamesChange");
    c.onUiSizeChange = count ("onUiSizeChange");
    c.onGutterChange = count ("onGutterChange");
    c.onToggleAudioRecording = count ("onToggleAudioRecording");
    // Written out too, since this callback must return a value: an empty array, as if the grab
    // gave no files.
    ++assigned;
    c.onGrabClip = [this]
    {
        ++calls["onGrabClip"];
        return juce::Array<juce::File>();
    };
    c.onClipSaved = count ("onClipSaved");
    c.onClipLengthChange = count ("onClipLengthChange");
    c.onBitDepthChange = count ("onBitDepthChange");
    c.onCopyToClipboardToggle = count ("onCopyToClipboardToggle");
    c.onChooseAudioFolder = count ("onChooseAudioFolder");
    c.onRevealAudioFolder = count ("onRevealAudioFolder");
    c.onToggleVideoRecording = count ("onToggleVideoRecording");
    c.onVideoResolutionChange = count ("onVideoResolutionChange");
    c.onVideoFrameRateChange = count ("onVideoFrameRateChange");
    c.onVideoFormatChange = count ("onVideoFormatChange");
    c.onVideoAlphaToggle = count ("onVideoAlphaToggle");
    c.onAlphaCodecChange = count ("onAlphaCodecChange");
    c.onVideoMaxSizeChange = count ("onVideoMaxSizeChange");
    c.onVideoTargetLengthChange = count ("onVideoTargetLengthChange");
    c.onChooseVideoFolder = count ("onChooseVideoFolder");
    c.onRevealVideoFolder = count ("onRevealVideoFolder");
    c.onCaptureSyncChange = count ("onCaptureSyncChange");
    c.onCheckForUpdates = count ("onCheckForUpdates");
    c.onClose = count ("onClose");
}

/** A page made of every piece of the layout vocabulary, for the frame's tests and pictures. */
struct VocabularyPage : public OptionsPage
{
    explicit VocabularyPage (juce::Component& content)
    {
        // addChildComponent does not make a child visible, so a control stays hidden until
        // something shows it. The spare label is added like the rest but left out of layOut, to
        // stand for a control without a place.
        for (auto* component : std::initializer_list<juce::Component*> { &modeLabel, &modeBox, &swatchLabel, &glowSwitch,
                                                                         &focusButton, &spare })
            content.addChildComponent (component);
        glowSwitch.onChange = [this] (bool on) { glowChanges.push_back (on); };
    }

    void layOut (OptionsPageLayout& layout) override
    {
        // A reference, so that taking rows here and advancing at the end move the layout's own
        // cursor. Rows are taken from the top down, which makes the order of calls the order on
        // the page.
        auto& cursor = layout.cursor;
        cursor.beginSection ("Colour");
        layout.placeLabelAndControl (cursor.takeRow (46), modeLabel, 96, modeBox, 150);
        // Replaced at each layout and kept for paint, which has no other source for the places.
        swatches = layout.addSwatchRow (swatchLabel, 9);
        cursor.endSection();

        cursor.beginSection ("Glow");
        // The height is worked out from the same hint and the current width before the row is
        // taken, so a narrower page gets a taller row if the text wraps further.
        layout.addToggleRow (cursor.takeRow (OptionsPageLayout::toggleRowHeight (glowHint, cursor.getArea().getWidth() - 32)),
                             "Glow", glowHint, glowSwitch);
        layout.addTextButtonRow ("The toolbar and status bar are still captured -- use focus mode for a clean take.", focusButton);
        cursor.endSection();

        layout.addNoteBox ("Gradients colour the spectrum, level meters and waveform only.");
        layout.cursor.advance (extraHeight);
    }

    void paint (juce::Graphics& g) override
    {
        for (size_t i = 0; i < swatches.size(); ++i)
        {
            // Each swatch turns the hue by another ninth of the circle: the first keeps the base
            // blue, and the one at index 3 is a third of the way round.
            g.setColour (juce::Colour (0xFF5B8CFF).withRotatedHue ((float) i / 9.0f));
            g.fillRoundedRectangle (swatches[i].toFloat(), 6.0f);
        }
        // Before the first layout there are no swatches, and front() on an empty vector is
        // undefined.
        if (! swatches.empty())
            paintSelectionRing (g, swatches.front(), 6.0f, juce::Colour (0xFF5B8CFF));
    }

    bool contentPressed (const juce::MouseEvent&) override
    {
        // Counts every press passed on to the page, wherever it lands, and answers true each time.
        ++pagePresses;
        return true;
    }

    const juce::String glowHint { "Bloom on notes, meters and everything else that lights up. Reads well on camera, costs a little GPU." };
    juce::Label modeLabel { {}, "Mode" }, swatchLabel { {}, "Accent" };
    // A slider in spite of its name; it serves as the control beside the Mode label.
    juce::Slider modeBox { juce::Slider::LinearHorizontal, juce::Slider::NoTextBox };
    ToggleSwitch glowSwitch;
    IconTextButton focusButton { "Focus mode" };
    juce::Label spare { {}, "never placed" };
    std::vector<juce::Rectangle<int>> swatches;
    std::vector<bool> glowChanges;
    int pagePresses = 0;
    /** Empty space at the end, to make the page scroll. */
    int extraHeight = 0;
};
} // namespace optionstest

#pragma once
#include "canvas/kit/controls/IconTextButton.h"
#include "canvas/kit/controls/TabStop.h"
#include "canvas/musicControls/MetronomeBar.h"
#include "editor/bars/GrabClipButton.h"
#include "editor/bars/KeyReadout.h"
#include "editor/bars/MidiInputLamp.h"
#include "editor/bars/RecordControl.h"
#include "editor/bars/SavedNotice.h"
#include "editor/bars/SeekStrip.h"
#include "editor/bars/TransportBar.h"

#include <array>

class Metronome;
class MidiFilePlayer;

// The strip along the bottom of the editor: record control, Grab, Sustain, the MIDI-input lamp,
// the metronome and transport bars, the "Saved to" notice and the key readout, with the player's
// seek strip along its top edge. Narrow bars drop whole parts. Message thread only.
class StatusBar : public juce::Component,
                  public juce::Timer
{
public:
    StatusBar();
    ~StatusBar() override;

    //==============================================================================
    /** The seven parts that can be switched off, by their item number. */
    enum Item { recordItem = 0, grabItem, sustainItem, midiInItem, keyItem, metronomeItem, playerItem, numItems };

    /** Each makes its bar on the first call only; null does nothing. */
    void attachPlayer (MidiFilePlayer* playerToShow);
    void attachMetronome (Metronome* metronomeToShow);

    // Each setter returns at once when the value is unchanged.
    void setItemVisible (int item, bool visible);
    void setRecording (bool isRecording);
    void setRecordFormat (int format);
    void setVideoAvailable (bool available) noexcept { videoAvailable = available; }
    void setSustain (bool on);
    void setClipSeconds (int seconds);
    void setKeyIndex (int index);
    void setNoteNaming (int scheme);
    /** Repaints only the lamp, grown by 4 px. */
    void setMidiActivity (bool lit);
    void setElapsedSeconds (int seconds);
    void setPlayerLoaded (bool loaded);
    /** Repaints only the strip, and only when the played width changed by a whole pixel. */
    void updateSeekProgress();

    /** "Saved to " + the path (+ " +n stems" for extra files) + the remark for 8000 ms. */
    void showSavedFile (const juce::File& file, int extraFiles, const juce::String& remark = {});
    /** Any other text in the notice's place for 8000 ms, with Go revealing the file (none for a
        file without a path). */
    void showNotice (const juce::String& text, const juce::File& file);

    /** Moves the player to the time under x on the strip (clamped to the file). */
    void seekToX (int x);

    /** The menus the record control's arrow and the key readout open. */
    juce::PopupMenu makeRecordFormatMenu() const;
    juce::PopupMenu makeKeyMenu() const;
    void handleRecordFormatMenuResult (int result);
    void handleKeyMenuResult (int result);

    /** The key in words, as the readout shows it ("A minor"). */
    juce::String getKeyName() const;

    //==============================================================================
    // What the layout and the state give, for the editor and for tests.
    bool isItemVisible (int item) const noexcept { return juce::isPositiveAndBelow (item, (int) numItems) && itemVisible[(size_t) item]; }
    bool isSustainOn() const noexcept { return sustainOn; }
    bool isMidiActive() const noexcept { return midiLamp.isLit(); }
    bool isPlayerLoaded() const noexcept { return playerLoaded; }
    int getKeyIndex() const noexcept { return keyReadout.getKeyIndex(); }
    int getRecordFormat() const noexcept { return recordFormat; }
    const juce::String& getSavedNotice() const noexcept { return notice.getSavedNotice(); }
    const juce::String& getShownNotice() const noexcept { return notice.getShownNotice(); }
    juce::Rectangle<int> getSeekStrip() const noexcept { return seekStrip.getArea(); }
    juce::Rectangle<int> getMidiLampArea() const noexcept { return midiLampArea; }
    juce::Rectangle<int> getKeyArea() const noexcept { return keyArea; }
    juce::Rectangle<int> getNoticeArea() const noexcept { return notice.getTextArea(); }
    int getSeparatorX() const noexcept { return separatorX; }

    RecordControl& getRecordControl() noexcept { return recordControl; }
    GrabClipButton& getGrabButton() noexcept { return grabButton; }
    IconTextButton& getSustainButton() noexcept { return sustainButton; }
    IconTextButton& getRevealButton() noexcept { return notice.revealButton; }
    MetronomeBar* getMetronomeBar() const noexcept { return metronomeBar.get(); }
    TransportBar* getTransportBar() const noexcept { return transportBar.get(); }

    /** Time the "Saved to" notice stays up. */
    static constexpr int noticeMs = 8000;

    //==============================================================================
    std::function<void()> onRecordClicked;
    std::function<void (int format)> onRecordFormatChanged;
    /** Writes a clip now; returns the clip and then one file per stem, or nothing. */
    std::function<juce::Array<juce::File>()> onGrabClip;
    /** What a click on Grab wrote, also when nothing; the owner announces it. A drag reports
        nothing. */
    std::function<void (juce::Array<juce::File> files)> onClipSaved;
    /** The argument is the opposite of the shown state; the state follows setSustain. */
    std::function<void (bool on)> onSustainToggled;
    std::function<void (int keyIndex)> onKeyChosen;

    //==============================================================================
    void mouseDown (const juce::MouseEvent& event) override;
    void mouseDrag (const juce::MouseEvent& event) override;
    void mouseUp (const juce::MouseEvent& event) override;
    void lookAndFeelChanged() override;
    void paint (juce::Graphics& g) override;
    void resized() override;

    /** Ends the "Saved to" notice. */
    void timerCallback() override;

private:
    void noticeShown();
    juce::Rectangle<int> computeSeekStrip() const;
    void grabClip();
    void showRecordFormatMenu();
    void showKeyMenu();

    //==============================================================================
    RecordControl recordControl;
    GrabClipButton grabButton { "Grab" };
    IconTextButton sustainButton { "Sustain" };
    SavedNotice notice;
    std::unique_ptr<MetronomeBar> metronomeBar;
    std::unique_ptr<TransportBar> transportBar;
    SeekStrip seekStrip;
    KeyReadout keyReadout;
    TabStop keyStop { "Key" };
    MidiInputLamp midiLamp;

    bool recording = false;
    int recordFormat = 0;
    bool videoAvailable = false;
    bool sustainOn = false;
    int clipSeconds = 15;
    std::array<bool, numItems> itemVisible { true, true, true, true, true, true, true };
    bool playerLoaded = false;

    juce::Rectangle<int> midiLampArea, keyArea;
    int separatorX = -1;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StatusBar)
};

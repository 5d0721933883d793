/*
 * Arranges a row of child controls and painted parts, and passes what the user does to the owner
 * through callbacks that may be empty. Setters that change a part's size or presence end in
 * resized(), which measures the parts, lets StatusBarLayout place them and keeps the areas that
 * paint() and the mouse handlers read. The lamp, the key readout, the seek strip and the separator
 * are no components but areas of the bar itself. A notice takes part in the same layout and starts
 * the timer, whose callback clears it and lays the row out again.
 */
#include "editor/bars/StatusBar.h"
#include "canvas/kit/controls/ClickFocus.h"
#include "canvas/kit/look/Theme.h"
#include "editor/bars/RecordFormatMenu.h"
#include "editor/bars/StatusBarFonts.h"
#include "editor/bars/StatusBarLayout.h"
#include "engine/dsp/Metronome.h"
#include "instruments/player/MidiFilePlayer.h"

namespace
{
constexpr int clipIcon = 17;
constexpr int sideMargin = 12;
constexpr int statusControlHeight = 28;
constexpr int keyRingRoom = 6;

/** Stores the value; false when it was there already. */
template <typename Value>
bool store (Value& member, Value value)
{
    if (member == value)
        return false;
    member = value;
    return true;
}

juce::String grabLabel (int seconds) { return "Grab " + juce::String (seconds) + " s"; }
} // namespace

StatusBar::StatusBar()
{
    // The dash and the arrow are UTF-8 bytes; a plain juce::String from a char pointer expects
    // ASCII, so fromUTF8 has to decode them.
    recordControl.setTooltip (juce::String::fromUTF8 ("Start / stop recording \xe2\x80\x94 click the \xe2\x96\xbe to pick a format"));
    recordControl.onClick = [this]
    {
        if (onRecordClicked)
            onRecordClicked();
    };
    recordControl.onFormatClick = [this] { showRecordFormatMenu(); };

    grabButton.setButtonText (grabLabel (clipSeconds));
    grabButton.setStyle (3);
    grabButton.setIcon (clipIcon);
    grabButton.setDashedBorder();
    grabButton.setTooltip (juce::String::fromUTF8 ("Audio only \xe2\x80\x94 click to save the last N seconds, or drag it into your DAW"));
    grabButton.onClick = [this] { grabClip(); };
    // A drag asks for its files here and goes past grabClip(), so onClipSaved is not called for
    // it. Without an owner it gets an empty list.
    grabButton.getFiles = [this] { return onGrabClip ? onGrabClip() : juce::Array<juce::File>(); };

    sustainButton.setStyle (3);
    sustainButton.setColourDot (theme().accent.getARGB());
    sustainButton.setTooltip ("Toggle sustain");
    sustainButton.onClick = [this]
    {
        if (onSustainToggled)
            onSustainToggled (! sustainOn);
    };

    keyStop.onPress = [this] { showKeyMenu(); };

    addAndMakeVisible (recordControl);
    addAndMakeVisible (grabButton);
    addAndMakeVisible (sustainButton);
    addChildComponent (notice.revealButton);
    addChildComponent (keyStop);
    // A key after a click in the bar goes where it went before: Return must not grab a clip.
    takeNoFocusFromClicks (*this);
}

StatusBar::~StatusBar()
{
    stopTimer();
}

//==============================================================================
void StatusBar::attachPlayer (MidiFilePlayer* playerToShow)
{
    if (playerToShow == nullptr)
        return;

    seekStrip.setPlayer (playerToShow);
    if (transportBar == nullptr)
    {
        // The bar reads this player from its own timer, so the player has to outlive the status
        // bar.
        transportBar = std::make_unique<TransportBar> (*playerToShow);
        transportBar->setFontSize (StatusBarFonts::textSize);
        // The constructor's call ran before this bar existed, so the bar needs one of its own.
        takeNoFocusFromClicks (*transportBar);
        // Joins hidden: resized() shows it once a file is loaded and the player item is on.
        addChildComponent (*transportBar);
    }
    resized();
}

void StatusBar::attachMetronome (Metronome* metronomeToShow)
{
    if (metronomeToShow == nullptr)
        return;

    if (metronomeBar == nullptr)
    {
        metronomeBar = std::make_unique<MetronomeBar> (*metronomeToShow);
        // The size is set as a field and not through a setter like the transport bar's, so layout
        // and repaint are asked for by hand.
        metronomeBar->fixedFontSize = StatusBarFonts::textSize;
        metronomeBar->resized();
        metronomeBar->repaint();
        takeNoFocusFromClicks (*metronomeBar);
        addChildComponent (*metronomeBar);
    }
    resized();
}

void StatusBar::setItemVisible (int item, bool visible)
{
    // The range test comes first, so an item such as -1 or 7 is ignored before it can index the
    // array.
    if (juce::isPositiveAndBelow (item, (int) numItems) && store (itemVisible[(size_t) item], visible))
        resized();
}

void StatusBar::setRecording (bool isRecording)
{
    if (! store (recording, isRecording))
        return;
    recordControl.setRecording (recording);
    resized();
}

void StatusBar::setRecordFormat (int format)
{
    if (! store (recordFormat, format))
        return;
    recordControl.setFormat (format);
    resized();
}

// The two styles pad the label differently: the button is sized again for the one it shows.
void StatusBar::setSustain (bool on)
{
    if (! store (sustainOn, on))
        return;
    sustainButton.setStyle (on ? 2 : 3);
    resized();
}

void StatusBar::setClipSeconds (int seconds)
{
    if (! store (clipSeconds, seconds))
        return;
    grabButton.setButtonText (grabLabel (seconds));
    resized();
}

void StatusBar::setKeyIndex (int index)
{
    // The readout keeps the index itself and says whether it changed anything; its width is part
    // of the row, so a change needs a new layout.
    if (keyReadout.setKeyIndex (index))
        resized();
}

void StatusBar::setNoteNaming (int scheme)
{
    if (keyReadout.setNoteNaming (scheme))
        resized();
}

void StatusBar::setMidiActivity (bool lit)
{
    // setLit runs before the item is tested, so the lamp's state stays current while it is
    // switched off and just the repaint is saved. The glow reaches past the lamp's area, hence the
    // larger rectangle.
    if (midiLamp.setLit (lit) && itemVisible[midiInItem])
        repaint (midiLampArea.expanded (MidiInputLamp::glowReach));
}

void StatusBar::setElapsedSeconds (int seconds)
{
    // Dropped unless the control is recording already: setRecording (true) has to come before the
    // first elapsed time.
    if (recordControl.isRecording())
        recordControl.setElapsedSeconds (seconds);
}

void StatusBar::setPlayerLoaded (bool loaded)
{
    // A loaded file brings in both the seek strip, which takes height from the row, and the
    // transport bar, so the whole bar is laid out again.
    if (store (playerLoaded, loaded))
        resized();
}

void StatusBar::updateSeekProgress()
{
    if (seekStrip.progressMoved())
        repaint (seekStrip.getArea());
}

void StatusBar::showSavedFile (const juce::File& file, int extraFiles, const juce::String& remark)
{
    // When the notice turns the call down, the timer and the layout stay as they are.
    if (notice.show (file, extraFiles, remark))
        noticeShown();
}

void StatusBar::showNotice (const juce::String& text, const juce::File& file)
{
    if (notice.showText (text, file))
        noticeShown();
}

void StatusBar::noticeShown()
{
    // Starting a running timer begins its interval anew: a notice that comes 5 s into another one
    // ends 13 s after the first began.
    startTimer (noticeMs);
    resized();
    repaint();
}

void StatusBar::timerCallback()
{
    // Cleared before resized(), so that the parts which gave way to the notice get their room
    // back. The timer would repeat, so it is stopped after this one call.
    notice.clear();
    stopTimer();
    resized();
    repaint();
}

void StatusBar::grabClip()
{
    // the owner announces the clip once it is on disk
    const auto files = onGrabClip ? onGrabClip() : juce::Array<juce::File>();
    if (onClipSaved)
        onClipSaved (files);
}

juce::String StatusBar::getKeyName() const
{
    return keyReadout.getKeyName();
}

//==============================================================================
juce::PopupMenu StatusBar::makeRecordFormatMenu() const
{
    return RecordFormatMenu::make (recordFormat, videoAvailable);
}

void StatusBar::handleRecordFormatMenuResult (int result)
{
    // A negative format means that the result named none: the current one stays and the owner
    // hears nothing.
    const auto format = RecordFormatMenu::formatOf (result);
    if (format < 0)
        return;
    // Stored before the callback, so an owner that asks for getRecordFormat() there gets the new
    // one. Picking the current format again still calls the owner.
    setRecordFormat (format);
    if (onRecordFormatChanged)
        onRecordFormatChanged (format);
}

void StatusBar::showRecordFormatMenu()
{
    // The call returns at once and the answer comes later, when the bar may be gone; the
    // SafePointer is null then and the result is dropped.
    makeRecordFormatMenu().showMenuAsync (juce::PopupMenu::Options().withTargetComponent (&recordControl),
                                          [safe = juce::Component::SafePointer<StatusBar> (this)] (int result)
                                          {
                                              if (safe != nullptr)
                                                  safe->handleRecordFormatMenuResult (result);
                                          });
}

juce::PopupMenu StatusBar::makeKeyMenu() const
{
    return keyReadout.makeMenu();
}

void StatusBar::handleKeyMenuResult (int result)
{
    // A dismissed menu gives 0, so the items count from 1 and the key index is one less: result 1
    // is key 0.
    if (result <= 0)
        return;
    setKeyIndex (result - 1);
    if (onKeyChosen)
        onKeyChosen (result - 1);
}

void StatusBar::showKeyMenu()
{
    // The readout is painted and is no component to hang the menu on, so its area is given in
    // screen coordinates.
    makeKeyMenu().showMenuAsync (juce::PopupMenu::Options().withTargetScreenArea (localAreaToGlobal (keyArea)),
                                 [safe = juce::Component::SafePointer<StatusBar> (this)] (int result)
                                 {
                                     if (safe != nullptr)
                                         safe->handleKeyMenuResult (result);
                                 });
}

//==============================================================================
juce::Rectangle<int> StatusBar::computeSeekStrip() const
{
    // An empty strip has no height, which leaves the whole bar to the row in resized().
    if (seekStrip.getPlayer() == nullptr || ! playerLoaded || ! itemVisible[playerItem])
        return {};
    return { 0, 0, getWidth(), juce::jmin (getHeight(), SeekStrip::height) };
}

// Parts drop whole, in a fixed order; the record control and the transport stay. The notice has
// priority: when it does not fit, everything but the record control and the transport gives way.
void StatusBar::resized()
{
    // Comes first, because the top and height of the row follow from the strip.
    seekStrip.setArea (computeSeekStrip());
    const auto top = seekStrip.getArea().getHeight();
    const auto h = juce::jmax (0, getHeight() - top);

    using Layout = StatusBarLayout;
    Layout::Input input;
    // A bar 800 px wide leaves 776 between the margins; one narrower than 24 gives 0, not a
    // negative width.
    input.content = { sideMargin, top, juce::jmax (0, getWidth() - 2 * sideMargin), h };
    input.controlHeight = statusControlHeight;
    // In a bar 48 px high the metronome gets min (40, 34) = 34. Its limit comes from the whole
    // bar, the transport's from the row below the strip.
    input.metronomeHeight = juce::jmax (0, juce::jmin (getHeight() - 8, 34));
    input.transportHeight = juce::jmax (0, juce::jmin (h - 4, 30));

    const auto wantMetronome = itemVisible[metronomeItem] && metronomeBar != nullptr;
    const auto wantTransport = itemVisible[playerItem] && transportBar != nullptr && seekStrip.getPlayer() != nullptr && playerLoaded;
    input.parts[Layout::record] = { itemVisible[recordItem], recordControl.getIdealWidth() };
    input.parts[Layout::grab] = { itemVisible[grabItem], grabButton.getIdealWidth() };
    input.parts[Layout::sustain] = { itemVisible[sustainItem], sustainButton.getIdealWidth() };
    input.parts[Layout::lamp] = { itemVisible[midiInItem], midiLamp.getIdealWidth() };
    // The wanted flag also guards the pointer: no width is asked of a bar that has not been made.
    input.parts[Layout::metronome] = { wantMetronome, wantMetronome ? metronomeBar->getIdealWidth (input.metronomeHeight) : 0 };
    input.parts[Layout::transport] = { wantTransport, wantTransport ? transportBar->getIdealWidth (input.transportHeight) : 0 };
    input.parts[Layout::key] = { itemVisible[keyItem], keyReadout.getIdealWidth() };

    auto layout = Layout::withEveryPart (input);
    // The first try keeps the parts that fit and offers the notice what is left. If that is too
    // small, the second try drops the optional parts, and the notice has to make do with that
    // room.
    if (! notice.layOut (layout.noticeRoom, statusControlHeight))
    {
        layout = Layout::withNoticeFirst (input);
        notice.layOut (layout.noticeRoom, statusControlHeight);
    }

    // The pointers of bars not attached yet are null and are skipped below. The lamp and the key
    // are missing here because they are painted; their areas are stored after the loop.
    const std::pair<juce::Component*, Layout::Part> components[] {
        { &recordControl, Layout::record }, { &grabButton, Layout::grab }, { &sustainButton, Layout::sustain },
        { metronomeBar.get(), Layout::metronome }, { transportBar.get(), Layout::transport },
    };
    for (const auto& [component, part] : components)
    {
        if (component == nullptr)
            continue;
        // Bounds are set before the part is shown, so it does not appear at its old place first. A
        // part left out keeps its old bounds while hidden.
        if (layout.shown[part])
            component->setBounds (layout.bounds[part]);
        component->setVisible (layout.shown[part]);
    }
    midiLampArea = layout.bounds[Layout::lamp];
    keyArea = layout.bounds[Layout::key];
    // The ring goes round the readout as round the buttons beside it, with room as their padding.
    keyStop.place (itemVisible[keyItem] && ! keyArea.isEmpty()
                       ? keyArea.withSizeKeepingCentre (keyArea.getWidth() + 2 * keyRingRoom, juce::jmin (keyArea.getHeight(), statusControlHeight))
                       : juce::Rectangle<int>());
    separatorX = layout.separatorX;
    // The painted parts may have moved without any component moving, so the whole bar is drawn
    // again.
    repaint();
}

void StatusBar::lookAndFeelChanged()
{
    // The button was given the accent as a plain number, which does not follow a theme change, so
    // it is set again.
    sustainButton.setColourDot (theme().accent.getARGB());
    resized();
}

//==============================================================================
void StatusBar::paint (juce::Graphics& g)
{
    const auto& palette = theme();
    g.fillAll (palette.barBackground);
    g.setColour (palette.separator);
    g.fillRect (0, 0, getWidth(), 1);

    seekStrip.paint (g);

    if (separatorX >= 0)
    {
        g.setColour (palette.divider);
        // The line is 18 px high and centred on the bar: from y 15 to 33 when the bar is 48 high.
        g.fillRect (separatorX, getHeight() / 2 - 9, 1, 18);
    }

    if (itemVisible[midiInItem])
        midiLamp.paint (g, midiLampArea);

    notice.paint (g);

    if (itemVisible[keyItem])
        keyReadout.paint (g, keyArea);
}

//==============================================================================
void StatusBar::mouseDown (const juce::MouseEvent& event)
{
    if (seekStrip.press (event.getPosition()))
        repaint();
}

void StatusBar::mouseDrag (const juce::MouseEvent& event)
{
    if (seekStrip.drag (event.x))
        repaint();
}

void StatusBar::mouseUp (const juce::MouseEvent& event)
{
    // A press that began on the seek strip ends here, so letting go over the key readout does not
    // open its menu.
    if (seekStrip.release())
        return;
    if (itemVisible[keyItem] && keyArea.contains (event.getPosition()))
        showKeyMenu();
}

void StatusBar::seekToX (int x)
{
    seekStrip.seekToX (x);
    repaint();
}

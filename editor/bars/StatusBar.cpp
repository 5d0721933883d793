#include "editor/bars/StatusBar.h"
#include "canvas/kit/look/Fonts.h"
#include "canvas/musicControls/KeyMenu.h"
#include "canvas/kit/look/TextMeasure.h"
#include "canvas/kit/look/Theme.h"
#include "engine/dsp/Metronome.h"
#include "engine/theory/KeyTable.h"
#include "engine/theory/NoteNaming.h"
#include "instruments/player/MidiFilePlayer.h"

namespace
{
constexpr float barTextSize = 14.5f;
constexpr float noticeTextSize = 12.5f;
constexpr int clipIcon = 17;
constexpr int sideMargin = 12;
constexpr int partGap = 8;
constexpr int controlHeight = 28;
constexpr int stripHeight = 6;
constexpr int stripGrabSlop = 4;      // px under the strip that still start a seek
constexpr int separatorAdvance = 16;
constexpr int minBarLinePixels = 5;
const juce::Colour lampGreen { 0xFF3DDC8A };

juce::Font labelFont() { return getInterfaceFont (barTextSize, 500); }
juce::Font keyNameFont() { return getInterfaceFont (barTextSize, 700); }
juce::Font noticeFont() { return getInterfaceFont (noticeTextSize, 500); }

const juce::String midiInLabel { "MIDI in" };
const juce::String keyLabel { "Key" };

// Menu ids: the format menu's note is disabled, so only 1..3 come back.
constexpr int audioFormatId = 1, videoFormatId = 2, midiFormatId = 3, formatNoteId = 4;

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

/** A part laid out from the left: it takes what it asks for within the room, then a gap. */
struct Cursor
{
    int x, remaining;

    int take (int width)
    {
        const auto taken = juce::jmin (width, remaining);
        x += taken;
        remaining -= taken;
        const auto gap = juce::jmin (partGap, remaining);
        x += gap;
        remaining -= gap;
        return taken;
    }
};

/** A control of a fixed width and height 28, centred on the room it was given. */
void placeControl (juce::Component& control, int idealWidth, Cursor& row, int top, int height)
{
    const auto x = row.x;
    const auto taken = row.take (idealWidth);
    control.setBounds (x + (taken - idealWidth) / 2, top + (height - controlHeight) / 2, idealWidth, controlHeight);
    control.setVisible (true);
}
} // namespace

StatusBar::StatusBar()
{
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
    grabButton.getFiles = [this] { return onGrabClip ? onGrabClip() : juce::Array<juce::File>(); };

    sustainButton.setStyle (3);
    sustainButton.setColourDot (theme().accent.getARGB());
    sustainButton.setTooltip ("Toggle sustain");
    sustainButton.onClick = [this]
    {
        if (onSustainToggled)
            onSustainToggled (! sustainOn);
    };

    revealButton.setStyle (3);
    revealButton.setTooltip ("Reveal the saved file in Finder");
    revealButton.onClick = [this]
    {
        if (const juce::File file (savedFile); savedFile.isNotEmpty() && file.existsAsFile())
            file.revealToUser();
    };

    addAndMakeVisible (recordControl);
    addAndMakeVisible (grabButton);
    addAndMakeVisible (sustainButton);
    addChildComponent (revealButton);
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

    player = playerToShow;
    if (transportBar == nullptr)
    {
        transportBar = std::make_unique<TransportBar> (*player);
        transportBar->setFontSize (barTextSize);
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
        metronomeBar->fixedFontSize = barTextSize;
        metronomeBar->resized();
        metronomeBar->repaint();
        addChildComponent (*metronomeBar);
    }
    resized();
}

void StatusBar::setItemVisible (int item, bool visible)
{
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

void StatusBar::setSustain (bool on)
{
    if (store (sustainOn, on))
        sustainButton.setStyle (on ? 2 : 3);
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
    if (store (keyIndex, index))
        resized();
}

void StatusBar::setNoteNaming (int scheme)
{
    if (store (noteNaming, scheme))
        resized();
}

void StatusBar::setMidiActivity (bool lit)
{
    if (store (midiActive, lit) && itemVisible[midiInItem])
        repaint (midiLampArea.expanded (4));
}

void StatusBar::setElapsedSeconds (int seconds)
{
    if (recordControl.isRecording())
        recordControl.setElapsedSeconds (seconds);
}

void StatusBar::setPlayerLoaded (bool loaded)
{
    if (store (playerLoaded, loaded))
        resized();
}

double StatusBar::seekFraction() const
{
    if (player == nullptr || player->lengthSeconds <= 0.0)
        return 0.0;
    return juce::jlimit (0.0, 1.0, player->positionSeconds / player->lengthSeconds);
}

void StatusBar::updateSeekProgress()
{
    if (seekStrip.isEmpty() || player == nullptr)
        return;

    const auto pixels = juce::roundToInt (seekStrip.getWidth() * seekFraction());
    if (pixels == lastProgressPixel)
        return;
    lastProgressPixel = pixels;
    repaint (seekStrip);
}

void StatusBar::showSavedFile (const juce::File& file, int extraFiles)
{
    const auto path = file.getFullPathName();
    if (path.isEmpty())
        return;

    savedFile = path;
    savedNotice = "Saved to " + path;
    if (extraFiles > 0)
        savedNotice << " +" << extraFiles << " stems";
    startTimer (noticeMs);
    resized();
    repaint();
}

void StatusBar::timerCallback()
{
    savedNotice.clear();
    savedFile.clear();
    stopTimer();
    resized();
    repaint();
}

void StatusBar::grabClip()
{
    const auto files = onGrabClip ? onGrabClip() : juce::Array<juce::File>();
    if (files.isEmpty() || ! files.getFirst().existsAsFile())
        return;

    showSavedFile (files.getFirst(), files.size() - 1);
    if (onClipSaved)
        onClipSaved (files);
}

juce::String StatusBar::getKeyName() const
{
    return keyDisplayName (keyIndex, noteNaming);
}

//==============================================================================
juce::PopupMenu StatusBar::makeRecordFormatMenu() const
{
    juce::PopupMenu menu;
    menu.addSectionHeader ("RECORD AS");
    menu.addItem (audioFormatId, "Audio (wav)", true, recordFormat == 0);
    menu.addItem (videoFormatId, "Video + audio (mp4)", videoAvailable, recordFormat == 1);
    menu.addItem (midiFormatId, "MIDI performance (mid)", true, recordFormat == 2);
    menu.addSeparator();
    menu.addItem (formatNoteId, "Video captures the visualization plus audio.", false, false);
    return menu;
}

void StatusBar::handleRecordFormatMenuResult (int result)
{
    if (result < audioFormatId || result > midiFormatId)
        return;
    setRecordFormat (result - 1);
    if (onRecordFormatChanged)
        onRecordFormatChanged (result - 1);
}

void StatusBar::showRecordFormatMenu()
{
    makeRecordFormatMenu().showMenuAsync (juce::PopupMenu::Options().withTargetComponent (&recordControl),
                                          [safe = juce::Component::SafePointer<StatusBar> (this)] (int result)
                                          {
                                              if (safe != nullptr)
                                                  safe->handleRecordFormatMenuResult (result);
                                          });
}

juce::PopupMenu StatusBar::makeKeyMenu() const
{
    return ::makeKeyMenu (keyIndex, noteNaming);
}

void StatusBar::handleKeyMenuResult (int result)
{
    if (result <= 0)
        return;
    setKeyIndex (result - 1);
    if (onKeyChosen)
        onKeyChosen (result - 1);
}

void StatusBar::showKeyMenu()
{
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
    if (player == nullptr || ! playerLoaded || ! itemVisible[playerItem])
        return {};
    return { 0, 0, getWidth(), juce::jmin (getHeight(), stripHeight) };
}

void StatusBar::resized()
{
    const auto width = getWidth(), height = getHeight();
    seekStrip = computeSeekStrip();
    const auto top = seekStrip.getHeight();
    const auto h = juce::jmax (0, height - top);
    const juce::Rectangle<int> content (sideMargin, top, juce::jmax (0, width - 2 * sideMargin), h);
    const auto metronomeHeight = juce::jmax (0, juce::jmin (height - 8, 34));
    const auto transportHeight = juce::jmax (0, juce::jmin (h - 4, 30));

    bool wantGrab = itemVisible[grabItem], wantSustain = itemVisible[sustainItem], wantLamp = itemVisible[midiInItem],
         wantKey = itemVisible[keyItem], wantMetronome = itemVisible[metronomeItem] && metronomeBar != nullptr;
    const bool wantRecord = itemVisible[recordItem];
    const bool wantTransport = itemVisible[playerItem] && transportBar != nullptr && player != nullptr && playerLoaded;

    const auto keyWidth = measureTextWidth (keyNameFont(), getKeyName()) + measureTextWidth (labelFont(), keyLabel) + 14;
    const auto lampWidth = measureTextWidth (labelFont(), midiInLabel) + 23;
    const auto recordWidth = recordControl.getIdealWidth();
    const auto grabWidth = grabButton.getIdealWidth();
    const auto sustainWidth = sustainButton.getIdealWidth();
    const auto metronomeWidth = wantMetronome ? metronomeBar->getIdealWidth (metronomeHeight) : 0;
    const auto transportWidth = wantTransport ? transportBar->getIdealWidth (transportHeight) : 0;

    const auto neededWidth = [&]
    {
        auto needed = wantKey ? keyWidth + 24 : 16;
        for (const auto& [wanted, partWidth] : { std::pair { wantRecord, recordWidth }, { wantGrab, grabWidth },
                                                 { wantSustain, sustainWidth }, { wantLamp, lampWidth },
                                                 { wantMetronome, metronomeWidth }, { wantTransport, transportWidth } })
            if (wanted)
                needed += partWidth + partGap;
        return needed;
    };

    // Parts drop whole, in a fixed order; the record control and the transport stay.
    for (auto* wanted : { &wantMetronome, &wantGrab, &wantLamp, &wantSustain, &wantKey })
        if (content.getWidth() < neededWidth())
            *wanted = false;

    auto contentWidth = content.getWidth();
    keyArea = {};
    if (wantKey)
    {
        const auto taken = juce::jmin (contentWidth, keyWidth);
        keyArea = { content.getRight() - taken, top, taken, h };
        contentWidth -= taken;
        contentWidth -= juce::jmin (partGap, contentWidth);
    }

    Cursor row { content.getX(), contentWidth };
    recordControl.setVisible (false);
    grabButton.setVisible (false);
    sustainButton.setVisible (false);
    if (wantRecord)
        placeControl (recordControl, recordWidth, row, top, h);
    if (wantGrab)
        placeControl (grabButton, grabWidth, row, top, h);

    separatorX = -1;
    if ((wantRecord || wantGrab) && (wantSustain || wantLamp || wantMetronome || wantTransport))
    {
        const auto advance = juce::jmin (separatorAdvance, row.remaining);
        separatorX = row.x + advance / 2;
        row.x += advance;
        row.remaining -= advance;
    }

    if (wantSustain)
        placeControl (sustainButton, sustainWidth, row, top, h);

    midiLampArea = {};
    if (wantLamp)
    {
        const auto x = row.x;
        midiLampArea = { x, top, row.take (lampWidth), h };
    }

    if (metronomeBar != nullptr)
    {
        metronomeBar->setVisible (wantMetronome);
        if (wantMetronome)
        {
            const auto x = row.x;
            metronomeBar->setBounds (x, top + (h - metronomeHeight) / 2, row.take (metronomeWidth), metronomeHeight);
        }
    }

    if (transportBar != nullptr)
    {
        transportBar->setVisible (wantTransport);
        if (wantTransport)
        {
            const auto x = row.x;
            transportBar->setBounds (x, top + (h - transportHeight) / 2, row.take (transportWidth), transportHeight);
        }
    }

    if (! layOutSavedNotice ({ row.x + 4, top, juce::jmax (0, row.remaining - 8), h }))
        layOutCompact (content);

    repaint();
}

// The notice has priority: everything but the record control and the transport gives way.
void StatusBar::layOutCompact (juce::Rectangle<int> content)
{
    seekStrip = computeSeekStrip();
    const auto top = content.getY(), h = content.getHeight();
    grabButton.setVisible (false);
    sustainButton.setVisible (false);
    if (metronomeBar != nullptr)
        metronomeBar->setVisible (false);
    midiLampArea = keyArea = {};
    separatorX = -1;

    Cursor row { content.getX(), content.getWidth() };
    if (itemVisible[recordItem])
        placeControl (recordControl, recordControl.getIdealWidth(), row, top, h);

    if (transportBar != nullptr && player != nullptr && playerLoaded && itemVisible[playerItem])
    {
        const auto transportHeight = juce::jmax (0, juce::jmin (h - 4, 30));
        const auto x = row.x;
        transportBar->setBounds (x, top + (h - transportHeight) / 2, row.take (transportBar->getIdealWidth (transportHeight)), transportHeight);
        transportBar->setVisible (true);
    }

    layOutSavedNotice ({ row.x + 4, top, juce::jmax (0, row.remaining - 8), h });
}

bool StatusBar::layOutSavedNotice (juce::Rectangle<int> area)
{
    shownNotice.clear();
    revealButton.setVisible (false);
    noticeArea = area;
    if (savedNotice.isEmpty())
        return true;

    const auto revealWidth = revealButton.getIdealWidth();
    if (area.getWidth() < revealWidth + 100)
        return false;

    const auto maximum = juce::jmax (20, area.getWidth() - revealWidth - 8);
    shownNotice = elideFromStart (savedNotice, noticeFont(), maximum);
    const auto textWidth = juce::jmin (maximum, measureTextWidth (noticeFont(), shownNotice));
    noticeArea = area.withWidth (juce::jmax (0, textWidth));
    revealButton.setBounds (area.getX() + textWidth + 8, area.getY() + (area.getHeight() - controlHeight) / 2, revealWidth, controlHeight);
    revealButton.setVisible (true);
    return true;
}

void StatusBar::lookAndFeelChanged()
{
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

    paintSeekStrip (g);

    if (separatorX >= 0)
    {
        g.setColour (palette.divider);
        g.fillRect (separatorX, getHeight() / 2 - 9, 1, 18);
    }

    paintLamp (g);

    if (shownNotice.isNotEmpty() && ! noticeArea.isEmpty())
    {
        g.setColour (palette.textMuted);
        g.setFont (noticeFont());
        g.drawText (shownNotice, noticeArea, juce::Justification::centredLeft, false);
    }

    paintKey (g);
}

void StatusBar::paintSeekStrip (juce::Graphics& g)
{
    if (seekStrip.isEmpty() || player == nullptr)
        return;

    const auto strip = seekStrip.toFloat();
    g.setColour (theme().plotBackground);
    g.fillRect (strip);

    const auto fraction = (float) seekFraction();
    if (fraction > 0.0f)
    {
        g.setColour (theme().accent);
        g.fillRect (strip.withWidth (fraction * strip.getWidth()));
    }

    const auto length = player->lengthSeconds;
    if (const auto bars = player->barTimes; length > 0.0 && bars != nullptr)
    {
        const auto count = (int) bars->size();
        const auto pixelsPerBar = strip.getWidth() / (float) juce::jmax (count, 1);
        const auto stride = pixelsPerBar >= (float) minBarLinePixels ? 1 : juce::jmax (1, (int) std::ceil ((float) minBarLinePixels / pixelsPerBar));

        g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 87));
        for (int i = 0; i < count; i += stride)
        {
            const auto t = (double) (*bars)[(size_t) i];
            if (t > 0.0 && t < length)
                g.fillRect (strip.getX() + (float) (t / length) * strip.getWidth(), strip.getY(), 1.0f, strip.getHeight());
        }
    }

    g.setColour (juce::Colours::white);
    g.fillRect (strip.getX() + fraction * strip.getWidth() - 1.0f, strip.getY(), 2.0f, strip.getHeight());
}

void StatusBar::paintLamp (juce::Graphics& g)
{
    if (! itemVisible[midiInItem] || midiLampArea.isEmpty())
        return;

    const auto area = midiLampArea.toFloat();
    const auto cy = area.getY() + area.getHeight() / 2.0f - 3.5f;
    if (midiActive)
    {
        g.setColour (lampGreen.withAlpha ((juce::uint8) 0x40));
        g.fillEllipse (area.getX() - 3.0f, cy - 3.0f, 13.0f, 13.0f);
    }
    g.setColour (midiActive ? lampGreen : lampGreen.withAlpha ((juce::uint8) 0x66));
    g.fillEllipse (area.getX(), cy, 7.0f, 7.0f);

    g.setColour (theme().textSecondary);
    g.setFont (labelFont());
    g.drawText (midiInLabel, midiLampArea.withTrimmedLeft (juce::jmin (15, midiLampArea.getWidth())),
                juce::Justification::centredLeft, false);
}

void StatusBar::paintKey (juce::Graphics& g)
{
    if (! itemVisible[keyItem] || keyArea.isEmpty())
        return;

    const auto labelWidth = measureTextWidth (labelFont(), keyLabel);
    g.setColour (theme().textSecondary);
    g.setFont (labelFont());
    g.drawText (keyLabel, keyArea.withWidth (labelWidth + 4), juce::Justification::centredLeft, false);

    g.setColour (theme().textPrimary);
    g.setFont (keyNameFont());
    g.drawText (getKeyName(), keyArea.withTrimmedLeft (juce::jmin (labelWidth + 6, keyArea.getWidth())),
                juce::Justification::centredLeft, false);
}

//==============================================================================
void StatusBar::mouseDown (const juce::MouseEvent& event)
{
    if (seekStrip.isEmpty() || event.y > seekStrip.getBottom() + stripGrabSlop)
        return;

    seeking = true;
    // A seek pauses the player, which stays paused afterwards.
    if (player != nullptr)
        player->setPlaying (false);
    seekToX (event.x);
}

void StatusBar::mouseDrag (const juce::MouseEvent& event)
{
    if (seeking)
        seekToX (event.x);
}

void StatusBar::mouseUp (const juce::MouseEvent& event)
{
    if (seeking)
    {
        seeking = false;
        return;
    }
    if (itemVisible[keyItem] && keyArea.contains (event.getPosition()))
        showKeyMenu();
}

void StatusBar::seekToX (int x)
{
    if (player == nullptr || seekStrip.isEmpty() || player->lengthSeconds <= 0.0)
        return;

    const auto fraction = juce::jlimit (0.0, 1.0, (double) (x - seekStrip.getX()) / seekStrip.getWidth());
    player->seek (fraction * player->lengthSeconds);
    repaint();
}

/*
 * Turns pointers on the pads into notes on the keyboard state and works out how brightly each pad
 * is lit. heldByPointer records the one note each pointer holds; a note-on is entered there as it
 * is sent, and pointerAt, pointerUp or releaseAll sends the note-off. A new grid size, base note
 * or device releases the held notes first. Light comes from held pads, then from the app's
 * sounding notes or, with an own device, from its input; onNotes watches the former and tick the
 * latter.
 */
#include "widgets/padGrid/PadGridWidget.h"
#include "canvas/kit/layers/ComponentPicture.h"
#include "widgets/common/WidgetAttributes.h"
#include "widgets/padGrid/PadGridGeometry.h"

namespace
{
constexpr int padGlowStyle = 3;
constexpr int channel = 1;
constexpr int pressVelocity = 100;
constexpr int maxSide = 8;
constexpr int lastColourMap = 5;
constexpr int lastLabelMode = 2;

// The layout keys, in the order they are written.
constexpr const char* colsKey = "padCols";
constexpr const char* rowsKey = "padRows";
constexpr const char* baseKey = "padBase";
constexpr const char* labelsKey = "padLabels";
constexpr const char* padColourMapKey = "padColorMap";
} // namespace

PadGridWidget::PadGridWidget (juce::MidiKeyboardState& stateToPlay, std::function<int (int)> velocityLookup)
    : keyboardState (stateToPlay), velocityOf (std::move (velocityLookup))
{
    glow.setStyle (padGlowStyle);
    // neighbouring lit pads glow as one shape, as they always have
    glow.setOverlaps (PieceGlow::Overlaps::blurredTogether);
    ComponentPicture::attach (*this);
}

PadGridWidget::~PadGridWidget()
{
    // A pad still held when the widget goes away would otherwise leave its note sounding.
    releaseAll();
}

//==============================================================================
void PadGridWidget::setGridSize (int newCols, int newRows)
{
    newCols = juce::jlimit (1, maxSide, newCols);
    newRows = juce::jlimit (1, maxSide, newRows);
    if (newCols == cols && newRows == rows)
        return;

    // After the change the same spot can mean another note, so no pointer keeps its old one.
    releaseAll();
    cols = newCols;
    rows = newRows;
    // The limit is asked for once the new size is in place, as a larger grid can force a lower
    // base.
    baseNote = juce::jlimit (0, highestBaseNote(), baseNote);
    repaint();
}

void PadGridWidget::setBaseNote (int note)
{
    note = juce::jlimit (0, highestBaseNote(), note);
    if (note != baseNote)
    {
        releaseAll();
        baseNote = note;
    }
    repaint();
}

void PadGridWidget::setLabels (int mode)
{
    mode = juce::jlimit (0, lastLabelMode, mode);
    if (mode == labels)
        return;
    labels = mode;
    repaint();
}

void PadGridWidget::setColourMap (int newMapId)
{
    newMapId = juce::jlimit (0, lastColourMap, newMapId);
    if (newMapId == mapId)
        return;
    mapId = newMapId;
    repaint();
}

void PadGridWidget::applyColourMap (int newMapId)
{
    setColourMap (newMapId);
}

void PadGridWidget::releaseAll()
{
    for (const auto& [pointer, note] : heldByPointer)
        keyboardState.noteOff (channel, note, 0.0f);
    heldByPointer.clear();
    repaint();
}

//==============================================================================
void PadGridWidget::pointerAt (int pointer, juce::Point<float> position)
{
    const PadGridGeometry geometry ((float) getWidth(), (float) getHeight(), cols, rows);
    const auto pad = geometry.padAt (position);
    // With a base of 36 pad 5 plays 41. A pad that would pass 127, the highest MIDI note, counts
    // as no pad.
    const auto note = pad < 0 || baseNote + pad > 127 ? -1 : baseNote + pad;

    const auto held = heldNote (pointer);
    // Moving within one pad, or from gap to gap, ends here, so a drag does not strike the same
    // note again and again.
    if (note == held)
        return;

    // The old note ends before the new one starts, so sliding across pads plays them one after
    // another; sliding into a gap only releases.
    if (held >= 0)
        keyboardState.noteOff (channel, held, 0.0f);
    if (note >= 0)
    {
        keyboardState.noteOn (channel, note, (float) pressVelocity / 127.0f);
        heldByPointer[pointer] = note;
    }
    else
    {
        heldByPointer.erase (pointer);
    }
    repaint();
}

void PadGridWidget::pointerUp (int pointer)
{
    // A pointer lifted over a gap or outside the grid holds nothing and has no entry.
    const auto entry = heldByPointer.find (pointer);
    if (entry == heldByPointer.end())
        return;

    keyboardState.noteOff (channel, entry->second, 0.0f);
    heldByPointer.erase (entry);
    repaint();
}

int PadGridWidget::heldNote (int pointer) const
{
    const auto entry = heldByPointer.find (pointer);
    return entry == heldByPointer.end() ? -1 : entry->second;
}

void PadGridWidget::mouseDown (const juce::MouseEvent& event)
{
    // The source index tells fingers apart, so each one holds its own note.
    pointerAt (event.source.getIndex(), event.position);
}

void PadGridWidget::mouseDrag (const juce::MouseEvent& event)
{
    pointerAt (event.source.getIndex(), event.position);
}

void PadGridWidget::mouseUp (const juce::MouseEvent& event)
{
    pointerUp (event.source.getIndex());
}

//==============================================================================
float PadGridWidget::padLevel (int note) const
{
    // A held pad lights at once at the press strength, 100 / 127 or about 0.79, without waiting
    // for a snapshot or device to report it, and this takes precedence over both.
    for (const auto& [pointer, held] : heldByPointer)
        if (held == note)
            return (float) pressVelocity / 127.0f;

    if (! hasOwnDevice())
    {
        // The binary search needs soundingNotes in ascending order; onNotes copies them in the
        // order the snapshot gives, so that order matters.
        if (! std::binary_search (soundingNotes.begin(), soundingNotes.end(), note))
            return 0.0f;
        // a note whose velocity was never recorded still shows
        return (float) juce::jlimit (1, 127, velocityOf (note)) / 127.0f;
    }
    return (float) getMidiInput().getVelocity (note) / 127.0f;
}

int PadGridWidget::namingScheme() const
{
    // Schemes above 2 are treated as 2, both on the pads and in the inspector's list of base
    // notes.
    return juce::jmin (getEffectiveNoteNames(), 2);
}

//==============================================================================
void PadGridWidget::onNotes (const NoteSnapshot& snapshot)
{
    if (std::equal (snapshot.sounding.begin(), snapshot.sounding.end(), soundingNotes.begin(), soundingNotes.end()))
        return;

    // Stored even while an own device is in use, so the list is current if the widget returns to
    // the app's notes; only the repaint is left out.
    soundingNotes.assign (snapshot.sounding.begin(), snapshot.sounding.end());
    if (! hasOwnDevice())
        repaint();
}

void PadGridWidget::tick()
{
    if (! hasOwnDevice())
        return;

    // The device's notes are not pushed to this widget, so each tick compares the input's change
    // count with the last one seen.
    const auto count = getMidiInput().getChangeCount();
    if (count == lastDeviceCount)
        return;
    lastDeviceCount = count;
    repaint();
}

void PadGridWidget::setMidiDevice (const juce::String& identifier, const juce::String& name)
{
    if (identifier == getMidiDeviceId() && name == getMidiDeviceName())
        return;

    releaseAll();
    VizWidget::setMidiDevice (identifier, name);
    // one behind, so that the next tick repaints with the new input's notes
    lastDeviceCount = getMidiInput().getChangeCount() - 1;
}

//==============================================================================
void PadGridWidget::saveAttributes (juce::XmlElement& element) const
{
    element.setAttribute (colsKey, cols);
    element.setAttribute (rowsKey, rows);
    element.setAttribute (baseKey, baseNote);
    element.setAttribute (labelsKey, labels);
    element.setAttribute (padColourMapKey, mapId);
}

void PadGridWidget::loadAttributes (const juce::XmlElement& element)
{
    const auto newRows = readIntAttribute (element, rowsKey, rows, 1, maxSide);
    const auto newCols = readIntAttribute (element, colsKey, cols, 1, maxSide);
    // The size goes first because setBaseNote limits against the grid in force: with the old size
    // still set, a saved base that fits the new grid could be cut down.
    setGridSize (newCols, newRows);
    // Read without a range, as the highest base depends on the grid and setBaseNote applies it.
    setBaseNote (readLayoutInt (element, baseKey, baseNote));
    setLabels (readIntAttribute (element, labelsKey, labels, 0, lastLabelMode));
    setColourMap (readIntAttribute (element, padColourMapKey, mapId, 0, lastColourMap));
}

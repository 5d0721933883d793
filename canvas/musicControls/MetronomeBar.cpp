/*
 * Shows a metronome's tempo, meter and beat in a row of segments and lets the user change them.
 * resized sets the rectangles that painting, hit testing and the tab stops share. Mouse, wheel and
 * keys end in press, nudge or dragTo, which act on the metronome directly; the owner hears of
 * changes through onChange. Typing uses one shared text field, opened by beginEdit and ended by
 * commitEdit or cancelEdit, with editMode telling what it holds: 0 nothing, 1 tempo, 2 beats, 3
 * unit. A timer polls the metronome and repaints when a watched value has changed.
 */
#include "canvas/musicControls/MetronomeBar.h"
#include "canvas/kit/look/Fonts.h"
#include "canvas/kit/glow/GlowSetting.h"
#include "canvas/kit/text/TextMeasure.h"
#include "canvas/kit/look/Theme.h"
#include "engine/dsp/Metronome.h"

namespace
{
// About 30 polls a second.
constexpr int pollMs = 33;
constexpr int glowStyle = 4;
constexpr int dragSlop = 2;         // px the pointer moves before a press becomes a drag
// Vertical drag distances: 8 px for one beat more or less, 10 px for one step through meterUnits.
constexpr int pixelsPerBeat = 8;
constexpr int pixelsPerUnitStep = 10;
constexpr double minBpm = 20.0, maxBpm = 400.0;
constexpr int maxBeats = 16, maxUnit = 32;
constexpr juce::uint32 beatGreen = 0xFF3DDC8A;

int clampBeats (int beats) { return juce::jlimit (1, maxBeats, beats); }
int clampUnit (int unit) { return juce::jlimit (1, maxUnit, unit); }
double clampBpm (double bpm) { return juce::jlimit (minBpm, maxBpm, bpm); }
} // namespace

juce::Colour beatColour (bool downbeat)
{
    return downbeat ? theme().accent : juce::Colour (beatGreen);
}

// Returns a position in meterUnits, not a unit. The comparison is strict, so a value halfway
// between two units goes to the one that stands earlier in the table.
int nearestUnitIndex (int v)
{
    size_t best = 0;
    for (size_t i = 1; i < meterUnits.size(); ++i)
        if (std::abs (v - meterUnits[i]) < std::abs (v - meterUnits[best]))
            best = i;
    return (int) best;
}

MetronomeBar::MetronomeBar (Metronome& metronomeToControl)
    : metronome (metronomeToControl)
{
    glow.setStyle (glowStyle);

    for (const auto area : { tapArea, beatsArea, unitArea, bpmArea, playArea })
    {
        auto& stop = getStop (area);
        stop.onPress = [this, area] { press (area); };
        stop.onKey = [this, area] (const juce::KeyPress& key)
        {
            // Only Up and Down, with or without Shift, are used here; returning false leaves other
            // keys to the components further up.
            const auto direction = key.isKeyCode (juce::KeyPress::upKey) ? 1 : key.isKeyCode (juce::KeyPress::downKey) ? -1 : 0;
            if (direction == 0 || key.getModifiers().isCommandDown() || key.getModifiers().isAltDown())
                return false;
            nudge (area, direction, key.getModifiers().isShiftDown());
            return true;
        };
        addChildComponent (stop);
    }

    valueEditor.setJustification (juce::Justification::centred);
    // Return and the loss of focus both commit. The second call after a commit does nothing,
    // because editMode is 0 by then.
    valueEditor.onReturnKey = [this] { commitEdit(); };
    valueEditor.onFocusLost = [this] { commitEdit(); };
    valueEditor.onEscapeKey = [this] { cancelEdit(); };
    addChildComponent (valueEditor);

    startTimer (pollMs);
}

MetronomeBar::~MetronomeBar()
{
    stopTimer();
}

//==============================================================================
juce::Font MetronomeBar::labelFont() const
{
    return getInterfaceFont (labelSize, 500);
}

juce::Font MetronomeBar::valueFont (float size) const
{
    // A fixed font size also switches the values from the note font to the interface font.
    return fixedFontSize > 0.0f ? getInterfaceFont (size, 500) : getNoteFont (size, 600);
}

MetronomeBar::Metrics MetronomeBar::computeMetrics (int height) const
{
    Metrics m;
    // At a height of 40, b is 6, so the padding is 6 and the inner height 28; the tempo is then
    // set at 14.56, labels at 11.2 and the meter at 12.88.
    const auto b = juce::roundToInt (0.16 * height);
    m.pad = b <= 2 ? 3 : juce::jmin (b, 14);
    m.innerHeight = juce::jmax (8, height - 2 * m.pad);
    const auto e = (float) m.innerHeight;
    const auto fixed = fixedFontSize > 0.0f;
    m.bpmSize = fixed ? fixedFontSize : juce::jlimit (13.0f, 40.0f, 0.52f * e);
    m.labelSize = fixed ? fixedFontSize : juce::jlimit (10.0f, 22.0f, 0.4f * e);
    m.valueSize = fixed ? fixedFontSize : juce::jlimit (11.0f, 26.0f, 0.46f * e);
    m.innerPad = juce::jlimit (5, 16, juce::roundToInt (0.6f * m.labelSize));
    m.gap = juce::jlimit (5, 16, b);

    const auto padding = 2 * m.innerPad + 12;
    // The widths come from sample texts, not from the present values, so the segments keep their
    // places while the tempo or meter changes.
    m.tapWidth = measureTextWidth (getInterfaceFont (m.labelSize, 500), "Tap") + padding;
    m.meterWidth = measureTextWidth (valueFont (m.valueSize), "16 / 16") + padding;
    m.bpmWidth = measureTextWidth (valueFont (m.bpmSize), "000.00") + padding;
    // Two dots of diameter d with half a diameter between them take 2.5 d. An inner height of 28
    // gives d = 14, so 35 px plus the inner padding on both sides.
    const auto d = juce::jlimit (6, 18, juce::roundToInt (0.5 * m.innerHeight));
    m.playWidth = juce::roundToInt (2.5 * d) + 2 * m.innerPad;
    return m;
}

int MetronomeBar::getIdealWidth (int height) const
{
    // The smallest width at which resized shows all four segments: their widths, the three gaps
    // between them and the outer padding. The sum must stay in step with the test for Tap there.
    const auto m = computeMetrics (height);
    return m.playWidth + 3 * m.gap + 2 * m.pad + m.meterWidth + m.bpmWidth + m.tapWidth;
}

MetronomeBar::HitArea MetronomeBar::hitArea (juce::Point<int> point) const
{
    // The slash and the padding of the meter segment belong to neither number, so a point there
    // gives noArea.
    for (const auto area : { tapArea, beatsArea, unitArea, bpmArea, playArea })
        if (getArea (area).contains (point))
            return area;
    return noArea;
}

TabStop& MetronomeBar::getStop (HitArea area)
{
    jassert (area != noArea);
    // The stops have no entry for noArea, hence the minus 1; the clamp keeps the index inside the
    // array.
    return stops[(size_t) juce::jlimit (0, (int) stops.size() - 1, (int) area - 1)];
}

juce::Rectangle<int> MetronomeBar::getArea (HitArea area) const
{
    switch (area)
    {
        case tapArea:   return tapBounds;
        case beatsArea: return beatsBounds;
        case unitArea:  return unitBounds;
        case bpmArea:   return bpmBounds;
        case playArea:  return playBounds;
        case noArea:    break;
    }
    return {};
}

//==============================================================================
void MetronomeBar::resized()
{
    const auto m = computeMetrics (getHeight());
    bpmSize = m.bpmSize;
    labelSize = m.labelSize;
    valueSize = m.valueSize;

    const auto avail = juce::jmax (0, getWidth() - 2 * m.pad);
    const auto innerHeight = juce::jmax (0, getHeight() - 2 * m.pad);

    // Tap needs the most room, then the meter; tempo and play always stay.
    const auto withTap = avail >= m.gap + m.meterWidth + (m.bpmWidth + m.playWidth + 2 * m.gap + m.tapWidth);
    const auto needed = withTap ? m.bpmWidth + m.playWidth + 2 * m.gap + m.tapWidth : m.bpmWidth + m.playWidth + m.gap;
    // When Tap fits, this holds as well, as it is the same sum. With widths of 50 for Tap, 80 for
    // the meter, 70 for the tempo, 49 for play and gaps of 6, everything shows from 267 px, Tap
    // goes below that, and the meter goes below 211.
    const auto withMeter = avail >= needed + m.gap + m.meterWidth;

    // A segment that is left out keeps an empty rectangle, which is how painting and hit testing
    // know to skip it.
    tapBounds = meterBounds = beatsBounds = unitBounds = bpmBounds = playBounds = {};
    std::vector<std::pair<juce::Rectangle<int>*, int>> segments;
    if (withTap)
        segments.push_back ({ &tapBounds, m.tapWidth });
    segments.push_back ({ &bpmBounds, m.bpmWidth });
    if (withMeter)
        segments.push_back ({ &meterBounds, m.meterWidth });
    segments.push_back ({ &playBounds, m.playWidth });

    auto total = m.gap * ((int) segments.size() - 1);
    for (const auto& segment : segments)
        total += segment.second;

    // Spare room is split evenly on both sides. When even tempo and play do not fit, the row
    // starts at the left padding and runs over on the right.
    auto x = avail - total > 0 ? m.pad + (avail - total) / 2 : m.pad;
    for (auto& [bounds, width] : segments)
    {
        *bounds = { x, m.pad, width, innerHeight };
        x += width + m.gap;
    }

    if (! meterBounds.isEmpty())
    {
        // Splits the meter into beats, slash and unit. An inner width of 61 with a slash of 12
        // gives 24, 12 and 25: the odd pixel goes to the unit. The limits keep the three parts
        // from adding up to more than the inner width.
        const auto slash = measureTextWidth (valueFont(), " / ");
        const auto inner = juce::jmax (0, meterBounds.getWidth() - 2 * m.innerPad);
        const auto beatsWidth = juce::jmin (inner, juce::jmax (8, (inner - slash) / 2));
        const auto slashPart = juce::jmin (slash, inner - beatsWidth);
        const auto left = meterBounds.getX() + m.innerPad;
        beatsBounds = { left, meterBounds.getY(), beatsWidth, meterBounds.getHeight() };
        unitBounds = { left + beatsWidth + slashPart, meterBounds.getY(), inner - beatsWidth - slashPart, meterBounds.getHeight() };
    }

    for (const auto area : { tapArea, beatsArea, unitArea, bpmArea, playArea })
        getStop (area).place (getArea (area));

    // An open field follows its segment when the bar changes size.
    if (editMode != 0)
    {
        valueEditor.setBounds (getArea (editMode == 1 ? bpmArea : editMode == 2 ? beatsArea : unitArea));
        valueEditor.applyFontToAllText (editMode == 1 ? bpmFont() : valueFont());
    }
}

void MetronomeBar::lookAndFeelChanged()
{
    // New fonts can change the measured text widths, so the segments are laid out again.
    resized();
}

//==============================================================================
void MetronomeBar::drawSegment (juce::Graphics& g, juce::Rectangle<int> area, const juce::String& label, bool highlighted) const
{
    if (area.isEmpty())
        return;

    const auto bounds = area.toFloat();
    g.setColour (theme().fieldBackground);
    g.fillRoundedRectangle (bounds, 4.0f);
    if (highlighted)
    {
        g.setColour (theme().controlHover);
        g.fillRoundedRectangle (bounds, 4.0f);
    }
    g.setColour (theme().controlBorder);
    g.drawRoundedRectangle (bounds.reduced (0.5f), 4.0f, 1.0f);

    if (label.isNotEmpty())
    {
        g.setColour (theme().textPrimary);
        g.drawText (label, area, juce::Justification::centred, false);
    }
}

void MetronomeBar::paint (juce::Graphics& g)
{
    g.setFont (labelFont());
    drawSegment (g, tapBounds, "Tap", pressedArea == tapArea);
    paintTempo (g);
    paintMeter (g);
    paintPlay (g);
}

void MetronomeBar::paintTempo (juce::Graphics& g)
{
    // The open field covers the whole tempo segment, so nothing is drawn beneath it.
    if (isEditing() && editMode == 1)
        return;

    drawSegment (g, bpmBounds, {}, false);
    // Read once, so that the text colour and the HOST tag agree within one paint.
    const bool followingHost = metronome.followingHost;
    g.setFont (bpmFont());
    g.setColour (followingHost ? theme().textLabel : theme().textPrimary);
    g.drawText (juce::String (metronome.shownBpm.load(), 2), bpmBounds, juce::Justification::centred, false);

    if (followingHost)
    {
        g.setColour (theme().accent);
        g.setFont (getNoteFont (juce::jlimit (7.0f, 11.0f, 0.32f * bpmSize), 600));
        g.drawText ("HOST", bpmBounds.reduced (4, 3), juce::Justification::topRight, false);
    }
}

void MetronomeBar::paintMeter (juce::Graphics& g)
{
    // Pressing either number lights the whole meter segment.
    drawSegment (g, meterBounds, {}, pressedArea == beatsArea || pressedArea == unitArea);
    if (meterBounds.isEmpty())
        return;

    g.setFont (valueFont());
    // Only the number being edited is left out; the slash and the other number stay visible beside
    // the field.
    if (! (isEditing() && editMode == 2))
    {
        g.setColour (theme().textPrimary);
        g.drawText (juce::String (metronome.numerator.load()), beatsBounds.withTrimmedRight (2),
                    juce::Justification::centredRight, false);
    }

    g.setColour (theme().textSecondary);
    g.drawText ("/", juce::Rectangle<int>::leftTopRightBottom (beatsBounds.getRight(), meterBounds.getY(), unitBounds.getX(), meterBounds.getBottom()),
                juce::Justification::centred, false);

    if (! (isEditing() && editMode == 3))
    {
        g.setColour (theme().textPrimary);
        g.drawText (juce::String (metronome.denominator.load()), unitBounds.withTrimmedLeft (2),
                    juce::Justification::centredLeft, false);
    }
}

void MetronomeBar::paintPlay (juce::Graphics& g)
{
    const bool active = metronome.isRunning() || metronome.followingHost;
    drawSegment (g, playBounds, {}, pressedArea == playArea || active);
    if (playBounds.isEmpty())
        return;

    const auto area = playBounds.toFloat();
    const auto d = juce::jlimit (6.0f, 18.0f, 0.5f * area.getHeight());
    const auto beat = metronome.beat.load();
    // Even beats light the left dot and odd ones the right, so beats 0, 1 and 2 give left, right,
    // left. With -1 neither dot is lit.
    const auto lit = active ? beat % 2 : -1;

    for (int dot = 0; dot < 2; ++dot)
    {
        // The pair is centred: with d = 14 the first dot starts 17.5 px left of the middle and the
        // second 21 px after the first.
        const juce::Rectangle<float> ellipse (area.getCentreX() - 1.25f * d + (float) dot * 1.5f * d,
                                              area.getCentreY() - d / 2.0f, d, d);
        if (dot != lit)
        {
            g.setColour (theme().iconMuted);
            g.drawEllipse (ellipse.reduced (0.5f), 1.2f);
            continue;
        }

        const auto colour = beatColour (beat == 0);
        if (isGlowEnabled())
        {
            juce::Path shape;
            shape.addEllipse (ellipse);
            drawGlowFill (glow, g, shape, colour, d, 1.0f);
        }
        else
        {
            // With glow off, a wider disc of the same colour at about 28 % opacity lies behind the
            // lit dot.
            g.setColour (colour.withAlpha ((juce::uint8) 0x47));
            g.fillEllipse (ellipse.expanded (0.24f * d));
        }
        g.setColour (colour);
        g.fillEllipse (ellipse);
    }
}

//==============================================================================
void MetronomeBar::mouseDown (const juce::MouseEvent& event)
{
    pressedArea = hitArea (event.getPosition());
    dragged = false;
    dragStartY = event.y;
    // dragTo works from these values and the whole distance since the press, so rounding does not
    // add up over many drag events.
    startBpm = metronome.bpm;
    startBeats = metronome.numerator;
    startUnit = metronome.denominator;
    repaint();
}

void MetronomeBar::mouseDrag (const juce::MouseEvent& event)
{
    // A tempo that follows the host cannot be dragged. As dragged stays false, mouseUp then treats
    // the gesture as a click, which does nothing on the tempo.
    if (pressedArea == bpmArea && metronome.followingHost)
        return;
    // The distance is rounded first: 2.4 px is still a click, 2.6 px a drag. Once a drag has
    // begun, coming back near the start does not end it.
    if (! dragged && juce::roundToInt (event.position.getDistanceFrom (event.mouseDownPosition)) <= dragSlop)
        return;

    dragged = true;
    // Screen y grows downwards, so the difference is positive when the pointer moves up, which
    // raises the value.
    dragTo (dragStartY - event.y, event.mods.isShiftDown());
    repaint();
}

void MetronomeBar::dragTo (int dy, bool fine)
{
    switch (pressedArea)
    {
        case bpmArea:
            // From 120, 20 px up gives 130, or 122 with Shift.
            metronome.bpm = clampBpm (startBpm + dy * (fine ? 0.1 : 0.5));
            // The tempo is reported during the drag as well; changes to the meter are reported
            // only by mouseUp.
            notifyChange();
            break;
        case beatsArea:
            // Integer division drops the remainder in both directions: from 4 beats, 7 px changes
            // nothing and 17 px up gives 6.
            metronome.numerator = clampBeats (startBeats + dy / pixelsPerBeat);
            metronome.denominator = clampUnit (startUnit);
            break;
        case unitArea:
        {
            // The steps count from the table entry nearest to the starting unit and stop at the
            // ends of the table.
            const auto index = juce::jlimit (0, (int) meterUnits.size() - 1, nearestUnitIndex (startUnit) + dy / pixelsPerUnitStep);
            metronome.numerator = clampBeats (startBeats);
            metronome.denominator = meterUnits[(size_t) index];
            break;
        }
        case tapArea:
        case playArea:
        case noArea:
            break;
    }
}

void MetronomeBar::mouseUp (const juce::MouseEvent&)
{
    const auto released = pressedArea;
    pressedArea = noArea;
    repaint();

    // A drag that began on Tap or play ends here too, so it does not press them.
    if (dragged)
    {
        notifyChange();
        return;
    }

    // A single click acts only on Tap and play; the values need a double click to open for typing.
    if (released == tapArea || released == playArea)
        press (released);
}

void MetronomeBar::mouseDoubleClick (const juce::MouseEvent& event)
{
    const auto area = hitArea (event.getPosition());
    // Tap and play are left out because mouseUp already handles each click of the pair; a press
    // here would add a third tap or toggle.
    if (area != tapArea && area != playArea)
        press (area);
}

void MetronomeBar::mouseWheelMove (const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel)
{
    // Only the sign of the wheel movement counts, so each event is one step however far the wheel
    // turned.
    if (wheel.deltaY != 0.0f)
        nudge (hitArea (event.getPosition()), wheel.deltaY > 0.0f ? 1 : -1, event.mods.isShiftDown());
}

void MetronomeBar::press (HitArea area)
{
    switch (area)
    {
        case tapArea:
            metronome.tapTempo();
            notifyChange();
            break;
        case playArea:
            metronome.setRunning (! metronome.isRunning());
            notifyChange();
            break;
        case beatsArea: beginEdit (2); break;
        case unitArea:  beginEdit (3); break;
        case bpmArea:
            // While the host sets the tempo, its field does not open.
            if (! metronome.followingHost)
                beginEdit (1);
            break;
        case noArea:
            break;
    }
    repaint();
}

// Moves one value by a single step, stopping at the limits instead of wrapping round. Shift
// matters only for the tempo, where the step is 0.1 instead of 1. Tap, play and noArea are
// ignored.
void MetronomeBar::nudge (HitArea area, int direction, bool fine)
{
    switch (area)
    {
        case beatsArea:
            metronome.numerator = clampBeats (metronome.numerator + direction);
            metronome.denominator = clampUnit (metronome.denominator);
            notifyChange();
            break;
        case unitArea:
        {
            // A unit that is not in the table moves from its nearest entry, so after the first
            // step it is one of meterUnits.
            const auto index = juce::jlimit (0, (int) meterUnits.size() - 1, nearestUnitIndex (metronome.denominator) + direction);
            metronome.denominator = meterUnits[(size_t) index];
            metronome.numerator = clampBeats (metronome.numerator);
            notifyChange();
            break;
        }
        case bpmArea:
            if (! metronome.followingHost)
            {
                metronome.bpm = clampBpm (metronome.bpm + direction * (fine ? 0.1 : 1.0));
                notifyChange();
            }
            break;
        case tapArea:
        case playArea:
        case noArea:
            break;
    }
    repaint();
}

void MetronomeBar::notifyChange()
{
    if (onChange)
        onChange();
}

//==============================================================================
void MetronomeBar::beginEdit (int mode)
{
    // The colours follow the theme in force when the editing starts.
    valueEditor.setColour (juce::TextEditor::backgroundColourId, theme().fieldBackground);
    valueEditor.setColour (juce::TextEditor::outlineColourId, theme().accent);
    valueEditor.setColour (juce::TextEditor::focusedOutlineColourId, theme().focusRing);
    valueEditor.setColour (juce::TextEditor::textColourId, theme().textPrimary);

    editMode = mode;
    // The stop that holds the keyboard has to be found before the field takes the focus below;
    // closeField gives it back. It stays null when the edit began with the mouse and no stop had
    // the focus.
    keysGoBackTo = nullptr;
    for (auto& stop : stops)
        if (stop.hasKeyboardFocus (false))
            keysGoBackTo = &stop;

    if (mode == 1)
    {
        valueEditor.setInputRestrictions (7, "0123456789.");
        valueEditor.setText (juce::String (metronome.bpm.load(), 2), false);
    }
    else
    {
        valueEditor.setInputRestrictions (2, "0123456789");
        valueEditor.setText (juce::String (mode == 2 ? metronome.numerator.load() : metronome.denominator.load()), false);
    }

    // resized places the field by editMode, so the mode is set before this call and the field is
    // shown only after it.
    resized();
    valueEditor.setVisible (true);
    valueEditor.grabKeyboardFocus();
    valueEditor.selectAll();
    repaint();
}

void MetronomeBar::commitEdit()
{
    if (! valueEditor.isVisible() || editMode == 0)
        return;

    // Signs and exponents cannot be typed; anything that is not a positive number is ignored.
    const auto text = valueEditor.getText();
    // The mode is cleared before closeField moves the focus: the loss of focus calls commitEdit
    // again, and that call must find nothing to commit.
    const auto mode = std::exchange (editMode, 0);
    if (mode == 1)
    {
        // A typed 1000 becomes 400 and a 5 becomes 20; an empty field or 0 leaves the tempo as it
        // was.
        if (const auto value = text.getDoubleValue(); value > 0.0)
            metronome.bpm = clampBpm (value);
    }
    else if (const auto number = text.getIntValue(); number > 0)
    {
        if (mode == 2)
        {
            // Typing 20 gives 16 beats; the lower limit needs no check, as the number is already
            // above 0.
            metronome.numerator = juce::jmin (number, maxBeats);
            metronome.denominator = clampUnit (metronome.denominator);
        }
        else
        {
            // A typed unit snaps to the nearest entry of meterUnits.
            metronome.setTimeSignature (metronome.numerator, meterUnits[(size_t) nearestUnitIndex (number)]);
        }
    }

    // Reached for ignored input too, so the field closes and onChange is called either way.
    closeField();
    notifyChange();
    resized();
    repaint();
}

void MetronomeBar::cancelEdit()
{
    // With the mode at 0, the loss of focus that follows cannot commit the text being given up.
    editMode = 0;
    closeField();
    repaint();
}

// A field hidden while it has the keyboard hands it to its parents, which give it to the first
// control near them that takes it (the status bar's Grab, which Return would then press): given
// away first, it goes back to the window's owner, as before the edit, or to the stop of Tab that
// the edit was begun from.
void MetronomeBar::closeField()
{
    auto* stop = std::exchange (keysGoBackTo, nullptr);
    // If the focus has already gone to another control, as after a click elsewhere, it is left
    // there.
    if (valueEditor.hasKeyboardFocus (true))
    {
        // The stop may have been hidden since the edit began, for instance when the bar became too
        // narrow for its segment; the focus is then given away instead.
        if (stop != nullptr && stop->isShowing())
            stop->grabKeyboardFocus();
        else
            valueEditor.giveAwayKeyboardFocus();
    }
    valueEditor.setVisible (false);
}

//==============================================================================
void MetronomeBar::timerCallback()
{
    const int beatCounter = metronome.beatCounter;
    const int roundedTempo = juce::roundToInt (metronome.shownBpm.load());
    const bool active = metronome.isRunning() || metronome.followingHost;
    const int beat = metronome.beat;
    const int beats = metronome.numerator;
    const int unit = metronome.denominator;

    // Most polls can end here: without a difference in one of these six values nothing is
    // repainted.
    if (beatCounter == lastBeatCounter && roundedTempo == lastRoundedTempo && active == lastActive && beat == lastBeat
        && beats == lastBeats && unit == lastUnit)
        return;

    lastBeatCounter = beatCounter;
    lastRoundedTempo = roundedTempo;
    lastActive = active;
    lastBeat = beat;
    lastBeats = beats;
    lastUnit = unit;
    // Changes during an edit are recorded but not painted at once; commitEdit and cancelEdit both
    // repaint, which brings the bar up to date.
    if (! isEditing())
        repaint();
}

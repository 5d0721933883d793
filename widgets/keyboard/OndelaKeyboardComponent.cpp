/*
 * Keeps the keyboard's display state, decides which keys are lit and in which colour, and works
 * out where each key lies. Lit keys come from one of two sources, the shared MIDI keyboard state
 * or a list given by setDisplayedNotes, and isKeyDown is where that choice is made. The fast tick,
 * the base's timer and most mouse handlers end in refreshLitKeys, which collects the lit keys, has
 * the cache compare them with the last ones and repaints just the areas that differ. The note
 * lists must stay sorted, because they are looked up by binary search.
 */
#include "widgets/keyboard/OndelaKeyboardComponent.h"
#include "canvas/kit/glow/GlowPainter.h"
#include "canvas/kit/glow/GlowSetting.h"
#include "canvas/kit/look/Theme.h"
#include "engine/theory/KeyTable.h"
#include "engine/theory/NoteNaming.h"
#include "widgets/common/NoteColours.h"

#include <algorithm>

namespace
{
// About 60 refreshes a second.
constexpr int refreshIntervalMs = 16;
// One bit for each of the 16 MIDI channels, all set.
constexpr int anyChannel = 0xffff;
constexpr float fadedSaturation = 0.5f;
constexpr float fadedNeonSaturation = 0.26f;
constexpr float fadedBrightness = 1.15f;

// Needs an ascending list; setHeldKeys and setDisplayedNotes sort theirs before storing them.
bool isInSorted (const std::vector<int>& sortedNotes, int note)
{
    return std::binary_search (sortedNotes.begin(), sortedNotes.end(), note);
}
} // namespace

// Only a reference to the state is kept, so the state must outlive this component. The skin is set
// before the tick starts, so a refresh finds one in place; the skin list must not be empty, as its
// first entry is taken.
OndelaKeyboardComponent::OndelaKeyboardComponent (juce::MidiKeyboardState& stateToShow)
    : juce::MidiKeyboardComponent (stateToShow, horizontalKeyboard),
      keyboardState (stateToShow)
{
    // the keys draw everything themselves: no separator lines, no shadow from the base
    setColour (keySeparatorLineColourId, juce::Colours::transparentBlack);
    setColour (shadowColourId, juce::Colours::transparentBlack);
    setSkin (getKeyboardSkins().front());

    tick.callback = [this] { refreshLitKeys(); };
    tick.startTimer (refreshIntervalMs);
}

OndelaKeyboardComponent::~OndelaKeyboardComponent() = default;

//==============================================================================
void OndelaKeyboardComponent::setSkin (const KeyboardSkin& newSkin)
{
    skin = newSkin;
    setColour (whiteNoteColourId, skin.backgroundColour);
    setColour (textLabelColourId, skin.labelColour);
    // Masks kept for the previous skin must be gone before the repaint draws with the new one.
    kept.forgetLook();
    repaint();
}

void OndelaKeyboardComponent::setNoteColourMode (int mode)
{
    if (mode == noteColourMode)
        return;
    noteColourMode = mode;
    repaint();
}

void OndelaKeyboardComponent::setLabelFont (const juce::String& family)
{
    if (family == labelFontFamily)
        return;
    labelFontFamily = family;
    repaint();
}

void OndelaKeyboardComponent::setKeyEdge (float opacity)
{
    // Compares with a tolerance, so rounding noise in the float causes no repaint.
    if (juce::approximatelyEqual (opacity, keyEdge))
        return;
    keyEdge = opacity;
    repaint();
}

void OndelaKeyboardComponent::setShowOctaveLabels (bool show)
{
    if (show == showOctaveLabels)
        return;
    showOctaveLabels = show;
    repaint();
}

void OndelaKeyboardComponent::setSustainFade (bool fade)
{
    if (fade == sustainFade)
        return;
    sustainFade = fade;
    repaint();
}

void OndelaKeyboardComponent::setNamingScheme (int scheme)
{
    if (scheme == namingScheme)
        return;
    namingScheme = scheme;
    repaint();
}

void OndelaKeyboardComponent::setKeyTableIndex (int index)
{
    if (index == keyTableIndex)
        return;
    keyTableIndex = index;
    repaint();
}

void OndelaKeyboardComponent::setHeldKeys (std::vector<int> keys)
{
    // Sorted first, so the same keys in another order count as no change: { 64, 60 } equals a
    // stored { 60, 64 }.
    std::sort (keys.begin(), keys.end());
    if (keys == heldKeys)
        return;
    heldKeys = std::move (keys);
    // Held keys matter to the lit keys only through the fade. With it off they are just stored,
    // and setSustainFade repaints when it is turned on.
    if (sustainFade)
        refreshLitKeys();
}

void OndelaKeyboardComponent::setDisplayedNotes (std::vector<int> notes)
{
    std::sort (notes.begin(), notes.end());
    // The flag has to be tested too: a first call with an empty list equals the empty stored one,
    // yet must still switch away from the keyboard state's notes.
    if (showDisplayedNotes && notes == displayedNotes)
        return;
    displayedNotes = std::move (notes);
    showDisplayedNotes = true;
    refreshLitKeys();
}

void OndelaKeyboardComponent::clearDisplayedNotes()
{
    if (! showDisplayedNotes)
        return;
    showDisplayedNotes = false;
    displayedNotes.clear();
    refreshLitKeys();
}

void OndelaKeyboardComponent::setKeyLabels (std::map<int, juce::String> labels)
{
    if (labels == keyLabels)
        return;

    // the keys whose label came, went or changed
    std::vector<int> changed;
    // Finds new and altered labels; the second loop finds the removed ones, so no note is listed
    // twice. From { 60: C, 64: E } to { 60: C, 67: G } this gives 67, then 64. Both loops need the
    // old labels, so they run before the move.
    for (const auto& [note, text] : labels)
        if (const auto old = keyLabels.find (note); old == keyLabels.end() || old->second != text)
            changed.push_back (note);
    for (const auto& [note, text] : keyLabels)
        if (labels.count (note) == 0)
            changed.push_back (note);

    keyLabels = std::move (labels);
    for (const auto note : changed)
        if (note >= getRangeStart() && note <= getRangeEnd())
            repaint (getRectangleForKey (note).getSmallestIntegerContainer());
}

void OndelaKeyboardComponent::setLabelSizingText (const juce::String& text)
{
    if (text == labelSizingText)
        return;
    labelSizingText = text;
    repaint();
}

//==============================================================================
bool OndelaKeyboardComponent::isBlackKey (int note) noexcept
{
    return juce::MidiMessage::isMidiNoteBlack (pitchClassOf (note));
}

// The two sources never mix: while displayed notes are shown, a note on in the keyboard state does
// not count.
bool OndelaKeyboardComponent::isKeyDown (int note) const
{
    return showDisplayedNotes ? isInSorted (displayedNotes, note) : keyboardState.isNoteOnForChannels (anyChannel, note);
}

bool OndelaKeyboardComponent::isKeyDownForDrawing (int note, bool baseDown) const
{
    // The idle picture must hold no lit key, whatever is down while it is being painted.
    if (kept.paintingIdleKeys)
        return false;
    return showDisplayedNotes ? isInSorted (displayedNotes, note) : baseDown;
}

bool OndelaKeyboardComponent::isHoveredForDrawing (int note) const
{
    return ! kept.paintingIdleKeys && note == hoverNote;
}

juce::Colour OndelaKeyboardComponent::noteColour (int note) const
{
    // Auto is resolved at each call and not stored, so it follows a later change of skin.
    auto mode = noteColourMode;
    if (mode == autoNoteColours)
        mode = skin.isNeon() ? rainbowNoteColours : accentNoteColours;
    // the key table is ordered by tonic, so the index modulo 12 is the tonic
    return noteColourForMode (mode, note, pitchClassOf (keyTableIndex));
}

juce::Colour OndelaKeyboardComponent::noteFill (int note) const
{
    const auto colour = noteColour (note);
    if (skin.isNeon())
        return colour.withMultipliedSaturation (skin.neonSaturation);
    return colour.withAlpha (theme().keyHighlight.getAlpha());
}

juce::Colour OndelaKeyboardComponent::litColour (int note, juce::Colour colour) const
{
    // A key is held by the pedal alone when it is down in the keyboard state but missing from
    // heldKeys. With 60 and 64 down and heldKeys { 60 }, only 64 is washed out. Displayed notes
    // are never faded.
    const auto pedalOnly = sustainFade && ! showDisplayedNotes && isKeyDown (note) && ! isInSorted (heldKeys, note);
    if (! pedalOnly)
        return colour;
    return colour.withMultipliedSaturation (skin.isNeon() ? fadedNeonSaturation : fadedSaturation)
                 .withMultipliedBrightness (fadedBrightness);
}

float OndelaKeyboardComponent::whiteKeyInset (int note) const
{
    return isGlowEnabled() && ! kept.paintingIdleKeys && isKeyDown (note) ? 0.0f : skin.whiteInset;
}

//==============================================================================
void OndelaKeyboardComponent::collectLitKeys (LitKeys& into) const
{
    // Emptied first, so a caller may pass the same list again. Walking the range upwards gives the
    // ascending order, and keys outside the range are left out.
    into.clear();
    for (int note = getRangeStart(); note <= getRangeEnd(); ++note)
        if (isKeyDown (note))
            into.push_back ({ note, noteColour (note), sustainFade && ! showDisplayedNotes && ! isInSorted (heldKeys, note) });
}

OndelaKeyboardComponent::LitKeys OndelaKeyboardComponent::litKeys() const
{
    LitKeys lit;
    collectLitKeys (lit);
    return lit;
}

void OndelaKeyboardComponent::refreshLitKeys()
{
    // The hover note goes in as well, so a key can count as changed without its light changing.
    const auto& changed = kept.changedKeys ([this] (LitKeys& into) { collectLitKeys (into); }, hoverNote);
    if (changed.empty())
        return;

    // the keys that changed, each once, with as much around them as their glow reaches
    juce::RectangleList<int> keys;
    // Changed notes may lie outside the range and are skipped. Each area covers the full height,
    // so the glow's reach needs adding only sideways below.
    for (const auto note : changed)
        if (note >= getRangeStart() && note <= getRangeEnd())
            keys.add (getRectangleForKey (note).getSmallestIntegerContainer().withY (0).withHeight (getHeight()));
    const auto around = isGlowEnabled() ? GlowPainter::reach (0, getKeyWidth()) : 0;
    for (const auto& area : keys)
        repaint (area.expanded (around, 0));
}

//==============================================================================
juce::Range<float> OndelaKeyboardComponent::getKeyPosition (int midiNoteNumber, float whiteWidth) const
{
    // key starts in white-key widths within an octave, as the base places them
    static const auto startInOctave = [r = (double) getBlackNoteWidthProportion()]
    {
        // With r = 0.7, C sharp starts at 1 - 0.42 = 0.58 and, being 0.7 wide, ends at 1.28 white
        // keys.
        return std::array<double, 12> { 0.0, 1.0 - 0.6 * r, 1.0, 2.0 - 0.4 * r, 2.0, 3.0, 4.0 - 0.7 * r,
                                        4.0, 5.0 - 0.5 * r, 5.0, 6.0 - 0.3 * r, 6.0 };
    }();

    const auto width = (double) whiteWidth;
    // Each octave is seven white keys wide. For note 61, a white width of 20 and r = 0.7: (35 +
    // 0.58) * 20 = 711.6, and adding 14 gives 725.6, so the key runs from 712 to 726.
    const auto start = (7.0 * (double) (midiNoteNumber / 12) + startInOctave[(size_t) pitchClassOf (midiNoteNumber)]) * width;
    const auto length = isBlackKey (midiNoteNumber) ? (double) getBlackNoteWidthProportion() * width : width;

    // std::round takes halves away from zero: neighbouring white keys share their edge pixel
    const auto first = std::round (start);
    const auto last = juce::jmax (std::round (juce::jmax (start + length, start)), first);
    return { (float) first, (float) last };
}

OndelaKeyboardComponent::KeyShape OndelaKeyboardComponent::keyShape (int note, float inset) const
{
    const auto height = (float) getHeight();
    const auto key = getRectangleForKey (note);
    // The neon skin leaves a margin above and below the keys, limited by the key width. At height
    // 100 and key width 20 it is min (11, 14) = 11, available is 89 - 11 = 78 and blackLength
    // 54.6. A very low component still gets 2 px.
    const auto margin = skin.isNeon() ? juce::jmin (0.11f * height, 0.7f * getKeyWidth()) : 0.0f;
    const auto available = juce::jmax (height - margin, margin + 2.0f) - margin;
    const auto blackLength = margin > 0.0f ? 0.7f * available : 0.7f * height;
    // Turns a rectangle without a positive size into an empty one.
    const auto positive = [] (juce::Rectangle<float> r) { return r.getWidth() > 0.0f && r.getHeight() > 0.0f ? r : juce::Rectangle<float>(); };

    // A black key is all body, and the inset does not apply to it.
    if (isBlackKey (note))
        return { {}, positive ({ key.getX(), margin, key.getWidth(), blackLength }) };

    const auto below = note - 1, above = note + 1;
    // The upper part is narrowed only by black neighbours inside the range. Note 62 is narrowed on
    // both sides, but if the range starts at 62, its left side runs to the key's own edge.
    const auto left = isBlackKey (below) && below >= getRangeStart() ? getRectangleForKey (below).getRight() + inset : key.getX() + inset;
    const auto right = isBlackKey (above) && above <= getRangeEnd() ? getRectangleForKey (above).getX() - inset : key.getRight() - inset;
    // One pixel longer than the black keys, so upper part and body overlap and leave no seam.
    // Widths are kept to at least 1 px when the inset would use them up.
    return { positive ({ left, margin, juce::jmax (right - left, 1.0f), blackLength + 1.0f }),
             positive ({ key.getX() + inset, margin + blackLength, juce::jmax (key.getWidth() - 2.0f * inset, 1.0f), available - blackLength }) };
}

int OndelaKeyboardComponent::edgeThickness() const
{
    // Width 40 gives 1.8, so 2 px; width 80 gives 3.6, which rounds to 4 and is limited to 3.
    return juce::jlimit (1, 3, (int) std::nearbyint (0.045f * getKeyWidth()));
}

juce::String OndelaKeyboardComponent::getWhiteNoteText (int midiNoteNumber)
{
    if (pitchClassOf (midiNoteNumber) != 0)
        return {};
    return noteNameWithOctave (midiNoteNumber, getOctaveForMiddleC(), namingScheme, keyTableIndex);
}

//==============================================================================
void OndelaKeyboardComponent::updateHoverNote (const juce::MouseEvent& event, bool leaving)
{
    // -1 stands for no key. The position is converted first, as the event may be relative to
    // another component.
    const auto note = leaving ? -1 : getNoteAndVelocityAtPosition (event.getEventRelativeTo (this).position).note;
    if (note == hoverNote)
        return;

    const auto previous = hoverNote;
    hoverNote = note;
    if (skin.isNeon())
    {
        repaint();
        return;
    }
    // Other skins repaint just the key left and the key entered; the range check drops a -1.
    for (const auto key : { previous, note })
        if (key >= getRangeStart() && key <= getRangeEnd())
            repaint (getRectangleForKey (key).getSmallestIntegerContainer());
}

void OndelaKeyboardComponent::mouseMove (const juce::MouseEvent& event)
{
    juce::MidiKeyboardComponent::mouseMove (event);
    updateHoverNote (event, false);
}

void OndelaKeyboardComponent::mouseEnter (const juce::MouseEvent& event)
{
    juce::MidiKeyboardComponent::mouseEnter (event);
    updateHoverNote (event, false);
}

void OndelaKeyboardComponent::mouseExit (const juce::MouseEvent& event)
{
    juce::MidiKeyboardComponent::mouseExit (event);
    updateHoverNote (event, true);
    refreshLitKeys();
}

void OndelaKeyboardComponent::mouseDown (const juce::MouseEvent& event)
{
    // The base goes first, since it plays the click into the keyboard state. The refresh then
    // shows the pressed key at once, without waiting for the tick, and already sees the new hover
    // note.
    juce::MidiKeyboardComponent::mouseDown (event);
    updateHoverNote (event, false);
    refreshLitKeys();
}

void OndelaKeyboardComponent::mouseDrag (const juce::MouseEvent& event)
{
    juce::MidiKeyboardComponent::mouseDrag (event);
    updateHoverNote (event, false);
    refreshLitKeys();
}

void OndelaKeyboardComponent::mouseUp (const juce::MouseEvent& event)
{
    juce::MidiKeyboardComponent::mouseUp (event);
    updateHoverNote (event, false);
    refreshLitKeys();
}

void OndelaKeyboardComponent::resized()
{
    // Everything kept for the old key size is dropped before the base lays the keys out again.
    kept.forgetSize();
    juce::MidiKeyboardComponent::resized();
}

void OndelaKeyboardComponent::timerCallback()
{
    juce::MidiKeyboardComponent::timerCallback();
    // The tick refreshes separately; whichever comes second finds no difference left and repaints
    // nothing.
    refreshLitKeys();
}

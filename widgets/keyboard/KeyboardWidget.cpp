/*
 * Keeps the keyboard's settings and passes them to the keys, turns note snapshots into lit keys
 * and labels, and fits the keys to the width. Apart from setStyle, a setter returns when nothing
 * changed and otherwise stores the value first, because headerHeight, rebuildKeyLabels and
 * painting read the stored fields. Changes that can alter the header's height go on to resized,
 * which places the keys below it. Loading runs the same setters, so stored values meet the same
 * limits as live ones.
 */
#include "widgets/keyboard/KeyboardWidget.h"
#include "canvas/kit/layers/ComponentPicture.h"
#include "engine/theory/NoteNaming.h"
#include "widgets/common/NoteColours.h"
#include "widgets/common/WidgetAttributes.h"

namespace
{
constexpr int keyboardHighestNote = 127;

// The layout keys, in the order they are written.
constexpr const char* keyboardLowKey = "kbLow";
constexpr const char* keyboardHighKey = "kbHigh";
constexpr const char* styleKey = "kbStyle";
constexpr const char* keyColourKey = "kbKeyColor";
constexpr const char* showSustainKey = "kbShowSustain";
constexpr const char* showNoteNamesKey = "kbShowNoteNames";
constexpr const char* keyboardLabelModeKey = "kbNoteLabelMode";
constexpr const char* labelPlacementKey = "kbLabelPlacement";
constexpr const char* showOctavesKey = "kbShowOctaves";
constexpr const char* keyEdgeKey = "kbKeyEdge";
constexpr const char* sustainFadeKey = "kbSustainFade";
} // namespace

KeyboardWidget::KeyboardWidget (juce::MidiKeyboardState& keyboardState, std::function<bool()> sustainQuery,
                                std::function<void (bool)> sustainSwitch)
    : keyboardComponent (keyboardState),
      styleName (getKeyboardSkins().front().name),
      isSustainOn (std::move (sustainQuery)),
      onSustainToggled (std::move (sustainSwitch))
{
    // The defaults go to the keys directly: setRange and the other setters that compare first
    // would see no change and pass nothing on.
    keyboardComponent.setAvailableRange (juce::jlimit (0, keyboardHighestNote, lowNote), juce::jlimit (0, keyboardHighestNote, highNote));
    keyboardComponent.setScrollButtonsVisible (false);
    keyboardComponent.setOctaveForMiddleC (standardMiddleCOctave);
    keyboardComponent.setSkin (findKeyboardSkin (styleName));
    keyboardComponent.setLabelFont (getFontFamily());
    keyboardComponent.setNoteColourMode (keyColourMode);
    keyboardComponent.setKeyEdge (keyEdge);
    keyboardComponent.setSustainFade (sustainFade);
    addAndMakeVisible (keyboardComponent);
    ComponentPicture::attach (*this);
}

KeyboardWidget::~KeyboardWidget() = default;

//==============================================================================
void KeyboardWidget::setRange (int low, int high)
{
    // low stops at 126 so that low + 1 is still a valid note. A high end that is not above low
    // becomes low + 1: 60, 60 gives 60..61, and 130, 60 gives 126..127.
    low = juce::jlimit (0, keyboardHighestNote - 1, low);
    high = high >= low + 1 ? juce::jmin (high, keyboardHighestNote) : low + 1;
    if (low == lowNote && high == highNote)
        return;

    lowNote = low;
    highNote = high;
    // The keys need the new range first: rebuildKeyLabels filters notes by it, and resized counts
    // its white keys to set their width.
    keyboardComponent.setAvailableRange (low, high);
    rebuildKeyLabels();
    resized();
    repaint();
}

void KeyboardWidget::setStyle (const juce::String& name)
{
    // The name is stored as given, so one that no skin has is still saved unchanged.
    styleName = name;
    keyboardComponent.setSkin (findKeyboardSkin (name));
}

void KeyboardWidget::setKeyColourMode (int mode)
{
    mode = juce::jlimit (autoNoteColours, lastNoteColourMode, mode);
    if (mode == keyColourMode)
        return;
    keyColourMode = mode;
    keyboardComponent.setNoteColourMode (mode);
}

void KeyboardWidget::setKeyEdge (float opacity)
{
    // NaN would pass through jlimit and compare equal to nothing; replaced by the current value,
    // it ends the call at the next check.
    opacity = std::isnan (opacity) ? keyEdge : juce::jlimit (0.0f, 1.0f, opacity);
    if (juce::approximatelyEqual (opacity, keyEdge))
        return;
    keyEdge = opacity;
    keyboardComponent.setKeyEdge (opacity);
}

void KeyboardWidget::setShowSustain (bool show)
{
    if (show == showSustain)
        return;
    showSustain = show;
    resized();
    repaint();
}

void KeyboardWidget::setShowNoteNames (bool show)
{
    if (show == showNoteNames)
        return;
    showNoteNames = show;
    rebuildKeyLabels();
    resized();
    repaint();
}

void KeyboardWidget::setNoteLabelMode (int mode)
{
    mode = juce::jlimit (0, 2, mode);
    if (mode == labelMode)
        return;
    labelMode = mode;
    // The mode changes the labels' text and the text that sizes them, but not the header's height,
    // so no resized is needed.
    rebuildKeyLabels();
    if (showNoteNames)
        repaint();
}

void KeyboardWidget::setLabelPlacement (int placement)
{
    placement = juce::jlimit (0, 1, placement);
    if (placement == labelPlacement)
        return;
    labelPlacement = placement;
    // Moving to the keys fills their label map, moving above them empties it; the header then
    // grows or shrinks to match.
    rebuildKeyLabels();
    resized();
    repaint();
}

void KeyboardWidget::setShowOctaves (bool show)
{
    if (show == showOctaves)
        return;
    showOctaves = show;
    keyboardComponent.setShowOctaveLabels (show);
}

void KeyboardWidget::setSustainFade (bool fade)
{
    if (fade == sustainFade)
        return;
    sustainFade = fade;
    keyboardComponent.setSustainFade (fade);
}

//==============================================================================
void KeyboardWidget::onNotes (const NoteSnapshot& snapshot)
{
    std::vector<int> sounding (snapshot.sounding.begin(), snapshot.sounding.end());
    // With a device chosen the keys are given this snapshot's notes; without one that list is
    // withdrawn.
    if (getMidiDeviceId().isNotEmpty())
        keyboardComponent.setDisplayedNotes (sounding);
    else
        keyboardComponent.clearDisplayedNotes();
    keyboardComponent.setHeldKeys ({ snapshot.held.begin(), snapshot.held.end() });
    // the keys show the new notes now rather than at their own next refresh
    keyboardComponent.refreshLitKeys();

    // A chord without a root counts as noChord whatever its type, so a type that changes without a
    // root does not rebuild the labels.
    const auto type = snapshot.chord.root < 0 || snapshot.chord.type == noChord ? noChord : snapshot.chord.type;
    // The labels depend on these three values, so they are left alone when none changed. The
    // return comes after refreshLitKeys so that a change in the held keys alone still reaches the
    // keys.
    if (sounding == soundingNotes && snapshot.chordRoot == chordRoot && type == chordType)
        return;

    soundingNotes = std::move (sounding);
    chordRoot = snapshot.chordRoot;
    chordType = type;
    rebuildKeyLabels();
    // labels above the keys live in the header; those on the keys repaint their keys themselves
    if (showNoteNames && labelPlacement == 0)
        repaint (0, 0, getWidth(), headerHeight());
}

void KeyboardWidget::setMidiDevice (const juce::String& identifier, const juce::String& name)
{
    // a repeat of the same device keeps the notes it shows
    if (identifier == getMidiDeviceId() && name == getMidiDeviceName())
        return;

    VizWidget::setMidiDevice (identifier, name);
    // Setting an empty list is not the same as clearing it: the keys stay with the list that
    // onNotes fills for a device, and it has no notes yet.
    if (identifier.isEmpty())
        keyboardComponent.clearDisplayedNotes();
    else
        keyboardComponent.setDisplayedNotes ({});
}

void KeyboardWidget::namingChanged()
{
    // A scheme above 2 counts as 2, here and in the label code, so that keys and labels agree.
    keyboardComponent.setNamingScheme (juce::jmin (getEffectiveNoteNames(), 2));
    keyboardComponent.setKeyTableIndex (getKeyIndex());
    rebuildKeyLabels();
    resized();
}

void KeyboardWidget::fontChanged()
{
    keyboardComponent.setLabelFont (getFontFamily());
}

//==============================================================================
void KeyboardWidget::saveAttributes (juce::XmlElement& element) const
{
    // No setting is skipped for being at its default, since loadAttributes mostly takes a missing
    // key to mean the value the widget already has.
    element.setAttribute (keyboardLowKey, lowNote);
    element.setAttribute (keyboardHighKey, highNote);
    element.setAttribute (styleKey, styleName);
    element.setAttribute (keyColourKey, keyColourMode);
    writeFlagAttribute (element, showSustainKey, showSustain);
    writeFlagAttribute (element, showNoteNamesKey, showNoteNames);
    element.setAttribute (keyboardLabelModeKey, labelMode);
    element.setAttribute (labelPlacementKey, labelPlacement);
    writeFlagAttribute (element, showOctavesKey, showOctaves);
    writeFloatAttribute (element, keyEdgeKey, keyEdge);
    writeFlagAttribute (element, sustainFadeKey, sustainFade);
}

void KeyboardWidget::loadAttributes (const juce::XmlElement& element)
{
    // Both ends go in together, so they are limited as a pair. If only the low end is stored, as
    // 110, over a current range of 21..108, the result is 110..111.
    setRange (readLayoutInt (element, keyboardLowKey, lowNote), readLayoutInt (element, keyboardHighKey, highNote));
    setStyle (element.getStringAttribute (styleKey, styleName));
    setKeyColourMode (readIntAttribute (element, keyColourKey, keyColourMode, autoNoteColours, lastNoteColourMode));
    // the one key whose absence does not keep the current value: it shows the button
    setShowSustain (readLayoutFlag (element, showSustainKey, true));
    setShowNoteNames (readLayoutFlag (element, showNoteNamesKey, showNoteNames));
    setNoteLabelMode (readIntAttribute (element, keyboardLabelModeKey, labelMode, 0, 2));
    setLabelPlacement (readIntAttribute (element, labelPlacementKey, labelPlacement, 0, 1));
    setShowOctaves (readLayoutFlag (element, showOctavesKey, showOctaves));
    setKeyEdge (readFloatAttribute (element, keyEdgeKey, keyEdge, 0.0f, 1.0f));
    setSustainFade (readLayoutFlag (element, sustainFadeKey, sustainFade));
}

//==============================================================================
int KeyboardWidget::whiteKeyCount() const
{
    int count = 0;
    for (int note = keyboardComponent.getRangeStart(); note <= keyboardComponent.getRangeEnd(); ++note)
        count += OndelaKeyboardComponent::isBlackKey (note) ? 0 : 1;
    return count;
}

void KeyboardWidget::resized()
{
    const auto header = headerHeight();
    // The header can be taller than the widget: at 20 px high with labels above the keys it is
    // still 24, and the keys get height 0 instead of a negative one.
    keyboardComponent.setBounds (0, header, getWidth(), juce::jmax (getHeight() - header, 0));

    // the keys fill the width less one pixel
    const auto whiteKeys = whiteKeyCount();
    if (whiteKeys > 0 && getWidth() > 0)
    {
        // The range 21..108 has 52 white keys, so a width of 521 gives 520 / 52 = 10 px each.
        // Below 209 px the minimum of 4 applies and the keys are wider in total than the widget.
        const auto keyWidth = juce::jmax (4.0f, (float) (getWidth() - 1) / (float) whiteKeys);
        if (! juce::approximatelyEqual (keyWidth, keyboardComponent.getKeyWidth()))
            keyboardComponent.setKeyWidth (keyWidth);
    }
}

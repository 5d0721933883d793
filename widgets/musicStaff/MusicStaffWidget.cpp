/*
 * Holds the staff's state and handles its input; painting reads the notes, clef and font kept
 * here. Note snapshots and the setters for clef and font repaint only when something differs. A
 * press on the caption opens a menu whose result passes through keyMenuItemChosen to chooseKey,
 * which sets the key and then calls onKeyChosen. Saving writes the current key index, and loading
 * turns it into the pinned key that getKeyOverride returns.
 */
#include "widgets/musicStaff/MusicStaffWidget.h"
#include "canvas/musicControls/KeyMenu.h"
#include "engine/theory/KeyTable.h"
#include "widgets/common/WidgetAttributes.h"

namespace
{
// The last index of staffLayouts, which painting indexes with the stored clef, so the two must
// agree.
constexpr int lastClef = 3;

// The layout keys, in the order they are written.
constexpr const char* keyIndexKey = "keyIndex";
constexpr const char* clefKey = "staffClef";
constexpr const char* fontKey = "staffFont";
} // namespace

MusicStaffWidget::MusicStaffWidget() = default;
MusicStaffWidget::~MusicStaffWidget() = default;

//==============================================================================
void MusicStaffWidget::setStaffFont (const juce::String& name)
{
    if (name == staffFont)
        return;
    staffFont = name;
    repaint();
}

void MusicStaffWidget::setClef (int clef)
{
    clef = juce::jlimit (0, lastClef, clef);
    if (clef == staffClef)
        return;
    staffClef = clef;
    repaint();
}

int MusicStaffWidget::namingScheme() const
{
    return juce::jlimit (0, 2, getEffectiveNoteNames());
}

//==============================================================================
void MusicStaffWidget::onNotes (const NoteSnapshot& snapshot)
{
    const auto& sounding = snapshot.sounding;
    // The sizes are compared first because this form of std::equal reads as many elements from the
    // second range as the first holds.
    const auto sameNotes = (size_t) sounding.size() == soundingNotes.size()
                        && std::equal (sounding.begin(), sounding.end(), soundingNotes.begin());
    if (sameNotes && snapshot.chordRoot == chordRoot)
        return;

    soundingNotes.assign (sounding.begin(), sounding.end());
    chordRoot = snapshot.chordRoot;
    repaint();
}

//==============================================================================
juce::PopupMenu MusicStaffWidget::createKeyMenu() const
{
    return makeKeyMenu (getKeyIndex(), namingScheme());
}

void MusicStaffWidget::keyMenuItemChosen (int itemId)
{
    // The last valid id equals the table's size, since ids start at 1: id 5 becomes key 4.
    if (itemId < 1 || itemId > (int) getKeyTable().size())
        return;
    chooseKey (itemId - 1);
    if (onSettingsChanged)
        onSettingsChanged();
}

void MusicStaffWidget::chooseKey (int key)
{
    // The widget takes the key before onKeyChosen runs.
    setKeyIndex (key);
    if (onKeyChosen)
        onKeyChosen (key);
}

void MusicStaffWidget::mouseDown (const juce::MouseEvent& event)
{
    if (! keyLabelArea.contains (event.getPosition()))
        return;

    // The call returns at once and the answer comes later, when the widget may be gone; the safe
    // pointer is null by then.
    const juce::Component::SafePointer<MusicStaffWidget> widget (this);
    createKeyMenu().showMenuAsync (juce::PopupMenu::Options().withTargetScreenArea (localAreaToGlobal (keyLabelArea)),
                                   [widget] (int result)
                                   {
                                       if (widget != nullptr)
                                           widget->keyMenuItemChosen (result);
                                   });
}

//==============================================================================
void MusicStaffWidget::saveAttributes (juce::XmlElement& element) const
{
    element.setAttribute (keyIndexKey, getKeyIndex());
    element.setAttribute (clefKey, staffClef);
    // An empty font is left out, and loading reads a missing attribute as empty, so the choice
    // survives the round trip.
    if (staffFont.isNotEmpty())
        element.setAttribute (fontKey, staffFont);
}

void MusicStaffWidget::loadAttributes (const juce::XmlElement& element)
{
    // Absent keys reset these three. A key outside the table pins nothing: the editor takes the
    // first pinned key as the program's, so a hand-edited 99 must not become one.
    const auto key = readLayoutInt (element, keyIndexKey, -1);
    layoutKeyIndex = juce::isPositiveAndBelow (key, (int) getKeyTable().size()) ? key : -1;
    setClef (readIntAttribute (element, clefKey, 0, 0, lastClef));
    setStaffFont (element.getStringAttribute (fontKey, {}));
}

/*
 * Reduces each note snapshot to one pitch class and keeps it, so that a later naming change can
 * respell the badge without new notes; both paths end in refreshText, which picks the text.
 */
#include "widgets/keyBadge/KeyBadgeWidget.h"
#include "canvas/kit/layers/ComponentPicture.h"
#include "engine/theory/NoteNaming.h"

KeyBadgeWidget::KeyBadgeWidget()
{
    addAndMakeVisible (badge);
    ComponentPicture::attach (*this);
}

void KeyBadgeWidget::onNotes (const NoteSnapshot& snapshot)
{
    pitchClass = snapshot.chordRoot >= 0 ? snapshot.chordRoot : snapshot.pitchClasses.isEmpty() ? -1 : snapshot.pitchClasses.getFirst();
    refreshText();
}

void KeyBadgeWidget::namingChanged()
{
    refreshText();
}

void KeyBadgeWidget::refreshText()
{
    badge.setText (pitchClass < 0 ? juce::String ("--") : pitchClassNameInKey (pitchClass, getEffectiveNoteNames(), getKeyIndex()));
}

void KeyBadgeWidget::fontChanged()
{
    badge.setFontFamily (getFontFamily());
}

void KeyBadgeWidget::resized()
{
    badge.setBounds (getLocalBounds());
}

/*
 * Passes notes, naming and font from the widget on to its strip, which does the drawing and skips
 * repaints for unchanged naming and font values.
 */
#include "widgets/chromaticStrip/ChromaticStripWidget.h"
#include "canvas/kit/layers/ComponentPicture.h"

namespace
{
constexpr int inset = 4;
} // namespace

ChromaticStripWidget::ChromaticStripWidget()
{
    addAndMakeVisible (strip);
    ComponentPicture::attach (*this);
}

void ChromaticStripWidget::onNotes (const NoteSnapshot& snapshot)
{
    strip.setNotes (snapshot.chordRoot, { snapshot.pitchClasses.begin(), snapshot.pitchClasses.end() });
}

void ChromaticStripWidget::namingChanged()
{
    strip.setScheme (getEffectiveNoteNames());
    strip.setKeyIndex (getKeyIndex());
}

void ChromaticStripWidget::fontChanged()
{
    strip.setFontFamily (getFontFamily());
}

void ChromaticStripWidget::resized()
{
    // Sizes stop at zero, since a widget narrower than 8 pixels would otherwise give a negative
    // width.
    strip.setBounds (inset, inset, juce::jmax (0, getWidth() - 2 * inset), juce::jmax (0, getHeight() - 2 * inset));
}

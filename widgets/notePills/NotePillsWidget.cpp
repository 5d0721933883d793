/*
 * Keeps the pitch classes, chord root and chord type of the latest note snapshot and turns them
 * into one text per pill. onNotes stores the notes, then rebuildPills works out the labels and
 * hands them to the row. A new label mode or a naming change runs rebuildPills again on the stored
 * notes, so neither waits for the next snapshot. Alignment and font go straight to the row, which
 * needs no new labels for them.
 */
#include "widgets/notePills/NotePillsWidget.h"
#include "canvas/kit/layers/ComponentPicture.h"
#include "canvas/inspector/SettingsStack.h"
#include "engine/theory/ChordDegrees.h"
#include "engine/theory/KeyTable.h"
#include "engine/theory/NoteNaming.h"
#include "widgets/common/SettingsRowAction.h"
#include "widgets/common/WidgetAttributes.h"

namespace
{
constexpr const char* alignmentKey = "notePillsAlign";
constexpr const char* pillsLabelModeKey = "notePillsLabel";

// the widest degree each degree mode can show
constexpr const char* romanSample = "bVII";
constexpr const char* arabicSample = "#11";
} // namespace

NotePillsWidget::NotePillsWidget()
{
    // The row starts at 0, left, while this widget starts at 1, centred; without this call the two
    // would disagree until someone sets an alignment.
    row.setAlignment (alignment);
    addAndMakeVisible (row);
    ComponentPicture::attach (*this);
}

//==============================================================================
void NotePillsWidget::setLabelMode (int mode)
{
    mode = juce::jlimit (0, 2, mode);
    if (mode == labelMode)
        return;
    labelMode = mode;
    rebuildPills();
}

void NotePillsWidget::setAlignment (int newAlignment)
{
    alignment = juce::jlimit (0, 2, newAlignment);
    if (alignment != row.getAlignment())
        row.setAlignment (alignment);
}

void NotePillsWidget::onNotes (const NoteSnapshot& snapshot)
{
    pitchClasses.assign (snapshot.pitchClasses.begin(), snapshot.pitchClasses.end());
    chordRoot = snapshot.chordRoot;
    // Without a chord the type is reset to noChord, so that a leftover type cannot steer the
    // degree labels.
    chordType = snapshot.chord.root >= 0 ? snapshot.chord.type : noChord;
    rebuildPills();
}

void NotePillsWidget::namingChanged()
{
    rebuildPills();
}

void NotePillsWidget::fontChanged()
{
    row.setFontFamily (getFontFamily());
}

void NotePillsWidget::rebuildPills()
{
    const auto scheme = getEffectiveNoteNames();
    const auto key = getKeyIndex();
    // The sample follows the mode, scheme and key, not the notes now sounding, so the pill width
    // holds still as notes come and go.
    row.setSizingSample (labelMode == 1 ? juce::String (romanSample)
                         : labelMode == 2 ? juce::String (arabicSample)
                                          : longestNoteName (scheme, key));

    // Root 0 is a real pitch class, so only a negative root falls back to the tonic.
    const auto reference = chordRoot >= 0 ? chordRoot : getKeyInfo (key).tonic;
    std::vector<juce::String> labels;
    labels.reserve (pitchClasses.size());
    for (const auto pitchClass : pitchClasses)
    {
        // Mode 0 leaves the label empty on purpose: the next line then takes the note name, as it
        // does for a degree that comes back empty.
        auto label = labelMode == 0 ? juce::String() : degreeLabel (pitchClass, reference, chordType, labelMode == 2);
        labels.push_back (label.isNotEmpty() ? label : pitchClassNameInKey (pitchClass, scheme, key));
    }
    row.setPills (labels);
}

//==============================================================================
void NotePillsWidget::saveAttributes (juce::XmlElement& element) const
{
    element.setAttribute (alignmentKey, alignment);
    element.setAttribute (pillsLabelModeKey, labelMode);
}

void NotePillsWidget::loadAttributes (const juce::XmlElement& element)
{
    setAlignment (readIntAttribute (element, alignmentKey, alignment, 0, 2));
    setLabelMode (readIntAttribute (element, pillsLabelModeKey, labelMode, 0, 2));
}

std::unique_ptr<SettingsEditorBase> NotePillsWidget::createSettingsEditor (std::function<void()> onChanged)
{
    auto stack = makeSettingsStack();
    const auto apply = settingsRowAction (*this, std::move (onChanged));
    stack->addSection ("Display");
    // The items stand in the order of the mode numbers, as the chosen index goes to setLabelMode
    // unchanged.
    stack->addChoice ("Show", { "Note names", "Degrees (I bIII V)", "Degrees (1 b3 5)" }, labelMode,
                      apply ([] (NotePillsWidget& w, int index) { w.setLabelMode (index); }));
    stack->addChoice ("Align", { "Left", "Center", "Right" }, alignment,
                      apply ([] (NotePillsWidget& w, int index) { w.setAlignment (index); }));
    return stack;
}

void NotePillsWidget::resized()
{
    row.setBounds (getLocalBounds());
}

/*
 * Connects the chart to the widget's notes, naming, font and saved settings. Incoming notes are
 * put into the form the chart expects, and the three-way accidentals choice is resolved to the
 * chart's plain sharps flag, again whenever the naming changes. The choice and the highlight are
 * held here for saving and for the settings rows.
 */
#include "widgets/circleOfFifths/CircleOfFifthsWidget.h"
#include "canvas/kit/layers/ComponentPicture.h"
#include "canvas/inspector/SettingsStack.h"
#include "engine/theory/KeyTable.h"
#include "widgets/common/SettingsRowAction.h"
#include "widgets/common/WidgetAttributes.h"

namespace
{
constexpr const char* highlightRootKey = "cofHighlightRoot";
constexpr const char* accidentalsKey = "cofAccidentals";
constexpr const char* legacySharpsKey = "cofSharps";   // read from old layouts, never written

// The limits of the accidentals choice; the 0 between these two means flats.
constexpr int followKey = -1;
constexpr int sharps = 1;
} // namespace

CircleOfFifthsWidget::CircleOfFifthsWidget()
{
    addAndMakeVisible (chart);
    ComponentPicture::attach (*this);
}

//==============================================================================
void CircleOfFifthsWidget::setHighlightRoot (bool shouldHighlight)
{
    highlightRoot = shouldHighlight;
    chart.setHighlightRoot (shouldHighlight);
}

void CircleOfFifthsWidget::setAccidentals (int choice)
{
    accidentals = juce::jlimit (followKey, sharps, choice);
    updateAccidentals();
}

void CircleOfFifthsWidget::updateAccidentals()
{
    // When following the key, a signature of zero counts as flats: only a value above zero gives
    // sharps.
    chart.setUseSharps (accidentals == followKey ? getKeyInfo (getKeyIndex()).signature > 0 : accidentals == sharps);
}

void CircleOfFifthsWidget::onNotes (const NoteSnapshot& snapshot)
{
    std::vector<int> pitchClasses;
    for (const auto pitchClass : snapshot.pitchClasses)
        pitchClasses.push_back (pitchClassOf (pitchClass));
    // std::unique drops only neighbouring repeats, so the sort has to come first: 7, 0, 4, 0
    // becomes 0, 4, 7.
    std::sort (pitchClasses.begin(), pitchClasses.end());
    pitchClasses.erase (std::unique (pitchClasses.begin(), pitchClasses.end()), pitchClasses.end());
    // A negative root is passed as -1, the chart's value for none, without going through
    // pitchClassOf.
    chart.setNotes (std::move (pitchClasses), snapshot.chordRoot < 0 ? -1 : pitchClassOf (snapshot.chordRoot));
}

void CircleOfFifthsWidget::namingChanged()
{
    chart.setScheme (getEffectiveNoteNames());
    updateAccidentals();
}

void CircleOfFifthsWidget::fontChanged()
{
    chart.setFontFamily (getFontFamily());
}

//==============================================================================
void CircleOfFifthsWidget::saveAttributes (juce::XmlElement& element) const
{
    writeFlagAttribute (element, highlightRootKey, highlightRoot);
    element.setAttribute (accidentalsKey, accidentals);
}

void CircleOfFifthsWidget::loadAttributes (const juce::XmlElement& element)
{
    setHighlightRoot (readLayoutFlag (element, highlightRootKey, highlightRoot));
    // The newer attribute wins when present. Otherwise an old flag that is set means sharps, and
    // one that is off or absent means following the key, not flats.
    if (hasLayoutNumber (element, accidentalsKey))
        setAccidentals (readIntAttribute (element, accidentalsKey, accidentals, followKey, sharps));
    else
        setAccidentals (readLayoutFlag (element, legacySharpsKey, false) ? sharps : followKey);
}

std::unique_ptr<SettingsEditorBase> CircleOfFifthsWidget::createSettingsEditor (std::function<void()> onChanged)
{
    auto stack = makeSettingsStack();
    const auto apply = settingsRowAction (*this, std::move (onChanged));
    stack->addSection ("Display");
    stack->addToggle ("Highlight root", highlightRoot, apply ([] (CircleOfFifthsWidget& w, bool on) { w.setHighlightRoot (on); }));
    // Rows count from 0 and choices from -1, so sharps, 1, is row 2 and the callback takes the 1
    // off again.
    stack->addChoice ("Accidentals", { "Follow key", "Flats (Gb)", "Sharps (F#)" }, accidentals + 1,
                      apply ([] (CircleOfFifthsWidget& w, int index) { w.setAccidentals (index - 1); }));
    return stack;
}

void CircleOfFifthsWidget::resized()
{
    chart.setBounds (getLocalBounds());
}

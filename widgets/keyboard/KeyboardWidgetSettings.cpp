#include "canvas/inspector/SettingsStack.h"
#include "engine/theory/NoteNaming.h"
#include "widgets/common/NoteColours.h"
#include "widgets/common/SettingsRowAction.h"
#include "widgets/keyboard/KeyboardWidget.h"

// The keyboard's rows in the inspector: range, look, labels and behaviour.

namespace
{
constexpr int middleCOctave = 4;

juce::StringArray presetNames()
{
    juce::StringArray names;
    for (const auto& preset : keyboardSizePresets)
        names.add (juce::String (preset.keys) + " keys");
    return names;
}

juce::StringArray skinNames()
{
    juce::StringArray names;
    for (const auto& skin : getKeyboardSkins())
        names.add (skin.name);
    return names;
}

/** What the "Start" row offers for the widget's key count, named in its key and scheme. */
struct StartChoices
{
    explicit StartChoices (const KeyboardWidget& widget)
        : notes (startNoteChoices (widget.getHighNote() - widget.getLowNote() + 1, widget.getLowNote()))
    {
        for (const auto note : notes)
            names.add (noteNameWithOctave (note, middleCOctave, juce::jmin (widget.getEffectiveNoteNames(), 2), widget.getKeyIndex()));
        selected = (int) std::distance (notes.begin(), std::find (notes.begin(), notes.end(), widget.getLowNote()));
    }

    std::vector<int> notes;
    juce::StringArray names;
    int selected = 0;
};
} // namespace

std::unique_ptr<SettingsEditorBase> KeyboardWidget::createSettingsEditor (std::function<void()> onChanged)
{
    auto stack = makeSettingsStack();
    auto* rows = stack.get();

    const auto apply = settingsRowAction (*this, onChanged);
    const juce::Component::SafePointer<KeyboardWidget> widget (this);   // for the slider's live changes

    rows->addSection ("Range");
    const auto startRow = std::make_shared<int> (-1);
    rows->addChoice ("Keys", presetNames(), presetIndexForRange (lowNote, highNote), apply ([rows, startRow] (KeyboardWidget& w, int index)
    {
        if (! juce::isPositiveAndBelow (index, (int) keyboardSizePresets.size()))
            return;
        const auto range = rangeForPreset (keyboardSizePresets[(size_t) index], w.getLowNote());
        w.setRange (range.low, range.high);
        const StartChoices starts (w);
        rows->setChoiceItems (*startRow, starts.names, starts.selected);
    }));
    const StartChoices starts (*this);
    *startRow = rows->addChoice ("Start", starts.names, starts.selected, apply ([] (KeyboardWidget& w, int index)
    {
        const StartChoices choices (w);
        if (juce::isPositiveAndBelow (index, (int) choices.notes.size()))
        {
            const auto low = choices.notes[(size_t) index];
            w.setRange (low, low + w.getHighNote() - w.getLowNote());
        }
    }));

    rows->addSection ("Look");
    const auto skins = skinNames();
    rows->addChoice ("Key style", skins, juce::jmax (0, skins.indexOf (styleName)), apply ([skins] (KeyboardWidget& w, int index)
    {
        if (juce::isPositiveAndBelow (index, skins.size()))
            w.setStyle (skins[index]);
    }));
    rows->addChoice ("Note colours", noteColourChoices(), keyColourMode + 1,
                     apply ([] (KeyboardWidget& w, int index) { w.setKeyColourMode (index - 1); }));
    rows->addSlider ("Edges", 0.0, 1.0, 0.05, keyEdge,
                     [widget] (double value)
                     {
                         if (widget != nullptr)
                             widget->setKeyEdge ((float) value);
                     },
                     onChanged, [] (double value) { return juce::String (juce::roundToInt (100.0 * value)) + "%"; });

    rows->addSection ("Labels");
    const auto namesRow = rows->addToggle ("Show note names", showNoteNames,
                                           apply ([] (KeyboardWidget& w, bool on) { w.setShowNoteNames (on); }));
    const auto contentRow = rows->addChoice ("Content", { "Note names", "Degrees (I bIII V)", "Degrees (1 b3 5)" }, labelMode,
                                             apply ([] (KeyboardWidget& w, int index) { w.setNoteLabelMode (index); }));
    const auto positionRow = rows->addChoice ("Position", { "Above the keys", "On the keys" }, labelPlacement,
                                              apply ([] (KeyboardWidget& w, int index) { w.setLabelPlacement (index); }));
    rows->linkRow (contentRow, namesRow);
    rows->linkRow (positionRow, namesRow);
    rows->addToggle ("Show octave labels", showOctaves, apply ([] (KeyboardWidget& w, bool on) { w.setShowOctaves (on); }));

    rows->addSection ("Behaviour");
    rows->addToggle ("Fade sustained notes", sustainFade, apply ([] (KeyboardWidget& w, bool on) { w.setSustainFade (on); }));
    rows->addToggle ("Show sustain button", showSustain, apply ([] (KeyboardWidget& w, bool on) { w.setShowSustain (on); }));
    return stack;
}

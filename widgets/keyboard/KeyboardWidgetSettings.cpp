/*
 * Builds the keyboard widget's inspector rows in four sections. The rows start from the widget's
 * current fields and hand changes back to its setters. Toggles and choices wrap their setter with
 * settingsRowAction, the edge slider has one callback for live values and gets onChanged
 * separately, and the key range rows work through a getter and a setter.
 */
#include "canvas/inspector/SettingsStack.h"
#include "widgets/common/NoteColours.h"
#include "widgets/common/SettingsRowAction.h"
#include "widgets/keyboard/KeyRangeRows.h"
#include "widgets/keyboard/KeyboardWidget.h"

// The keyboard's rows in the inspector: range, look, labels and behaviour.

namespace
{
juce::StringArray skinNames()
{
    // Keeps the order of getKeyboardSkins, so a row's index is also the skin's index.
    juce::StringArray names;
    for (const auto& skin : getKeyboardSkins())
        names.add (skin.name);
    return names;
}
} // namespace

std::unique_ptr<SettingsEditorBase> KeyboardWidget::createSettingsEditor (std::function<void()> onChanged)
{
    auto stack = makeSettingsStack();
    // Stays valid through the whole function, as stack owns the rows until it is returned.
    auto* rows = stack.get();

    const auto apply = settingsRowAction (*this, onChanged);
    const juce::Component::SafePointer<KeyboardWidget> widget (this);   // for the slider's live changes

    rows->addSection ("Range");
    addKeyRangeRows (*rows, *this, [this] { return KeyRange { lowNote, highNote }; },
                     [this] (KeyRange range) { setRange (range.low, range.high); }, onChanged);

    rows->addSection ("Look");
    const auto skins = skinNames();
    // indexOf gives -1 for a style name no skin has; jmax then selects the first skin. The
    // callback holds its own copy of the names and ignores an index outside them.
    rows->addChoice ("Key style", skins, juce::jmax (0, skins.indexOf (styleName)), apply ([skins] (KeyboardWidget& w, int index)
    {
        if (juce::isPositiveAndBelow (index, skins.size()))
            w.setStyle (skins[index]);
    }));
    // Modes start at -1 but rows at 0: mode -1 shows as row 0, and picking row 3 sets mode 2.
    rows->addChoice ("Note colours", noteColourChoices(), keyColourMode + 1,
                     apply ([] (KeyboardWidget& w, int index) { w.setKeyColourMode (index - 1); }));
    rows->addSlider ("Edges", 0.0, 1.0, 0.05, keyEdge,
                     [widget] (double value)
                     {
                         // The pointer turns null when the widget is deleted, so a late slider
                         // change does nothing.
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

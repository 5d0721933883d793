/*
 * Builds rows that affect one another: the grid size can change the base note, so the size rows
 * and the base row both end by bringing the base row up to date. The callbacks find the rows
 * through shared row numbers, which are filled in as the rows are added. Each callback goes
 * through the widget's setters, which limit the values.
 */
#include "canvas/inspector/SettingsStack.h"
#include "canvas/kit/look/ColourMaps.h"
#include "engine/theory/NoteNaming.h"
#include "widgets/common/SettingsRowAction.h"
#include "widgets/padGrid/PadGridWidget.h"

// The pad grid's rows in the inspector: grid size and base note, then gradient and labels.

namespace
{
constexpr int highestOfferedBase = 96;

juce::StringArray sideChoices()
{
    juce::StringArray sides;
    for (int n = 1; n <= 8; ++n)
        sides.add (juce::String (n));
    return sides;
}

// The list starts at note 0 without gaps, so an item's index is its note number and can go to
// setBaseNote directly.
juce::StringArray baseNoteChoices (const PadGridWidget& widget)
{
    juce::StringArray names;
    for (int note = 0; note <= highestOfferedBase; ++note)
        names.add (noteNameWithOctave (note, standardMiddleCOctave, widget.namingScheme(), widget.getKeyIndex()));
    return names;
}

// A base above the last offered note is shown as that last note; the widget's own value is left
// alone.
int shownBase (const PadGridWidget& widget)
{
    return juce::jmin (widget.getBaseNote(), highestOfferedBase);
}
} // namespace

std::unique_ptr<SettingsEditorBase> PadGridWidget::createSettingsEditor (std::function<void()> onChanged)
{
    auto stack = makeSettingsStack();
    auto* settings = stack.get();

    const auto apply = settingsRowAction (*this, onChanged);

    // The grid size can lower the base note and a chosen base can be too high for the grid: the
    // Base note row then shows the base in force.
    const auto baseRow = std::make_shared<int> (-1);
    // The items are replaced only when the row shows a different note from the one in force, so an
    // accepted choice leaves the list untouched.
    const auto showBaseInForce = [settings, baseRow] (const PadGridWidget& w)
    {
        if (settings->getChoiceIndex (*baseRow) != shownBase (w))
            settings->setChoiceItems (*baseRow, baseNoteChoices (w), shownBase (w));
    };

    settings->addSection ("Grid");
    // resize is created before its two rows exist, so it shares this pair and reads the row
    // numbers only when a choice is made. Copying the numbers into it here would freeze both at
    // -1.
    const auto sizeRows = std::make_shared<std::pair<int, int>> (-1, -1);
    const auto resize = apply ([settings, sizeRows, showBaseInForce] (PadGridWidget& w, int)
    {
        // Both rows are read whichever one changed, so one callback serves the two. Index 0 stands
        // for one column or row, hence the + 1.
        w.setGridSize (settings->getChoiceIndex (sizeRows->first) + 1, settings->getChoiceIndex (sizeRows->second) + 1);
        showBaseInForce (w);
    });
    sizeRows->first = settings->addChoice ("Columns", sideChoices(), cols - 1, resize);
    sizeRows->second = settings->addChoice ("Rows", sideChoices(), rows - 1, resize);
    *baseRow = settings->addChoice ("Base note", baseNoteChoices (*this), shownBase (*this),
                                    apply ([showBaseInForce] (PadGridWidget& w, int index)
                                    {
                                        w.setBaseNote (index);
                                        showBaseInForce (w);
                                    }));

    settings->addSection ("Look");
    settings->addChoice ("Gradient", colourMapNames(), mapId, apply ([] (PadGridWidget& w, int index) { w.setColourMap (index); }));
    settings->addChoice ("Pad labels", { "None", "Pad numbers", "Note names" }, labels,
                         apply ([] (PadGridWidget& w, int index) { w.setLabels (index); }));
    return stack;
}

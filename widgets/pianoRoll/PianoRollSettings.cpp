/*
 * Builds the roll's settings rows and wires each one back to the widget's setters. The list of
 * keyboards is taken once, when the editor is created, and the chosen item's index leads back to a
 * keyboard uid. Choosing an item there also decides whether the range rows show, since a range of
 * its own matters only to a roll that follows no keyboard. Choices and toggles act through one
 * shared row action, while the sliders hold a safe pointer to the widget and do nothing once it is
 * gone.
 */
#include "canvas/CanvasHost.h"
#include "canvas/inspector/SettingsStack.h"
#include "widgets/common/NoteColours.h"
#include "widgets/common/SettingsRowAction.h"
#include "widgets/keyboard/KeyRangeRows.h"
#include "widgets/pianoRoll/PianoRollWidget.h"

// The roll's rows in the inspector: the keyboard it follows, its own range while it follows none,
// scrolling, look and backdrop.

namespace
{
// The Window slider steps by 0.05 from its 0.25 minimum, so that whole tenths, the 3 s default
// among them, lie on its grid.
constexpr double windowStep = 0.05;
// Keyboards whose gy differs by no more than this count as one row and are ordered by gx.
constexpr float rowTolerance = 0.001f;

/** The "Attach to keyboard" items: "Off", the canvas's keyboards by reading order, and
    "(missing keyboard)" for an anchor that names none of them. */
struct KeyboardChoices
{
    explicit KeyboardChoices (const PianoRollWidget& roll)
    {
        auto keyboards = roll.host != nullptr ? roll.host->findWidgetsOfKind ("keyboard") : juce::Array<WidgetLocation>();
        std::stable_sort (keyboards.begin(), keyboards.end(), [] (const WidgetLocation& a, const WidgetLocation& b)
        {
            return std::abs (a.gy - b.gy) > rowTolerance ? a.gy < b.gy : a.gx < b.gx;
        });

        names.add ("Off");
        uids.add ({});
        for (int i = 0; i < keyboards.size(); ++i)
        {
            names.add ("Keyboard " + juce::String (i + 1));
            uids.add (keyboards.getReference (i).uid);
        }

        // Item 0 is "Off" with an empty uid. With two keyboards a and b, an anchor of b gives 2;
        // an unknown anchor gives -1 and gets an extra item 3 below.
        selected = roll.getAnchor().isEmpty() ? 0 : uids.indexOf (roll.getAnchor());
        if (selected < 0)
        {
            // choosing it detaches, like "Off"
            names.add ("(missing keyboard)");
            // Names and uids must stay the same length, because the chosen index is used directly
            // on uids.
            uids.add ({});
            selected = names.size() - 1;
        }
    }

    juce::StringArray names, uids;
    int selected = 0;
};
} // namespace

std::unique_ptr<SettingsEditorBase> PianoRollWidget::createSettingsEditor (std::function<void()> onChanged)
{
    auto stack = makeSettingsStack();
    auto* rows = stack.get();

    const auto apply = settingsRowAction (*this, onChanged);
    const juce::Component::SafePointer<PianoRollWidget> widget (this);

    // The range rows apply only while the roll runs free.
    const auto rangeRows = std::make_shared<std::vector<int>>();
    // The shared vector is still empty here and is filled further down, once the rows exist;
    // capturing a plain copy would leave nothing to show or hide.
    const auto showRangeRows = [rows, rangeRows] (bool show)
    {
        for (const auto row : *rangeRows)
            rows->setRowVisible (row, show);
    };

    rows->addSection ("Source");
    const KeyboardChoices keyboards (*this);
    rows->addChoice ("Attach to keyboard", keyboards.names, keyboards.selected,
                     apply ([uids = keyboards.uids, showRangeRows] (PianoRollWidget& w, int index)
    {
        w.setAnchor (uids[index]);
        if (w.host != nullptr)
            w.host->requestLayout();
        // Asks the widget rather than the index, so that "Off" and "(missing keyboard)" both bring
        // the range rows back.
        showRangeRows (w.getAnchor().isEmpty());
        w.repaint();
    }));

    rangeRows->push_back (rows->addSection ("Range"));
    const auto range = addKeyRangeRows (*rows, *this, [this] { return KeyRange { rollLow, rollHigh }; },
                                        [this] (KeyRange keys) { setRange (keys.low, keys.high); }, onChanged);
    // The section heading went in first, so heading and both rows appear and vanish together.
    rangeRows->insert (rangeRows->end(), { range.keys, range.start });
    showRangeRows (rollAnchor.isEmpty());

    rows->addSection ("Scroll");
    rows->addChoice ("Direction", { "Down", "Up" }, rollDir, apply ([] (PianoRollWidget& w, int index) { w.setDirection (index); }));
    rows->addSlider ("Window", minimumWindow, maximumWindow, windowStep, rollSpeed,
                     [widget] (double seconds)
                     {
                         if (widget != nullptr)
                             widget->setWindowSeconds ((float) seconds);
                     },
                     onChanged, [] (double seconds) { return juce::String (seconds, 1) + " s"; });
    rows->addToggle ("Fade out", rollFade, apply ([] (PianoRollWidget& w, bool on) { w.setFade (on); }));

    rows->addSection ("Look");
    // Items are numbered one above the modes: item 0 sets mode -1, and mode 2 is shown as item 3.
    // The shift here and the one in the callback have to match.
    rows->addChoice ("Note colours", noteColourChoices(), rollColor + 1,
                     apply ([] (PianoRollWidget& w, int index) { w.setColourMode (index - 1); }));
    rows->addToggle ("Black keys darker", rollBlackDark, apply ([] (PianoRollWidget& w, bool on) { w.setBlackKeysDarker (on); }));
    rows->addToggle ("Border", rollBorder, apply ([] (PianoRollWidget& w, bool on) { w.setBorder (on); }));
    // Stored as a share from 0 to 1 and shown as a percentage, so 0.35 reads "35%".
    rows->addSlider ("Corners", 0.0, 1.0, 0.05, rollCorner,
                     [widget] (double corner)
                     {
                         if (widget != nullptr)
                             widget->setCorner ((float) corner);
                     },
                     onChanged, [] (double corner) { return juce::String (juce::roundToInt (corner * 100.0)) + "%"; });

    rows->addSection ("Backdrop");
    rows->addBackdropRows (backdrop, *this, onChanged, true);
    return stack;
}

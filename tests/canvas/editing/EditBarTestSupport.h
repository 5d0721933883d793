#pragma once
#include "canvas/editing/EditBar.h"
#include "canvas/kit/look/EmbeddedFonts.h"
#include "canvas/kit/look/OndelaLookAndFeel.h"
#include "tests/canvas/kit/CanvasTestSupport.h"

// The edit bar's controls found the way a person sees them, by kind and order, and a record of
// every callback the bar made.
namespace editbartest
{
struct Parts
{
    std::vector<EditBar::ToolButton*> tools;
    IconTextButton *tidyUp = nullptr, *snap = nullptr, *addWidget = nullptr, *ratio = nullptr;
    juce::Label *arrangeLabel = nullptr, *gridLabel = nullptr, *gridValue = nullptr, *ratioLabel = nullptr,
                *sizeLabel = nullptr, *times = nullptr;
    juce::Slider* grid = nullptr;
    EditBar::NumberField *width = nullptr, *height = nullptr;
};

/** The found components into the named places, when there are exactly as many. */
template <typename ComponentType>
void assignInOrder (const std::vector<ComponentType*>& found, std::initializer_list<ComponentType**> places)
{
    if (found.size() == places.size())
        for (size_t i = 0; auto* place : places)
            *place = found[i++];
}

inline Parts partsOf (EditBar& bar)
{
    Parts parts;
    std::vector<IconTextButton*> buttons;
    std::vector<juce::Label*> labels;
    std::vector<EditBar::NumberField*> fields;
    for (auto* child : bar.getChildren())
    {
        if (auto* tool = dynamic_cast<EditBar::ToolButton*> (child))
            parts.tools.push_back (tool);
        else if (auto* button = dynamic_cast<IconTextButton*> (child))
            buttons.push_back (button);
        else if (auto* label = dynamic_cast<juce::Label*> (child))
            labels.push_back (label);
        else if (auto* field = dynamic_cast<EditBar::NumberField*> (child))
            fields.push_back (field);
        else if (auto* slider = dynamic_cast<juce::Slider*> (child))
            parts.grid = slider;
    }
    assignInOrder (buttons, { &parts.tidyUp, &parts.snap, &parts.addWidget, &parts.ratio });
    assignInOrder (labels, { &parts.arrangeLabel, &parts.gridLabel, &parts.gridValue, &parts.ratioLabel, &parts.sizeLabel, &parts.times });
    assignInOrder (fields, { &parts.width, &parts.height });
    return parts;
}

/** Every callback of the bar, written down as "name args" in order. */
struct Recorder
{
    explicit Recorder (EditBar& bar)
    {
        bar.onAlign = [this] (int mode) { calls.add ("align " + juce::String (mode)); };
        bar.onDistribute = [this] (int axis) { calls.add ("distribute " + juce::String (axis)); };
        bar.onTidyUp = [this] { calls.add ("tidyUp"); };
        bar.onSnapChanged = [this] (bool on) { calls.add (on ? "snap on" : "snap off"); };
        bar.onGridChanged = [this] (int pixels) { calls.add ("grid " + juce::String (pixels)); };
        bar.onAddWidget = [this] { calls.add ("addWidget"); };
        bar.onRatioChanged = [this] (double ratio) { calls.add ("ratio " + juce::String (ratio, 4)); };
        bar.onSizeChanged = [this] (int w, int h) { calls.add ("size " + juce::String (w) + "x" + juce::String (h)); };
    }

    /** The calls since the last take, joined by "; ". */
    juce::String take()
    {
        const auto text = calls.joinIntoString ("; ");
        calls.clear();
        return text;
    }

    juce::StringArray calls;
};

/** Dark theme, the program's look-and-feel as the default, the embedded fonts. */
class Look
{
public:
    explicit Look (int themeMode = 0)
    {
        canvastest::resetLook();
        applyTheme (themeMode, juce::Colour (0xFFFF5B5B));
        ensureEmbeddedFontsLoaded();
        lookAndFeel.refreshColours();
        juce::LookAndFeel::setDefaultLookAndFeel (&lookAndFeel);
    }

    ~Look() { juce::LookAndFeel::setDefaultLookAndFeel (nullptr); }

private:
    OndelaLookAndFeel lookAndFeel;
};

/** The flags the editor passes for its width. */
inline void setEditorFlags (EditBar& bar, int editorWidth)
{
    bar.setLayoutFlags (editorWidth > 919, editorWidth >= 620, editorWidth > 919, true);
}
} // namespace editbartest
